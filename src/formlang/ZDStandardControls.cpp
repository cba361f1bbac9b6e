/*
 * Adapts standard Qt widgets to named design properties: GetOwn reads a property from the widget
 * and SetOwn writes it, returning false for one it does not handle. Fonts and string lists are not
 * written through SetOwn; GetOwn hands out references to member objects tied to the widget, and
 * changes are made through those. Constructors set the starting size and route user clicks to the
 * control, through a Qt signal where the widget has a fitting one and through WatchClicks
 * otherwise.
 */
#include "formlang/ZDStandardControls.h"

#include <QPainter>

namespace kartolo {
namespace {

using P = TDesignProperty;

// Side of a label's corner mark, in pixels.
constexpr int MarkSide = 2;

}  // namespace

// ---- Label ------------------------------------------------------------------

TZDLabel::TZDLabel(QWidget* parent) : QLabel(parent), TZDControl(*this, TZDClass::Label)
{
    setAutoFillBackground(false);
    // Captions are shown literally; Qt would otherwise detect markup in a text such as "<b>x</b>"
    // and render it.
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    resize(65, 17);
    // QLabel has no clicked signal, so the mouse has to be watched on the widget itself.
    WatchClicks(*this);
}

TDesignValue TZDLabel::GetOwn(TDesignProperty property)
{
    switch (property) {
    case P::Caption: return TDesignValue::OfText(DesignFromQt(text()));
    case P::Font: return TDesignValue::OfFont(m_font);
    case P::WordWrap: return TDesignValue::Boolean(wordWrap());
    default: return {};
    }
}

bool TZDLabel::SetOwn(TDesignProperty property, const TDesignSetting& value)
{
    switch (property) {
    case P::Caption: setText(DesignToQt(value.Text)); return true;
    case P::WordWrap: setWordWrap(value.Flag); return true;
    default: return false;
    }
}

void TZDLabel::paintEvent(QPaintEvent* event)
{
    // The text is painted first so that the marks lie on top of it.
    QLabel::paintEvent(event);
    if (!DesignMarks()) return;
    QPainter painter(this);
    const int w = width(), h = height();
    // Each mark lies wholly inside the label: at the starting size of 65x17 the lower right one
    // begins at (63, 15) and ends at the edge.
    for (QPoint corner : {QPoint(0, 0), QPoint(w - MarkSide, h - MarkSide), QPoint(w - MarkSide, 0),
                          QPoint(0, h - MarkSide)})
        painter.fillRect(QRect(corner, QSize(MarkSide, MarkSide)), Qt::black);
}

// ---- Button -----------------------------------------------------------------

TZDButton::TZDButton(QWidget* parent) : QPushButton(parent), TZDControl(*this, TZDClass::Button)
{
    resize(75, 25);
    // The signal also covers presses made with the keyboard, which watching the mouse would miss.
    connect(this, &QPushButton::clicked, this, [this] { Click(); });
}

TDesignValue TZDButton::GetOwn(TDesignProperty property)
{
    switch (property) {
    case P::Caption: return TDesignValue::OfText(DesignFromQt(text()));
    case P::Font: return TDesignValue::OfFont(m_font);
    default: return {};
    }
}

bool TZDButton::SetOwn(TDesignProperty property, const TDesignSetting& value)
{
    if (property != P::Caption) return false;
    setText(DesignToQt(value.Text));
    return true;
}

// ---- Combo box --------------------------------------------------------------

TZDComboBox::TZDComboBox(QWidget* parent) : QComboBox(parent), TZDControl(*this, TZDClass::ComboBox)
{
    resize(145, 21);
    // Qt emits activated only when the user picks an entry, so setting ItemIndex from code does
    // not run Click. Picking the entry that is already current does.
    connect(this, &QComboBox::activated, this, [this] { Click(); });
}

TDesignValue TZDComboBox::GetOwn(TDesignProperty property)
{
    switch (property) {
    case P::Font: return TDesignValue::OfFont(m_font);
    case P::Items: return TDesignValue::OfStrings(m_items);
    // Reads -1 when no item is chosen.
    case P::ItemIndex: return TDesignValue::Integer(currentIndex());
    default: return {};
    }
}

bool TZDComboBox::SetOwn(TDesignProperty property, const TDesignSetting& value)
{
    if (property != P::ItemIndex) return false;
    // An index outside the list clears the choice and still counts as set: with 3 items, 0 to 2
    // select and both 3 and -1 give -1. The items therefore have to be loaded before the index is
    // set.
    setCurrentIndex(value.Number >= 0 && value.Number < count() ? value.Number : -1);
    return true;
}

// A new list has no chosen item.
void TZDComboBox::ObjectLoaded(TDesignProperty property)
{
    if (property == P::Items) setCurrentIndex(-1);
    update();
}

// ---- Group box --------------------------------------------------------------

TZDGroupBox::TZDGroupBox(QWidget* parent) : QGroupBox(parent), TZDControl(*this, TZDClass::GroupBox)
{
    resize(185, 105);
    WatchClicks(*this);
}

TDesignValue TZDGroupBox::GetOwn(TDesignProperty property)
{
    if (property != P::Caption) return {};
    return TDesignValue::OfText(DesignFromQt(title()));
}

bool TZDGroupBox::SetOwn(TDesignProperty property, const TDesignSetting& value)
{
    if (property != P::Caption) return false;
    setTitle(DesignToQt(value.Text));
    // The title's height is part of what the children share.
    Realign();
    return true;
}

// ---- Check box and radio button ------------------------------------------------

template <class Button>
TZDCheckControl<Button>::TZDCheckControl(QWidget* parent, TZDClass cls, QSize size)
    : Button(parent), TZDControl(*this, cls)
{
    this->resize(size);
    // Qt emits clicked for the user's action but not for setChecked, so writing Checked does not
    // run Click.
    QObject::connect(this, &QAbstractButton::clicked, this, [this] { Click(); });
}

template <class Button>
TDesignValue TZDCheckControl<Button>::GetOwn(TDesignProperty property)
{
    switch (property) {
    case P::Caption: return TDesignValue::OfText(DesignFromQt(this->text()));
    case P::Checked: return TDesignValue::Boolean(this->isChecked());
    case P::Font: return TDesignValue::OfFont(m_font);
    default: return {};
    }
}

template <class Button>
bool TZDCheckControl<Button>::SetOwn(TDesignProperty property, const TDesignSetting& value)
{
    switch (property) {
    // The base class depends on the template parameter, so its members are found only through
    // this->.
    case P::Caption: this->setText(DesignToQt(value.Text)); return true;
    case P::Checked: this->setChecked(value.Flag); return true;
    default: return false;
    }
}

// The member functions are defined here and not in the header, so both kinds in use have to be
// instantiated here for other source files to link. A further button type needs its own line.
template class TZDCheckControl<QCheckBox>;
template class TZDCheckControl<QRadioButton>;

// ---- Edit -------------------------------------------------------------------

TZDEdit::TZDEdit(QWidget* parent) : QLineEdit(parent), TZDControl(*this, TZDClass::Edit)
{
    resize(121, 21);
    WatchClicks(*this);
}

TDesignValue TZDEdit::GetOwn(TDesignProperty property)
{
    switch (property) {
    case P::Font: return TDesignValue::OfFont(m_font);
    case P::Text: return TDesignValue::OfText(DesignFromQt(text()));
    // With no password character this is a text of one zero byte, not an empty text. Writing it
    // back is harmless, since a leading zero byte also switches the masking off.
    case P::PasswordChar: return TDesignValue::OfText(std::string(1, m_passwordChar));
    default: return {};
    }
}

bool TZDEdit::SetOwn(TDesignProperty property, const TDesignSetting& value)
{
    switch (property) {
    case P::Text: setText(DesignToQt(value.Text)); return true;
    case P::PasswordChar:
        // Only the first byte counts, and an empty text returns the edit to plain display.
        m_passwordChar = value.Text.empty() ? 0 : value.Text.front();
        // The echo mode turns masking on, while the style sheet chooses the character by its
        // Unicode number: "*" puts 42 in the sheet. An empty sheet removes an earlier choice.
        setEchoMode(m_passwordChar ? QLineEdit::Password : QLineEdit::Normal);
        // The style draws the password character the control was given.
        setStyleSheet(m_passwordChar ? QStringLiteral("QLineEdit { lineedit-password-character: %1; }")
                                           .arg(DesignToQt(value.Text.substr(0, 1)).at(0).unicode())
                                     : QString());
        return true;
    default: return false;
    }
}

// ---- Memo -------------------------------------------------------------------

TZDMemo::TZDMemo(QWidget* parent) : QPlainTextEdit(parent), TZDControl(*this, TZDClass::Memo)
{
    resize(185, 89);
    // In a scrolling widget the mouse events go to the viewport, so watching the memo itself would
    // miss clicks on its text.
    WatchClicks(*viewport());
}

// There is no SetOwn beside this: the font and the lines are changed through the objects returned
// here.
TDesignValue TZDMemo::GetOwn(TDesignProperty property)
{
    switch (property) {
    case P::Font: return TDesignValue::OfFont(m_font);
    case P::Items: return TDesignValue::OfStrings(m_lines);
    default: return {};
    }
}

// ---- List box ---------------------------------------------------------------

TZDListBox::TZDListBox(QWidget* parent) : QListWidget(parent), TZDControl(*this, TZDClass::ListBox)
{
    resize(121, 97);
    // As in the memo, clicks on the items reach the viewport.
    WatchClicks(*viewport());
}

TDesignValue TZDListBox::GetOwn(TDesignProperty property)
{
    switch (property) {
    case P::Font: return TDesignValue::OfFont(m_font);
    case P::Items: return TDesignValue::OfStrings(m_items);
    case P::ItemIndex: return TDesignValue::Integer(currentRow());
    default: return {};
    }
}

bool TZDListBox::SetOwn(TDesignProperty property, const TDesignSetting& value)
{
    if (property != P::ItemIndex) return false;
    // The same rule as for the combo box: an index outside the list leaves no current row.
    setCurrentRow(value.Number >= 0 && value.Number < count() ? value.Number : -1);
    return true;
}

}  // namespace kartolo
