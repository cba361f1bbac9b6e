#pragma once
// One map object of a layer: a one-colour bitmap, a polyline or area, a
// reference to a library symbol, or a list of symbols of its own.  Its
// parameter values are described by the layer's object descriptors.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "base/ByteReader.h"
#include "base/ByteWriter.h"
#include "base/Geometry.h"
#include "base/RefCounted.h"
#include "model/ArrayView.h"
#include "model/MapMarks.h"
#include "model/ObjectArena.h"
#include "model/ObjectParam.h"
#include "model/PooledArray.h"
#include "model/Params.h"

namespace kartolo {

class TMapObjects;
class TMapPage;

// What every object of a layer refers to: one per layer, in the layer's arena.
struct TObjectPlace {
    TMapObjects* library = nullptr;
    TMapPage* page = nullptr;
};

namespace ObjectTag {
inline constexpr uint32_t Bitmap = 0x00040001;
inline constexpr uint32_t Polyline = 0x00040002;
inline constexpr uint32_t SymbolRef = 0x00040003;
inline constexpr uint32_t SymbolList = 0x00040004;
inline constexpr uint32_t Layer = 0x00050001;
}  // namespace ObjectTag

enum ObjectType : int32_t {
    ObjectBitmap = 0,
    ObjectPolyline = 1,
    ObjectSymbolRef = 2,
    ObjectSymbolList = 3,
};

inline bool IsValidObjectType(int32_t type) { return type >= ObjectBitmap && type <= ObjectSymbolList; }

// Reserved object parameters of every layer.
namespace MapObjectParam {
inline constexpr int32_t Key = 0;
inline constexpr int32_t Name = 1;
inline constexpr int32_t Caption = 2;
inline constexpr int32_t Owner = 3;
inline constexpr int32_t Guid = 1000000;  // library layer only
}  // namespace MapObjectParam

class TMapObject : public TRefCounted {
public:
    static constexpr int32_t DefaultCaptionSize = 16;
    // Distance below which a vertex counts as "near" a point, each axis.
    static constexpr int32_t TopNearDistance = 3;

    // `library` is the document's symbol library layer, none inside the
    // library itself; `page` is the layer's page, none in the library.
    // Values are lined up with the descriptors; an object made to read a
    // record (`forReading`) leaves that to Read, which lines them up anyway.
    TMapObject(int32_t type, TParams* descriptors, TMapObjects* library, TMapPage* page, bool forReading = false);
    ~TMapObject() override;

    // An object of a layer, stored in the layer's arena, with the layer's
    // reference.  It never moves; the layer gives its reference back with
    // LeaveLayer.  A host's references keep the object and its arena.
    // `place` is kept in the same arena (see NewPlace).
    static TMapObject* NewInArena(TObjectArena& arena, const TObjectPlace& place, int32_t type, bool forReading);
    static const TObjectPlace& NewPlace(TObjectArena& arena, TMapObjects* library, TMapPage* page);
    void LeaveLayer();
    uint32_t AddRef() override;
    uint32_t Release() override;

    int32_t Type() const { return m_type; }
    int32_t Reserved() const { return m_reserved; }
    void SetReserved(int32_t value) { m_reserved = value; }

    int32_t X() const { return m_x; }
    int32_t Y() const { return m_y; }
    int32_t Width() const { return m_width; }
    int32_t Height() const { return m_height; }
    void SetX(int32_t value) { m_x = value; BoxChanged(); }
    void SetY(int32_t value) { m_y = value; BoxChanged(); }
    void SetWidth(int32_t value) { m_width = value; BoxChanged(); }
    void SetHeight(int32_t value) { m_height = value; BoxChanged(); }
    TBox Box() const { return {m_x, m_y, m_width, m_height}; }
    // Changes with every change of the box of an object on a page and of the
    // object list of a page's layer, so that a drawing cache can tell in one
    // compare whether anything may have moved.
    static uint64_t GeometryStamp() { return s_geometryStamp; }
    static void NoteGeometryChange() { ++s_geometryStamp; }

    int32_t CaptionX() const { return m_captionX; }
    int32_t CaptionY() const { return m_captionY; }
    // Tenths of a degree, counter-clockwise.
    int32_t CaptionOrientation() const { return m_captionOrientation; }
    int32_t CaptionSize() const { return m_captionSize; }
    int32_t CaptionColor() const { return m_captionColor; }
    void SetCaptionX(int32_t value) { m_captionX = value; }
    void SetCaptionY(int32_t value) { m_captionY = value; }
    void SetCaptionOrientation(int32_t value) { m_captionOrientation = value; }
    void SetCaptionSize(int32_t value) { m_captionSize = value; }
    void SetCaptionColor(int32_t value) { m_captionColor = value; }
    bool ConstSize() const { return m_constSize; }
    void SetConstSize(bool value) { m_constSize = value; }

