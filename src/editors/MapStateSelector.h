#pragma once
// The network state selector: a small pop-up grid of the stored states of one
// network object, each drawn as its symbol.  Clicking a state applies it,
// rebuilds the activity model and tells the map control to repaint.

#include <QFrame>
#include <QWidget>

#include <cstdint>
#include <functional>

#include "base/Canvas.h"
#include "base/Geometry.h"
#include "base/RefCounted.h"

namespace kartolo {

class TMapComm;

// The box a state's picture is copied into within `cell`: at its own size
// and centred when it fits inside a 4-pixel margin, otherwise shrunk to fit
// with its proportions kept and centred the other way.
TBox FitStatePicture(const TBox& cell, TSize picture);

// Where the pop-up asked for at `at` goes: to the other side of the point in
// each direction where the grid would run past the screen's edge.
TPoint PlaceStatePopup(TPoint at, TSize grid, TSize popup, const TBox& screen);

// The grid of the pop-up: seven states a row, row-major, no scroll bars.
class TMapStateGrid : public QFrame {
    Q_OBJECT

public:
    static constexpr int Columns = 7;
    static constexpr int CellSize = 32;
    static constexpr int Margin = 4;
    static constexpr TColor SelectedColor = 0xCFFFCF;
    static constexpr TColor CellColor = 0xFFFFFF;

    explicit TMapStateGrid(QWidget* parent);

    // Lays the grid out for the object's states and selects its current
    // state; none clears the grid.  At most `maxRows` rows are laid out.
    void SetStates(TMapComm* commObject, int maxRows);
    int ColCount() const { return m_cols; }
    int RowCount() const { return m_rows; }
    // The selected cell; -1 for both when no state is current.
    int Col() const { return m_selected < 0 ? -1 : m_selected % Columns; }
    int Row() const { return m_selected < 0 ? -1 : m_selected / Columns; }
    // The size the pop-up gives this grid: columns × 32 + 5 by rows × 32 + 5.
    QSize GridSize() const;
    QRect CellRect(int col, int row) const;
    // The state under a point of the grid, or -1 for an empty cell or none.
    int StateAt(QPoint at) const;

    std::function<void(int state)> OnStateClick;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void DrawCell(Canvas& canvas, int col, int row) const;

    TMapComm* m_comm = nullptr;  // held by the pop-up while it is open
    int m_cols = 0;
    int m_rows = 0;
    int m_selected = -1;
};

class TMapStateSelector : public QWidget {
    Q_OBJECT

public:
    // `onChange` runs after a state was applied: the map control repaints.
    explicit TMapStateSelector(std::function<void()> onChange);
    ~TMapStateSelector() override;

    // Opens the grid of the object's states at the screen point (x, y); an
    // object without stored states opens nothing.
    void Show(TMapComm* commObject, int32_t x, int32_t y);
    // The object shown, none while closed.
    TMapComm* CommObject() const { return m_comm.Get(); }
    TMapStateGrid* Grid() const { return m_grid; }

protected:
    void hideEvent(QHideEvent* event) override;

private:
    void ApplyState(int state);

    std::function<void()> m_onChange;
    Ref<TMapComm> m_comm;
    QFrame* m_panel = nullptr;
    TMapStateGrid* m_grid = nullptr;
};

}  // namespace kartolo
