/*
 * Holds the one message port that callers reach through Messages(), starting with a stderr
 * fallback.
 */
#include "base/MessagePort.h"

#include <cstdio>

namespace kartolo {
namespace {

class StderrMessagePort final : public IMessagePort {
public:
    void ShowMessage(std::string_view utf8Text) override
    {
        // A string_view need not end in a zero, so its length is passed along.
        std::fprintf(stderr, "%.*s\n", int(utf8Text.size()), utf8Text.data());
    }
};

StderrMessagePort g_stderrPort;
IMessagePort* g_port = &g_stderrPort;

}  // namespace

IMessagePort& Messages() { return *g_port; }

void SetMessagePort(IMessagePort* port) { g_port = port ? port : &g_stderrPort; }

}  // namespace kartolo
