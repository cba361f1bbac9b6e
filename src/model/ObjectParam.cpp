/*
 * Holds one object's parameter values as typed bytes keyed by descriptor id, and turns them into
 * text, numbers and file chunks and back. m_values has three runs: the head up to m_tailAt, the
 * values added later up to StoredEnd(), and the changes to lined-up values after that. Once LineUp
 * has run, the descriptors' empty values appear between the first two runs without being stored,
 * and a change replaces or hides one of them. Lookups by index, lookups by id and Write follow
 * that same order. Edits call NoteChange first, so that the cursor for reading by index is not
 * used on a changed list.
 */
#include "model/ObjectParam.h"

#include <algorithm>
#include <cstring>

#include "base/Chunk.h"
#include "base/NumberText.h"

namespace kartolo {
namespace {

std::string IntBytes(int32_t value)
{
    std::string bytes(4, '\0');
    // Lowest byte first, whatever the byte order of the machine: 258 becomes 2, 1, 0, 0.
    for (int i = 0; i < 4; ++i) bytes[size_t(i)] = char(uint32_t(value) >> (8 * i));
    return bytes;
}

int32_t BytesInt(std::string_view bytes)
{
    uint32_t raw = 0;
    // Missing bytes count as zero and bytes after the fourth are ignored, so a single byte 255
    // reads as 255, not -1.
    for (size_t i = 0; i < 4 && i < bytes.size(); ++i) raw |= uint32_t(uint8_t(bytes[i])) << (8 * i);
    return int32_t(raw);
}

std::string FloatBytes(float value)
{
    int32_t raw;
    // Copies the bits, not the number, so that a float gets the same byte order as an integer.
    std::memcpy(&raw, &value, 4);
    return IntBytes(raw);
}

float BytesFloat(std::string_view bytes)
{
    int32_t raw = BytesInt(bytes);
    float value;
    std::memcpy(&value, &raw, 4);
    return value;
}

std::string EmptyBytes(int32_t type) { return EmptyValueBytes(type); }


void SetValueFromText(TParamValue& value, std::string_view text)
{
    switch (value.type) {
    case ParamInteger:
    case ParamColor:
        // Empty text means zero, while text that does not parse leaves the old value as it was.
        if (text.empty()) value.bytes = IntBytes(0);
        else if (auto parsed = ParseInt32(text)) value.bytes = IntBytes(*parsed);
        break;
    case ParamDecimal:
        if (text.empty()) value.bytes = FloatBytes(0.0f);
        else if (auto parsed = TextToFloat(text)) value.bytes = FloatBytes(float(*parsed));
        break;
    case ParamString:
        value.bytes.AssignText(text);
        break;
    default:
        break;  // pictures are never set from text
    }
}

std::string ValueText(const TParamValue& value)
{
    switch (value.type) {
    case ParamInteger: case ParamColor: return std::to_string(BytesInt(value.bytes));
    case ParamDecimal: return FloatToText(double(BytesFloat(value.bytes)));
    case ParamString: {
        const std::string_view bytes = value.bytes.View();
        // Without a NUL, find gives npos and substr takes all the bytes.
        return std::string(bytes.substr(0, bytes.find('\0')));
    }
    case ParamPicture: return "[BITMAP]";
    default: return {};
    }
}

// Long bytes go straight to the arena when there is one.
TValueBytes StoredBytes(std::string_view bytes, bool withNul, TObjectArena* arena)
{
    // The NUL counts towards the size, both for the inline limit and for the arena block, because
    // Free needs the size that was given to Allocate.
    const size_t size = bytes.size() + (withNul ? 1 : 0);
    if (!arena || size <= TValueBytes::InlineBytes) {
        TValueBytes value;
        if (withNul) value.AssignText(bytes);
        else value.Assign(bytes);
        return value;
    }
    char* block = static_cast<char*>(arena->Allocate(size));
    std::memcpy(block, bytes.data(), bytes.size());
    if (withNul) block[bytes.size()] = '\0';
    return TValueBytes::Borrowing(block, size);
}

// A value read from a file: a text takes the bytes up to the first NUL; a
// number the first four bytes; a picture all of them.
TParamValue ValueFromStored(int32_t id, int32_t type, std::string_view stored, TObjectArena* arena)
{
    TParamValue value{id, type, {}};
    if (type == ParamString) {
        value.bytes = StoredBytes(stored.substr(0, stored.find('\0')), true, arena);
    } else if (type == ParamPicture) {
        value.bytes = StoredBytes(stored, false, arena);
    } else {
        // A number always ends up four bytes long: a shorter one is filled with zeros at the end,
        // a longer one is cut.
        char number[4] = {};
        if (!stored.empty()) std::memcpy(number, stored.data(), std::min<size_t>(4, stored.size()));
        value.bytes = TValueBytes(std::string_view(number, 4));
    }
    return value;
}

// The lined-up values are found by walking the descriptors' implicit values;
// a walk that goes on where the last one stopped makes reading a list by
// index, value after value, cost one pass.  One per thread, forgotten when
// its list changes or goes.
struct TailCursor {
    const TObjectParam* owner = nullptr;
    uint32_t version = 0;
    int k = -1;        // the lined-up value reached
    int implicit = -1;  // its position among the implicit values
    std::vector<int32_t> headIds;  // sorted
};
thread_local TailCursor t_cursor;

// Marks of ids seen while reading one value list, reused from list to list
// so that a wide layer's records cost what they hold.
struct SeenIds {
    std::vector<uint32_t> marks;
    uint32_t stamp = 0;
};
thread_local SeenIds t_seen;

// Moves when lists go without their destructors; a cursor of another epoch
// is forgotten.
std::atomic<uint64_t> s_cursorEpoch{0};
thread_local uint64_t t_cursorEpoch = 0;

}  // namespace

TObjectParam::~TObjectParam()
{
    // Another list may later be built at this address, and the cursor knows its list only by
    // address.
    NoteChange();
    m_values.Clear(Arena());
}

// For lists that vanish together with their arena, where no destructor can clear a cursor. Each
// thread compares its own epoch with this one in TailValueAt and starts over when they differ.
void TObjectParam::ForgetCursors() { s_cursorEpoch.fetch_add(1, std::memory_order_relaxed); }

void TObjectParam::NoteChange() const
{
    if (t_cursor.owner == this) t_cursor.owner = nullptr;
}

void TObjectParam::Store(size_t at, TParamValue value) { m_values.Insert(Arena(), at, std::move(value)); }

template <class Change>
void TObjectParam::ChangeValue(int32_t id, Change&& change)
{
    // Callers check with FindValue that the id has a value, since the pointer is used here
    // untested. A lined-up value gets its own stored copy in this step, so the shared empty one is
    // never written.
    TParamValue* value = FindMutable(id);
    const size_t at = size_t(value - &m_values[0]);
    // The change assigns new bytes: the arena block of the old ones goes back first.
    m_values.ReleaseBorrowed(Arena(), at);
    change(m_values[at]);
    m_values.Settle(Arena(), at);
}

bool TObjectParam::InHead(int32_t id) const
{
    for (uint32_t i = 0; i < m_tailAt; ++i)
        if (m_values[i].id == id) return true;
    return false;
}

const TParamValue* TObjectParam::TailChange(int32_t id) const
{
    // The entry found may be a RemovedMark, so a caller has to look at its type before using it as
    // a value.
    for (size_t i = StoredEnd(); i < m_values.size(); ++i)
        if (m_values[i].id == id) return &m_values[i];
    return nullptr;
}

bool TObjectParam::InTail(int32_t id, const TParamValue** stored) const
{
    // An id is lined up when its implicit value is older than the line-up, has not been removed
    // and is not hidden by a head value. The pointer handed out counts only when the answer is
    // true.
    if (!m_tailSerial || !Descriptors()) return false;
    const int e = Descriptors()->ImplicitIndexOf(id);
    // Serials tell descriptors that existed at the line-up from later ones: with m_tailSerial 5,
    // an implicit value of serial 4 belongs to the lined-up part and one of serial 5 does not.
    if (e < 0 || Descriptors()->ImplicitValues()[size_t(e)].serial >= m_tailSerial) return false;
    *stored = TailChange(id);
    if (*stored && (*stored)->type == RemovedMark) return false;
    if (!*stored) *stored = &Descriptors()->ImplicitValues()[size_t(e)].empty;
    return !InHead(id);
}

template <class Visit>
void TObjectParam::WalkTail(const std::vector<int32_t>& sortedHead, int from, Visit&& visit) const
{
    // Goes through the implicit values in order from position `from`, passing over those that are
    // too new, in the head or removed, until visit returns false. The head ids must be sorted for
    // the binary search. Callers make sure that there are descriptors.
    const auto& implicit = Descriptors()->ImplicitValues();
    for (size_t e = size_t(from); e < implicit.size(); ++e) {
        const auto& candidate = implicit[e];
        if (candidate.serial >= m_tailSerial) continue;
        const int32_t id = candidate.empty.id;
        if (std::binary_search(sortedHead.begin(), sortedHead.end(), id)) continue;
        const TParamValue* change = m_changes ? TailChange(id) : nullptr;
        if (change && change->type == RemovedMark) continue;
        if (!visit(int(e), change ? *change : candidate.empty)) return;
    }
}

std::vector<int32_t> TObjectParam::SortedHeadIds() const
{
    std::vector<int32_t> ids;
    ids.reserve(m_tailAt);
    for (uint32_t i = 0; i < m_tailAt; ++i) ids.push_back(m_values[i].id);
    std::sort(ids.begin(), ids.end());
    return ids;
}

int TObjectParam::CountTail() const
{
    if (!m_tailSerial || !Descriptors()) return 0;
    int count = 0;
    // The comma counts the value and then returns true, so the walk goes on to the end.
    WalkTail(SortedHeadIds(), 0, [&](int, const TParamValue&) { return ++count, true; });
    return count;
}

int TObjectParam::TailCount() const
{
    if (!m_tailSerial || !Descriptors()) return 0;
    // The count is kept until a descriptor is removed. Added descriptors need no recount, as their
    // serials keep them out of the lined-up part.
    const uint32_t version = Descriptors()->RemovalVersion();
    if (m_tailVersion.load(std::memory_order_relaxed) != version) {
        m_tailCount.store(CountTail(), std::memory_order_relaxed);
        m_tailVersion.store(version, std::memory_order_relaxed);
    }
    return m_tailCount.load(std::memory_order_relaxed);
}

const TParamValue* TObjectParam::TailValueAt(int k) const
{
    TailCursor& c = t_cursor;
    const uint64_t epoch = s_cursorEpoch.load(std::memory_order_relaxed);
    // The cursor only moves forward, so a smaller k starts over, as does any change of the
    // descriptors, since positions among the implicit values may have moved.
    if (c.owner != this || c.version != Descriptors()->Version() || k < c.k || t_cursorEpoch != epoch) {
        t_cursorEpoch = epoch;
        c.owner = this;
        c.version = Descriptors()->Version();
        c.k = -1;
        c.implicit = -1;
        c.headIds = SortedHeadIds();
    }
    // Goes on after the last implicit value reached. With the cursor at 2 and k at 5, three more
    // visits raise c.k to 3, 4 and 5, and the last one ends the walk.
    if (c.k != k)
        WalkTail(c.headIds, c.implicit + 1, [&](int e, const TParamValue&) {
            c.implicit = e;
            return ++c.k != k;
        });
    if (c.k != k) return nullptr;
    const TParamValue& empty = Descriptors()->ImplicitValues()[size_t(c.implicit)].empty;
    const TParamValue* change = m_changes ? TailChange(empty.id) : nullptr;
    return change ? change : &empty;
}

int TObjectParam::TailRankOf(int32_t id) const
{
    const int e = Descriptors()->ImplicitIndexOf(id);
    int rank = 0;
    bool found = false;
    // Counts the lined-up values shown before this id. The walk also ends once it has passed the
    // id's position, and then the answer is -1.
    WalkTail(SortedHeadIds(), 0, [&](int at, const TParamValue&) {
        found = at == e;
        if (!found) ++rank;
        return !found && at < e;
    });
    return found ? rank : -1;
}

int32_t TObjectParam::IdAt(int index) const
{
    const TParamValue* value = ValueAt(index);
    return value ? value->id : -1;
}

const TParamValue* TObjectParam::ValueAt(int index) const
{
    // With m_tailAt 2 and three lined-up values, indices 0 and 1 are the head, 2 to 4 are lined
    // up, and index 5 is m_values[2], because the lined-up values take no room there.
    if (index < 0) return nullptr;
    if (uint32_t(index) < m_tailAt) return &m_values[size_t(index)];
    const int k = index - int(m_tailAt);
    const int tail = TailCount();
    if (k < tail) return TailValueAt(k);
    const size_t stored = size_t(index - tail);
    return stored < StoredEnd() ? &m_values[stored] : nullptr;
}

int TObjectParam::IndexOfId(int32_t id) const
{
    // Must try the runs in the same order as FindValue, so that both settle on the same value when
    // an id occurs twice.
    for (uint32_t i = 0; i < m_tailAt; ++i)
        if (m_values[i].id == id) return int(i);
    const TParamValue* stored;
    if (InTail(id, &stored)) return int(m_tailAt) + TailRankOf(id);
    for (size_t i = m_tailAt; i < StoredEnd(); ++i)
        if (m_values[i].id == id) return int(i) + TailCount();
    return -1;
}

const TParamValue* TObjectParam::FindValue(int32_t id) const
{
    for (uint32_t i = 0; i < m_tailAt; ++i)
        if (m_values[i].id == id) return &m_values[i];
    const TParamValue* stored;
    // This may be the descriptors' own empty value, shared by other lists; writing goes through
    // FindMutable instead.
    if (InTail(id, &stored)) return stored;
    for (size_t i = m_tailAt; i < StoredEnd(); ++i)
        if (m_values[i].id == id) return &m_values[i];
    return nullptr;
}

TParamValue* TObjectParam::FindMutable(int32_t id)
{
    NoteChange();
    for (uint32_t i = 0; i < m_tailAt; ++i)
        if (m_values[i].id == id) return &m_values[i];
    const TParamValue* stored;
    if (InTail(id, &stored)) {
        if (const TParamValue* change = TailChange(id)) return const_cast<TParamValue*>(change);
        // The first edit of a lined-up value copies the empty one to the end of m_values. Counting
        // it in m_changes keeps it out of the run of added values, so its index in the list stays
        // the same.
        m_values.PushBack(Arena(), *stored);
        ++m_changes;
        return &m_values.back();
    }
    for (size_t i = m_tailAt; i < StoredEnd(); ++i)
        if (m_values[i].id == id) return &m_values[i];
    return nullptr;
}

int TObjectParam::Add(int32_t id, std::string_view text)
{
    // Without a descriptor of a valid type there is no way to know how to store the text, so
    // nothing is added.
    const TParam* descriptor = Descriptors() ? Descriptors()->FindById(id) : nullptr;
    if (!descriptor || !IsValidParamType(descriptor->Type())) return -1;
    NoteChange();
    TParamValue value{id, descriptor->Type(), EmptyBytes(descriptor->Type())};
    SetValueFromText(value, text);
    // Inserted before the changes, which must stay last in m_values; to a reader by index the new
    // value is the last one.
    Store(StoredEnd(), std::move(value));
    return Count() - 1;
}

void TObjectParam::Delete(int index)
{
    if (index < 0 || index >= Count()) return;
    NoteChange();
    const int tail = TailCount();
    int32_t removedId;
    if (uint32_t(index) < m_tailAt) {
        removedId = m_values[size_t(index)].id;
        m_values.Erase(Arena(), size_t(index));
        --m_tailAt;
        // The lined-up part must not take the id back now that it is gone.
        const TParamValue* stored;
        // True when only the erased head value was hiding the lined-up one, which then needs a
        // removal mark. If the head holds the id a second time, that value still hides it. Either
        // way the number of lined-up values stays the same.
        if (!InTail(removedId, &stored)) return;
    } else if (index - int(m_tailAt) < tail) {
        removedId = TailValueAt(index - int(m_tailAt))->id;
        // TailCount has just brought the kept count up to date, so taking one off is enough.
        m_tailCount.store(tail - 1, std::memory_order_relaxed);
    } else {
        m_values.Erase(Arena(), size_t(index - tail));
        return;
    }
    // Needed a second time: TailValueAt may have set the cursor on this list again, before the
    // removal.
    NoteChange();
    // A value edited earlier already has an entry among the changes. That entry becomes the mark,
    // so the id keeps a single one.
    if (const TParamValue* change = TailChange(removedId)) {
        TParamValue& mark = const_cast<TParamValue&>(*change);
        mark.type = RemovedMark;
        mark.bytes = TValueBytes();
        return;
    }
    m_values.PushBack(Arena(), TParamValue{removedId, RemovedMark, {}});
    ++m_changes;
}

void TObjectParam::Clear()
{
    NoteChange();
    m_values.Clear(Arena());
    m_tailAt = 0;
    // Zero stands for a list that is not lined up, which shows only its stored values.
    m_tailSerial = 0;
    m_changes = 0;
    m_tailCount.store(0, std::memory_order_relaxed);
}

// Lining up a list that was never lined up stores nothing: the empty values
// of every descriptor that exists now follow the stored values.  A list that
// was lined up before appends, as stored values, those of descriptors added
// since.
void TObjectParam::LineUp()
{
    TParams* descriptors = Descriptors();
    if (!descriptors) return;
    NoteChange();
    if (m_tailSerial) {
        // Looks for ids without a value, so a lined-up value that was deleted also comes back
        // here, as a stored one at the end.
        for (const auto& candidate : descriptors->ImplicitValues())
            if (!FindValue(candidate.empty.id))
                Store(StoredEnd(), candidate.empty);
        return;
    }
    // Changes are made only to lined-up values, so there are none yet and all of m_values becomes
    // the head. The new serial then shuts out descriptors added from now on.
    m_tailAt = uint32_t(m_values.size());
    m_tailSerial = descriptors->NextSerial();
    // With ten implicit values and stored ids 4, 4 and 9 that are among them, two are covered and
    // eight are lined up. Setting the count and its version here saves TailCount a walk.
    m_tailCount.store(int32_t(descriptors->ImplicitValues().size()) - CountCoveredImplicitValues(),
                      std::memory_order_relaxed);
    m_tailVersion.store(descriptors->RemovalVersion(), std::memory_order_relaxed);
}

// How many implicit values the stored ones stand for: each id once.  Every
// record is lined up after reading, so the few values of a record are
// compared in place; a wide one is sorted.
int TObjectParam::CountCoveredImplicitValues() const
{
    // At this size comparing in pairs takes at most 120 comparisons and no heap block.
    constexpr size_t FewValues = 16;
    if (m_values.size() <= FewValues) {
        int covered = 0;
        for (size_t i = 0; i < m_values.size(); ++i) {
            const int32_t id = m_values[i].id;
            // A stored value without an implicit one hides nothing; counting it would make the
            // lined-up part look too short.
            if (Descriptors()->ImplicitIndexOf(id) < 0) continue;
            bool seenBefore = false;
            for (size_t j = 0; j < i && !seenBefore; ++j) seenBefore = m_values[j].id == id;
            covered += seenBefore ? 0 : 1;
        }
        return covered;
    }
    std::vector<int32_t> covered;
    for (size_t i = 0; i < m_values.size(); ++i)
        if (Descriptors()->ImplicitIndexOf(m_values[i].id) >= 0) covered.push_back(m_values[i].id);
    std::sort(covered.begin(), covered.end());
    return int(std::unique(covered.begin(), covered.end()) - covered.begin());
}

template <class Visit>
void TObjectParam::ForEachValue(Visit&& visit) const
{
    for (uint32_t i = 0; i < m_tailAt; ++i) visit(m_values[i]);
    // The test also keeps WalkTail from running without descriptors, since TailCount is then 0.
    if (TailCount() > 0) WalkTail(SortedHeadIds(), 0, [&](int, const TParamValue& value) { return visit(value), true; });
    for (size_t i = m_tailAt; i < StoredEnd(); ++i) visit(m_values[i]);
}

std::string TObjectParam::GetText(int32_t id) const
{
    const TParamValue* value = FindValue(id);
    return value ? ValueText(*value) : std::string();
}

void TObjectParam::SetText(int32_t id, std::string_view text)
{
    // ChangeValue needs an existing value; an id the list does not have is left alone, not added.
    if (!FindValue(id)) return;
    ChangeValue(id, [&](TParamValue& value) { SetValueFromText(value, text); });
}

std::string TObjectParam::GetTextByName(std::string_view name) const
{
    int index = Descriptors() ? Descriptors()->IndexOfName(name) : -1;
    return index < 0 ? std::string() : GetText(Descriptors()->Item(index)->Id());
}

void TObjectParam::SetTextByName(std::string_view name, std::string_view text)
{
    int index = Descriptors() ? Descriptors()->IndexOfName(name) : -1;
    if (index >= 0) SetText(Descriptors()->Item(index)->Id(), text);
}

std::string TObjectParam::NameOf(int32_t id) const
{
    if (!FindValue(id) || !Descriptors()) return {};
    const TParam* descriptor = Descriptors()->FindById(id);
    return descriptor ? descriptor->Name() : std::string();
}

int32_t TObjectParam::TypeOf(int32_t id) const
{
    // The type comes from the descriptor, not from the value; 0 means that one of the two is
    // missing.
    if (!FindValue(id)) return 0;
    const TParam* descriptor = Descriptors() ? Descriptors()->FindById(id) : nullptr;
    return descriptor ? descriptor->Type() : 0;
}

int32_t TObjectParam::GetInt(int32_t id) const
{
    const TParamValue* value = FindValue(id);
    // The type is not looked at: a decimal 1.0 gives its bits, 1065353216.
    return value ? BytesInt(value->bytes) : 0;
}

void TObjectParam::SetInt(int32_t id, int32_t value)
{
    const TParamValue* current = FindValue(id);
    if (!current || (current->type != ParamInteger && current->type != ParamColor)) return;
    ChangeValue(id, [&](TParamValue& stored) { stored.bytes = IntBytes(value); });
}

std::string TObjectParam::GetBytes(int32_t id) const
{
    const TParamValue* value = FindValue(id);
    return value ? value->bytes.Str() : std::string();
}

void TObjectParam::SetBytes(int32_t id, std::string bytes)
{
    if (!FindValue(id)) return;
    ChangeValue(id, [&](TParamValue& value) { value.bytes = bytes; });
}

size_t TObjectParam::WrittenSize() const
{
    // Has to stay in step with Write: 8 bytes for the list, then for each value 8 for id and size,
    // plus its bytes. Two integers make 8 + 2 * 12 = 32.
    size_t size = 8;
    ForEachValue([&](const TParamValue& v) { size += 8 + v.bytes.size(); });
    return size;
}

void TObjectParam::Write(ByteWriter& out) const
{
    ChunkScope list(out, ParamTag::ValueList);
    // Lined-up values are written like stored ones, so the file does not tell them apart. The type
    // is not written; reading takes it from the descriptor.
    ForEachValue([&](const TParamValue& v) {
        out.WriteI32(v.id);
        out.WriteI32(int32_t(v.bytes.size()));
        out.WriteBytes(v.bytes);
    });
}

size_t TObjectParam::Read(const ByteReader& in, size_t offset) { return ReadStored(in, offset, false); }

size_t TObjectParam::ReadLinedUp(const ByteReader& in, size_t offset)
{
    // ReadStored may drop values that only lining up shows again, so LineUp has to follow,
    // whatever was read.
    const size_t next = ReadStored(in, offset, true);
    LineUp();
    return next;
}

// A record that carries a value for every descriptor most often ends with
// empty ones in descriptor order: just what lining up shows without
// storing them.  Valid only when every descriptor has its value (each id
// once, as reading keeps them), for lining up then shows exactly those.
void TObjectParam::DropLinedUpEnd()
{
    if (!Descriptors()) return;
    const auto& implicit = Descriptors()->ImplicitValues();
    // Reading keeps each id once and only ids with an implicit value, so equal counts mean that
    // every descriptor has its value.
    if (m_values.size() != implicit.size()) return;
    size_t keep = m_values.size();
    int below = int(implicit.size());
    while (keep > 0) {
        const TParamValue& value = m_values[keep - 1];
        const int e = Descriptors()->ImplicitIndexOf(value.id);
        // Going backwards, positions must keep falling, or lining up would show the values in
        // another order. With implicit order A, B, C, D and a record of B set, then A, C, D empty,
        // the last three are dropped and reappear after B in the same order.
        if (e < 0 || e >= below) break;
        const TParamValue& empty = implicit[size_t(e)].empty;
        if (value.type != empty.type || !(value.bytes == empty.bytes)) break;
        below = e;
        --keep;
    }
    while (m_values.size() > keep) m_values.Erase(Arena(), m_values.size() - 1);
}

size_t TObjectParam::ReadStored(const ByteReader& in, size_t offset, bool linedUp)
{
    // Comes before the header is read, so a failed read or a chunk of another tag leaves an empty
    // list.
    Clear();
    auto chunk = ReadChunkHeader(in, offset);
    if (!chunk) return 0;
    if (chunk->tag != ParamTag::ValueList) return chunk->End();
    ByteReader r = PayloadReader(in, *chunk);
    SeenIds& seen = t_seen;
    TParams* descriptors = Descriptors();
    TObjectArena* arena = Arena();
    if (descriptors) {
        const size_t implicitCount = descriptors->ImplicitValues().size();
        if (seen.marks.size() < implicitCount) seen.marks.resize(implicitCount, 0);
        // A mark counts as seen only when it equals the current stamp, so a new list costs one
        // increment instead of a clearing. When the stamp wraps to 0, old marks could match again,
        // so they are wiped and counting restarts at 1.
        if (++seen.stamp == 0) {
            std::fill(seen.marks.begin(), seen.marks.end(), 0);
            seen.stamp = 1;
        }
    }
    int32_t id, size;
    // One exact block for the values: counted first by their headers.
    size_t entries = 0;
    // Runs on a copy of the reader, so r stays at the first value. It stops at the same broken
    // size as the loop below.
    for (ByteReader count = r; count.ReadI32(id) && count.ReadI32(size);) {
        if (size < 0 || size_t(size) > count.Remaining()) break;
        count.Skip(size_t(size));
        ++entries;
    }
    m_values.Reserve(arena, entries);
    while (r.ReadI32(id) && r.ReadI32(size)) {
        // A negative size or one beyond the payload ends the reading; the values before it are
        // kept.
        if (size < 0 || size_t(size) > r.Remaining()) break;
        const char* stored = reinterpret_cast<const char*>(r.Data() + r.Pos());
        // Moves on before any check, so that a value passed over below does not stop the next one
        // from being read.
        r.Skip(size_t(size));
        const TParam* descriptor = descriptors ? descriptors->FindById(id) : nullptr;
        if (!descriptor || !IsValidParamType(descriptor->Type())) continue;
        // A valid descriptor always has its implicit value: it marks the id as read.
        const int e = descriptors->ImplicitIndexOf(id);
        // For an id that occurs twice the first value wins.
        if (e < 0 || seen.marks[size_t(e)] == seen.stamp) continue;
        seen.marks[size_t(e)] = seen.stamp;
        m_values.PushBack(arena, ValueFromStored(id, descriptor->Type(), std::string_view(stored, size_t(size)), arena));
    }
    if (linedUp) DropLinedUpEnd();
    // The block was sized for all the entries counted, which may be more than were kept.
    m_values.ShrinkToFit(arena);
    return chunk->End();
}

}  // namespace kartolo
