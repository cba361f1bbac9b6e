#pragma once
// A layer: an ordered list of map objects (later ones drawn above earlier
// ones) sharing one set of object descriptors, with parameters of its own and
// a visible flag (chunk 0x00050001).  The document's symbol library is a
// layer too, with no page and no library of its own.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/ByteReader.h"
#include "base/ByteWriter.h"
#include "base/RefCounted.h"
#include "model/MapObject.h"
#include "model/ObjectArena.h"
#include "model/ObjectParam.h"
#include "model/Params.h"

namespace kartolo {

class TMapPage;

namespace LayerParam {
inline constexpr int32_t Key = 0;
inline constexpr int32_t Name = 1;
}  // namespace LayerParam

// Ids of the object parameters that a user adds and deletes.
namespace UserParam {
inline constexpr int32_t FirstId = 100000;
inline constexpr int32_t LastAddedId = 199998;
inline constexpr int32_t LastDeletableId = 999999;
}  // namespace UserParam

class TMapObjects : public TRefCounted {
public:
    // Starts with the reserved object descriptors 0 "ObjectKey", 1
    // "ObjectName", 2 "Caption", 3 "Owner" and the layer parameters 0
    // "LayerKey", 1 "LayerName" = "New layer".
    explicit TMapObjects(TMapObjects* library = nullptr, TMapPage* page = nullptr);
    ~TMapObjects() override;

    int Count() const { return int(m_objects.size()); }
    // None outside 0 .. Count() - 1.
    TMapObject* Item(int index) const;
    int IndexOf(const TMapObject* object) const;

    // Appends a new object of type 0 to 3 and returns its index; any other
    // type adds nothing and gives 0.
    int Add(int32_t type);
    // Tells the page first, so that network nodes bound to later objects keep
    // their objects.  Ignored for an index outside 0 .. Count() or a bad type.
    void Insert(int index, int32_t type);
    // Ignored outside the range; tells the page before the object goes.
    void Delete(int index);
    // Deletes from the last object to the first.
    void Clear();

    // The last object in list order that the point hits, or -1.
    int FindObject(int32_t x, int32_t y) const;

    // When the id is missing: adds the descriptor and an empty value to every
    // object that lacks one.
    void AddParamWithId(int32_t id, std::string name, int32_t type);
    // 1 when added under the first free id from 100000 to 199998, 0 for an
    // empty or taken name, a bad type or no free id.
    int AddUserParam(std::string name, int32_t type);
    // 1 when a descriptor of that name with an id from 100000 to 999999 was
    // deleted with every object's value for it, else 0.
    int DeleteUserParam(std::string_view name);

    TParams* ObjectDescriptors() const { return m_objectDescriptors.Get(); }
    TParams* LayerDescriptors() const { return m_layerDescriptors.Get(); }
    TObjectParam* Params() const { return m_params.Get(); }

    bool Visible() const { return m_visible; }
    void SetVisible(bool value) { m_visible = value; }

    TMapObjects* Library() const { return m_library; }
    TMapPage* Page() const { return m_page; }

    // Deletes every object, then reads the layer chunk at `offset`.  Returns
    // the offset after the chunk, or 0 when no whole chunk stands there.
    size_t Read(const ByteReader& in, size_t offset);
    void Write(ByteWriter& out) const;

private:
    TMapObject* NewObject(int32_t type, bool forReading = false) const;
    void ListChanged() const
    {
        if (m_page) TMapObject::NoteGeometryChange();
    }
    void AddReservedObjectParams();
    void AddReservedLayerParams();
    void ReadObjects(const ByteReader& payload, size_t pos);

    Ref<TParams> m_objectDescriptors;
    // The layer's reference to each object is counted in the object.
    std::vector<TMapObject*> m_objects;
    TObjectArena* m_arena;
    // The library and page of the layer's objects, in the arena.
    const TObjectPlace* m_objectPlace;
    Ref<TParams> m_layerDescriptors;
    Ref<TObjectParam> m_params;
    bool m_visible = true;
    TMapObjects* m_library;
    TMapPage* m_page;
};

}  // namespace kartolo
