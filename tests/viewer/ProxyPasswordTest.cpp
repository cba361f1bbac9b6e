#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "base/FileIO.h"
#include "viewer/core/ProxyPassword.h"

namespace kartolo {
namespace {

TPasswordKey KeyOf(uint8_t fill)
{
    TPasswordKey key;
    key.fill(fill);
    return key;
}

bool Holds(const TPasswordField& field, const std::string& text)
{
    return std::search(field.begin(), field.end(), text.begin(), text.end()) != field.end();
}

TEST(ProxyPasswordTest, ASealedFieldOpensOnlyUnderItsKeyAndNeverHoldsThePassword)
{
    const std::string password = "s3cret-пароль";
    const auto field = ProxyPassword::Seal(password, KeyOf(1));
    ASSERT_TRUE(field);
    EXPECT_TRUE(ProxyPassword::IsSealed(*field));
    EXPECT_FALSE(Holds(*field, password));
    EXPECT_FALSE(Holds(*field, "s3cret"));
    EXPECT_EQ(ProxyPassword::Open(*field, KeyOf(1)), password);
    // Another user's key, and one damaged byte: no password at all.
    EXPECT_EQ(ProxyPassword::Open(*field, KeyOf(2)), "");
    TPasswordField damaged = *field;
    damaged[100] ^= 0x40;
    EXPECT_EQ(ProxyPassword::Open(damaged, KeyOf(1)), "");
    // A fresh nonce each time: the same password never seals the same way.
    EXPECT_NE(*ProxyPassword::Seal(password, KeyOf(1)), *field);
}

TEST(ProxyPasswordTest, LengthLimitsAndFieldsThatAreNotSealed)
{
    const std::string longest(ProxyPassword::MaxLength, 'x');
    ASSERT_TRUE(ProxyPassword::Seal(longest, KeyOf(3)));
    EXPECT_EQ(ProxyPassword::Open(*ProxyPassword::Seal(longest, KeyOf(3)), KeyOf(3)), longest);
    EXPECT_FALSE(ProxyPassword::Seal(longest + "x", KeyOf(3)));
    EXPECT_FALSE(ProxyPassword::Seal(std::string("a\0b", 3), KeyOf(3)));
    EXPECT_EQ(ProxyPassword::Open(*ProxyPassword::Seal("", KeyOf(3)), KeyOf(3)), "");

    // An older record's plain text is shown as it is; bytes that are no
    // text are not shown at all.
    TPasswordField plain{};
    std::copy_n("old-text", 8, plain.begin());
    EXPECT_FALSE(ProxyPassword::IsSealed(plain));
    EXPECT_EQ(ProxyPassword::Open(plain, KeyOf(3)), "old-text");
    TPasswordField binary{};
    binary[0] = 0x01, binary[1] = 0xD0, binary[2] = 0x8C;
    EXPECT_EQ(ProxyPassword::Open(binary, KeyOf(3)), "");
    EXPECT_EQ(ProxyPassword::Open(TPasswordField{}, KeyOf(3)), "");
}

TEST(ProxyPasswordTest, TheKeyFileIsMadeOncePrivateAndWhole)
{
    const auto folder = std::filesystem::temp_directory_path() / ("kartolo-key-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    const std::string path = (folder / "sub" / "proxy.key").string();

    const auto first = ProxyPassword::LoadOrCreateKey(path);
    ASSERT_TRUE(first);
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(st.st_size, 32);
    EXPECT_EQ(ProxyPassword::LoadOrCreateKey(path), first);
    // No temporary file is left beside it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder / "sub"), {}), 1);

    // A file there that is no key is neither used nor replaced.
    const std::string bad = (folder / "bad.key").string();
    ASSERT_TRUE(WriteFileAtomically(bad, {1, 2, 3}));
    EXPECT_FALSE(ProxyPassword::LoadOrCreateKey(bad));
    EXPECT_EQ(ReadWholeFile(bad)->size(), 3u);
    EXPECT_FALSE(ProxyPassword::LoadOrCreateKey(""));
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace kartolo
