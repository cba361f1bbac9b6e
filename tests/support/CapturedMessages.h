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
    void ShowMessageWithReason(std::string_view utf8Text, std::string_view utf8Reason) override
    {
        texts.emplace_back(utf8Text);
        reasons.emplace_back(utf8Reason);
    }

    std::vector<std::string> texts;
    // The reasons given with texts, in order (messages without one add none).
    std::vector<std::string> reasons;
};

}  // namespace kartolo::test
