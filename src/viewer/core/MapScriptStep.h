#pragma once
// What a click on a map's own interface runs.  A menu item's `Function`
// text, or a form's event text, names one of the map's functions, which is
// then called; any other text is itself a script.  A menu item's function
// takes no arguments; a form's gets the form's name, which a text script
// finds in the global FormName.

#include <string>
#include <string_view>
#include <vector>

namespace kartolo {

class TMapFunctions;

struct TScriptStep {
    enum class Kind { Nothing, Call, Evaluate };
    Kind What = Kind::Nothing;
    // All texts UTF-8.  The function to call, or the code to evaluate.
    std::string Text;
    std::vector<std::string> Args;
    // For a form's event: the value of the global FormName.
    std::string FormName;
    bool ForForm = false;
};

// `text` and `formName` are Windows-1251, as the map keeps them.
TScriptStep StepForMenuItem(const TMapFunctions& functions, std::string_view text);
TScriptStep StepForFormEvent(const TMapFunctions& functions, std::string_view formName, std::string_view text);

}  // namespace kartolo
