/*
 * Lets the user pick one of a network object's stored states from a pop-up grid. Show takes a
 * counted reference to the object, has the grid work out its rows, then sizes and places the
 * window around it. A click goes through OnStateClick to ApplyState, which sets the state,
 * rebuilds the model, closes the pop-up and then tells the owner. The grid has a plain pointer to
 * the object, good only while the selector's reference lasts, so hiding clears the grid before
 * that reference goes.
 */
#include "editors/MapStateSelector.h"

#include <QGuiApplication>
#include <QHideEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>

#include <algorithm>

#include "model/MapMark.h"
#include "model/MapMarks.h"
#include "networks/MapComm.h"
#include "networks/MapCommLevels.h"
#include "networks/MapCommStatus.h"
#include "platform/qt/QtCanvas.h"
#include "render/SymbolPainter.h"

namespace kartolo {
namespace {

// The grid's sunken frame and the panel's border (5) with its bevel (1).
constexpr int GridFrame = 2;
constexpr int PanelInset = 6;
// A state picture is shrunk to 24 pixels in the end; a symbol box from a
// damaged file must not make the off-screen picture gigabytes large, so an
// oversized symbol is drawn smaller into a picture of at most this side.
constexpr int64_t MaxPictureSide = 1024;

struct TStatePicture {
    TSize Size;
    double Scale = 100;
};

// (HSize + 2) × (VSize + 2) pixels at scale 100.
TStatePicture StatePicture(const TMapComm& comm)
{
    // Widening before the addition keeps a huge size from overflowing, and a negative one ends as
    // 1 pixel.
    const int64_t w = std::max<int64_t>(1, int64_t(comm.HSize()) + 2);
    const int64_t h = std::max<int64_t>(1, int64_t(comm.VSize()) + 2);
    const int64_t side = std::max(w, h);
    if (side <= MaxPictureSide) return {{int32_t(w), int32_t(h)}, 100};
    // A symbol box of 4094 × 2046 gives 4096 × 2048 here, so f is 0.25 and the picture 1024 × 512
    // at scale 25.
    const double f = double(MaxPictureSide) / double(side);
    return {{std::max(1, int32_t(double(w) * f)), std::max(1, int32_t(double(h) * f))}, 100 * f};
}

}  // namespace

TBox FitStatePicture(const TBox& cell, TSize picture)
{
    const int32_t margin = TMapStateGrid::Margin;
    const int32_t left = cell.X + margin, top = cell.Y + margin;
    const int32_t width = cell.Width - 2 * margin, height = cell.Height - 2 * margin;
    const int32_t pw = std::max(1, picture.Width), ph = std::max(1, picture.Height);
    // A 32-pixel cell leaves 24 × 24 inside the margin. A 48 × 12 picture gets the full width and
    // a height of 12 * 24 / 48 = 6, placed 9 pixels down. Going by the longer side relies on the
    // cell being square.
    if (pw <= width && ph <= height) return {left + (width - pw) / 2, top + (height - ph) / 2, pw, ph};
    if (pw > ph) {
        const int32_t h = int32_t(int64_t(ph) * width / pw);
        return {left, top + (height - h) / 2, width, h};
    }
    const int32_t w = int32_t(int64_t(pw) * height / ph);
    return {left + (width - w) / 2, top, w, height};
}

TPoint PlaceStatePopup(TPoint at, TSize grid, TSize popup, const TBox& screen)
{
    TPoint place = at;
    // The test uses the grid's size, the shift the pop-up's: at x 1800 on a 1920-pixel screen a
    // 229-pixel grid would end at 2029, so a 241-pixel pop-up goes to 1559.
    if (int64_t(at.X) + grid.Width > int64_t(screen.X) + screen.Width) place.X = at.X - popup.Width;
    if (int64_t(at.Y) + grid.Height > int64_t(screen.Y) + screen.Height) place.Y = at.Y - popup.Height;
    return place;
}

TMapStateGrid::TMapStateGrid(QWidget* parent) : QFrame(parent)
{
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setLineWidth(GridFrame);
}

void TMapStateGrid::SetStates(TMapComm* commObject, int maxRows)
{
    m_comm = commObject;
    const int count = commObject ? commObject->State()->Count() : 0;
    // Ten states take 7 columns and 2 rows, three take 3 columns and 1 row; a maxRows of zero or
    // less still leaves one row.
    m_cols = std::min(count, Columns);
    // count / 7 + 1: a multiple of seven gets an empty last row.
    m_rows = count > 0 ? std::min(count / Columns + 1, std::max(1, maxRows)) : 0;
    // No cell stands for "no stored state is current".
    const int current = commObject ? commObject->State()->CurrentState() : -1;
    // A current state beyond the rows laid out counts as none.
    m_selected = current >= 0 && current < m_rows * Columns ? current : -1;
    update();
}

QSize TMapStateGrid::GridSize() const
{
    return {m_cols * CellSize + 5, m_rows * CellSize + 5};
}

QRect TMapStateGrid::CellRect(int col, int row) const
{
    return {GridFrame + col * CellSize, GridFrame + row * CellSize, CellSize, CellSize};
}

int TMapStateGrid::StateAt(QPoint at) const
{
    // Division rounds toward zero, so without this test a point on the left or top frame would
    // fall into column or row 0.
    if (!m_comm || at.x() < GridFrame || at.y() < GridFrame) return -1;
    const int col = (at.x() - GridFrame) / CellSize, row = (at.y() - GridFrame) / CellSize;
    if (col >= m_cols || row >= m_rows) return -1;
    const int state = row * Columns + col;
    return state < m_comm->State()->Count() ? state : -1;
}

void TMapStateGrid::paintEvent(QPaintEvent* event)
{
    // The base class paints the frame with its own painter, which has to be finished before
    // another opens on this widget.
    QFrame::paintEvent(event);
    if (!m_comm) return;
    QPainter painter(this);
    QtCanvas canvas(painter);
    for (int row = 0; row < m_rows; ++row)
        for (int col = 0; col < m_cols; ++col) DrawCell(canvas, col, row);
}

void TMapStateGrid::DrawCell(Canvas& canvas, int col, int row) const
{
    const QRect r = CellRect(col, row);
    const int state = row * Columns + col;
    const TMapCommStatus& states = *m_comm->State();
    if (state >= states.Count()) {
        canvas.FillRect(r.left(), r.top(), r.left() + r.width(), r.top() + r.height(), CellColor);
        return;
    }
    const TColor background = state == m_selected ? SelectedColor : CellColor;
    canvas.FillRect(r.left(), r.top(), r.left() + r.width(), r.top() + r.height(), background);
    const TStatePicture picture = StatePicture(*m_comm);
    std::unique_ptr<Canvas> surface = canvas.CreateMemorySurface(picture.Size.Width, picture.Size.Height);
    // The picture starts in the cell's background, so the parts a symbol leaves bare blend in and
    // a state without a mark shows as a plain cell.
    surface->FillRect(0, 0, picture.Size.Width, picture.Size.Height, background);
    const TMapMarks* marks = m_comm->Marks();
    if (const TMapMark* mark = marks ? marks->Item(states.MarkIndex(state)) : nullptr)
        DrawSymbol(*mark, *surface, 0, 0, picture.Scale, SymbolMode::Normal);
    const TBox to = FitStatePicture({r.left(), r.top(), r.width(), r.height()}, picture.Size);
    canvas.CopySurface(*surface, to.X, to.Y, to.Width, to.Height);
}

void TMapStateGrid::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) return;
    const int state = StateAt(event->position().toPoint());
    // The handler may close the pop-up, which empties this grid, so nothing here reads the grid
    // afterwards.
    if (state >= 0 && OnStateClick) OnStateClick(state);
}