    // The script and file form of the colour: types 0 and 1 the bare colour,
    // type 2 the colour with the picture index in the top byte, type 3 only
    // the picture index in the top byte (0xFF: none).
    int32_t Color() const;
    void SetColor(int32_t value);
    int32_t ColorA() const { return m_colorA; }
    void SetColorA(int32_t value) { m_colorA = value; }
    int32_t MarkIndex() const { return m_markIndex; }
    // A symbol reference takes the size of the library object it names.
    void SetMarkIndex(int32_t value);
    int32_t PictIndex() const { return m_pictIndex; }
    void SetPictIndex(int32_t value) { m_pictIndex = value; }

    // The stored width word: LineWidth in its low byte, three more bytes kept as read.
    uint8_t LineWidth() const { return uint8_t(uint32_t(m_lineWord) & 0xFF); }
    void SetLineWidth(uint8_t value) { m_lineWord = int32_t((uint32_t(m_lineWord) & ~0xFFu) | value); }
    int32_t LineWord() const { return m_lineWord; }
    void SetLineWord(int32_t value) { m_lineWord = value; }

    // Not stored: the host hides objects and marks them selected.
    bool Shown() const { return m_shown; }
    void SetShown(bool value) { m_shown = value; }
    bool Selected() const { return m_selected; }
    void SetSelected(bool value) { m_selected = value; }

    // Type 0: a 1-bit raster, rows bottom-up, each row whole 32-bit words,
    // the most significant bit of a byte first.
    int32_t BitmapWordsPerRow() const { return IsBitmap() ? m_bitmap.words : 0; }
    int32_t BitmapRows() const { return IsBitmap() ? m_bitmap.rows : 0; }
    TArrayView<uint8_t> BitmapBits() const
    {
        return IsBitmap() ? TArrayView<uint8_t>(m_bitmap.bits, BitmapBytes()) : TArrayView<uint8_t>();
    }
    // Sets Width and Height too; `bits` is cut or padded with clear bytes to
    // ceil(width / 32) words per row times height rows.
    void SetBitmap(int32_t width, int32_t height, std::vector<uint8_t> bits);
    // Pixel (x, y) counted from the top-left; false outside the raster.
    bool BitmapPixel(int x, int y) const;

    // Type 1: the vertices.  Every change recomputes the box; the other types
    // ignore these (or give -1).
    int TopsCount() const { return IsPolyline() ? int(m_tops.size()) : 0; }
    TArrayView<TPoint> Tops() const { return IsPolyline() ? m_tops.View() : TArrayView<TPoint>(); }
    int AddTop(int32_t x, int32_t y);
    // -1 when index < 0 or index > TopsCount(); TopsCount() appends.
    int InsertTop(int index, int32_t x, int32_t y);
    void DeleteTop(int index);
    // Replaces every vertex at once (a route read from a file can hold many;
    // adding them one by one would recompute the box for each).
    void SetTops(std::vector<TPoint> tops);
    void SetTopCoord(int index, int32_t x, int32_t y);
    // (0, 0) outside the range.
    TPoint GetTopCoord(int index) const;
    // The first vertex whose x and y both differ from the point by less than
    // TopNearDistance, or -1.
    int TopNear(int32_t x, int32_t y) const;

    void Move(int32_t dx, int32_t dy);
    // Types 0, 2 and 3; a polyline's position follows its vertices.
    void SetPosition(int32_t x, int32_t y);

    // Truncated Euclidean distances in map units.  An area closes from the
    // last vertex back to the first.
    int32_t SegmentLength(int index) const;
    // -1 for types other than 1.
    int32_t Length() const;
    // Length x the page's Discret / divisor in integers: metres for 100.
    int32_t LengthInUnit(int32_t divisor) const;
    // The point d units along the vertices (type 1).
    TPoint PointAtDistance(int32_t d) const;

    // Whether the object takes the map point; box tests include the edges.
    bool Hit(int32_t x, int32_t y) const;

    // Type 3 only, else none.
    TMapMarks* PictList() const { return m_type == ObjectSymbolList ? m_list.marks : nullptr; }
    TObjectParam* Params() const { return &m_params; }
    TParams* Descriptors() const { return m_params.Descriptors(); }
    TMapObjects* Library() const { return m_place->library; }
    TMapPage* Page() const { return m_place->page; }

