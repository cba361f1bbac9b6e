// The script author's guide shows code that runs: its examples from the
// demo city are the demo's own functions, word for word, and every
// "zcmtool script demo.zcm … prints …" it states is what the command prints.

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>

#include "base/Cp1251.h"
#include "model/MapFileWriter.h"
#include "script/MapFunctions.h"
#include "script/MapScriptData.h"
#include "support/MapFixtures.h"
#include "tools/DemoTestSupport.h"

namespace kartolo::test {
namespace {

std::string Guide()
{
    std::ifstream in(std::string(KARTOLO_SOURCE_DIR) + "/docs/scripting.md");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The arguments of a command line as the shell would split them: words, or
// texts in double quotes.
std::vector<std::string> Arguments(const std::string& line)
{
    std::vector<std::string> args;
    const std::regex argument("\"([^\"]*)\"|(\\S+)");
    for (auto m = std::sregex_iterator(line.begin(), line.end(), argument); m != std::sregex_iterator(); ++m)
        args.push_back((*m)[1].matched ? (*m)[1].str() : (*m)[2].str());
    return args;
}

TEST(ScriptingGuide, ExamplesAreTheDemosCodeAndPrintWhatTheGuideSays)
{
    const std::string guide = Guide();
    ASSERT_FALSE(guide.empty());
    Ref<TMapDocument> map = OpenMap(MakeDemoFile("guide-demo.zcm"));
    TMapFunctions& functions = map->ScriptData().Functions();

    const std::regex block("```js\n([\\s\\S]*?)```");
    const std::regex defined("function (\\w+)\\(");
    int demoBlocks = 0, ownBlocks = 0;
    for (auto m = std::sregex_iterator(guide.begin(), guide.end(), block); m != std::sregex_iterator(); ++m) {
        const std::string code = (*m)[1].str();
        std::smatch name;
        ASSERT_TRUE(std::regex_search(code, name, defined)) << code;
        if (const TMapFunction* demo = functions.Find(name[1].str())) {
            EXPECT_EQ(code, Cp1251::ToUtf8(demo->Code())) << "the guide's " << name[1] << " is not the demo's";
            ++demoBlocks;
        } else {
            // An example of the guide's own joins the map, to be run below.
            functions.Item(functions.Add(name[1].str()))->SetCode(Cp1251::FromUtf8(code));
            ++ownBlocks;
        }
    }
    EXPECT_GE(demoBlocks, 5);
    EXPECT_GE(ownBlocks, 1);

    const std::string path = WriteTempFile("guide.zcm", WriteMapFile(*map, 4));
    const std::regex claim("`zcmtool script demo\\.zcm (\\w+)([^`]*)`\\s+prints\\s+`([^`]*)`");
    int claims = 0;
    for (auto m = std::sregex_iterator(guide.begin(), guide.end(), claim); m != std::sregex_iterator(); ++m, ++claims) {
        std::ostringstream out, err;
        const zcmtool::ScriptRequest request{path, (*m)[1].str(), Arguments((*m)[2].str())};
        EXPECT_EQ(zcmtool::Script(request, out, err), 0) << (*m)[0] << ": " << err.str();
        EXPECT_EQ(out.str(), (*m)[3].str() + "\n") << (*m)[0];
    }
    EXPECT_GE(claims, 4);
}

}  // namespace
}  // namespace kartolo::test
