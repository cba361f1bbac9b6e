/*
 * Checks the commands that print a map, mainly the JSON dump, along with the JSON stream, the
 * widening of the output pipe and the geographic conversions. The streamed dump is compared with a
 * reference tree built from the same model and must match it byte for byte. Other tests write a
 * map, read it and write it again, pin chosen values of the fixture map, or look at the status
 * codes for files that are missing, foreign or cut short. Fixture maps are written to temporary
 * files, since the commands take a path and not a document.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <sstream>

#include "Commands.h"
#include "DemoTestSupport.h"
#include "MapLoading.h"
#include "OutputPipe.h"
#include "JsonDump.h"
#include "TreeDump.h"
#include "base/Cp1251.h"
#include "model/MapDocument.h"
#include "model/MapFileWriter.h"
#include "model/MapObject.h"
#include "model/MapObjects.h"
#include "model/MapPage.h"
#include "model/MapPages.h"
#include "networks/MapComm.h"
#include "networks/MapCommLevels.h"
#include "networks/MapComms.h"
#include "networks/MapCommNode.h"
#include "support/CapturedMessages.h"
#include "script/MapScriptData.h"
#include "support/MapFixtures.h"

namespace kartolo {
namespace {

// Dumps the map as stored, without building the model, and parses the text, so callers compare
// values instead of formatting. Invalid JSON throws here and fails the test.
nlohmann::ordered_json DumpFile(const std::string& path)
{
    std::ostringstream out;
    EXPECT_EQ(zcmtool::Dump(path, false, out), 0);
    return nlohmann::ordered_json::parse(out.str());
}

// Does by hand what the dump's model flag asks for, so that a separately opened document can serve
// as the reference. The document has levels of its own besides those of each page, and both are
// built.
void BuildModel(TMapDocument& document)
{
    document.CommLevels()->BuildModel();
    TMapPages& pages = *document.Pages();
    for (int i = 0; i < pages.Count(); ++i) pages.Page(i)->CommLevels()->BuildModel();
}

// Says where two long texts part, instead of printing both.
void ExpectSameText(const std::string& streamed, const std::string& reference)
{
    // The form of mismatch with both end iterators is needed because the texts may differ in
    // length. If one is a prefix of the other, the offset is the length of the shorter one.
    auto [at, _] = std::mismatch(streamed.begin(), streamed.end(), reference.begin(), reference.end());
    const size_t offset = size_t(at - streamed.begin());
    EXPECT_TRUE(streamed == reference) << "sizes " << streamed.size() << "/" << reference.size()
                                       << ", first difference at " << offset << ":\n"
                                       << streamed.substr(offset < 80 ? 0 : offset - 80, 160) << "\n----\n"
                                       << reference.substr(offset < 80 ? 0 : offset - 80, 160);
}

// Writes a document that exists only in memory, which the dump command cannot do. The flush must
// come before the text is taken, or whatever is still in the stream's buffer would be missing.
std::string StreamedDocument(const TMapDocument& document)
{
    std::ostringstream out;
    json::JsonStream stream(out);
    json::Document(stream, document);
    stream.Flush();
    return out.str();
}

// The dump is written as the model is walked; it must read byte for byte as
// the same model built as one tree and dumped whole, on a map with every
// section, on the demo city and on a city of 20 x 20 blocks.
TEST(DumpTest, TheStreamedDumpIsTheTreeDumpedWhole)
{
    const std::string maps[] = {test::WriteTempFile("streamed.zcm", test::FullMapBytes(4)),
                                test::MakeDemoFile("streamed-demo.zcm"), test::MakeDemoFile("streamed-city.zcm", 20)};
    for (const std::string& path : maps) {
        for (bool buildModel : {false, true}) {
            SCOPED_TRACE(path + (buildModel ? " with the model built" : ""));
            std::ostringstream out;
            ASSERT_EQ(zcmtool::Dump(path, buildModel, out), 0);
            // The reference is read from the file again, independently of the document the command
            // opened for itself.
            Ref<TMapDocument> document = test::OpenMap(path);
            if (buildModel) BuildModel(*document);
            // The command ends its output with a newline that nlohmann's dump does not add, so it
            // is appended to the reference.
            ExpectSameText(out.str(), test::TreeDump(*document).dump(1) + "\n");
        }
    }
}

// Every byte a text can hold, quotes, backslashes and controls among them,
// and numbers at the ends of their ranges read as nlohmann writes them; the
// number fields of a map object, a network object and a node each hold a
// value of their own, so that a field written from another's shows.
TEST(DumpTest, TextsNumbersAndFieldsAreWrittenAsTheTreeWritesThem)
{
    Ref<TMapDocument> document = test::MakeFullDocument();
    std::string everyByte;
    // The loop starts at 1, leaving out the zero byte, and so covers the control characters and
    // the whole upper half of the code page.
    for (int b = 1; b < 256; ++b) everyByte += char(b);
    document->Params()->SetText(1, everyByte);
    document->Descriptors()->Item(0)->SetName("\"quoted\" \\ back\tslash\x7f\x1f");
    TMapObjects& layer = *document->Pages()->Page(0)->Layer(0);
    TMapObject* logo = layer.Item(2);
    logo->SetX(INT32_MIN);
    logo->SetY(INT32_MAX);
    TMapGlyph glyph;
    // With all bits set, a word reads as 4294967295 unsigned but as -1 signed, so a wrong choice
    // of type in the stream shows up.
    glyph.fill(0xFFFFFFFFu);
    document->ScriptData().Menus()->Item(0)->Item(0)->SetGlyph(glyph);

    // The counter never repeats a value. The map object's fields get 101 to 114, the line word
    // 115, the network object's fields 116 to 124 and the node's 125 to 128. All of them fit the
    // 8-bit fields too, so no cast cuts a value short.
    int32_t next = 101;
    TMapObject* stop = layer.Item(3);
    // A braced list in a range loop needs elements of one type, so these setters must share a
    // signature. Setters called with a cast stand outside the lists.
    for (auto set : {&TMapObject::SetX, &TMapObject::SetY, &TMapObject::SetWidth, &TMapObject::SetHeight,
                     &TMapObject::SetColor, &TMapObject::SetColorA, &TMapObject::SetCaptionX, &TMapObject::SetCaptionY,
                     &TMapObject::SetCaptionOrientation, &TMapObject::SetCaptionSize, &TMapObject::SetCaptionColor,
                     &TMapObject::SetMarkIndex, &TMapObject::SetPictIndex, &TMapObject::SetReserved})
        (stop->*set)(next++);
    layer.Item(0)->SetLineWord(next++);
    TMapComm* valve = document->Pages()->Page(0)->CommLevels()->Layer(0)->CommObject(1);
    for (auto set : {&TMapComm::SetReservedA, &TMapComm::SetColor, &TMapComm::SetWidth, &TMapComm::SetCaptionColor,
                     &TMapComm::SetReservedB, &TMapComm::SetFlags})
        (valve->*set)(next++);
    valve->SetCaptionNode(uint16_t(next++));
    valve->SetCaptionAlign(uint8_t(next++));
    valve->SetCaptionSize(uint8_t(next++));
    TMapCommNode* node = valve->Node(0);
    for (auto set : {&TMapCommNode::SetFlags, &TMapCommNode::SetReserved, &TMapCommNode::SetActiveColor,
                     &TMapCommNode::SetPassiveColor})
        (node->*set)(next++);
    // No newline is added here, because the document is streamed directly and not through the
    // command.
    ExpectSameText(StreamedDocument(*document), test::TreeDump(*document).dump(1));
}

// The stream keeps no more than its buffer, and what crosses the buffer's
// end, a long text with escapes and Cyrillic letters among them, comes out whole.
TEST(JsonStreamTest, WritesOutAsItGoes)
{
    std::string text;
    // Each repetition is five bytes in code page 1251, so the text is 100000 bytes long. Every
    // character is a single byte, which means that substr can cut anywhere without splitting a
    // letter.
    for (int i = 0; i < 20000; ++i) text += Cp1251::FromUtf8("\"Ё\"\\\n");
    nlohmann::ordered_json tree = nlohmann::ordered_json::array();
    std::ostringstream out;
    json::JsonStream stream(out);
    stream.BeginArray();
    for (int i = 0; i < 500000; ++i) {
        stream.Int(i);
        tree.push_back(i);
        if (i % 1000 == 0) {
            // Lengths run from 0 to 99000 in steps of 1000 and then start again, so texts meet the
            // end of the buffer at many different positions. The empty text is among them.
            stream.Text(text.substr(0, size_t(i) % text.size()));
            tree.push_back(Cp1251::ToUtf8(text.substr(0, size_t(i) % text.size())));
        }
    }
    stream.EndArray();
    const std::string whole = tree.dump(1);
    // The output has to be several buffers long, or the next check would hold even for a stream
    // that kept everything until the flush.
    ASSERT_GT(whole.size(), 3 * json::JsonStream::BufferSize);
    // This must run before the flush. What has already reached the output plus one full buffer has
    // to cover the whole text, so no more than one buffer was held back.
    EXPECT_GE(size_t(out.tellp()) + json::JsonStream::BufferSize, whole.size());
    stream.Flush();
    ExpectSameText(out.str(), whole);
}

// A dump through a pipe gets the widest pipe the system allows.
TEST(OutputPipeTest, APipeOnStandardOutputIsWidened)
{
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    // Text still waiting in stdio's buffer would otherwise go into the pipe once descriptor 1 has
    // been redirected.
    std::fflush(stdout);
    const int savedOutput = ::dup(STDOUT_FILENO);
    ASSERT_GE(::dup2(ends[1], STDOUT_FILENO), 0);
    // The write end and standard output now refer to the same pipe, so its capacity can be read
    // through either descriptor.
    const int before = ::fcntl(ends[1], F_GETPIPE_SZ);
    zcmtool::WidenOutputPipe();
    const int after = ::fcntl(ends[1], F_GETPIPE_SZ);
    ::dup2(savedOutput, STDOUT_FILENO);
    // Standard output is already restored at this point, so a failure message from the check below
    // reaches the real output and not the pipe.
    for (int fd : {savedOutput, ends[0], ends[1]}) ::close(fd);
    EXPECT_GT(after, before);
}

// A map with every section, written, read, written again: the second file
// is the same bytes and the dumps agree field by field.
TEST(DumpTest, EverySectionRoundTripsExactly)
{
    for (int32_t version : {2, 3, 4}) {
        auto bytes = test::FullMapBytes(version);
        std::string first = test::WriteTempFile("first.zcm", bytes);
        auto doc = MakeRef<TMapDocument>();
        ASSERT_EQ(doc->Open(first), OpenOk);
        auto again = WriteMapFile(*doc, version);
        // The position is worked out before the check so that a failure can name the first
        // differing byte along with both sizes.
        auto mismatch = std::mismatch(again.begin(), again.end(), bytes.begin(), bytes.end());
        EXPECT_TRUE(again == bytes) << "version " << version << ": sizes " << again.size() << "/" << bytes.size()
                                    << ", first difference at " << (mismatch.first - again.begin());
        std::string second = test::WriteTempFile("second.zcm", again);
        auto before = DumpFile(first), after = DumpFile(second);
        // On a mismatch the message holds a JSON patch that lists just the fields that differ,
        // instead of two whole dumps.
        EXPECT_TRUE(before == after) << version << ": " << nlohmann::ordered_json::diff(before, after).dump();
    }
}

TEST(DumpTest, ShapeOfTheDocument)
{
    // The expected values below belong to the fixture map, so a change to the fixture has to be
    // carried over here.
    auto dump = DumpFile(test::WriteTempFile("shape.zcm", test::FullMapBytes(4)));
    EXPECT_EQ(dump["version"], 4);
    EXPECT_EQ(dump["result"], 0);
    EXPECT_EQ(dump["currentPage"], 0);
    ASSERT_EQ(dump["pages"].size(), 2u);
    const auto& page = dump["pages"][0];
    EXPECT_EQ(page["M"], 2001518720);
    // The latitude is negative for the northern hemisphere. The geographic test at the end gets 56
    // degrees N from the same origin.
    EXPECT_EQ(page["lat0"], -56);
    EXPECT_EQ(page["Discret"], 50);
    const auto& objects = page["layers"][0]["objects"];
    ASSERT_EQ(objects.size(), 5u);
    EXPECT_EQ(objects[0]["tops"], nlohmann::ordered_json::parse("[[0,0],[500,0],[500,300]]"));
    EXPECT_EQ(objects[0]["params"][2]["text"], "ул. Ленина");
    EXPECT_EQ(objects[2]["bitmapWordsPerRow"], 2);
    EXPECT_EQ(objects[2]["bitmapHex"].get<std::string>().substr(0, 4), "f0f0");
    EXPECT_EQ(objects[4]["PictList"]["symbols"][0]["figures"][0][10], 0x008000);
    EXPECT_EQ(page["layers"][1]["Visible"], false);
    EXPECT_EQ(dump["mapMarks"]["objects"][1]["Type"], 3);
    EXPECT_EQ(dump["commMarks"]["symbols"].size(), 1u);
    const auto& script = dump["script"];
    EXPECT_EQ(script["menus"][0]["Name"], "Main");
    EXPECT_EQ(script["menus"][0]["items"][0]["glyph"].size(), 256u);
    EXPECT_EQ(script["menus"][0]["items"][0]["items"][0]["Caption"], "Child");
    EXPECT_EQ(script["functions"]["items"][0]["Code"], "sub OpenMap() end sub");
    EXPECT_EQ(script["forms"][0]["Width"], 100);
}

TEST(DumpTest, BuildModelSwitchesTheNetworkOnBeforeDumping)
{
    std::string path = test::WriteTempFile("model.zcm", test::FullMapBytes(4));
    std::ostringstream plain, built;
    // Both dumps come from the same file and differ only in the model flag, so a change in the
    // node's flags is due to the build.
    ASSERT_EQ(zcmtool::Dump(path, false, plain), 0);
    ASSERT_EQ(zcmtool::Dump(path, true, built), 0);
    auto before = nlohmann::ordered_json::parse(plain.str());
    auto after = nlohmann::ordered_json::parse(built.str());
    const auto& sourceBefore = before["pages"][0]["levels"][0]["objects"][0]["nodes"][0];
    const auto& sourceAfter = after["pages"][0]["levels"][0]["objects"][0]["nodes"][0];
    // The flags are masked because other bits may be set in the same number, and just the active
    // bit is of interest.
    EXPECT_EQ(sourceBefore["Flags"].get<int>() & CommNodeFlag::Active, 0);
    EXPECT_NE(sourceAfter["Flags"].get<int>() & CommNodeFlag::Active, 0);
}

TEST(DumpTest, FailedOpenGivesTheResultCode)
{
    // Takes the messages that the failed opens produce, so that the test can count them, one for
    // each file.
    test::CapturedMessages messages;
    std::ostringstream out;
    EXPECT_EQ(zcmtool::Dump("/nonexistent/map.zcm", false, out), 1);
    std::vector<uint8_t> notAMap = {'h', 'e', 'l', 'l', 'o', '!', '!', '!'};
    EXPECT_EQ(zcmtool::Dump(test::WriteTempFile("x.zcm", notAMap), false, out), 2);
    // A failed open must leave the output empty, so that nobody takes a fragment for a valid dump.
    EXPECT_TRUE(out.str().empty());
    EXPECT_EQ(messages.texts.size(), 2u);
}

// A damaged map is read as far as it goes, but info and dump say so and end
// with status 4 instead of passing the part for the whole.
TEST(DumpTest, AMapReadOnlyInPartEndsWithStatusFour)
{
    std::vector<uint8_t> bytes = test::FullMapBytes(4);
    // Losing the last three bytes damages just the end of the file, so there is still plenty to
    // dump before the damage is met.
    bytes.resize(bytes.size() - 3);
    const std::string file = test::WriteTempFile("cut-dump.zcm", bytes);
    std::ostringstream out;
    EXPECT_EQ(zcmtool::Dump(file, false, out), zcmtool::DamagedMapStatus);
    EXPECT_FALSE(out.str().empty());
    EXPECT_EQ(zcmtool::Info(file, out), zcmtool::DamagedMapStatus);
    // The undamaged map is the control: it gives 0, which ties status 4 to the cut and not to the
    // fixture.
    const std::string whole = test::WriteTempFile("whole-dump.zcm", test::FullMapBytes(4));
    EXPECT_EQ(zcmtool::Info(whole, out), 0);
}

TEST(GeoCommandTest, ConversionsAndLabels)
{
    std::string path = test::WriteTempFile("geo.zcm", test::FullMapBytes(4));
    // Runs one operation on page 0 and returns its parsed output. The two numbers mean latitude
    // and longitude for to-linear, and X and Y for the other operations.
    auto run = [&](const char* op, double a, double b) {
        std::ostringstream out, err;
        EXPECT_EQ(zcmtool::Geo({path, 0, op, a, b}, out, err), 0);
        return nlohmann::ordered_json::parse(out.str());
    };
    auto linear = run("to-linear", -55.75, 37.6);
    auto geo = run("to-geo", linear["X"].get<double>(), linear["Y"].get<double>());
    // The point goes to linear coordinates and back. The tolerance of 0.0001 degrees is about 11 m
    // in latitude, which leaves room for rounding along the way.
    EXPECT_NEAR(geo["Lat"].get<double>(), -55.75, 1e-4);
    // The printed float reads back as the same float.
    auto again = run("to-geo", linear["X"].get<double>(), linear["Y"].get<double>());
    EXPECT_EQ(float(geo["Lon"].get<double>()), float(again["Lon"].get<double>()));
    // On this page 2000 units are labelled 1000 metres, so one unit is half a metre. For -5 units
    // that gives -2.5, which is printed as -2 and not -3.
    auto labels = run("labels", 2000, -5);
    EXPECT_EQ(labels["metreX"], "1 000");
    EXPECT_EQ(labels["metreY"], "-2");
    EXPECT_EQ(labels["lat"], "56°0'0\" N");

    std::ostringstream out, err;
    // The fixture has two pages, so page 9 does not exist. The command has to report that through
    // its status and the error stream.
    EXPECT_EQ(zcmtool::Geo({path, 9, "to-geo", 0, 0}, out, err), 2);
    EXPECT_NE(err.str().find("no page 9"), std::string::npos);
}

}  // namespace
}  // namespace kartolo
