/*
 * Checks how a map document is read: which files it accepts, what it keeps or replaces, and how it
 * fills in missing GUIDs. Most tests take the bytes of a full sample map, change a few or write an
 * altered document with WriteMapFile, and read the result into a TMapDocument. Two ways in are
 * used: Read on a buffer, followed by Result, and Open on a path, which also shows messages. A
 * refused file must leave the loaded map as it was, while an accepted one replaces it, even if it
 * is cut short.
 */
#include <gtest/gtest.h>

#include <set>

#include "base/ByteWriter.h"
#include "base/Chunk.h"
#include "model/MapDocument.h"
#include "model/MapFileWriter.h"
#include "model/MapMark.h"
#include "model/MapMarks.h"
#include "model/MapObject.h"
#include "model/MapObjects.h"
#include "script/MapScriptData.h"
#include "support/CapturedMessages.h"
#include "support/MapFixtures.h"

namespace kartolo {
namespace {

using test::CapturedMessages;

// Read returns the position where it stopped, so the outcome has to be asked for separately
// through Result.
int32_t ReadBytes(TMapDocument& doc, const std::vector<uint8_t>& bytes)
{
    doc.Read(ByteReader(bytes.data(), bytes.size()), 0);
    return doc.Result();
}

// Only the version in the header changes; the body keeps the layout it was written with. The bytes
// are taken by value, so the caller's map stays intact for the next case.
std::vector<uint8_t> WithVersion(std::vector<uint8_t> bytes, int32_t version)
{
    bytes[4] = uint8_t(version);
    return bytes;
}

TEST(MapDocumentTest, NewDocumentHasItsReservedParameters)
{
    TMapDocument doc;
    EXPECT_EQ(doc.Pages()->Count(), 0);
    EXPECT_EQ(doc.Pages()->CurrentPageIndex(), -1);
    EXPECT_EQ(doc.Params()->GetText(DocumentParam::MapName), "New map");
    EXPECT_EQ(doc.Params()->GetText(DocumentParam::Autor), "Undefined");
    // A GUID text is 38 characters long: 32 digits, 4 hyphens and 2 braces.
    EXPECT_EQ(doc.Params()->GetText(DocumentParam::Guid).size(), 38u);
    EXPECT_EQ(doc.Descriptors()->Count(), 5);
    // The libraries of both kinds of marks need the GUID descriptor too, so that their items can
    // carry one.
    EXPECT_TRUE(doc.MapMarks()->ObjectDescriptors()->HasId(DocumentParam::Guid));
    EXPECT_TRUE(doc.CommMarks()->Descriptors()->HasId(DocumentParam::Guid));
}

TEST(MapDocumentTest, OpenFailuresShowTheirMessageAndKeepTheMap)
{
    struct Row {
        const char* name;
        std::vector<uint8_t> bytes;  // empty: no such file
        int32_t result;
        const char* message;
    };
    std::vector<uint8_t> good = test::FullMapBytes(4);
    std::vector<uint8_t> badMagic = good;
    badMagic[0] = 0x21;
    // Versions 1 and 5 are the nearest neighbours of the accepted range, 2 to 4.
    std::vector<Row> rows = {
        {"missing.zcm", {}, OpenCannotOpen, "Ошибка открытия файла"},
        {"magic.zcm", badMagic, OpenUnknownFormat, "Неизвестный формат файла"},
        {"short.zcm", {0x20, 0x6D}, OpenUnknownFormat, "Неизвестный формат файла"},
        {"v1.zcm", WithVersion(good, 1), OpenUnsupportedVersion, "Неподдерживаемая версия файла"},
        {"v5.zcm", WithVersion(good, 5), OpenUnsupportedVersion, "Неподдерживаемая версия файла"},
    };
    for (const Row& row : rows) {
        TMapDocument doc;
        // A good map is loaded first, so there is something that the failed Open could spoil.
        ASSERT_EQ(ReadBytes(doc, good), OpenOk);
        // Made anew for each row and after the good read, so the single message expected below
        // belongs to this Open.
        CapturedMessages messages;
        std::string path = row.bytes.empty() ? "/nonexistent/dir/missing.zcm" : test::WriteTempFile(row.name, row.bytes);
        EXPECT_EQ(doc.Open(path), row.result) << row.name;
        ASSERT_EQ(messages.texts.size(), 1u) << row.name;
        EXPECT_EQ(messages.texts[0], row.message);
        EXPECT_EQ(messages.reasons, std::vector<std::string>{"«" + path + "»"}) << row.name;
        // The two pages and two layers are those of the map loaded before.
        EXPECT_EQ(doc.Pages()->Count(), 2) << row.name;
        EXPECT_EQ(doc.Pages()->Page(0)->LayerCount(), 2) << row.name;
    }
}

TEST(MapDocumentTest, ReadsVersionsTwoToFour)
{
    for (int32_t version : {2, 3, 4}) {
        auto bytes = test::FullMapBytes(version);
        CapturedMessages messages;
        TMapDocument doc;
        EXPECT_EQ(doc.Open(test::WriteTempFile("v.zcm", bytes)), OpenOk) << version;
        EXPECT_TRUE(messages.texts.empty());
        EXPECT_EQ(doc.Version(), version);
        EXPECT_EQ(doc.Pages()->CurrentPageIndex(), 0);
        EXPECT_EQ(doc.Pages()->Page(0)->Layer(0)->Count(), 5);
        // Script data exists from version 3 on, so a version 2 file gives no menus.
        EXPECT_EQ(doc.ScriptData().Menus()->Count(), version >= 3 ? 1 : 0) << version;
    }
}

TEST(MapDocumentTest, VersionTwoNeverReadsTrailingBytesAsScriptData)
{
    auto v3 = test::FullMapBytes(3);
    auto v2 = test::FullMapBytes(2);
    // A version-2 header over the version-3 body: the script data chunk is there, but ignored.
    ASSERT_GT(v3.size(), v2.size());
    TMapDocument doc;
    EXPECT_EQ(ReadBytes(doc, WithVersion(v3, 2)), OpenOk);
    EXPECT_EQ(doc.ScriptData().Menus()->Count(), 0);
    EXPECT_EQ(doc.ScriptData().Functions().Count(), 0);
}

TEST(MapDocumentTest, VersionFourSkipsChunkSevenWhateverItsTag)
{
    auto bytes = test::FullMapBytes(4);
    auto v2 = test::FullMapBytes(2);
    // Chunk 7 starts right where a version-2 file ends.
    size_t chunk7 = v2.size();
    // Guards the assumption about where the chunk starts: if the layout before it changes, the
    // test stops here instead of damaging some other bytes.
    ASSERT_EQ(bytes[chunk7 + 2], 0x15);
    bytes[chunk7] = 0x99;
    bytes[chunk7 + 2] = 0x77;
    TMapDocument doc;
    EXPECT_EQ(ReadBytes(doc, bytes), OpenOk);
    // The menu and the function come after the chunk, so finding them shows that the reader
    // stepped over it in spite of the changed tag bytes.
    EXPECT_EQ(doc.ScriptData().Menus()->Count(), 1);
    EXPECT_EQ(doc.ScriptData().Functions().Count(), 1);
}

TEST(MapDocumentTest, ReadingReplacesTheScriptDataOfThePreviousMap)
{
    TMapDocument doc;
    ASSERT_EQ(ReadBytes(doc, test::FullMapBytes(4)), OpenOk);
    ASSERT_EQ(doc.ScriptData().Menus()->Count(), 1);
    ASSERT_EQ(ReadBytes(doc, test::FullMapBytes(2)), OpenOk);
    // The version 2 file has no script data to put in place of the old, so the old menus have to
    // be cleared by the read itself.
    EXPECT_EQ(doc.ScriptData().Menus()->Count(), 0);
}

// A file that ends after its twelve header bytes still replaces the map: the
// values of the previous map, its name and its GUID included, must not stay.
TEST(MapDocumentTest, AFileCutAfterItsHeaderKeepsNothingOfThePreviousMap)
{
    TMapDocument doc;
    ASSERT_EQ(ReadBytes(doc, test::FullMapBytes(4)), OpenOk);
    doc.Params()->SetText(DocumentParam::MapName, "Previous");
    const std::string previousGuid = doc.Params()->GetText(DocumentParam::Guid);
    std::vector<uint8_t> header = test::FullMapBytes(2);
    header.resize(12);
    ReadBytes(doc, header);
    EXPECT_EQ(doc.Result(), OpenOk);
    EXPECT_EQ(doc.Params()->GetText(DocumentParam::MapName), "");
    // One value per descriptor, as in a document that was read whole, although the file held no
    // values.
    EXPECT_EQ(doc.Params()->Count(), doc.Descriptors()->Count());
    const std::string guid = doc.Params()->GetText(DocumentParam::Guid);
    EXPECT_EQ(guid.size(), 38u);
    // The length alone would also fit the old GUID, so the comparison shows that a new one was
    // made.
    EXPECT_NE(guid, previousGuid);
}

TEST(MapDocumentTest, AFileWithoutPagesLeavesNoCurrentPage)
{
    auto doc = test::MakeFullDocument();
    // The sample's pages are removed before writing, so the current page must become -1 and not 0,
    // which would point at a page that doesn't exist.
    doc->Pages()->Clear();
    auto bytes = WriteMapFile(*doc, 3);
    TMapDocument reread;
    EXPECT_EQ(ReadBytes(reread, bytes), OpenOk);
    EXPECT_EQ(reread.Pages()->Count(), 0);
    EXPECT_EQ(reread.Pages()->CurrentPageIndex(), -1);
}

TEST(MapDocumentTest, GuidsAreKeptOrFilledDistinctly)
{
    auto doc = test::MakeFullDocument();
    const std::string kept = "{11111111-2222-4333-8444-555555555555}";
    // One GUID is set and three are emptied, at three different places: a map mark, a
    // communication mark and the document itself.
    doc->MapMarks()->Item(0)->Params()->SetText(DocumentParam::Guid, kept);
    doc->MapMarks()->Item(1)->Params()->SetText(DocumentParam::Guid, "");
    doc->CommMarks()->Item(0)->Params()->SetText(DocumentParam::Guid, "");
    doc->Params()->SetText(DocumentParam::Guid, "");
    auto bytes = WriteMapFile(*doc, 4);

    TMapDocument reread;
    ASSERT_EQ(ReadBytes(reread, bytes), OpenOk);
    EXPECT_EQ(reread.MapMarks()->Item(0)->Params()->GetText(DocumentParam::Guid), kept);
    // A set drops duplicates, so a size of 3 means that no two of the filled GUIDs are equal. An
    // empty text would be caught by the length check.
    std::set<std::string> guids = {
        reread.MapMarks()->Item(1)->Params()->GetText(DocumentParam::Guid),
        reread.CommMarks()->Item(0)->Params()->GetText(DocumentParam::Guid),
        reread.Params()->GetText(DocumentParam::Guid),
    };
    EXPECT_EQ(guids.size(), 3u);
    for (const auto& g : guids) EXPECT_EQ(g.size(), 38u);
}

TEST(MapDocumentTest, GuidDescriptorIsRenamedAndLibrariesWithoutItGetIt)
{
    // A document whose descriptor 1000000 carries another name, and a
    // library layer written without the GUID descriptor.
    auto doc = test::MakeFullDocument();
    doc->Descriptors()->Rename(doc->Descriptors()->FindById(DocumentParam::Guid), "Ident");
    // Removes the last descriptor, which is the GUID one in this library.
    doc->MapMarks()->ObjectDescriptors()->Delete(doc->MapMarks()->ObjectDescriptors()->Count() - 1);
    auto bytes = WriteMapFile(*doc, 4);
    TMapDocument reread;
    ASSERT_EQ(ReadBytes(reread, bytes), OpenOk);
    EXPECT_EQ(reread.Descriptors()->FindById(DocumentParam::Guid)->Name(), "GUID");
    EXPECT_TRUE(reread.MapMarks()->ObjectDescriptors()->HasId(DocumentParam::Guid));
    // The descriptor alone is not enough: the items of the library must also have received a value
    // for it.
    EXPECT_EQ(reread.MapMarks()->Item(1)->Params()->GetText(DocumentParam::Guid).size(), 38u);
}

// Every prefix of a small map and every single-byte change of it must read
// without a crash, a hang or a read outside the buffer (the sanitizer build
// runs this too); a map cut anywhere still yields a result code.
TEST(MapDocumentTest, DamagedFilesNeverBreakTheReader)
{
    const auto bytes = test::FullMapBytes(4);
    for (size_t cut = 0; cut < bytes.size(); ++cut) {
        std::vector<uint8_t> prefix(bytes.begin(), bytes.begin() + cut);
        TMapDocument doc;
        size_t next = doc.Read(ByteReader(prefix.data(), prefix.size()), 0);
        // The returned position may not lie past the end of what was given, however short the
        // prefix is.
        EXPECT_LE(next, cut);
        EXPECT_TRUE(doc.Result() >= 0 && doc.Result() <= 3);
    }
    for (size_t at = 0; at < bytes.size(); ++at) {
        // Each byte is tried as all zeros, as all ones and with its top bit flipped, which gives
        // very small, very large and negative counts and lengths where the byte belongs to one.
        for (uint8_t value : {uint8_t(0x00), uint8_t(0xFF), uint8_t(bytes[at] ^ 0x80)}) {
            std::vector<uint8_t> damaged = bytes;
            damaged[at] = value;
            // A new document for each change, so that no damaged map is read on top of another.
            TMapDocument doc;
            EXPECT_LE(doc.Read(ByteReader(damaged.data(), damaged.size()), 0), damaged.size());
        }
    }
}

}  // namespace
}  // namespace kartolo
