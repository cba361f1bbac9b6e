#pragma once
// The script functions a map carries (chunk 0x80020001).  The system keeps
// their texts; running them is the host's business.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/ByteReader.h"
#include "base/ByteWriter.h"
#include "base/RefCounted.h"
#include "script/ScriptChunks.h"

namespace kartolo {

class TMapFunction : public TRefCounted {
public:
    TMapFunction() = default;
    explicit TMapFunction(std::string name) : m_name(std::move(name)) {}

    const std::string& Name() const { return m_name; }
    void SetName(std::string name) { m_name = std::move(name); }
    // Stored and given to the host; the system gives it no meaning.
    const std::string& Text2() const { return m_text2; }
    void SetText2(std::string text) { m_text2 = std::move(text); }
    const std::string& Code() const { return m_code; }
    void SetCode(std::string code) { m_code = std::move(code); }
    // Whether the code is stored scrambled (tag 0x80010002); kept from the
    // file so that writing it back gives the same bytes.
    bool Scrambled() const { return m_scrambled; }
    void SetScrambled(bool scrambled) { m_scrambled = scrambled; }

    // A chunk of another tag is stepped over and leaves the function as it is.
    size_t Read(const ByteReader& in, size_t offset);
    void Write(ByteWriter& out) const;

private:
    std::string m_name;
    std::string m_text2;
    std::string m_code;
    bool m_scrambled = false;
};

class TMapFunctions {
public:
    int Count() const { return m_items.Count(); }
    TMapFunction* Item(int index) const { return m_items.Item(index); }
    // Exact comparison, first match; -1 when none.
    int IndexOf(std::string_view name) const { return m_items.IndexOf(name); }
    TMapFunction* Find(std::string_view name) const { return m_items.Find(name); }
    // The new index, or -1 (nothing added) when the name is taken.
    int Add(std::string name);
    void Delete(int index) { m_items.Delete(index); }
    void Clear();

    // Read from the file and written back; the system gives it no meaning.
    int32_t ListWord() const { return m_listWord; }
    void SetListWord(int32_t word) { m_listWord = word; }

    // Empties the list, then reads the chunk at `offset`.  Records that share
    // a name are all kept, in file order, so lookups find the first.
    size_t Read(const ByteReader& in, size_t offset);
    void Write(ByteWriter& out) const;

private:
    TRefList<TMapFunction> m_items;
    int32_t m_listWord = 0;
};

}  // namespace kartolo
