#pragma once
// Writes JSON as it goes, laid out exactly as nlohmann's dump(1) lays out
// the same tree: every member and element on a line of its own, one space
// of indent a level, text beyond ASCII as it is.  A dump streamed part by
// part thus reads byte for byte as the tree dumped whole, without ever
// holding more of it than a buffer.  A city's dump is a hundred million
// values and more: each is formatted straight into that buffer, which goes
// to the stream in large writes.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <ostream>
#include <span>
#include <string_view>
#include <vector>

#include "JsonName.h"

namespace kartolo::json {

class JsonStream {
public:
    explicit JsonStream(std::ostream& out);
    // What is still buffered goes to the stream.
    ~JsonStream();
    JsonStream(const JsonStream&) = delete;
    JsonStream& operator=(const JsonStream&) = delete;

    void BeginObject() { Open('{'); }
    void EndObject() { Close('}'); }
    void BeginArray() { Open('['); }
    void EndArray() { Close(']'); }
    // In an object: the member's name; its value follows.
    void Key(Name key);

    void Int(int64_t value);
    void Bool(bool value);
    void Null();
    // A model text (Windows-1251) as a JSON string, converted on the way.
    void Text(std::string_view cp1251);
    // Bytes as a string of two lowercase hex digits each.
    void HexString(std::span<const uint8_t> bytes);

    // A member with its value.
    void Int(Name key, int64_t value) { Key(key); Int(value); }
    void Bool(Name key, bool value) { Key(key); Bool(value); }
    void Text(Name key, std::string_view cp1251) { Key(key); Text(cp1251); }

    // An array of `count` elements, the i-th written by `element(i)`.
    template <class Element>
    void Array(int count, Element element)
    {
        BeginArray();
        for (int i = 0; i < count; ++i) element(i);
        EndArray();
    }
    // An array of what `range` holds, each element written by `element(item)`.
    template <class Range, class Element>
    void ArrayOf(const Range& range, Element element)
    {
        BeginArray();
        for (const auto& item : range) element(item);
        EndArray();
    }
    // An array of `count` objects, the members of the i-th written by `members(i)`.
    template <class Members>
    void Objects(int count, Members members)
    {
        BeginArray();
        for (int i = 0; i < count; ++i) {
            BeginObject();
            members(i);
            EndObject();
        }
        EndArray();
    }

    // Hands everything written so far to the stream and flushes it.
    void Flush();

    // The most it holds before writing to the stream.
    static constexpr size_t BufferSize = size_t(1) << 20;

private:
    // Room taken at once for a number or a short text written in place.
    static constexpr size_t LongestPiece = 64;

    // Starts a value: the separator and line break an element needs, none
    // right after a key.
    void NextElement()
    {
        if (m_afterKey)
            m_afterKey = false;
        else if (!m_levelEmpty.empty())
            NextLine();
    }
    void NextLine();
    void LineBreak(bool comma);
    void Open(char bracket);
    void Close(char bracket);
    void Quoted(std::string_view cp1251);
    void Escape(unsigned char byte);
    // At least `size` (at most BufferSize) bytes of room at m_at.
    char* Room(size_t size)
    {
        if (size_t(m_end - m_at) < size) Drain();
        return m_at;
    }
    // Most pieces are a few bytes and fit: they are copied in place.
    void Append(std::string_view bytes)
    {
        if (bytes.size() <= size_t(m_end - m_at)) {
            std::memcpy(m_at, bytes.data(), bytes.size());
            m_at += bytes.size();
        } else {
            AppendInParts(bytes);
        }
    }
    void AppendInParts(std::string_view bytes);
    void Drain();

    std::ostream& m_out;
    std::unique_ptr<char[]> m_buffer;
    char* m_at;
    char* m_end;
    // One entry per open array or object: nothing is in it yet.
    std::vector<uint8_t> m_levelEmpty;
    // A key was written, so the value goes straight after it.
    bool m_afterKey = false;
};

}  // namespace kartolo::json