TMapStateSelector::TMapStateSelector(std::function<void()> onChange)
    : QWidget(nullptr, Qt::Popup | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      m_onChange(std::move(onChange))
{
    m_panel = new QFrame(this);
    m_panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    m_panel->setLineWidth(1);
    m_grid = new TMapStateGrid(m_panel);
    m_grid->OnStateClick = [this](int state) { ApplyState(state); };
}

TMapStateSelector::~TMapStateSelector() = default;

void TMapStateSelector::Show(TMapComm* commObject, int32_t x, int32_t y)
{
    // Closing runs hideEvent, which drops the old object; done after the new one is stored, it
    // would drop that instead.
    if (isVisible()) close();
    if (!commObject || commObject->State()->Count() == 0) return;
    m_comm = Ref<TMapComm>(commObject);
    const QPoint at(x, y);
    const QScreen* screen = QGuiApplication::screenAt(at);
    if (!screen) screen = QGuiApplication::primaryScreen();
    // On a 1080-pixel screen (1080 - 12 - 5) / 32 allows 33 rows; with no screen at all the
    // quotient is 0 and SetStates keeps one row.
    const QRect area = screen ? screen->geometry() : QRect(0, 0, 0, 0);
    // Thousands of states (only a damaged map has them) would make a window
    // taller than any screen; the rows that fit are all that can be reached.
    m_grid->SetStates(commObject, (area.height() - 2 * PanelInset - 5) / TMapStateGrid::CellSize);
    const QSize grid = m_grid->GridSize();
    m_grid->setGeometry(PanelInset, PanelInset, grid.width(), grid.height());
    const QSize size = grid + QSize(2 * PanelInset, 2 * PanelInset);
    m_panel->setGeometry(0, 0, size.width(), size.height());
    setFixedSize(size);
    const TPoint place = PlaceStatePopup({x, y}, {grid.width(), grid.height()}, {size.width(), size.height()},
                                         {area.x(), area.y(), area.width(), area.height()});
    move(place.X, place.Y);
    show();
}

void TMapStateSelector::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    m_grid->SetStates(nullptr, 0);
    m_comm.Reset();
}

void TMapStateSelector::ApplyState(int state)
{
    // close() resets m_comm through hideEvent; this reference keeps the object alive until the
    // method ends.
    const Ref<TMapComm> comm = m_comm;
    if (!comm || state < 0 || state >= comm->State()->Count()) return;
    comm->SetStatus(state);
    if (TMapCommLevels* levels = comm->Levels()) levels->BuildModel();
    // By the time the owner hears of the change, the pop-up is hidden and CommObject() gives none.
    close();
    if (m_onChange) m_onChange();
}

}  // namespace kartolo
