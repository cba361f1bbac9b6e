#include "JsonStream.h"

#include <array>
#include <charconv>
#include <cstring>
#include <string>

#include "base/Cp1251.h"

namespace kartolo::json {
namespace {

// The bytes of a Windows-1251 text copied as they are; the rest are escaped
// (controls, quote, backslash) or converted (the upper half).
struct PlainBytes {
    std::array<bool, 256> plain{};
    constexpr PlainBytes()
    {
        for (int b = 0x20; b < 0x80; ++b) plain[b] = b != '"' && b != '\\';
    }
    bool operator()(char byte) const { return plain[static_cast<unsigned char>(byte)]; }
};
constexpr PlainBytes IsPlain;

// The UTF-8 of each byte of the upper half of Windows-1251.
struct UpperHalf {
    std::array<std::string, 128> utf8;
    UpperHalf()
    {
        for (int b = 0x80; b < 256; ++b) {
            const char byte = char(b);
            utf8[b - 0x80] = Cp1251::ToUtf8(std::string_view(&byte, 1));
        }
    }
};

const UpperHalf& Cp1251UpperHalf()
{
    static const UpperHalf table;
    return table;
}

}  // namespace

JsonStream::JsonStream(std::ostream& out)
    : m_out(out), m_buffer(new char[BufferSize]), m_at(m_buffer.get()), m_end(m_buffer.get() + BufferSize)
{
}

JsonStream::~JsonStream() { Drain(); }

void JsonStream::Flush()
{
    Drain();
    m_out.flush();
}

void JsonStream::Drain()
{
    m_out.write(m_buffer.get(), std::streamsize(m_at - m_buffer.get()));
    m_at = m_buffer.get();
}

void JsonStream::AppendInParts(std::string_view bytes)
{
    while (!bytes.empty()) {
        if (m_at == m_end) Drain();
        const size_t part = std::min(bytes.size(), size_t(m_end - m_at));
        std::memcpy(m_at, bytes.data(), part);
        m_at += part;
        bytes.remove_prefix(part);
    }
}

// The indent of a line is one space for each array or object open.  It is
// copied from a fixed row of spaces, of which only `depth` are kept.
void JsonStream::LineBreak(bool comma)
{
    static constexpr char spaces[] = "                                                                ";
    constexpr size_t row = sizeof spaces - 1;
    const size_t depth = m_levelEmpty.size();
    if (depth > row) {
        Append(comma ? ",\n" : "\n");
        for (size_t i = 0; i < depth; ++i) Append(" ");
        return;
    }
    char* at = Room(row + 2);
    if (comma) *at++ = ',';
    *at++ = '\n';
    std::memcpy(at, spaces, row);
    m_at = at + depth;
}

void JsonStream::NextLine()
{
    const bool first = m_levelEmpty.back();
    m_levelEmpty.back() = false;
    LineBreak(!first);
}

void JsonStream::Open(char bracket)
{
    NextElement();
    *Room(1) = bracket;
    ++m_at;
    m_levelEmpty.push_back(true);
}

void JsonStream::Close(char bracket)
{
    const bool empty = m_levelEmpty.back();
    m_levelEmpty.pop_back();
    if (!empty) LineBreak(false);
    *Room(1) = bracket;
    ++m_at;
}

void JsonStream::Key(Name key)
{
    NextElement();
    Append("\"");
    Append(key.Text());
    Append("\": ");
    m_afterKey = true;
}

void JsonStream::Int(int64_t value)
{
    NextElement();
    char* at = Room(LongestPiece);
    m_at = std::to_chars(at, at + LongestPiece, value).ptr;
}

void JsonStream::Bool(bool value)
{
    NextElement();
    Append(value ? "true" : "false");
}

void JsonStream::Null()
{
    NextElement();
    Append("null");
}

void JsonStream::Text(std::string_view cp1251)
{
    NextElement();
    Quoted(cp1251);
}

void JsonStream::HexString(std::span<const uint8_t> bytes)
{
    static constexpr char digits[] = "0123456789abcdef";
    NextElement();
    Append("\"");
    for (uint8_t byte : bytes) {
        char* at = Room(2);
        at[0] = digits[byte >> 4];
        at[1] = digits[byte & 15];
        m_at = at + 2;
    }
    Append("\"");
}

// A short text of plain bytes, the usual one, is copied in one pass; any
// other is copied by its runs of plain bytes, with only what lies between
// them looked at one byte at a time.
void JsonStream::Quoted(std::string_view text)
{
    if (text.size() + 2 <= LongestPiece) {
        char* at = Room(LongestPiece);
        *at++ = '"';
        size_t i = 0;
        while (i < text.size() && IsPlain(text[i])) *at++ = text[i++];
        if (i == text.size()) {
            *at++ = '"';
            m_at = at;
            return;
        }
    }
    Append("\"");
    size_t at = 0;
    while (at < text.size()) {
        const size_t run = at;
        while (at < text.size() && IsPlain(text[at])) ++at;
        Append(text.substr(run, at - run));
        if (at == text.size()) break;
        const auto byte = static_cast<unsigned char>(text[at++]);
        if (byte >= 0x80)
            Append(Cp1251UpperHalf().utf8[byte - 0x80]);
        else
            Escape(byte);
    }
    Append("\"");
}

// The escapes nlohmann writes: the short ones where JSON has them, \u00xx
// in lowercase for the other controls.
void JsonStream::Escape(unsigned char byte)
{
    switch (byte) {
    case '"': Append("\\\""); return;
    case '\\': Append("\\\\"); return;
    case '\b': Append("\\b"); return;
    case '\f': Append("\\f"); return;
    case '\n': Append("\\n"); return;
    case '\r': Append("\\r"); return;
    case '\t': Append("\\t"); return;
    default: break;
    }
    static constexpr char digits[] = "0123456789abcdef";
    const char escape[] = {'\\', 'u', '0', '0', digits[byte >> 4], digits[byte & 15]};
    Append(std::string_view(escape, sizeof escape));
}

}  // namespace kartolo::json
