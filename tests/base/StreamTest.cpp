/*
 * Checks the binary layer: values written to a byte buffer and read back, chunks whose lengths are
 * filled in when their scope ends, and reference counting. The readers share one rule, that a read
 * going past its limit fails instead of returning part of a value. Chunk headers apply the same
 * rule to the chunk that encloses them.
 */
#include <gtest/gtest.h>

#include "base/ByteReader.h"
#include "base/ByteWriter.h"
#include "base/Chunk.h"
#include "base/RefCounted.h"

namespace kartolo {
namespace {

TEST(ByteStreamTest, WritesAndReadsLittleEndianValues)
{
    ByteWriter out;
    out.WriteI32(-2);
    out.WriteU8(7);
    out.WriteF32(1.5f);
    out.WriteCString("ab");
    out.WriteCountedText("xyz");
    const auto& b = out.Bytes();
    // The parts are 4 for the integer, 1 for the byte, 4 for the float, 3 for "ab" with its NUL,
    // and 7 for a 4-byte count with "xyz".
    ASSERT_EQ(b.size(), 4u + 1 + 4 + 3 + 7);
    // -2 is 0xFFFFFFFE, and the low byte comes first.
    EXPECT_EQ(b[0], 0xFE);
    EXPECT_EQ(b[3], 0xFF);

    ByteReader in(b.data(), b.size());
    int32_t i;
    uint8_t u;
    float f;
    std::string s, t;
    ASSERT_TRUE(in.ReadI32(i) && in.ReadU8(u) && in.ReadF32(f) && in.ReadCString(s) && in.ReadCountedText(t));
    EXPECT_EQ(i, -2);
    EXPECT_EQ(u, 7);
    EXPECT_EQ(f, 1.5f);
    EXPECT_EQ(s, "ab");
    EXPECT_EQ(t, "xyz");
    EXPECT_TRUE(in.AtEnd());
    EXPECT_FALSE(in.ReadU8(u));
}

TEST(ByteStreamTest, ShortReadsFailAndLeaveThePosition)
{
    const uint8_t bytes[] = {1, 2, 3, 'a', 'b', 0xFF, 0xFF, 0xFF, 0x7F};
    ByteReader in(bytes, 3);
    int32_t i;
    EXPECT_FALSE(in.ReadI32(i));
    EXPECT_EQ(in.Pos(), 0u);
    ByteReader text(bytes, 5);
    std::string s;
    EXPECT_FALSE(text.ReadCString(s));  // no NUL before the limit
    // The count reads as 0x7FFFFFFF with no bytes behind it. On failure the position returns to 0,
    // so the count itself is not consumed either.
    ByteReader counted(bytes + 5, 4);
    EXPECT_FALSE(counted.ReadCountedText(s));  // a count far beyond the bytes
    EXPECT_EQ(counted.Pos(), 0u);
    // The requested end of 100 is cut to the 9 bytes there are, and seeking before the start of
    // the range is refused.
    ByteReader bounded = ByteReader(bytes, sizeof bytes).Bounded(2, 100);
    EXPECT_EQ(bounded.Pos(), 2u);
    EXPECT_EQ(bounded.Limit(), sizeof bytes);
    EXPECT_FALSE(bounded.Seek(1));
}

TEST(ChunkTest, LengthIsPatchedAndCheckedAgainstTheParent)
{
    ByteWriter out;
    {
        // The scopes close in reverse order, inner before outer, so the outer length covers the
        // finished inner chunk. A header takes 8 bytes: the inner chunk is 8 + 1 = 9, the outer
        // payload 4 + 9 = 13, and the inner header starts at 8 + 4 = 12.
        ChunkScope outer(out, 0x11);
        out.WriteI32(5);
        ChunkScope inner(out, 0x22);
        out.WriteU8(1);
    }
    const auto& b = out.Bytes();
    ByteReader in(b.data(), b.size());
    auto outer = ReadChunkHeader(in, 0);
    ASSERT_TRUE(outer);
    EXPECT_EQ(outer->tag, 0x11u);
    EXPECT_EQ(outer->length, 4u + 9u);
    EXPECT_EQ(outer->End(), b.size());
    ByteReader payload = PayloadReader(in, *outer);
    auto inner = ReadChunkHeader(payload, 12);
    ASSERT_TRUE(inner);
    EXPECT_EQ(inner->length, 1u);

    // The same inner chunk seen through a parent one byte too short.
    ByteReader cut = in.Bounded(8, b.size() - 1);
    // The inner chunk ends at byte 21 and this range at 20. The next line starts at 17, where four
    // bytes cannot hold a header.
    EXPECT_FALSE(ReadChunkHeader(cut, 12));
    EXPECT_FALSE(ReadChunkHeader(in, b.size() - 4));
}

class Counted : public TRefCounted {
public:
    // The counter lives outside the object, so it can be read after the object is gone.
    explicit Counted(int* destroyed) : m_destroyed(destroyed) {}
    ~Counted() override { ++*m_destroyed; }

private:
    int* m_destroyed;
};

TEST(RefCountedTest, StartsAtOneAndDeletesAtZero)
{
    int destroyed = 0;
    {
        Ref<Counted> a = MakeRef<Counted>(&destroyed);
        EXPECT_EQ(a->RefCount(), 1);
        Ref<Counted> b = a;
        EXPECT_EQ(a->RefCount(), 2);
        b.Reset();
        EXPECT_EQ(a->RefCount(), 1);
        // A manual AddRef needs its own Release, which returns the count left; the final drop to
        // zero comes from a leaving the scope.
        a->AddRef();
        EXPECT_EQ(a->Release(), 1u);
    }
    EXPECT_EQ(destroyed, 1);
}

}  // namespace
}  // namespace kartolo
