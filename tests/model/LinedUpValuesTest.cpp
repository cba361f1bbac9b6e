// A value list keeps the empty values of lining up unstored.  Whatever is
// done to it, it must read, index and write exactly like a list that holds
// the same values stored one by one (read back from its own chunk).

#include <gtest/gtest.h>

#include <random>

#include "base/ByteWriter.h"
#include "model/ObjectParam.h"
#include "model/Params.h"

namespace kartolo {
namespace {

Ref<TParams> MixedDescriptors()
{
    auto params = MakeRef<TParams>();
    const int32_t types[] = {ParamString, ParamInteger, ParamDecimal, ParamColor, ParamPicture, 9};
    for (int i = 0; i < 24; ++i) params->Add(i * 3, "p" + std::to_string(i), "", types[i % 6]);
    return params;
}

std::vector<uint8_t> Written(const TObjectParam& values)
{
    ByteWriter out;
    values.Write(out);
    return out.TakeBytes();
}

// The same list with every value stored.
Ref<TObjectParam> StoredCopy(const TObjectParam& values)
{
    auto copy = MakeRef<TObjectParam>(values.Descriptors());
    const auto bytes = Written(values);
    copy->Read(ByteReader(bytes.data(), bytes.size()), 0);
    return copy;
}

void ExpectSameList(const TObjectParam& a, const TObjectParam& b)
{
    ASSERT_EQ(a.Count(), b.Count());
    for (int i = 0; i < a.Count(); ++i) {
        SCOPED_TRACE(i);
        ASSERT_EQ(a.IdAt(i), b.IdAt(i));
        EXPECT_EQ(a.ValueAt(i)->type, b.ValueAt(i)->type);
        EXPECT_EQ(a.ValueAt(i)->bytes, b.ValueAt(i)->bytes);
        EXPECT_EQ(a.IndexOfId(a.IdAt(i)), i);
        EXPECT_EQ(a.GetText(a.IdAt(i)), b.GetText(b.IdAt(i)));
    }
    EXPECT_EQ(a.IdAt(a.Count()), -1);
    EXPECT_EQ(Written(a), Written(b));
    EXPECT_EQ(a.WrittenSize(), Written(a).size());
}

// One random edit, made to both lists alike.
void EditBoth(std::mt19937& random, TObjectParam& values, TObjectParam& stored)
{
    const int32_t id = int32_t(random() % 26) * 3;
    switch (random() % 5) {
    case 0:
        values.SetText(id, "42");
        stored.SetText(id, "42");
        break;
    case 1: {
        const int index = int(random() % uint32_t(values.Count() + 1));
        values.Delete(index);
        stored.Delete(index);
        break;
    }
    case 2:
        values.SetInt(id, 5);
        stored.SetInt(id, 5);
        break;
    case 3:
        if (values.IndexOfId(id) < 0) values.Add(id, "1"), stored.Add(id, "1");
        break;
    default:
        values.LineUp();
        stored.LineUp();
    }
}

TEST(LinedUpValuesTest, EditsOnUnstoredValuesMatchStoredOnes)
{
    std::mt19937 random(20);
    for (int round = 0; round < 200; ++round) {
        SCOPED_TRACE(round);
        auto descriptors = MixedDescriptors();
        TObjectParam values(descriptors.Get());
        // Some values before lining up, in an order of their own.
        for (int32_t id : {21, 3, 60})
            if (random() % 2) values.Add(id, "7");
        values.LineUp();
        auto stored = StoredCopy(values);
        ExpectSameList(values, *stored);
        for (int step = 0; step < 12; ++step) {
            EditBoth(random, values, *stored);
            ExpectSameList(values, *stored);
        }
        // A descriptor added after lining up has no value until the list is lined up again.
        descriptors->Add(1000, "late", "", ParamString);
        EXPECT_EQ(values.FindValue(1000), nullptr);
        values.LineUp();
        stored->LineUp();
        ExpectSameList(values, *stored);
        EXPECT_EQ(values.IdAt(values.Count() - 1), 1000);
    }
}

// A record read for lining up leaves its closing empty values (in
// descriptor order) unstored; read, edited and lined up again, it stays the
// list that reading and lining up give.
TEST(LinedUpValuesTest, ARecordReadForLiningUpMatchesOneReadWhole)
{
    std::mt19937 random(7);
    for (int round = 0; round < 300; ++round) {
        SCOPED_TRACE(round);
        auto descriptors = MixedDescriptors();
        // A record of every descriptor or of some, in any order, empty or not.
        TObjectParam source(descriptors.Get());
        for (int k = 0; k < 8; ++k)
            if (random() % 2) source.Add(int32_t(random() % 24) * 3, random() % 3 ? "" : "7");
        if (random() % 4) source.LineUp();
        const auto record = Written(source);
        TObjectParam values(descriptors.Get());
        values.ReadLinedUp(ByteReader(record.data(), record.size()), 0);
        auto stored = MakeRef<TObjectParam>(descriptors.Get());
        stored->Read(ByteReader(record.data(), record.size()), 0);
        stored->LineUp();
        ExpectSameList(values, *stored);
        for (int step = 0; step < 12; ++step) {
            EditBoth(random, values, *stored);
            ExpectSameList(values, *stored);
        }
        descriptors->Add(1000, "late", "", ParamString);
        values.LineUp();
        stored->LineUp();
        ExpectSameList(values, *stored);
    }
}

}  // namespace
}  // namespace kartolo
