#pragma once
// A control's item list as scripts and the parser see it: the items of a
// combo box or a list box, or the lines of a memo.  Lines are compared
// without regard to letter case.

#include <QStringList>

#include <variant>

#include "script/ScriptStrings.h"

class QComboBox;
class QListWidget;
class QPlainTextEdit;

namespace kartolo {

class TWidgetStrings final : public IScriptStrings {
public:
    using Target = std::variant<QComboBox*, QListWidget*, QPlainTextEdit*>;
    explicit TWidgetStrings(Target target) : m_target(target) {}

    int Count() const override;
    std::string Get(int index) const override;
    void Set(int index, std::string_view text) override;
    void Clear() override;
    int Add(std::string_view text) override;
    int IndexOf(std::string_view text) const override;

private:
    QStringList MemoLines() const;
    void SetMemoLines(const QStringList& lines);

    Target m_target;
};

}  // namespace kartolo
