#pragma once
// The Align rules of the form controls, written once: the children of a
// container that carry an alignment take, in creation order, their edge of
// what remains of the container's client area: first every Top, then
// Bottom, Left, Right, and Client fills what is left.  None and Custom keep
// their own bounds; hidden children take no room.

#include <QObject>
#include <QRect>

class QWidget;

namespace kartolo {

class TAlignLayout final : public QObject {
public:
    // The container's layout, made the first time it is asked for.
    static TAlignLayout& Of(QWidget& container);
    // Arranges the children again when the container has a layout.
    static void Request(QWidget* container);

    // A window that is no form control takes part too, with this alignment.
    static void SetAlign(QWidget& widget, int align);

    void Arrange();
    // The area the children share: a group box's frame and title excluded.
    static QRect ClientRect(QWidget& container);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit TAlignLayout(QWidget& container);

    QWidget& m_container;
    bool m_arranging = false;
};

}  // namespace kartolo
