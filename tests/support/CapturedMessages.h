#pragma once
// Installs itself as the message port for its lifetime and keeps every
// message the core shows, so tests can check the exact texts.

#include <string>
#include <vector>

#include "base/MessagePort.h"

namespace kartolo::test {

class CapturedMessages final : public IMessagePort {
public:
    CapturedMessages() { SetMessagePort(this); }
    ~CapturedMessages() override { SetMessagePort(nullptr); }
    void ShowMessage(std::string_view utf8Text) override { texts.emplace_back(utf8Text); }

    std::vector<std::string> texts;
};

}  // namespace kartolo::test
