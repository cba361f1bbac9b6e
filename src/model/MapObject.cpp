/*
 * Carries out the lifetime, colour and geometry of one map object, whose type picks the live
 * member of a union: vertices, a raster or a symbol table. An object lives either on the heap,
 * holding its descriptors and place itself, or in a layer's arena, which holds them for it and
 * counts the objects that hosts still refer to. Vertex edits pass through RecomputeBox, so the box
 * follows the vertices. Length and PointAtDistance walk the same truncated segment lengths.
 */
#include "model/MapObject.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>

#include "base/SafeMath.h"
#include "model/MapMarks.h"
#include "model/MapObjects.h"
#include "model/MapPage.h"

namespace kartolo {
namespace {

// The picture index travels in the top byte of the colour word; 0xFF is none.
int32_t IndexFromColorWord(int32_t value)
{
    // Shifting as unsigned keeps a high top byte positive: 0x05123456 gives 5, 0x80123456 gives
    // 128, 0xFF123456 gives -1.
    const auto top = int32_t(uint32_t(value) >> 24);
    return top == 0xFF ? -1 : top;
}

// -1 becomes 0xFF000000, the same word as 255, so 254 is the highest index that survives the trip.
int32_t IndexToColorWord(int32_t index) { return int32_t(uint32_t(index) << 24); }

int32_t LowColor(int32_t value) { return int32_t(uint32_t(value) & 0x00FFFFFFu); }

// Coordinates wrap on overflow as the 32-bit original did, without the
// undefined behaviour of signed overflow.
int32_t WrapAdd(int32_t a, int32_t b) { return int32_t(uint32_t(a) + uint32_t(b)); }

// The place of every object made outside a layer without a library or a page.
const TObjectPlace NoPlace;

int32_t TruncatedDistance(const TPoint& a, const TPoint& b)
{
    const double dx = double(b.X) - a.X;
    const double dy = double(b.Y) - a.Y;
    return TruncToInt32(std::sqrt(dx * dx + dy * dy));
}

}  // namespace

TMapObject::TMapObject(int32_t type, TParams* descriptors, TMapObjects* library, TMapPage* page, bool forReading)
    : TMapObject(nullptr, library || page ? new TObjectPlace{library, page} : &NoPlace, type, descriptors, forReading)
{
}

TMapObject::TMapObject(TObjectArena* arena, const TObjectPlace* place, int32_t type, TParams* descriptors,
                       bool forReading)
    : m_type(type), m_tops(), m_place(place), m_params(descriptors, this, arena)
{
    if (!arena && descriptors) descriptors->AddRef();
    // The initializer list has made m_tops the live union member; these two types start their own
    // member in its place.
    if (m_type == ObjectBitmap) {
        new (&m_bitmap) BitmapPart{nullptr, 0, 0};
    } else if (m_type == ObjectSymbolList) {
        // The table starts with its creator's reference, which is the object's.
        new (&m_list) ListPart{forReading ? new TMapMarks(TMapMarks::Unread{}) : new TMapMarks(), -1};
        // The symbol table lives on the heap: the arena must destroy it.
        if (arena) arena->NoteHeavy(this);
    }
    if (!forReading) m_params.LineUp();
}

const TObjectPlace& TMapObject::NewPlace(TObjectArena& arena, TMapObjects* library, TMapPage* page)
{
    return *new (arena.Allocate(sizeof(TObjectPlace))) TObjectPlace{library, page};
}

TMapObject* TMapObject::NewInArena(TObjectArena& arena, const TObjectPlace& place, int32_t type, bool forReading)
{
    void* slot = arena.Allocate(sizeof(TMapObject));
    auto* object = new (slot) TMapObject(&arena, &place, type, arena.Descriptors(), forReading);
    object->m_inLayer = true;
    return object;
}

TMapObject::~TMapObject()
{
    TObjectArena* arena = Arena();
    if (IsBitmap()) ReleaseBitmap();
    else if (IsPolyline()) m_tops.Release(arena);
    else if (m_type == ObjectSymbolList) ReleaseHeapParts();
    // The descriptors and the place of an arena object belong to the arena, so only a heap object
    // gives them back.
    if (arena) return;
    if (TParams* descriptors = Descriptors()) descriptors->Release();
    if (m_place != &NoPlace) delete m_place;
}

void TMapObject::ReleaseHeapParts()
{
    if (TMapMarks* marks = std::exchange(m_list.marks, nullptr)) marks->Release();
}

void TMapObject::ReleaseBitmap()
{
    // BitmapBytes is worked out from words and rows, so the raster is freed before they are
    // zeroed.
    if (m_bitmap.bits) FreeIn(Arena(), m_bitmap.bits, BitmapBytes());
    m_bitmap = {nullptr, 0, 0};
}

// The arena counts the objects that someone besides their layer holds:
// those are the references beyond the layer's own.
uint32_t TMapObject::AddRef()
{
    const uint32_t count = TRefCounted::AddRef();
    TObjectArena* arena = Arena();
    // With the layer's reference inside, the step from 1 to 2 is the first outside holder; later
    // ones, such as 2 to 3, do not count again.
    if (arena && count == uint32_t(m_inLayer) + 1) arena->NoteHeldObject();
    return count;
}

uint32_t TMapObject::Release()
{
    TObjectArena* arena = Arena();
    if (!arena) return TRefCounted::Release();
    const int32_t left = DropReference();
    // In a layer, 1 left means the last host has let go; outside it, 0 left means nobody refers to
    // the object. The layer gives up its own reference through LeaveLayer, because 0 left with
    // m_inLayer set matches neither case.
    if (left == int32_t(m_inLayer)) {
        if (left == 0) Destroy(true);
        else arena->ForgetHeldObject();
    }
    return uint32_t(left);
}

void TMapObject::LeaveLayer()
{
    // Cleared before the count drops, so that when hosts still hold the object, the last Release
    // sees 0 left and destroys it.
    m_inLayer = false;
    if (DropReference() == 0) Destroy(false);
}

void TMapObject::Destroy(bool wasHeld)
{
    // Fetched first because the pointer comes from m_params, which the destructor ends. The held
    // count drops last, since held objects are what keep the arena.
    TObjectArena* arena = Arena();
    if (m_type == ObjectSymbolList) arena->ForgetHeavy(this);
    this->~TMapObject();
    arena->FreeObjectSlot(this);
    if (wasHeld) arena->ForgetHeldObject();
}

// ---- colours and symbols -------------------------------------------------

int32_t TMapObject::Color() const
{
    // With colour 0x123456 and picture 5, a reference gives 0x05123456 and a list 0x05000000;
    // without a picture the top byte is 0xFF.
    switch (m_type) {
    case ObjectSymbolRef:
        return LowColor(m_color) | IndexToColorWord(m_pictIndex);
    case ObjectSymbolList:
        return IndexToColorWord(m_pictIndex);
    default:
        return LowColor(m_color);
    }
}

void TMapObject::SetColor(int32_t value)
{
    if (m_type == ObjectSymbolList) ShowOwnSymbol(IndexFromColorWord(value));
    m_color = LowColor(value);
    // The index is taken only when MarkIndex already names a symbol list in the library, so
    // MarkIndex has to be set before the colour.
    if (m_type == ObjectSymbolRef && LibrarySymbolList()) ShowLibrarySymbol(IndexFromColorWord(value));
    BoxChanged();
}

// An index past the table keeps the symbol shown so far.
void TMapObject::ShowOwnSymbol(int32_t index)
{
    // An index of -1 passes this test: it clears the picture, and the size stays as it was because
    // Item gives none.
    if (index >= m_list.marks->Count()) return;
    m_pictIndex = index;
    if (const TMapMark* mark = m_list.marks->Item(index)) {
        const TSize extent = mark->Extent();
        m_width = extent.Width;
        m_height = extent.Height;
    }
}

// Unlike a list object's own index, an index past the library list shows nothing.
void TMapObject::ShowLibrarySymbol(int32_t index)
{
    const TMapMarks* list = LibrarySymbolList()->PictList();
    if (index >= list->Count()) {
        m_pictIndex = -1;
        return;
    }
    m_pictIndex = index;
    if (const TMapMark* mark = list->Item(index)) {
        const TSize extent = mark->Extent();
        m_width = extent.Width;
        m_height = extent.Height;
    }
}

const TMapObject* TMapObject::LibrarySymbolList() const
{
    const TMapObject* target = Library() ? Library()->Item(m_markIndex) : nullptr;
    return target && target->Type() == ObjectSymbolList ? target : nullptr;
}

void TMapObject::SetMarkIndex(int32_t value)
{
    m_markIndex = value;
    if (m_type != ObjectSymbolRef) return;
    const TMapObject* target = Library() ? Library()->Item(value) : nullptr;
    m_width = target ? target->Width() : 0;
    m_height = target ? target->Height() : 0;
    BoxChanged();
}

// ---- bitmap --------------------------------------------------------------

void TMapObject::SetBitmap(int32_t width, int32_t height, std::vector<uint8_t> bits)
{
    m_width = width;
    m_height = height;
    BoxChanged();
    // Only a bitmap has a raster (no record of another type stores one).
    if (!IsBitmap()) return;
    ReleaseBitmap();
    if (width <= 0 || height <= 0) return;
    // Rounds up to whole words: width 33 gives 64 / 32 = 2 words, 8 bytes a row. The 64-bit sum
    // cannot overflow for a width near the limit.
    const auto words = int32_t((int64_t(width) + 31) / 32);
    bits.resize(size_t(words) * 4 * size_t(height), 0);
    m_bitmap.bits = static_cast<uint8_t*>(AllocateIn(Arena(), bits.size()));
    std::memcpy(m_bitmap.bits, bits.data(), bits.size());
    m_bitmap.words = words;
    m_bitmap.rows = height;
}

bool TMapObject::BitmapPixel(int x, int y) const
{
    const int32_t words = BitmapWordsPerRow(), rows = BitmapRows();
    // Width can be set apart from the raster, so both limits apply; without a raster, words and
    // rows are 0 and bits is not touched.
    if (x < 0 || y < 0 || x >= m_width || y >= rows || int64_t(x) >= int64_t(words) * 32) return false;
    // With 10 rows, y = 0 reads stored row 9. For x = 10 the bit is in byte 1 of the row, under
    // mask 0x20.
    const size_t row = size_t(rows - 1 - y);
    const size_t at = row * size_t(words) * 4 + size_t(x) / 8;
    return (m_bitmap.bits[at] & (0x80 >> (x % 8))) != 0;
}

// ---- vertices ------------------------------------------------------------

void TMapObject::RecomputeBox()
{
    if (!IsPolyline() || m_tops.empty()) return;
    auto [minX, maxX] = std::minmax_element(m_tops.begin(), m_tops.end(),
                                            [](const TPoint& a, const TPoint& b) { return a.X < b.X; });
    auto [minY, maxY] = std::minmax_element(m_tops.begin(), m_tops.end(),
                                            [](const TPoint& a, const TPoint& b) { return a.Y < b.Y; });
    m_x = minX->X;
    m_y = minY->Y;
    // The span of two far vertices can exceed 32 bits, so it is taken in 64 and clamped; a single
    // vertex gives 0.
    m_width = ClampToInt32(int64_t(maxX->X) - m_x);
    m_height = ClampToInt32(int64_t(maxY->Y) - m_y);
    BoxChanged();
}

int TMapObject::AddTop(int32_t x, int32_t y)
{
    return InsertTop(TopsCount(), x, y);
}

int TMapObject::InsertTop(int index, int32_t x, int32_t y)
{
    if (m_type != ObjectPolyline || index < 0 || index > TopsCount()) return -1;
    m_tops.Insert(Arena(), size_t(index), TPoint{x, y});
    RecomputeBox();
    return index;
}

void TMapObject::SetTops(std::vector<TPoint> tops)
{
    if (m_type != ObjectPolyline) return;
    m_tops.Assign(Arena(), tops.data(), tops.size());
    RecomputeBox();
}

void TMapObject::DeleteTop(int index)
{
    if (m_type != ObjectPolyline || index < 0 || index >= TopsCount()) return;
    m_tops.Erase(size_t(index));
    RecomputeBox();
}

void TMapObject::SetTopCoord(int index, int32_t x, int32_t y)
{
    if (m_type != ObjectPolyline || index < 0 || index >= TopsCount()) return;
    m_tops[size_t(index)] = TPoint{x, y};
    RecomputeBox();
}

TPoint TMapObject::GetTopCoord(int index) const
{
    if (m_type != ObjectPolyline || index < 0 || index >= TopsCount()) return {};
    return m_tops[size_t(index)];
}

int TMapObject::TopNear(int32_t x, int32_t y) const
{
    if (m_type != ObjectPolyline) return -1;
    for (int i = 0; i < TopsCount(); ++i) {
        const TPoint& p = m_tops[size_t(i)];
        // A difference of 2 counts as near, 3 does not. The first match wins, even if a later
        // vertex is closer.
        if (std::llabs(int64_t(p.X) - x) < TopNearDistance && std::llabs(int64_t(p.Y) - y) < TopNearDistance)
            return i;
    }
    return -1;
}

void TMapObject::Move(int32_t dx, int32_t dy)
{
    if (m_type != ObjectPolyline) {
        m_x = WrapAdd(m_x, dx);
        m_y = WrapAdd(m_y, dy);
        BoxChanged();
        return;
    }
    for (TPoint& p : m_tops) p = TPoint{WrapAdd(p.X, dx), WrapAdd(p.Y, dy)};
    RecomputeBox();
}

void TMapObject::SetPosition(int32_t x, int32_t y)
{
    if (m_type == ObjectPolyline) return;
    m_x = x;
    m_y = y;
    BoxChanged();
}

// ---- lengths -------------------------------------------------------------

int32_t TMapObject::SegmentLength(int index) const
{
    if (m_type != ObjectPolyline) return 0;
    const int count = TopsCount();
    if (index >= 0 && index < count - 1) return TruncatedDistance(m_tops[size_t(index)], m_tops[size_t(index) + 1]);
    // Line width 0 marks an area, whose last segment closes the ring. Testing index >= 0 keeps
    // back() off an empty array, where count - 1 is -1.
    if (index == count - 1 && index >= 0 && LineWidth() == 0) return TruncatedDistance(m_tops.back(), m_tops.front());
    return 0;
}

int32_t TMapObject::Length() const
{
    if (m_type != ObjectPolyline) return -1;
    const int count = TopsCount();
    const int segments = LineWidth() == 0 ? count : count - 1;
    int64_t sum = 0;
    // Adds truncated lengths: two segments of 2.83 give 4, not 5.
    for (int i = 0; i < segments; ++i) sum += SegmentLength(i);
    return ClampToInt32(sum);
}

int32_t TMapObject::LengthInUnit(int32_t divisor) const
{
    if (divisor == 0) return 0;
    const int32_t discret = Page() ? Page()->Discret() : TPageGeo::DefaultDiscret;
    // The product is 64-bit and divided last: length 250 with Discret 50 and divisor 100 gives
    // 125.
    return ClampToInt32(int64_t(Length()) * discret / divisor);
}

TPoint TMapObject::PointAtDistance(int32_t d) const
{
    if (m_type != ObjectPolyline || m_tops.empty()) return {m_x, m_y};
    if (d > Length()) return m_tops.back();
    // A negative distance would extrapolate before the first vertex.
    double remaining = std::max<int32_t>(d, 0);
    const int count = TopsCount();
    const int segments = LineWidth() == 0 ? count : count - 1;
    for (int i = 0; i < segments; ++i) {
        // Uses the same truncated lengths as Length, so the two agree on where the walk ends.
        // Through (0, 0), (10, 0), (10, 10), a distance of 14 leaves 4 after the first segment and
        // gives (10, 4).
        const double s = SegmentLength(i);
        const TPoint& from = m_tops[size_t(i)];
        if (s >= remaining) {
            // Since remaining is not negative, s is 0 here only with nothing left to walk;
            // returning now avoids a division by zero.
            if (s == 0) return from;
            const TPoint& to = m_tops[size_t((i + 1) % count)];
            return {TruncToInt32(from.X + remaining * (double(to.X) - from.X) / s),
                    TruncToInt32(from.Y + remaining * (double(to.Y) - from.Y) / s)};
        }
        remaining -= s;
    }
    // Reached by a line of one vertex, which has no segments.
    return m_tops.back();
}

}  // namespace kartolo
