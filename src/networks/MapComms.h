#pragma once
// One network level (chunk 0x00090001): an ordered list of network objects
// with the level's own parameters and the descriptors its objects share.
//
// The level's objects and all they keep live in the level's arena; the list
// holds pointers, so inserts and deletes move pointers, never objects.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/ByteReader.h"
#include "base/ByteWriter.h"
#include "base/RefCounted.h"
#include "model/ObjectParam.h"
#include "model/Params.h"
#include "networks/MapComm.h"

namespace kartolo {

class TMapCommLevels;
class TObjectArena;

namespace CommLevelParam {
inline constexpr int32_t LevelKey = 0;
inline constexpr int32_t LevelName = 1;
}  // namespace CommLevelParam

namespace CommLevelFlag {
inline constexpr int32_t Visible = 0x01;
inline constexpr int32_t Hidden = 0x02;
}  // namespace CommLevelFlag

class TMapComms : public TRefCounted {
public:
    explicit TMapComms(TMapCommLevels* levels);
    ~TMapComms() override;

    // None once the level has left its levels.
    TMapCommLevels* Levels() const { return m_levels; }
    // -1 when the level is not in a list.
    int LevelIndex() const;

    int Count() const { return int(m_objects.size()); }
    // None outside 0 .. Count() - 1.
    TMapComm* CommObject(int index) const;
    int IndexOf(const TMapComm* object) const;
    // Appends a new object; nothing is renumbered.
    int Add();
    // Ignored unless 0 <= index <= Count(); links to later objects move up.
    void Insert(int index);
    // Ignored outside the range; links to the object go, later ones move down.
    void Delete(int index);

    bool Visible() const { return m_visible; }
    void SetVisible(bool visible) { m_visible = visible; }
    // Neither drawn nor clicked; switched by the layers editor.
    bool Hidden() const { return m_hidden; }
    void SetHidden(bool hidden) { m_hidden = hidden; }
    // Coincident nodes are always joined.
    bool AutoJoin() const { return true; }

    TParams* LevelDescriptors() const { return m_levelDescriptors.Get(); }
    TObjectParam* Params() const { return m_params.Get(); }
    TParams* ObjectDescriptors() const { return m_objectDescriptors.Get(); }
    std::string LevelKey() const { return m_params->GetText(CommLevelParam::LevelKey); }

    // The first object that takes the point; none when the level is not Visible.
    TMapComm* HitTest(int32_t x, int32_t y) const;
    // The first node at the smallest rounded distance; none in an empty level.
    TMapCommNode* NearestNode(int32_t x, int32_t y) const;

    // A user-defined object parameter: the smallest free id from 100000 up,
    // an empty value on every object.  False when the name is empty or taken,
    // the type is not a parameter type, or the descriptors refuse the id.
    bool AddObjectParam(const std::string& name, int32_t type);
    // False unless the name names a descriptor with an id from 100000 to 999999.
    bool DeleteObjectParam(const std::string& name);

    // Returns the offset after the chunk, or 0 when no whole chunk stands at
    // `offset`.  A chunk with another tag leaves an empty level.
    size_t Read(const ByteReader& in, size_t offset);
    void Write(ByteWriter& out) const;

private:
    friend class TMapCommLevels;

    void Detach() { m_levels = nullptr; }
    // Destroyed one by one, without link bookkeeping.
    void ReleaseObjects();
    TMapComm* NewObject() { return TMapComm::NewInArena(*m_arena, this); }
    void LineUpLevelParams();
    void AddReservedObjectParams();
    void LinksChanged(int index, LinkChange change) const;

    TMapCommLevels* m_levels;
    // Each holds the level's reference to its object.
    std::vector<TMapComm*> m_objects;
    bool m_visible = true;
    bool m_hidden = false;
    Ref<TParams> m_levelDescriptors;
    Ref<TObjectParam> m_params;
    Ref<TParams> m_objectDescriptors;
    // Goes with the level, or with the last object or node someone holds.
    TObjectArena* m_arena;
};

}  // namespace kartolo
