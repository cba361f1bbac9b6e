/*
 * Turns the GUID property into a live child widget. Setting it parses the id, looks the class up
 * in the registry, creates the component and wraps it in a container that fills the panel; the
 * Interface property reaches the component's automation object through that container. With design
 * marks on, the container is hidden and a placeholder is painted instead.
 */
#include "formlang/ZDActiveX.h"

#include <QPainter>

#include "formlang/ActiveXRegistry.h"

namespace kartolo {
namespace {

using P = TDesignProperty;

}  // namespace

TZDAX::TZDAX(QWidget& panel, QWidget* component) : QWidget(&panel), m_component(component)
{
    setGeometry(panel.rect());
    if (!component) return;
    // The container becomes the Qt parent and so deletes the component with itself. Reparenting
    // hides a widget, hence the show() below.
    component->setParent(this);
    component->setGeometry(rect());
    component->show();
}

IDispatch* TZDAX::AutomationObject() const
{
    // A cast across to an unrelated base: it gives null for a component that lacks the interface
    // and for one already deleted.
    auto* automation = dynamic_cast<IActiveXComponent*>(m_component.data());
    return automation ? automation->AutomationObject() : nullptr;
}

TZDActiveX::TZDActiveX(QWidget* parent) : QFrame(parent), TZDControl(*this, TZDClass::ActiveX)
{
    setFrameShape(QFrame::NoFrame);
    resize(185, 41);
    WatchClicks(*this);
}

TDesignValue TZDActiveX::GetOwn(TDesignProperty property)
{
    switch (property) {
    case P::GUID: return TDesignValue::OfText(m_classId ? m_classId->ToString() : std::string());
    case P::Interface: return TDesignValue::OfAutomation(m_hosted ? m_hosted->AutomationObject() : nullptr);
    default: return {};
    }
}

bool TZDActiveX::SetOwn(TDesignProperty property, const TDesignSetting& value)
{
    if (property != P::GUID) return false;
    return SetClassId(value.Text);
}

bool TZDActiveX::SetClassId(std::string_view text)
{
    auto classId = TGuid::Parse(text);
    // Malformed text is refused before anything changes, so the old control stays.
    if (!classId) return false;
    m_classId = classId;
    // The old control goes even when the same id is set again, which therefore creates a fresh
    // component. Deleting it also clears the QPointer.
    delete m_hosted.data();
    const TActiveXClass* registered = TActiveXRegistry::Instance().Find(*classId);
    // An unknown class leaves the panel without a hosted control.
    QWidget* component = registered && registered->Create ? registered->Create(nullptr) : nullptr;
    m_hosted = component ? new TZDAX(*this, component) : nullptr;
    // A well-formed but unregistered id is still accepted and reads back from GUID; just the
    // ProgID is empty.
    m_progId = registered ? registered->ProgID : std::string();
    ShowHosted();
    update();
    return true;
}

void TZDActiveX::ShowHosted()
{
    if (m_hosted) m_hosted->setVisible(!DesignMarks());
}

void TZDActiveX::DesignMarksChanged()
{
    ShowHosted();
    update();
}

void TZDActiveX::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    if (!m_hosted) return;
    m_hosted->setGeometry(rect());
    // No layout links the two widgets, so the component must be resized along with its container.
    if (QWidget* component = m_hosted->Component()) component->setGeometry(m_hosted->rect());
}

void TZDActiveX::paintEvent(QPaintEvent* event)
{
    QFrame::paintEvent(event);
    if (!DesignMarks()) return;
    QPainter painter(this);
    painter.setPen(Qt::black);
    painter.setBrush(QColor(PlaceholderColor & 0xFF, (PlaceholderColor >> 8) & 0xFF, (PlaceholderColor >> 16) & 0xFF));
    // The outline is drawn one pixel beyond the given size, so the rectangle is one smaller each
    // way to stay inside the panel.
    painter.drawRect(QRect(0, 0, width() - 1, height() - 1));
    const QRect text(5, 5, std::max(0, width() - 5), std::max(0, height() - 5));
    painter.drawText(text, Qt::AlignLeft | Qt::AlignTop, QStringLiteral("ActiveX компонент"));
    painter.drawText(text.translated(0, 15), Qt::AlignLeft | Qt::AlignTop, DesignToQt(m_progId));
}

}  // namespace kartolo
