#pragma once
// The owner-drawn lists of the layers editor: one 20-pixel line per layer or
// network level on the button face, its name at (40, 2) and, at the left, an
// eye for what is shown or a red exclamation mark for a hidden level.

#include <QListWidget>
#include <QStyledItemDelegate>

#include <cstdint>
#include <functional>
#include <string_view>

#include "base/Canvas.h"

class QMenu;

namespace kartolo {

enum class TLayerSign { None, Eye, Exclamation };

// One line in the box from (left, top) to (right, bottom), right and bottom
// exclusive: filled with `fill`, the text in `textColor`, then the sign.
void DrawLayerLine(Canvas& canvas, int32_t left, int32_t top, int32_t right, int32_t bottom,
                   std::string_view utf8Text, TLayerSign sign, TColor fill, TColor textColor);

class TMapLayerList : public QListWidget {
    Q_OBJECT

public:
    static constexpr int LineHeight = 20;
    using SignOfLine = std::function<TLayerSign(int line)>;
    using LineEvent = std::function<void(int line)>;

    TMapLayerList(SignOfLine signOf, QWidget* parent);

    // The menu a right click opens; none opens nothing.
    void SetPopupMenu(QMenu* menu) { m_popupMenu = menu; }
    QMenu* PopupMenu() const { return m_popupMenu; }
    TLayerSign SignOf(int line) const { return m_signOf ? m_signOf(line) : TLayerSign::None; }
    // The selected line, -1 for none.  The current row alone does not count:
    // the view makes one current on focus without selecting it.
    int SelectedLine() const;

    // A click or a keyboard move onto a line; a double click on a line.
    LineEvent OnLineClick;
    LineEvent OnLineDoubleClick;

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    SignOfLine m_signOf;
    QMenu* m_popupMenu = nullptr;
};

class TMapLayerLineDelegate : public QStyledItemDelegate {
public:
    explicit TMapLayerLineDelegate(TMapLayerList* list) : QStyledItemDelegate(list), m_list(list) {}
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    TMapLayerList* m_list;
};

}  // namespace kartolo
