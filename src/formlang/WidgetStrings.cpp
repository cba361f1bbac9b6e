/*
 * Gives three kinds of widget one list interface by visiting the variant that holds the widget
 * pointer. Combo and list boxes are asked directly, while a memo's text is split into lines and,
 * for a change, joined again. Text is Windows-1251 outside and Unicode in the widget. No lines are
 * cached, so a user's edits show in the next call.
 */
#include "formlang/WidgetStrings.h"

#include <QComboBox>
#include <QListWidget>
#include <QPlainTextEdit>

#include "base/Cp1251.h"

namespace kartolo {
namespace {

QString ToQt(std::string_view cp1251) { return QString::fromStdString(Cp1251::ToUtf8(cp1251)); }
std::string FromQt(const QString& text) { return Cp1251::FromUtf8(text.toStdString()); }

// Merges the lambdas into one callable, from which std::visit picks by pointer type. A widget type
// without a lambda fails to compile.
template <class... F>
struct Overload : F... {
    using F::operator()...;
};

}  // namespace

// A memo's text is its lines joined by line breaks; an empty memo has none.
QStringList TWidgetStrings::MemoLines() const
{
    const QString text = std::get<QPlainTextEdit*>(m_target)->toPlainText();
    // Splitting an empty text would give one empty line, hence the test. A trailing break does
    // count: "a\n" gives "a" and an empty line.
    return text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
}

void TWidgetStrings::SetMemoLines(const QStringList& lines)
{
    std::get<QPlainTextEdit*>(m_target)->setPlainText(lines.join(QLatin1Char('\n')));
}

int TWidgetStrings::Count() const
{
    return std::visit(Overload{[](QComboBox* c) { return c->count(); }, [](QListWidget* l) { return l->count(); },
                               [this](QPlainTextEdit*) { return int(MemoLines().size()); }},
                      m_target);
}

// The index must lie in 0 to Count() - 1; outside it a list box has no item to read.
std::string TWidgetStrings::Get(int index) const
{
    return std::visit(Overload{[&](QComboBox* c) { return FromQt(c->itemText(index)); },
                               [&](QListWidget* l) { return FromQt(l->item(index)->text()); },
                               [&](QPlainTextEdit*) { return FromQt(MemoLines().at(index)); }},
                      m_target);
}

void TWidgetStrings::Set(int index, std::string_view text)
{
    std::visit(Overload{[&](QComboBox* c) { c->setItemText(index, ToQt(text)); },
                        [&](QListWidget* l) { l->item(index)->setText(ToQt(text)); },
                        [&](QPlainTextEdit*) {
                            QStringList lines = MemoLines();
                            lines[index] = ToQt(text);
                            SetMemoLines(lines);
                        }},
               m_target);
}

void TWidgetStrings::Clear()
{
    std::visit(Overload{[](QComboBox* c) { c->clear(); }, [](QListWidget* l) { l->clear(); },
                        [](QPlainTextEdit* m) { m->clear(); }},
               m_target);
}

int TWidgetStrings::Add(std::string_view text)
{
    std::visit(Overload{[&](QComboBox* c) {
                            // A new first item is not chosen by itself.
                            const int chosen = c->currentIndex();
                            c->addItem(ToQt(text));
                            // In an empty combo box chosen is -1, which restores the state of no
                            // selection.
                            c->setCurrentIndex(chosen);
                        }, [&](QListWidget* l) { l->addItem(ToQt(text)); },
                        [&](QPlainTextEdit*) {
                            QStringList lines = MemoLines();
                            lines << ToQt(text);
                            SetMemoLines(lines);
                        }},
               m_target);
    // Each branch appends, so the new item is the last: a third one gets index 2.
    return Count() - 1;
}

// Lowers both sides before comparing and returns the first match, so of several equal items the
// lowest index wins; -1 means none. For a memo each Count() and Get() splits the whole text again.
int TWidgetStrings::IndexOf(std::string_view text) const
{
    const std::string wanted = Cp1251::ToLower(text);
    for (int i = 0; i < Count(); ++i)
        if (Cp1251::ToLower(Get(i)) == wanted) return i;
    return -1;
}

}  // namespace kartolo
