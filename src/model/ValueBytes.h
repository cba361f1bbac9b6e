#pragma once
// The bytes of one parameter value.  Up to InlineBytes of them are held in
// place, so that numbers, colours and short texts (most values of a map)
// need no heap block of their own; longer ones take one exact block, or
// borrow one that their owner keeps (a layer's arena) and never free it.

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>

namespace kartolo {

class TValueBytes {
public:
    static constexpr size_t InlineBytes = 12;

    TValueBytes() = default;
    TValueBytes(std::string_view bytes) { Assign(bytes); }
    TValueBytes(const std::string& bytes) : TValueBytes(std::string_view(bytes)) {}
    TValueBytes(const TValueBytes& other) : TValueBytes(other.View()) {}
    TValueBytes(TValueBytes&& other) noexcept : m_size(other.m_size)
    {
        std::memcpy(m_place, other.m_place, sizeof m_place);
        other.m_size = 0;
    }
    TValueBytes& operator=(const TValueBytes& other)
    {
        if (this != &other) Assign(other.View());
        return *this;
    }
    TValueBytes& operator=(TValueBytes&& other) noexcept
    {
        std::swap(m_size, other.m_size);
        std::swap(m_place, other.m_place);
        return *this;
    }
    ~TValueBytes() { Release(); }

    // Bytes that stay in `block` (which outlives the value) when they do not
    // fit in place; a copy of the value takes its own block.
    static TValueBytes Borrowing(const char* block, size_t size)
    {
        TValueBytes value;
        if (size <= InlineBytes) {
            value.Assign(std::string_view(block, size));
            return value;
        }
        std::memcpy(value.m_place, &block, sizeof block);
        value.m_size = uint32_t(size) | BorrowedBit;
        return value;
    }
    bool Borrowed() const { return (m_size & BorrowedBit) != 0; }
    // Whether the value frees a block of its own when it goes.
    bool OwnsBlock() const { return OnHeap() && !Borrowed(); }

    size_t size() const { return m_size & ~BorrowedBit; }
    bool empty() const { return size() == 0; }
    const char* data() const { return OnHeap() ? HeapBlock() : m_place; }
    char operator[](size_t index) const { return data()[index]; }
    std::string_view View() const { return {data(), size()}; }
    operator std::string_view() const { return View(); }
    std::string Str() const { return std::string(View()); }
    // Writable bytes, for values whose size stays.
    char* MutableData() { return OnHeap() ? HeapBlock() : m_place; }

    void Assign(std::string_view bytes)
    {
        if (bytes.empty()) {
            Release();
            return;
        }
        if (bytes.size() == size() && !OnHeap()) {
            std::memmove(m_place, bytes.data(), bytes.size());
            return;
        }
        // The bytes may be this value's own: copied aside before it lets go.
        char local[InlineBytes];
        char* block = bytes.size() > InlineBytes ? new char[bytes.size()] : local;
        std::memcpy(block, bytes.data(), bytes.size());
        Release();
        m_size = uint32_t(bytes.size());
        if (block != local) std::memcpy(m_place, &block, sizeof block);
        else std::memcpy(m_place, local, m_size);
    }

    // A text's bytes: the text and its NUL.
    void AssignText(std::string_view text)
    {
        Release();
        const size_t size = text.size() + 1;
        char* bytes = m_place;
        if (size > InlineBytes) {
            bytes = new char[size];
            std::memcpy(m_place, &bytes, sizeof bytes);
        }
        if (!text.empty()) std::memcpy(bytes, text.data(), text.size());
        bytes[text.size()] = '\0';
        m_size = uint32_t(size);
    }

    friend bool operator==(const TValueBytes& a, const TValueBytes& b) { return a.View() == b.View(); }
    friend bool operator==(const TValueBytes& a, std::string_view b) { return a.View() == b; }

private:
    static constexpr uint32_t BorrowedBit = 0x80000000u;

    bool OnHeap() const { return size() > InlineBytes; }
    char* HeapBlock() const
    {
        char* block;
        std::memcpy(&block, m_place, sizeof block);
        return block;
    }
    void Release()
    {
        if (OwnsBlock()) delete[] HeapBlock();
        m_size = 0;
    }

    // The place first and pointer-aligned: a heap block's address kept in it
    // is then a word a leak checker can see, so a document kept alive to the
    // end of a program is not taken for a leak.
    alignas(char*) char m_place[InlineBytes] = {};
    uint32_t m_size = 0;
};

}  // namespace kartolo
