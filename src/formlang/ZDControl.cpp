/*
 * Implements what the form controls share: common properties, name checks, clicks and requests for
 * realignment. Get and Set answer the common properties themselves and pass the rest to GetOwn and
 * SetOwn of the concrete class. A change of position, size or visibility ends in a request to lay
 * out the parent again. Clicks come in through an event filter and leave through the stored
 * handler, which receives the control's TZelDesignLib.
 */
#include "formlang/ZDControl.h"

#include <QMouseEvent>

#include "base/Cp1251.h"
#include "formlang/AlignLayout.h"
#include "formlang/ZelDesignLib.h"
#include "formlang/core/ValueText.h"

namespace kartolo {
namespace {

// A left-button release inside the widget is a click.
class TClickFilter final : public QObject {
public:
    // The filter is a child of the widget it watches, so Qt deletes the two together.
    TClickFilter(QWidget& target, TZDControl& control) : QObject(&target), m_control(control) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::MouseButtonRelease) return false;
        auto* mouse = static_cast<QMouseEvent*>(event);
        auto* target = static_cast<QWidget*>(watched);
        // While a button is held, Qt keeps sending mouse events to the widget that was pressed, so
        // a release can arrive with a position outside it. That is no click.
        if (mouse->button() == Qt::LeftButton && target->rect().contains(mouse->position().toPoint()))
            m_control.Click();
        return false;
    }

private:
    TZDControl& m_control;
};

// The returned view points into the caller's buffer and holds only until the buffer is changed or
// filled again.
const std::string_view ObjectNameOf(QObject& object, std::string& buffer)
{
    buffer = Cp1251::FromUtf8(object.objectName().toStdString());
    return buffer;
}

}  // namespace

TZDControl::TZDControl(QWidget& widget, std::optional<TZDClass> cls)
    : m_widget(widget), m_class(cls), m_designLib(std::make_unique<TZelDesignLib>(*this))
{
}

// Defined here because destroying the unique_ptr needs the complete TZelDesignLib, which the
// header only declares.
TZDControl::~TZDControl() = default;

// Null in gives null out, as does an object that is no form control.
TZDControl* ZDControlOf(QObject* object) { return dynamic_cast<TZDControl*>(object); }

QString DesignToQt(std::string_view cp1251) { return QString::fromStdString(Cp1251::ToUtf8(cp1251)); }
std::string DesignFromQt(const QString& text) { return Cp1251::FromUtf8(text.toStdString()); }

void TZDControl::SetDesignMarks(bool on)
{
    // Setting the same state again is ignored, so DesignMarksChanged runs on real changes only.
    if (m_designMarks == on) return;
    m_designMarks = on;
    DesignMarksChanged();
}

void TZDControl::SetAlign(TDesignAlign align)
{
    m_align = align;
    Realign();
}

void TZDControl::Click()
{
    // The handler may close the form: it gets a copy that outlives this control.
    if (FormClickHandler handler = m_onClick) handler(*m_designLib);
}

void TZDControl::WatchClicks(QWidget& target) { target.installEventFilter(new TClickFilter(target, *this)); }

void TZDControl::Realign() { TAlignLayout::Request(m_widget.parentWidget()); }

TDesignValue TZDControl::Get(TDesignProperty property)
{
    using P = TDesignProperty;
    std::string buffer;
    switch (property) {
    case P::Align: return TDesignValue::Alignment(m_align);
    // Reads the control's own flag; isEnabled() would also be false inside a disabled parent.
    case P::Enabled: return TDesignValue::Boolean(!m_widget.testAttribute(Qt::WA_ForceDisabled));
    // For the same reason not isVisible(), which is false as long as the form itself is not shown.
    case P::Visible: return TDesignValue::Boolean(!m_widget.isHidden());
    case P::Height: return TDesignValue::Integer(m_widget.height());
    case P::Left: return TDesignValue::Integer(m_widget.x());
    case P::Top: return TDesignValue::Integer(m_widget.y());
    case P::Width: return TDesignValue::Integer(m_widget.width());
    case P::Name: return TDesignValue::OfText(std::string(ObjectNameOf(m_widget, buffer)));
    default: return GetOwn(property);
    }
}

bool TZDControl::Set(TDesignProperty property, const TDesignSetting& value)
{
    using P = TDesignProperty;
    // Taken before the change, so each case can replace one number and hand the others back
    // unchanged.
    const QRect g = m_widget.geometry();
    switch (property) {
    case P::Align:
        // SetAlign asks for the realignment itself, so this case returns without reaching the call
        // at the end.
        SetAlign(TDesignAlign(value.Number));
        return true;
    // Enabling moves nothing, so no realignment follows.
    case P::Enabled: m_widget.setEnabled(value.Flag); return true;
    case P::Visible: m_widget.setVisible(value.Flag); break;
    // Sizes below zero are none, as the window system has them.
    case P::Height: m_widget.setGeometry(g.x(), g.y(), g.width(), std::max(0, value.Number)); break;
    case P::Left: m_widget.move(value.Number, g.y()); break;
    case P::Top: m_widget.move(g.x(), value.Number); break;
    case P::Width: m_widget.setGeometry(g.x(), g.y(), std::max(0, value.Number), g.height()); break;
    case P::Name: return SetName(value.Text);
    default: return SetOwn(property, value);
    }
    Realign();
    return true;
}

// A component name must be an identifier and unique among the components
// of its owner, the parent, letter case ignored.
bool TZDControl::SetName(std::string_view name)
{
    if (!IsComponentName(name)) return false;
    // Both names are lowered before comparing, so "Button1" clashes with "BUTTON1". The control
    // itself is skipped below and may change the letter case of its own name. An empty name skips
    // the search.
    const std::string wanted = Cp1251::ToLower(name);
    std::string buffer;
    if (QWidget* parent = m_widget.parentWidget(); parent && !wanted.empty())
        for (QObject* sibling : parent->children())
            if (sibling != &m_widget && ZDControlOf(sibling) &&
                Cp1251::ToLower(ObjectNameOf(*sibling, buffer)) == wanted)
                return false;
    m_widget.setObjectName(QString::fromStdString(Cp1251::ToUtf8(name)));
    return true;
}

}  // namespace kartolo