    // Reads the record at `offset` when its tag is this type's; any other tag
    // leaves the object as it is.  Returns the offset after the record, or 0
    // when no whole chunk stands at `offset`.  A symbol list's own table
    // shares its descriptors through `share` with the tables read before it.
    size_t Read(const ByteReader& in, size_t offset, TMapMarks::ReadShare* share = nullptr);
    void Write(ByteWriter& out) const;

private:
    friend class TObjectArena;
    TMapObject(TObjectArena* arena, const TObjectPlace* place, int32_t type, TParams* descriptors, bool forReading);
    // The last reference is gone.
    void Destroy(bool wasHeld);
    // What the object keeps outside its arena (a symbol list's own table):
    // all that must go when the arena goes as a whole.
    void ReleaseHeapParts();
    TObjectArena* Arena() const { return m_params.Arena(); }
    bool IsBitmap() const { return m_type == ObjectBitmap; }
    bool IsPolyline() const { return m_type == ObjectPolyline; }
    size_t BitmapBytes() const { return size_t(m_bitmap.words) * 4 * size_t(m_bitmap.rows); }
    void ReleaseBitmap();

    // The library's objects are not drawn by themselves: their changes (the
    // drawing of every symbol reference makes some) leave the stamp alone.
    void BoxChanged() const
    {
        if (m_place->page) NoteGeometryChange();
    }
    void RecomputeBox();
    void ShowLibrarySymbol(int32_t index);
    void ShowOwnSymbol(int32_t index);
    // The symbol list object at MarkIndex in the library, or none.
    const TMapObject* LibrarySymbolList() const;

    bool HitPolyline(int32_t x, int32_t y) const;
    bool HitArea(int32_t x, int32_t y) const;
    bool HitLine(int32_t x, int32_t y) const;
    bool HitSymbolList(int32_t x, int32_t y) const;

    // The five caption words that every record carries, the size packed with
    // ConstSize in bit 31.
    struct CaptionFields {
        int32_t X = 0, Y = 0, Orientation = 0, Packed = 0, Color = 0;
    };
    CaptionFields Caption() const;
    void SetCaption(const CaptionFields& caption);
    static bool ReadCaption(ByteReader& in, CaptionFields& caption);
    static void WriteCaption(ByteWriter& out, const CaptionFields& caption);

    // Record bodies: `in` is bounded to the payload.
    void ReadBitmap(ByteReader& in);
    void ReadBitmapBits(ByteReader& in, int32_t storedWords, int32_t storedRows);
    void ReadPolyline(ByteReader& in);
    void ReadSymbolRef(ByteReader& in);
    void ReadSymbolList(ByteReader& in, TMapMarks::ReadShare* share);
    void ReadValues(const ByteReader& in, size_t pos);
    void WriteBitmap(ByteWriter& out) const;
    void WritePolyline(ByteWriter& out) const;
    void WriteSymbolRef(ByteWriter& out) const;
    void WriteSymbolList(ByteWriter& out) const;

    // A layer holds a million of these, so the record is laid out without
    // holes and keeps once per layer (in m_place) and per type (in the
    // union) what a field of every object would repeat.
    int32_t m_reserved = 0;
    int32_t m_x = 0, m_y = 0;
    int32_t m_width = 0, m_height = 0;
    int32_t m_captionX = 0, m_captionY = 0;
    int32_t m_captionOrientation = 0;
    int32_t m_captionSize = DefaultCaptionSize;
    int32_t m_captionColor = 0;
    int32_t m_color = 0;
    int32_t m_colorA = 0;
    int32_t m_lineWord = 0;
    int32_t m_markIndex = -1;
    int32_t m_pictIndex = -1;
    const int32_t m_type;
    bool m_constSize = false;
    // Not stored: the host hides objects and marks them selected.
    bool m_shown = true;
    bool m_selected = false;
    // Whether the layer's reference is among the object's references.
    bool m_inLayer = false;
    // The parts of one type: only a polyline has vertices, only a bitmap a
    // raster, only a symbol list a table of its own (on the heap, so that it
    // lives as long as whoever holds it).  Each is kept in the layer's arena,
    // or on the heap for an object outside any layer.
    struct BitmapPart {
        uint8_t* bits;
        int32_t words, rows;
    };
    struct ListPart {
        TMapMarks* marks;
        // Position among the arena's objects with parts outside it, or -1.
        int32_t heavyAt;
    };
    union {
        TPooledArray<TPoint> m_tops;
        BitmapPart m_bitmap;
        ListPart m_list;
    };
    // The layer's library and page, kept once per layer in its arena.
    const TObjectPlace* m_place;
    // Its descriptors are shared with the layer; held (by the object
    // outside any layer, else by the arena) so that an object kept by a host
    // after its layer is gone still has the descriptors its values refer to.
    // The list knows the arena too.
    mutable TObjectParam m_params;
    static inline uint64_t s_geometryStamp = 0;
};

}  // namespace kartolo
