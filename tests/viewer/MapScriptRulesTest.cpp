/*
 * Pins the rules for running a map's scripts: the key an answer is kept under, when the user is
 * asked, whether a text becomes a call or evaluated code, and what the script's viewer object
 * passes on to the window. Two in-memory doubles replace the real store and window. One keeps
 * answers by key, the other keeps calls as strings in order, so the tests can compare whole
 * contents and not just return values.
 */
#include <gtest/gtest.h>

#include <map>

#include "base/Cp1251.h"
#include "script/DispatchHost.h"
#include "script/MapFunctions.h"
#include "viewer/core/MapScriptStep.h"
#include "viewer/core/ScriptTrust.h"
#include "viewer/core/ViewerScriptObject.h"

namespace kartolo::test {
namespace {

class MemoryTrustStore final : public ITrustStore {
public:
    std::optional<bool> RecallScriptTrust(const std::string& key) const override
    {
        auto found = answers.find(key);
        // No entry and a stored false must stay distinct: the first leads to the question, the
        // second is a refusal that stands without asking again.
        return found == answers.end() ? std::nullopt : std::optional<bool>(found->second);
    }
    void RememberScriptTrust(const std::string& key, bool allowed) override { answers[key] = allowed; }
    std::map<std::string, bool> answers;
};

TEST(ScriptTrust, AMapIsKnownByItsStoredGuidElseByItsPath)
{
    EXPECT_EQ(ScriptTrustKey("{4f2a0c1e-0000-4abc-8def-0123456789ab}", true, "/maps/a.zcm"),
              "guid-4F2A0C1E-0000-4ABC-8DEF-0123456789AB");
    // Renamed or moved, a map with a GUID keeps its answer.
    EXPECT_EQ(ScriptTrustKey("{AB}", true, "/x.zcm"), ScriptTrustKey("{ab}", true, "/y.zcm"));
    // A GUID made at opening names another map every time: the path decides.
    const std::string byPath = ScriptTrustKey("{4F2A}", false, "/maps/a.zcm");
    EXPECT_EQ(byPath.rfind("path-", 0), 0u) << byPath;
    // The prefix "path-" takes 5 characters, and 16 more stand for the path.
    EXPECT_EQ(byPath.size(), 5u + 16u);
    EXPECT_EQ(byPath, ScriptTrustKey("{9999}", false, "/maps/a.zcm"));
    EXPECT_NE(byPath, ScriptTrustKey("{4F2A}", false, "/maps/b.zcm"));
    // Empty braces tell no map from another, so a key made from them would share one answer among
    // all such maps; the path is used instead.
    EXPECT_EQ(ScriptTrustKey("{}", true, "/maps/a.zcm"), byPath) << "a stored GUID with nothing in it";
}

TEST(ScriptTrust, TheUserIsAskedOncePerMapAndTheAnswerKept)
{
    MemoryTrustStore store;
    TScriptTrust trust(store);
    int asked = 0;
    std::optional<bool> answer = true;
    // The comma operator counts the question first, then returns the current answer. Both
    // variables are captured by reference, so assigning answer later changes what the next
    // question yields.
    auto ask = [&] { return ++asked, answer; };

    EXPECT_EQ(trust.Permit(ask), TScriptPermission::Declined) << "no map, nothing runs";
    EXPECT_EQ(asked, 0);

    trust.MapOpened("guid-A");
    EXPECT_EQ(trust.Permit(ask), TScriptPermission::Allowed);
    EXPECT_EQ(trust.Permit(ask), TScriptPermission::Allowed);
    EXPECT_EQ(asked, 1);

    answer = false;
    trust.MapOpened("guid-B");
    EXPECT_EQ(trust.Permit(ask), TScriptPermission::Declined);
    EXPECT_EQ(trust.Permit(ask), TScriptPermission::Declined);
    EXPECT_EQ(asked, 2);
    // Refusals are kept as well as permissions, each under its own map's key.
    EXPECT_EQ(store.answers, (std::map<std::string, bool>{{"guid-A", true}, {"guid-B", false}}));

    // A second viewer over the same store asks nothing.
    TScriptTrust later(store);
    later.MapOpened("guid-B");
    // answer is still false here, so Declined alone would not show where it came from; the
    // unchanged count of 2 does.
    EXPECT_EQ(later.Permit(ask), TScriptPermission::Declined);
    EXPECT_EQ(asked, 2);

    // No one to ask: nothing runs, nothing is kept, the next run asks.
    answer = std::nullopt;
    trust.MapOpened("guid-C");
    EXPECT_EQ(trust.Permit(ask), TScriptPermission::Unanswered);
    EXPECT_EQ(store.answers.count("guid-C"), 0u);
    answer = true;
    EXPECT_EQ(trust.Permit(ask), TScriptPermission::Allowed);
    // guid-C was asked about twice, once without an answer and once with true, which takes the
    // count from 2 to 4.
    EXPECT_EQ(asked, 4);
}

TEST(MapScriptStep, AFunctionsNameCallsItAnyOtherTextIsRun)
{
    TMapFunctions functions;
    functions.Item(functions.Add("ShowStops"))->SetCode("function ShowStops() {}");
    // Names go in as CP1251 and steps come out in UTF-8, which is why the expected texts below are
    // plain literals. This function has no code set, yet its name still counts as a call.
    functions.Add(Cp1251::FromUtf8("Найти"));
    using Kind = TScriptStep::Kind;
    struct Row {
        const char* text;
        Kind kind;
    } rows[] = {
        {"ShowStops", Kind::Call},
        {"Найти", Kind::Call},
        {"showstops", Kind::Evaluate},  // names compare exactly
        {"ShowStops()", Kind::Evaluate},
        {"Viewer.Status('x')", Kind::Evaluate},
        {"", Kind::Nothing},
        {" \r\n", Kind::Nothing},
    };
    for (const Row& row : rows) {
        TScriptStep step = StepForMenuItem(functions, Cp1251::FromUtf8(row.text));
        EXPECT_EQ(step.What, row.kind) << row.text;
        if (row.kind != Kind::Nothing) {
            EXPECT_EQ(step.Text, row.text);
        }
        EXPECT_TRUE(step.Args.empty());
        EXPECT_FALSE(step.ForForm);
    }

    TScriptStep call = StepForFormEvent(functions, Cp1251::FromUtf8("Улицы"), "ShowStops");
    EXPECT_EQ(call.What, Kind::Call);
    // A called function gets the form's name as its argument. Evaluated code has no arguments, so
    // there the name travels in FormName with ForForm set.
    EXPECT_EQ(call.Args, std::vector<std::string>{"Улицы"});
    TScriptStep code = StepForFormEvent(functions, Cp1251::FromUtf8("Улицы"), "Viewer.Status(FormName)");
    EXPECT_EQ(code.What, Kind::Evaluate);
    EXPECT_TRUE(code.Args.empty());
    EXPECT_TRUE(code.ForForm);
    EXPECT_EQ(code.FormName, "Улицы");
}

class RecordingViewer final : public IViewerScriptTarget {
public:
    void ScriptRepaint() override { calls.push_back("Repaint"); }
    void ScriptCenterOn(int32_t x, int32_t y) override
    {
        calls.push_back("CenterOn " + std::to_string(x) + " " + std::to_string(y));
    }
    void ScriptMessageBox(const std::string& text) override { calls.push_back("MessageBox " + text); }
    void ScriptStatus(const std::string& text) override { calls.push_back("Status " + text); }
    std::vector<std::string> calls;
};

TEST(ViewerScriptObject, ItsFourMembersReachTheWindowUntilItGoes)
{
    RecordingViewer window;
    Ref<TViewerScriptObject> viewer = MakeRef<TViewerScriptObject>(&window);
    IDispatch* object = viewer.Get();
    EXPECT_EQ(Invoke(object, u"Repaint", DISPATCH_METHOD).Status, S_OK);
    // The double -40.4 reaches the window as the integer -40. Rounding to nearest and cutting the
    // fraction agree on this value, so it does not tell them apart.
    EXPECT_EQ(Invoke(object, u"CenterOn", DISPATCH_METHOD, {I4(120), R8(-40.4)}).Status, S_OK);
    EXPECT_EQ(Invoke(object, u"MessageBox", DISPATCH_METHOD, {Text("Зданий: 12")}).Status, S_OK);
    EXPECT_EQ(Invoke(object, u"Status", DISPATCH_METHOD, {I4(7)}).Status, S_OK) << "a number shows as its text";
    EXPECT_EQ(window.calls, (std::vector<std::string>{"Repaint", "CenterOn 120 -40", "MessageBox Зданий: 12", "Status 7"}));

    EXPECT_EQ(Invoke(object, u"CenterOn", DISPATCH_METHOD, {I4(1)}).Status, DISP_E_BADPARAMCOUNT);
    EXPECT_EQ(Invoke(object, u"CenterOn", DISPATCH_METHOD, {Text("a"), I4(1)}).Status, DISP_E_TYPEMISMATCH);
    EXPECT_EQ(IdOf(object, u"Open"), DISPID_UNKNOWN) << "nothing beyond the four members";
    // Member names are matched with their case, so "repaint" does not find Repaint.
    EXPECT_EQ(IdOf(object, u"repaint"), DISPID_UNKNOWN);

    // A script may still hold a reference after the window has gone. Once detached, the object
    // answers E_FAIL and leaves the window alone.
    viewer->Detach();
    // Forgets the earlier calls, so the final check sees only what arrives after Detach.
    window.calls.clear();
    EXPECT_EQ(Invoke(object, u"Repaint", DISPATCH_METHOD).Status, E_FAIL);
    EXPECT_EQ(Invoke(object, u"Status", DISPATCH_METHOD, {Text("x")}).Status, E_FAIL);
    EXPECT_TRUE(window.calls.empty());
}

}  // namespace
}  // namespace kartolo::test
