/*
 * Runs script text against map documents and grid cells and checks both the answer and the change
 * in the C++ objects. A test hands objects to a host as globals, evaluates text or calls a
 * function by name, and reads success, text, line or interruption from the result. Definitions
 * stay in the host between evaluations. The last test takes the longer way: it writes a map file
 * and runs the functions stored in it through the command.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "Commands.h"
#include "base/Cp1251.h"
#include "formlang/core/GridCells.h"
#include "model/MapFileWriter.h"
#include "script/MapFunctions.h"
#include "script/MapScriptData.h"
#include "model/MapPages.h"
#include "script/MapForms.h"
#include "scripthost/ScriptHost.h"
#include "support/MapFixtures.h"

namespace kartolo::test {
namespace {

TEST(ScriptHost, ScriptsReadWriteAndCallThroughTheBridge)
{
    Ref<TMapDocument> map = MakeFullDocument();
    TScriptHost host;
    host.SetGlobal("Map", map.Get());
    EXPECT_EQ(host.Evaluate("Map.Pages.Count").Text, std::to_string(map->Pages()->Count()));
    // The value of the last expression becomes the result's text. The page is then read from C++
    // as well, to show that the write reached the document.
    TScriptResult set = host.Evaluate("var page = Map.Pages.Page(0); page.Scale = 150; page.Scale");
    ASSERT_TRUE(set.Ok) << set.Text;
    EXPECT_EQ(set.Text, "150");
    EXPECT_EQ(map->Pages()->Page(0)->Scale(), 150);
    // A method with arguments, and objects handed back in as arguments.
    TScriptResult x = host.Evaluate("Map.Pages.Page(0).SetViewCoord(12, 34); Map.Pages.Page(0).GetViewCoord");
    EXPECT_TRUE(x.Ok) << x.Text;

    Ref<TGridCells> cells = Ref<TGridCells>::Adopt(new TGridCells(3, 3));
    host.SetGlobal("Cells", cells.Get());
    // An indexed write: column, row, value.
    TScriptResult text = host.Evaluate("Cells.Text(1, 2, 'Ленина'); Cells.Text(1, 2) + '/' + Cells.FontSize(0, 0)");
    // Three arguments write a cell and two read it. The 8 is the font size of a cell that nobody
    // has touched.
    ASSERT_TRUE(text.Ok) << text.Text;
    EXPECT_EQ(text.Text, "Ленина/8");
    TScriptResult wrong = host.Evaluate("Cells.Text(1)");
    EXPECT_FALSE(wrong.Ok);
    // The code is DISP_E_BADPARAMCOUNT; a failed call names the member and carries the status.
    EXPECT_NE(wrong.Text.find("Text failed with 0x8002000e"), std::string::npos) << wrong.Text;
}

TEST(ScriptHost, ReferencesGoBackWhenTheScriptIsDone)
{
    Ref<TMapDocument> map = MakeFullDocument();
    TMapPages* pages = map->Pages();
    // Both counts are taken before the host exists, so they are what must be left once it is gone.
    const int32_t documentCount = map->RefCount();
    const int32_t pagesCount = pages->RefCount();
    {
        TScriptHost host;
        host.SetGlobal("Map", map.Get());
        ASSERT_TRUE(host.Evaluate("for (var i = 0; i < 50; ++i) { var p = Map.Pages; p.Page(0).Scale; }").Ok);
        // The global p still holds the last wrapper, which the collector could not free otherwise.
        host.Evaluate("p = null; page = null;");
        host.CollectGarbage();
        // One reference more is allowed while the engine lives; the exact counts are checked after
        // the host is destroyed.
        EXPECT_LE(pages->RefCount(), pagesCount + 1) << "collected wrappers give their references back";
    }
    EXPECT_EQ(map->RefCount(), documentCount);
    EXPECT_EQ(pages->RefCount(), pagesCount);
}

TEST(ScriptHost, ErrorsComeBackWithTheirLine)
{
    TScriptHost host;
    TScriptResult thrown = host.Evaluate("var a = 1;\nthrow new Error('плохо');");
    EXPECT_FALSE(thrown.Ok);
    EXPECT_EQ(thrown.Text, "плохо");
    EXPECT_EQ(thrown.Line, 2);
    TScriptResult syntax = host.Evaluate("var = ;");
    EXPECT_FALSE(syntax.Ok);
    EXPECT_EQ(syntax.Line, 1);

    Ref<TMapDocument> map = MakeFullDocument();
    host.SetGlobal("Map", map.Get());
    TScriptResult unknown = host.Evaluate("Map.NoSuchThing");
    EXPECT_FALSE(unknown.Ok);
    EXPECT_NE(unknown.Text.find("NoSuchThing"), std::string::npos);
    EXPECT_EQ(host.CallFunction("Missing", {}).Ok, false);
    ASSERT_TRUE(host.Evaluate("function Twice(s) { return s + s; }").Ok);
    EXPECT_EQ(host.CallFunction("Twice", {"ab"}).Text, "abab");
}

TEST(ScriptHost, AnEndlessLoopIsInterrupted)
{
    TScriptHost host;
    host.SetTimeLimit(std::chrono::milliseconds(200));
    TScriptResult loop = host.Evaluate("while (true) {}");
    EXPECT_FALSE(loop.Ok);
    EXPECT_TRUE(loop.Interrupted);
    // The interruption must not stick to the host, or each later script would fail at once.
    EXPECT_EQ(host.Evaluate("1 + 1").Text, "2") << "the engine runs again afterwards";
}

TEST(ScriptHost, TheEngineOffersNothingBeyondTheLanguage)
{
    TScriptHost host;
    // typeof answers "undefined" for a name that does not exist instead of throwing, so each
    // absence can be read as a plain text.
    for (const char* name : {"Qt", "console", "require", "XMLHttpRequest", "print", "gc"})
        EXPECT_EQ(host.Evaluate(std::string("typeof ") + name).Text, "undefined") << name;
    // Members that open files by a path are refused.
    Ref<TMapDocument> map = MakeFullDocument();
    host.SetGlobal("Map", map.Get());
    TScriptResult open = host.Evaluate("Map.Open('/etc/passwd')");
    EXPECT_FALSE(open.Ok);
    EXPECT_NE(open.Text.find("Open is not available to map scripts"), std::string::npos) << open.Text;
    EXPECT_EQ(host.Evaluate("Map.Pages.Count").Ok, true) << "the rest of the map stays reachable";
}

TEST(ScriptCommand, RunsAMapFunctionHeadless)
{
    Ref<TMapDocument> map = MakeFullDocument();
    TMapFunctions& functions = map->ScriptData().Functions();
    while (functions.Count() > 0) functions.Delete(0);
    // Add answers an index that goes straight into Item, which works because the list was just
    // emptied and no name can be taken.
    functions.Item(functions.Add("Pages"))->SetCode("function Pages(prefix) { return prefix + Map.Pages.Count; }");
    functions.Item(functions.Add("Broken"))->SetCode(Cp1251::FromUtf8("function Broken() {\n  throw new Error('сломано');\n}"));
    const std::string path = WriteTempFile("scripts.zcm", WriteMapFile(*map, 4));

    std::ostringstream out, err;
    zcmtool::ScriptRequest request{path, "Pages", {"n="}};
    ASSERT_EQ(zcmtool::Script(request, out, err), 0) << err.str();
    EXPECT_EQ(out.str(), "n=" + std::to_string(map->Pages()->Count()) + "\n");
    request.function = "Broken";
    request.args.clear();
    EXPECT_EQ(zcmtool::Script(request, out, err), 1);
    // "Broken" is the second function in the list, yet the line is counted within its own text.
    // Its code is stored in Cp1251 and the message comes out as UTF-8.
    EXPECT_EQ(err.str(), "zcmtool: сломано (line 2)\n");
}

}  // namespace
}  // namespace kartolo::test
