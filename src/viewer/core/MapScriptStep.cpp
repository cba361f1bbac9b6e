/*
 * Decides what a map's menu item or form event does, without running it: both entry points share
 * StepFor, and the form one adds the form's name.
 */
#include "viewer/core/MapScriptStep.h"

#include "base/Cp1251.h"
#include "script/MapFunctions.h"

namespace kartolo {
namespace {

// Empty text counts as blank too, so it gives a step of kind Nothing.
bool Blank(std::string_view text) { return text.find_first_not_of(" \t\r\n") == std::string_view::npos; }

TScriptStep StepFor(const TMapFunctions& functions, std::string_view text)
{
    TScriptStep step;
    if (Blank(text)) return step;
    // The lookup takes the map's own Windows-1251 text; only the finished step is UTF-8.
    step.What = functions.IndexOf(text) >= 0 ? TScriptStep::Kind::Call : TScriptStep::Kind::Evaluate;
    step.Text = Cp1251::ToUtf8(text);
    return step;
}

}  // namespace

TScriptStep StepForMenuItem(const TMapFunctions& functions, std::string_view text) { return StepFor(functions, text); }

TScriptStep StepForFormEvent(const TMapFunctions& functions, std::string_view formName, std::string_view text)
{
    TScriptStep step = StepFor(functions, text);
    step.ForForm = true;
    step.FormName = Cp1251::ToUtf8(formName);
    // A script gets no arguments, since it reads the name from FormName.
    if (step.What == TScriptStep::Kind::Call) step.Args.push_back(step.FormName);
    return step;
}

}  // namespace kartolo
