/*
 * Arranges a container's aligned children by letting them cut their room, one after another, from
 * a single free rectangle. The layout is a child object of its container and watches the
 * container's events, so a resize or layout request runs Arrange again. Alignments are read afresh
 * on each run, from the form control or from a property on other widgets.
 */
#include "formlang/AlignLayout.h"

#include <QEvent>
#include <QVariant>

#include <optional>
#include <QGroupBox>
#include <QStyle>
#include <QStyleOptionGroupBox>

#include "formlang/ZDControl.h"

namespace kartolo {
namespace {

constexpr const char* LayoutName = "kartolo-align-layout";
constexpr const char* AlignProperty = "kartoloAlign";

// A form control's alignment, or the one given to another window.
std::optional<TDesignAlign> AlignOf(QObject* object)
{
    // A form control's own alignment wins over the property. A widget with neither gives no value,
    // matches no pass in Arrange and stays where it is.
    if (TZDControl* control = ZDControlOf(object)) return control->Align();
    const QVariant align = object->property(AlignProperty);
    if (!align.isValid()) return std::nullopt;
    return TDesignAlign(align.toInt());
}

// Places one child on its edge and takes that room from `free`.
void Place(QWidget& child, TDesignAlign align, QRect& free)
{
    const int w = child.width();
    const int h = child.height();
    switch (align) {
    case TDesignAlign::Top:
        child.setGeometry(free.left(), free.top(), free.width(), h);
        free.setTop(free.top() + h);
        break;
    case TDesignAlign::Bottom:
        // QRect's bottom() is the last row inside, hence the + 1. With rows 0 to 99 free and h 20,
        // the child starts at 80 and the free part ends at 79.
        child.setGeometry(free.left(), free.bottom() + 1 - h, free.width(), h);
        free.setBottom(free.bottom() - h);
        break;
    case TDesignAlign::Left:
        child.setGeometry(free.left(), free.top(), w, free.height());
        free.setLeft(free.left() + w);
        break;
    case TDesignAlign::Right:
        child.setGeometry(free.right() + 1 - w, free.top(), w, free.height());
        free.setRight(free.right() - w);
        break;
    case TDesignAlign::Client:
        // The free area is not reduced, so several Client children lie on top of one another.
        child.setGeometry(free);
        break;
    default:
        break;
    }
}

}  // namespace

TAlignLayout::TAlignLayout(QWidget& container) : QObject(&container), m_container(container)
{
    setObjectName(LayoutName);
    container.installEventFilter(this);
}

TAlignLayout& TAlignLayout::Of(QWidget& container)
{
    // Direct children only, or the layout of a nested container could be taken for this one's.
    if (auto* layout = container.findChild<TAlignLayout*>(LayoutName, Qt::FindDirectChildrenOnly)) return *layout;
    return *new TAlignLayout(container);
}

void TAlignLayout::Request(QWidget* container)
{
    if (!container) return;
    if (auto* layout = container->findChild<TAlignLayout*>(LayoutName, Qt::FindDirectChildrenOnly)) layout->Arrange();
}

void TAlignLayout::SetAlign(QWidget& widget, int align)
{
    // This makes no layout: the alignment takes effect once the parent has one from Of.
    widget.setProperty(AlignProperty, align);
    Request(widget.parentWidget());
}

QRect TAlignLayout::ClientRect(QWidget& container)
{
    if (auto* box = qobject_cast<QGroupBox*>(&container)) {
        QStyleOptionGroupBox option;
        option.initFrom(box);
        option.text = box->title();
        option.lineWidth = 1;
        option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
        return box->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxContents, box);
    }
    return container.contentsRect();
}

void TAlignLayout::Arrange()
{
    // Moving children can lead back here through the container's events; the nested call returns
    // at once.
    if (m_arranging) return;
    m_arranging = true;
    // With 200 × 100 free, a Top child 20 high and a Left child 50 wide leave Client 150 × 80 at
    // (50, 20).
    QRect free = ClientRect(m_container);
    for (TDesignAlign align :
         {TDesignAlign::Top, TDesignAlign::Bottom, TDesignAlign::Left, TDesignAlign::Right, TDesignAlign::Client})
        for (QObject* object : m_container.children()) {
            auto* widget = qobject_cast<QWidget*>(object);
            if (widget && AlignOf(object) == align && !widget->isHidden()) Place(*widget, align, free);
        }
    m_arranging = false;
}

bool TAlignLayout::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == &m_container && (event->type() == QEvent::Resize || event->type() == QEvent::LayoutRequest))
        Arrange();
    // The container still has to handle the event itself.
    return false;
}

}  // namespace kartolo
