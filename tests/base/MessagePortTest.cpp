#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/MessagePort.h"

namespace kartolo {
namespace {

// A port that shows plain texts, as the viewer's message box does: the
// reason reaches it as the second line under the unchanged text.
class PlainPort final : public IMessagePort {
public:
    void ShowMessage(std::string_view utf8Text) override { shown.emplace_back(utf8Text); }
    std::vector<std::string> shown;
};

TEST(MessagePortTest, AReasonIsShownAsASecondLineUnderTheText)
{
    PlainPort port;
    SetMessagePort(&port);
    ShowMessage("Error loading map!", "HTTP status 404 Not Found");
    ShowMessage("Error loading map!", "");
    SetMessagePort(nullptr);
    EXPECT_EQ(port.shown, (std::vector<std::string>{"Error loading map!\nHTTP status 404 Not Found",
                                                    "Error loading map!"}));
}

}  // namespace
}  // namespace kartolo
