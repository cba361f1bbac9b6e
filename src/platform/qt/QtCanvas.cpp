#include "platform/qt/QtCanvas.h"

#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainterPath>
#include <QPolygonF>
#include <QVarLengthArray>
#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

#include "platform/qt/QtStretch.h"

namespace kartolo {

namespace {

constexpr int32_t LargestPatternSide = 4096;

// Far points stay where they are: QPainter clips lines and outlines in
// floating point, so a street whose ends lie far off screen at a high zoom
// keeps its direction.  Only boxes that are cut to the surface anyway (clip
// rectangles, text origins) are held within this limit.
constexpr int32_t CoordinateLimit = 1 << 22;

int32_t Limit(int32_t v) { return std::clamp(v, -CoordinateLimit, CoordinateLimit); }

QPolygonF ToPolygon(std::span<const TPoint> points)
{
    QPolygonF polygon(qsizetype(points.size()));
    for (size_t i = 0; i < points.size(); ++i)
        polygon[qsizetype(i)] = QPointF(points[i].X, points[i].Y);
    return polygon;
}

// The points of a line or shape for one QPainter call.  Most map lines have
// a handful of vertices, so they stay on the stack instead of costing an
// allocation per object.
using TPointBuffer = QVarLengthArray<QPointF, 32>;

void Fill(TPointBuffer& buffer, std::span<const TPoint> points)
{
    buffer.resize(qsizetype(points.size()));
    QPointF* out = buffer.data();
    for (const TPoint& p : points) *out++ = QPointF(p.X, p.Y);
}

// A face the maps name, with what turns a cell height into a pixel size.
struct TFace {
    QFont Base;
    double CellPerPixel = 1;  // cell height of a font of pixel size 1
    double AscentShare = 0.8;  // ascent ÷ cell height

