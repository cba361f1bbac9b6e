#pragma once
// Pieces shared by the readers and writers of the script data section: its
// chunk tags, the ordered reference lists menus, items, functions and forms
// are kept in, and the count and scrambled-code rules of every record.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/ByteReader.h"
#include "base/ByteWriter.h"
#include "base/Chunk.h"
#include "base/RefCounted.h"

namespace kartolo {

namespace ScriptTag {
inline constexpr uint32_t Function = 0x80010001;
inline constexpr uint32_t FunctionScrambled = 0x80010002;
inline constexpr uint32_t Functions = 0x80020001;
inline constexpr uint32_t MenuItem = 0x80030001;
inline constexpr uint32_t Menu = 0x80040001;
inline constexpr uint32_t Menus = 0x80050001;
inline constexpr uint32_t ScriptData = 0x80060001;
inline constexpr uint32_t ScriptDataWithForms = 0x80060002;
inline constexpr uint32_t Form = 0x80070001;
inline constexpr uint32_t FormScrambled = 0x80070002;
inline constexpr uint32_t Forms = 0x80080001;
}  // namespace ScriptTag

// An ordered list holding one reference per element.  Elements are looked
// up by their Name(), exactly and first match first.
template <class T>
class TRefList {
public:
    int Count() const { return int(m_items.size()); }
    // None outside 0 .. Count() - 1.
    T* Item(int index) const { return InRange(index) ? m_items[size_t(index)].Get() : nullptr; }
    int IndexOf(std::string_view name) const
    {
        for (size_t i = 0; i < m_items.size(); ++i)
            if (m_items[i]->Name() == name) return int(i);
        return -1;
    }
    T* Find(std::string_view name) const { return Item(IndexOf(name)); }

    T* Append(Ref<T> item)
    {
        m_items.push_back(std::move(item));
        return m_items.back().Get();
    }
    // Index 0 .. Count(); anything else inserts nothing.
    bool Insert(int index, Ref<T> item)
    {
        if (index < 0 || index > Count()) return false;
        m_items.insert(m_items.begin() + index, std::move(item));
        return true;
    }
    // Releases the list's reference; ignored outside the range.
    void Delete(int index)
    {
        if (InRange(index)) m_items.erase(m_items.begin() + index);
    }
    void Clear() { m_items.clear(); }

    auto begin() const { return m_items.begin(); }
    auto end() const { return m_items.end(); }

private:
    bool InRange(int index) const { return index >= 0 && index < Count(); }

    std::vector<Ref<T>> m_items;
};

// Reads an element count.  Every element is a chunk of at least its eight
// header bytes, so a count the remaining bytes cannot hold is damage and is
// refused before anything is allocated; a negative count means no elements.
bool ReadElementCount(ByteReader& in, int32_t& count);

// Reads a count and that many element chunks one after another from `in`'s
// position.  Each element is appended before it is read, so one that fails
// stays in the list as far as it was read; the list stops there (false).
// `readOne(element, offset)` returns the next offset or 0.
template <class T, class ReadOne>
bool ReadCountedElements(ByteReader& in, TRefList<T>& list, ReadOne readOne)
{
    int32_t count;
    if (!ReadElementCount(in, count)) return false;
    size_t pos = in.Pos();
    for (int32_t i = 0; i < count; ++i) {
        T* element = list.Append(MakeRef<T>());
        pos = readOne(*element, pos);
        if (pos == 0) return false;
    }
    return true;
}

template <class T>
void WriteCountedElements(ByteWriter& out, const TRefList<T>& list)
{
    out.WriteI32(list.Count());
    for (const Ref<T>& element : list) element->Write(out);
}

// Reads a list chunk of tag `tag` at `offset` into `list`, which is emptied
// first: `readHead(payload)` takes the fields before the count, then come
// the count and the elements.  A chunk of another tag is stepped over.
template <class T, class ReadHead>
size_t ReadListChunk(const ByteReader& in, size_t offset, uint32_t tag, TRefList<T>& list, ReadHead readHead)
{
    list.Clear();
    auto header = ReadChunkHeader(in, offset);
    if (!header) return 0;
    if (header->tag != tag) return header->End();
    ByteReader r = PayloadReader(in, *header);
    auto readOne = [&r](T& element, size_t at) { return element.Read(r, at); };
    if (!readHead(r) || !ReadCountedElements(r, list, readOne)) return 0;
    return header->End();
}

template <class T>
size_t ReadListChunk(const ByteReader& in, size_t offset, uint32_t tag, TRefList<T>& list)
{
    return ReadListChunk(in, offset, tag, list, [](ByteReader&) { return true; });
}

template <class T>
void WriteListChunk(ByteWriter& out, uint32_t tag, const TRefList<T>& list)
{
    ChunkScope chunk(out, tag);
    WriteCountedElements(out, list);
}

// Code texts of functions and forms may be stored scrambled: the byte at
// position i is the text's byte plus i, modulo 256.
bool ReadCodeText(ByteReader& in, bool scrambled, std::string& out);
void WriteCodeText(ByteWriter& out, std::string_view text, bool scrambled);

}  // namespace kartolo
