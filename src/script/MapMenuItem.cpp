/*
 * Builds, loads and saves the items of a menu tree. The Read methods of the list and of the item
 * call each other, one depth level further each time, until a list is empty or MaxMenuDepth is
 * reached. Write must keep the field order that Read expects.
 */
#include "script/MapMenuItem.h"

#include "base/Chunk.h"

namespace kartolo {

namespace {

constexpr uint8_t GlyphFollows = 0x01;

bool ReadGlyph(ByteReader& in, TMapGlyph& glyph)
{
    // Checking the full size at once, four bytes per colour, means the reads in the loop cannot
    // run short.
    if (in.Remaining() < glyph.size() * 4) return false;
    for (uint32_t& colour : glyph) in.ReadU32(colour);
    return true;
}

}  // namespace

TMapMenuItem* TMapMenuItemList::Insert(int index, std::string name, std::string caption, std::string shortCut,
                                       std::string function)
{
    auto item = MakeRef<TMapMenuItem>();
    item->SetName(std::move(name));
    item->SetCaption(std::move(caption));
    item->SetShortCut(std::move(shortCut));
    item->SetFunction(std::move(function));
    // Taken before the move empties the handle; it is returned only if the list accepted the item
    // and so keeps it alive.
    TMapMenuItem* inserted = item.Get();
    return Insert(index, std::move(item)) ? inserted : nullptr;
}

bool TMapMenuItemList::Read(ByteReader& in, int depth)
{
    Clear();
    auto readOne = [&in, depth](TMapMenuItem& item, size_t at) { return item.Read(in, at, depth); };
    return ReadCountedElements(in, *this, readOne);
}

size_t TMapMenuItem::Read(const ByteReader& in, size_t offset, int depth)
{
    auto header = ReadChunkHeader(in, offset);
    if (!header) return 0;
    if (header->tag != ScriptTag::MenuItem) return header->End();
    ByteReader r = PayloadReader(in, *header);
    uint8_t flags;
    if (!r.ReadI32(m_word) || !r.ReadCountedText(m_caption) || !r.ReadCountedText(m_shortCut) ||
        !r.ReadCountedText(m_function) || !r.ReadCountedText(m_name) || !r.ReadU8(flags))
        return 0;
    // An item read again from a chunk without a glyph must not keep its old one.
    m_glyph.reset();
    if (flags & GlyphFollows) {
        TMapGlyph glyph;
        if (!ReadGlyph(r, glyph)) return 0;
        m_glyph = glyph;
    }
    // An item at the depth limit is kept but its children are skipped; the end comes from the
    // header, so reading goes on correctly after them.
    if (depth >= MaxMenuDepth) {
        m_items.Clear();
        return header->End();
    }
    if (!m_items.Read(r, depth + 1)) return 0;
    return header->End();
}

void TMapMenuItem::Write(ByteWriter& out) const
{
    ChunkScope chunk(out, ScriptTag::MenuItem);
    out.WriteI32(m_word);
    out.WriteCountedText(m_caption);
    out.WriteCountedText(m_shortCut);
    out.WriteCountedText(m_function);
    out.WriteCountedText(m_name);
    out.WriteU8(m_glyph ? GlyphFollows : 0);
    if (m_glyph)
        for (uint32_t colour : *m_glyph) out.WriteU32(colour);
    m_items.Write(out);
}

}  // namespace kartolo