    QFont AtCell(int32_t cell) const
    {
        QFont font = Base;
        font.setPixelSize(std::max(1, int(std::lround(cell / CellPerPixel))));
        return font;
    }
    int Ascent(int32_t cell) const { return int(std::lround(cell * AscentShare)); }
};

TFace MakeFace(const QString& family, bool bold)
{
    static const bool substituted = [] {
        QFont::insertSubstitution(QStringLiteral("Times New Roman"),
                                  QStringLiteral("Liberation Serif"));
        QFont::insertSubstitution(QStringLiteral("Arial"), QStringLiteral("Liberation Sans"));
        return true;
    }();
    (void)substituted;
    TFace face;
    face.Base = QFont(family);
    face.Base.setBold(bold);
    face.Base.setHintingPreference(QFont::PreferNoHinting);
    face.Base.setKerning(false);
    QFont probe = face.Base;
    probe.setPixelSize(1000);
    QFontMetricsF metrics(probe);
    double cell = metrics.ascent() + metrics.descent();
    if (cell > 0) {
        face.CellPerPixel = cell / 1000;
        face.AscentShare = metrics.ascent() / cell;
    }
    return face;
}

const TFace& Face(FontKind kind)
{
    static std::array<std::optional<TFace>, 2> faces;
    std::optional<TFace>& face = faces[kind == FontKind::Caption ? 1 : 0];
    if (!face) {
        face = kind == FontKind::Caption ? MakeFace(QStringLiteral("Times New Roman"), true)
                                         : MakeFace(QStringLiteral("Arial"), false);
    }
    return *face;
}

QColor ToQColor(TColor color) { return QColor(ToQRgb(color)); }

// Ordered edges of a box given by two corners, in doubles so that no width
// overflows.
struct TEdges {
    double Left, Top, Right, Bottom;
    bool Empty() const { return Right == Left || Bottom == Top; }
    QRectF Rect(double shrink = 0) const
    {
        return QRectF(Left, Top, Right - Left - shrink, Bottom - Top - shrink);
    }
};

TEdges Ordered(int32_t left, int32_t top, int32_t right, int32_t bottom)
{
    return {double(std::min(left, right)), double(std::min(top, bottom)),
            double(std::max(left, right)), double(std::max(top, bottom))};
}

}  // namespace

QtCanvas::QtCanvas(QPainter& painter) : m_painter(&painter)
{
    if (Active()) {
        m_painter->save();
        if (const QPaintDevice* device = m_painter->device()) {
            m_size = {device->width(), device->height()};
            m_dpr = device->devicePixelRatioF();
        }
    }
    Prepare();
}

QtCanvas::QtCanvas(int32_t width, int32_t height, double devicePixelRatio)
{
    const double dpr = devicePixelRatio > 0 && devicePixelRatio <= 16 ? devicePixelRatio : 1.0;
    const double deviceW = std::ceil(width * dpr), deviceH = std::ceil(height * dpr);
    if (width > 0 && height > 0 && deviceW <= INT32_MAX && deviceH <= INT32_MAX)
        m_image = QImage(int(deviceW), int(deviceH), QImage::Format_ARGB32_Premultiplied);
    if (!m_image.isNull()) {
        m_image.setDevicePixelRatio(dpr);
        m_dpr = dpr;
        m_image.fill(QColor(Qt::black));
        m_ownPainter = std::make_unique<QPainter>(&m_image);
        m_painter = m_ownPainter.get();
        m_size = {width, height};
    }
    Prepare();
}

QtCanvas::QtCanvas(QImage image) : m_image(std::move(image))
{
    if (!m_image.isNull()) {
        m_ownPainter = std::make_unique<QPainter>(&m_image);
        m_painter = m_ownPainter.get();
        m_dpr = m_image.devicePixelRatio();
        const QSizeF logical = m_image.deviceIndependentSize();
        m_size = {int32_t(std::lround(logical.width())), int32_t(std::lround(logical.height()))};
    }
    Prepare();
}

QtCanvas::~QtCanvas()
{
    if (m_ownPainter) m_ownPainter->end();
    else if (Active()) m_painter->restore();
}

QImage QtCanvas::Finish()
{
    if (m_ownPainter) m_ownPainter->end();
    m_ownPainter.reset();
    m_painter = nullptr;
    m_size = {};
    return std::exchange(m_image, QImage());
}

void QtCanvas::StateChanged(CanvasStateItem item)
{
    switch (item) {
    case CanvasStateItem::Pen: RebuildPen(); break;
    case CanvasStateItem::Brush: RebuildBrush(); break;
    case CanvasStateItem::Transform: ApplyTransform(); break;
    default: break;  // read when drawing
    }
}

void QtCanvas::ApplyTransform()
{
    m_world = QTransform();
    if (const auto& r = State().Rotation) {
        m_world = QTransform(r->Cos, r->Sin, -r->Sin, r->Cos,
                             r->CenterX - r->CenterX * r->Cos + r->CenterY * r->Sin,
                             r->CenterY - r->CenterX * r->Sin - r->CenterY * r->Cos);
    }
    if (Active()) m_painter->setWorldTransform(m_world);
}

void QtCanvas::Prepare()
{
    if (Active()) {
        m_painter->setRenderHint(QPainter::Antialiasing, false);
        m_painter->setRenderHint(QPainter::SmoothPixmapTransform, false);
        m_painter->setRenderHint(QPainter::TextAntialiasing, true);
        // Opaque gaps of dotted pens and hatches are painted here, not by Qt.
        m_painter->setBackgroundMode(Qt::TransparentMode);
    }
    ApplyTransform();
    RebuildPen();
    RebuildBrush();
}

void QtCanvas::RebuildPen()
{
    const TPen& pen = State().Pen;
    if (m_builtPen && *m_builtPen == pen) return;
    m_builtPen = pen;
    // A map alternates between a few pens (streets, pipes, cables): a pen
    // made before is taken again, which spares building it and lets the
    // painter see the very same pen.
    for (const TBuiltPen& built : m_recentPens) {
        if (built.Source == pen) {
            m_pen = built.Pen;
            return;
        }
    }
    const QColor colour = ToQColor(pen.Color);
    if (pen.Width > 1) {
        m_pen = QPen(colour, pen.Width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    } else if (m_dpr != 1.0) {
        // A cosmetic line would be one device pixel: a thin hair on a dense
        // screen.  One pixel of the drawing calls is as wide as the others.
        m_pen = QPen(colour, 1, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
        if (pen.Kind == PenKind::Dot) m_pen.setDashPattern({3, 3});
    } else {
        // One-pixel lines without their last pixel are what FlatCap gives.
        m_pen = QPen(colour, 0, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
        if (pen.Kind == PenKind::Dot) m_pen.setDashPattern({3, 3});
    }
    m_recentPens[m_nextRecentPen] = {pen, m_pen};
    m_nextRecentPen = (m_nextRecentPen + 1) % m_recentPens.size();
}

void QtCanvas::RebuildBrush()
{
    // Drawing code selects a brush per object; a pattern is turned into a
    // tile only when it differs from the last one.
    const TBrush& brush = State().Brush;
    if (m_builtBrush && *m_builtBrush == brush) return;
    m_builtBrush = brush;
    switch (brush.Kind) {
    case BrushKind::Solid: m_brush = QBrush(ToQColor(brush.Color)); return;
    case BrushKind::Hollow: m_brush = QBrush(); return;
    case BrushKind::DiagCross:
        m_brush = QBrush(ToQColor(brush.Color), Qt::DiagCrossPattern);
        return;
    case BrushKind::Pattern: break;
    }
    const TMonoRaster* raster = brush.Raster.get();
    if (!raster || !raster->View().IsValid()) m_brush = QBrush();
    else if (raster->Width > LargestPatternSide || raster->Height > LargestPatternSide)
        m_brush = QBrush(ToQColor(brush.Color));
    else m_brush = QBrush(PatternTile(*raster, brush.Color, brush.SetColor));
}

bool QtCanvas::PenVisible() const { return State().Pen.Kind != PenKind::None; }
bool QtCanvas::PenIsWide() const { return State().Pen.Width > 1; }
bool QtCanvas::BrushVisible() const { return m_brush.style() != Qt::NoBrush; }

template <class Draw>
void QtCanvas::Shape(bool filled, Draw draw)
{
    if (!Active()) return;
    const TCanvasState& state = State();
    const bool opaque = state.Background == BackgroundMode::Opaque;
    const bool pen = PenVisible();
    const bool dotted = pen && state.Pen.Kind == PenKind::Dot && !PenIsWide();
    if (filled && BrushVisible()) {
        if (state.Brush.Kind == BrushKind::DiagCross || state.Brush.Kind == BrushKind::Pattern)
            m_painter->setBrushOrigin(QPointF(state.Brush.Origin.X, state.Brush.Origin.Y));
        if (state.Brush.Kind == BrushKind::DiagCross && opaque) {
            m_painter->setPen(Qt::NoPen);
            m_painter->setBrush(ToQColor(state.BackgroundColor));
            draw();
        }
        // A one-pixel outline and the fill cover the same pixels in one call
        // as in two.
        if (pen && !PenIsStroked() && !(dotted && opaque)) {
            m_painter->setPen(m_pen);
            m_painter->setBrush(m_brush);
            draw();
            return;
        }
        m_painter->setPen(Qt::NoPen);
        m_painter->setBrush(m_brush);
        draw();
    }
    if (pen) Stroke(draw);
}

template <class Draw>
void QtCanvas::Stroke(Draw draw)
{
    if (!Active() || !PenVisible()) return;
    const TCanvasState& state = State();
    m_painter->setBrush(Qt::NoBrush);
    if (PenIsStroked() && !(state.Pen.Kind == PenKind::Dot && !PenIsWide() && state.Background == BackgroundMode::Opaque)) {
        // QPainter puts pixel centres at half coordinates; a wide pen centred
        // on the pixels of its path needs the path moved onto those centres.
        m_painter->setWorldTransform(m_world * QTransform::fromTranslate(0.5, 0.5));
        m_painter->setPen(m_pen);
        draw();
        m_painter->setWorldTransform(m_world);
        return;
    }
    // A dotted line on an opaque background: the gaps first, then the dots.
    const bool centred = m_dpr != 1.0;
    if (centred) m_painter->setWorldTransform(m_world * QTransform::fromTranslate(0.5, 0.5));
    if (state.Pen.Kind == PenKind::Dot && state.Background == BackgroundMode::Opaque) {
        m_painter->setPen(QPen(ToQColor(state.BackgroundColor), centred ? 1 : 0, Qt::SolidLine, Qt::FlatCap));
        draw();
    }
    m_painter->setPen(m_pen);
    draw();
    if (centred) m_painter->setWorldTransform(m_world);
}

template <class Draw>
void QtCanvas::InDevicePixels(Draw draw)
{
    if (!Active()) return;
    m_painter->setWorldTransform(QTransform());
    draw();
    m_painter->setWorldTransform(m_world);
}

QRect QtCanvas::VisibleDeviceRect(int32_t left, int32_t top, int32_t width, int32_t height) const
{
    // The far edges may lie beyond int32.
    const int64_t right = std::min<int64_t>(int64_t(left) + width, m_size.Width);
    const int64_t bottom = std::min<int64_t>(int64_t(top) + height, m_size.Height);
    const int32_t l = std::max(left, 0), t = std::max(top, 0);
    if (right <= l || bottom <= t) return {};
    QRect visible(l, t, int(right - l), int(bottom - t));
    if (m_painter->hasClipping()) {
        // The clip is kept in device pixels; read it back without the world
        // transform in the way.
        QTransform world = m_painter->worldTransform();
        m_painter->setWorldTransform(QTransform());
        visible &= m_painter->clipBoundingRect().toAlignedRect();
        m_painter->setWorldTransform(world);
    }
    return visible;
}

QRectF QtCanvas::Box(int32_t left, int32_t top, int32_t right, int32_t bottom) const
{
    const TEdges e = Ordered(left, top, right, bottom);
    if (e.Empty()) return {};
    // A box outlined by a one-pixel pen covers its width + 1 columns.
    return e.Rect(State().Rotation ? 0 : 1);
}

void QtCanvas::SetClipRect(int32_t left, int32_t top, int32_t right, int32_t bottom)
{
    const QRect box = QRect(QPoint(Limit(std::min(left, right)), Limit(std::min(top, bottom))),
                            QPoint(Limit(std::max(left, right)), Limit(std::max(top, bottom))))
                          .adjusted(0, 0, -1, -1);
    InDevicePixels([&] { m_painter->setClipRect(box, Qt::ReplaceClip); });
}

void QtCanvas::SetClipPolygon(std::span<const TPoint> points)
{
    QPainterPath path;
    path.setFillRule(Qt::OddEvenFill);
    if (points.size() >= 3) path.addPolygon(ToPolygon(points));
    InDevicePixels([&] {
        if (path.isEmpty()) m_painter->setClipRect(QRect(0, 0, 0, 0), Qt::ReplaceClip);
        else m_painter->setClipPath(path, Qt::ReplaceClip);
    });
}

void QtCanvas::ResetClip()
{
    if (Active()) m_painter->setClipping(false);
}

void QtCanvas::DrawLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    if (x1 == x2 && y1 == y2) return;
    const QLineF line(x1, y1, x2, y2);
    Stroke([&] { m_painter->drawLine(line); });
}

void QtCanvas::DrawPolyline(std::span<const TPoint> points)
{
    if (points.size() < 2 || !Active()) return;
    TPointBuffer buffer;
    Fill(buffer, points);
    Stroke([&] { m_painter->drawPolyline(buffer.constData(), int(buffer.size())); });
}

void QtCanvas::DrawPolygon(std::span<const TPoint> points)
{
    if (points.size() < 2 || !Active()) return;
    TPointBuffer buffer;
    Fill(buffer, points);
    Shape(true, [&] { m_painter->drawPolygon(buffer.constData(), int(buffer.size()), Qt::OddEvenFill); });
}

void QtCanvas::DrawRectangle(int32_t left, int32_t top, int32_t right, int32_t bottom)
{
    const QRectF box = Box(left, top, right, bottom);
    if (box.isNull()) return;
    Shape(true, [&] { m_painter->drawRect(box); });
}

void QtCanvas::DrawEllipse(int32_t left, int32_t top, int32_t right, int32_t bottom)
{
    const QRectF box = Box(left, top, right, bottom);
    if (box.isNull()) return;
    Shape(true, [&] { m_painter->drawEllipse(box); });
}

void QtCanvas::DrawArc(int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t xStart,
                       int32_t yStart, int32_t xEnd, int32_t yEnd)
{
    const QRectF rect = Box(left, top, right, bottom);
    if (rect.isNull()) return;
    const QPointF centre = rect.center();
    const double rx = std::max(rect.width() / 2, 0.5);
    const double ry = std::max(rect.height() / 2, 0.5);
    // QPainterPath measures angles along the ellipse's parameter; the rays
    // meet the ellipse at the parameter of their direction scaled by the radii.
    auto angle = [&](int32_t x, int32_t y) {
        return std::atan2(-(y - centre.y()) / ry, (x - centre.x()) / rx) * 180 / M_PI;
    };
    const double start = angle(xStart, yStart);
    double sweep = std::fmod(angle(xEnd, yEnd) - start, 360.0);
    if (sweep <= 0) sweep += 360;
    QPainterPath path;
    path.arcMoveTo(rect, start);
    path.arcTo(rect, start, sweep);
    Stroke([&] { m_painter->drawPath(path); });
}

void QtCanvas::FillRect(int32_t left, int32_t top, int32_t right, int32_t bottom, TColor color)
{
    if (!Active()) return;
    const TEdges e = Ordered(left, top, right, bottom);
    if (e.Empty()) return;
    m_painter->fillRect(e.Rect(), ToQColor(color));
}

void QtCanvas::DrawText(int32_t x, int32_t y, std::string_view utf8)
{
    const TFont& font = State().Font;
    if (!Active() || utf8.empty() || font.CellHeight < 1) return;
    const TFace& face = Face(font.Kind);
    const QFont qfont = face.AtCell(font.CellHeight);
    const QString text = QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
    QTransform local;
    local.translate(Limit(x), Limit(y));
    local.rotate(-font.Escapement / 10.0);
    m_painter->setWorldTransform(local * m_world);
    if (State().Background == BackgroundMode::Opaque) {
        const double width = QFontMetricsF(qfont).horizontalAdvance(text);
        m_painter->fillRect(QRectF(0, 0, std::round(width), font.CellHeight),
                            ToQColor(State().BackgroundColor));
    }
    m_painter->setFont(qfont);
    m_painter->setPen(ToQColor(State().TextColor));
    m_painter->drawText(QPointF(0, face.Ascent(font.CellHeight)), text);
    m_painter->setWorldTransform(m_world);
}

TSize QtCanvas::MeasureText(std::string_view utf8)
{
    const TFont& font = State().Font;
    if (font.CellHeight < 1) return {};
    const QFont qfont = Face(font.Kind).AtCell(font.CellHeight);
    const QString text = QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
    const double width = QFontMetricsF(qfont).horizontalAdvance(text);
    return {int32_t(std::lround(width)), font.CellHeight};
}

void QtCanvas::DrawMonoRaster(const TMonoBits& raster, int32_t left, int32_t top, int32_t width,
                              int32_t height, TColor setColor)
{
    if (!Active() || !raster.IsValid() || width <= 0 || height <= 0) return;
    if (State().Rotation) {
        // Only the upright case follows the stretch rules to the pixel; a
        // turned raster is sampled by QPainter.
        m_painter->drawImage(QRectF(left, top, width, height), MonoImage(raster, setColor));
        return;
    }
    const QRect visible = VisibleDeviceRect(left, top, width, height);
    if (visible.isEmpty()) return;
    const QImage part = StretchMonoRaster(raster, TBox{left, top, width, height}, visible, setColor,
                                          State().Stretch);
    InDevicePixels([&] { m_painter->drawImage(visible.topLeft(), part); });
}

std::unique_ptr<Canvas> QtCanvas::CreateMemorySurface(int32_t width, int32_t height)
{
    return std::make_unique<QtCanvas>(width, height, m_dpr);
}

void QtCanvas::CopySurface(const Canvas& source, int32_t left, int32_t top, int32_t width,
                           int32_t height)
{
    const auto* from = dynamic_cast<const QtCanvas*>(&source);
    if (!Active() || !from || from->m_image.isNull() || width <= 0 || height <= 0) return;
    const QImage& picture = from->m_image;
    if (width == from->m_size.Width && height == from->m_size.Height) {
        InDevicePixels([&] { m_painter->drawImage(QPoint(Limit(left), Limit(top)), picture); });
        return;
    }
    const QRect visible = VisibleDeviceRect(left, top, width, height);
    if (visible.isEmpty()) return;
    const QImage part = StretchPicture(picture, TBox{left, top, width, height}, visible,
                                       State().Stretch);
    InDevicePixels([&] { m_painter->drawImage(visible.topLeft(), part); });
}

}  // namespace kartolo
