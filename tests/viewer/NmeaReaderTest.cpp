#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "viewer/core/GPSFollow.h"
#include "viewer/core/NmeaFields.h"
#include "viewer/core/NmeaGsv.h"
#include "viewer/core/NmeaLog.h"
#include "viewer/core/NmeaReader.h"
#include "viewer/core/NmeaRmc.h"

namespace kartolo {
namespace {

// Everything the reader hands over, in order.
class CollectingSink : public TNmeaSink {
public:
    void LogLine(const std::string& line) override { log.push_back(line); }
    void Dropped(const std::string& line, TNmeaDrop reason) override { drops.push_back({line, reason}); }
    void Fix(const TGPSFix& fix) override { fixes.push_back(fix); }
    void Record(const TGPSFix& fix) override { records.push_back(fix); }
    void Satellite(int row, const TSatellite& satellite) override { rows.push_back({row, satellite}); }
    void SatellitesChanged(const TSatelliteTable& table) override { gridRows = table.RowCount(); }

    struct Drop {
        std::string line;
        TNmeaDrop reason;
    };
    struct Row {
        int row;
        TSatellite satellite;
    };
    std::vector<std::string> log;
    std::vector<Drop> drops;
    std::vector<TGPSFix> fixes;
    std::vector<TGPSFix> records;
    std::vector<Row> rows;
    int gridRows = 0;
};

void Feed(TNmeaReader& reader, const std::string& bytes)
{
    for (char c : bytes) reader.Feed(uint8_t(c));
}

// A sentence with its checksum, as a receiver sends it.
std::string Sentence(const std::string& body)
{
    uint8_t sum = 0;
    for (char c : body) sum ^= uint8_t(c);
    char tail[8];
    std::snprintf(tail, sizeof tail, "*%02X\r\n", sum);
    return "$" + body + tail;
}

TEST(NmeaCoordinateTest, ConvertsDegreesMinutesAndTenThousandths)
{
    struct Case {
        const char* field;
        const char* hemisphere;
        std::optional<float> degrees;
    } cases[] = {
        {"5545.12", "N", -55.752f},            // 55 + 45/60 + 0.002, northern negative
        {"03737.5", "E", 37.625f},
        {"03737.5", "W", -37.625f},
        {"5545.12", "S", 55.752f},
        {"5545.12", "n", 55.752f},              // only a capital N or W negates
        {"5545.123456", "N", -float(55 + 45 / 60.0 + 1234 * 1.6666666666666667e-6)},  // six digits use four
        {"5545.1", "N", -float(55 + 45 / 60.0 + 1000 * 1.6666666666666667e-6)},
        {"2240.84105", "N", -float(22 + 40 / 60.0 + 8410 * 1.6666666666666667e-6)},
        {"5545.", "N", std::nullopt},           // no digits after the point
        {"554512", "N", std::nullopt},          // no point
        {"45.12", "N", std::nullopt},           // no degrees
        {"5.12", "N", std::nullopt},            // not two minute digits
        {"55a5.12", "N", std::nullopt},
        {"5545.1x", "N", std::nullopt},
        {"", "N", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        EXPECT_EQ(ReadNmeaCoordinate(c.field, c.hemisphere), c.degrees);
    }
}

TEST(NmeaFieldsTest, ChecksumsAndTalkers)
{
    EXPECT_EQ(CheckNmeaChecksum("GNGLL,2240.84105,N,11402.70763,E,013300.00,A,D*7C"), TNmeaChecksum::Good);
    EXPECT_EQ(CheckNmeaChecksum("GNGLL,2240.84105,N,11402.70763,E,013300.00,A,D*7c"), TNmeaChecksum::Good);
    EXPECT_EQ(CheckNmeaChecksum("GNGLL,2240.84105,N,11402.70763,E,013301.00,A,D*7C"), TNmeaChecksum::Mismatch);
    EXPECT_EQ(CheckNmeaChecksum("GNGLL,2240.84105,N*7"), TNmeaChecksum::Mismatch);
    EXPECT_EQ(CheckNmeaChecksum("GNGLL,2240.84105,N*ZZ"), TNmeaChecksum::Mismatch);
    EXPECT_EQ(CheckNmeaChecksum("GPRMC,,V,,,,,,,,,"), TNmeaChecksum::None);

    EXPECT_TRUE(IsNmeaSentence("GPRMC,1", "RMC"));
    EXPECT_TRUE(IsNmeaSentence("GNRMC,1", "RMC"));
    EXPECT_TRUE(IsNmeaSentence("GLGSV,1", "GSV"));
    EXPECT_FALSE(IsNmeaSentence("GPRMB,1", "RMC"));
    EXPECT_FALSE(IsNmeaSentence("PGRMC,1", "RMC"));
    EXPECT_FALSE(IsNmeaSentence("G1RMC,1", "RMC"));
    EXPECT_FALSE(IsNmeaSentence("GPRMCX,1", "RMC"));

    EXPECT_EQ(ReadNmeaNumber("12.5"), 12.5);
    EXPECT_EQ(ReadNmeaNumber("12,5"), std::nullopt);  // a comma never is a decimal point here
    EXPECT_EQ(ReadNmeaNumber(""), std::nullopt);
}

TEST(NmeaRmcTest, ReadsStatusPositionSpeedAndCourse)
{
    struct Case {
        const char* line;
        TRmcResult result;
        float speed;
        float course;
        bool valid;
    } cases[] = {
        {"GPRMC,123519,A,5545.12,N,03737.5,E,10.8,84.4,230394,003.1,W", TRmcResult::Fix, float(10.8 / 0.54), 84.4f,
         true},
        {"GNRMC,013300.00,A,2240.84105,N,11402.70763,E,0.007,,220319,,,D", TRmcResult::Fix, float(0.007 / 0.54), 0,
         true},                                                               // at rest: no course
        {"GPRMC,123519,A,5545.12,N,03737.5,E,,,230394", TRmcResult::Fix, 0, 0, true},
        {"GPRMC,123519,A,5545.12,N,03737.5,E,1x,84.4,230394", TRmcResult::Fix, 0, 84.4f, false},
        {"GPRMC,123519,A,5545.12,N,03737.5,E,10.8,n/a,230394", TRmcResult::Fix, float(10.8 / 0.54), 0, false},
        {"GPRMC,123519,V,5545.12,N,03737.5,E,10.8,84.4,230394", TRmcResult::NoFix, 0, 0, false},
        {"GPRMC,123519,,5545.12,N,03737.5,E", TRmcResult::NoFix, 0, 0, false},
        {"GPRMC,123519,A,5545.,N,03737.5,E,10.8,84.4,230394", TRmcResult::BadPosition, 0, 0, false},
        {"GPRMC,123519,A,5545.12,N", TRmcResult::BadPosition, 0, 0, false},
        {"GPRMC", TRmcResult::NoFix, 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        TGPSFix fix;
        ASSERT_EQ(ReadRmc(c.line, fix), c.result);
        if (c.result != TRmcResult::Fix) continue;
        EXPECT_EQ(fix.Speed, c.speed);
        EXPECT_EQ(fix.Course, c.course);
        EXPECT_EQ(fix.Valid, c.valid);
    }
    TGPSFix fix;
    ReadRmc("GPRMC,123519,A,5545.12,N,03737.5,E,10.8,84.4,230394", fix);
    EXPECT_EQ(fix.Latitude, -55.752f);
    EXPECT_EQ(fix.Longitude, 37.625f);
}

TEST(NmeaGsvTest, ReadsRowsSignalsAndSkyPositions)
{
    const TGsvMessage m = ReadGsv("GPGSV,4,1,16,01,00,300,,10,56,178,51,12,12,038,38,14,47,345,48*79");
    EXPECT_EQ(m.Group, "GP");
    EXPECT_TRUE(m.First);
    EXPECT_EQ(m.InView, 16);
    ASSERT_EQ(m.Satellites.size(), 4u);
    EXPECT_EQ(m.Satellites[0].Number, "01");
    EXPECT_EQ(m.Satellites[0].Signal, "0 дб");   // not tracked: empty signal
    EXPECT_EQ(m.Satellites[1].Signal, "51 дб");
    EXPECT_EQ(m.Satellites[3].Signal, "48 дб");  // the last one, before the "*"
    // Elevation 0, azimuth 300: r = 45, x = trunc(50 + sin 300° * 45), y = trunc(50 - cos 300° * 45).
    EXPECT_EQ(m.Satellites[0].X, 11);
    EXPECT_EQ(m.Satellites[0].Y, 27);
    // Elevation 56, azimuth 178: r = trunc(25.16) = 25.
    EXPECT_EQ(m.Satellites[1].X, 50);
    EXPECT_EQ(m.Satellites[1].Y, 74);

    struct SkyCase {
        int el, az, x, y;
    } sky[] = {{90, 0, 50, 50}, {0, 0, 50, 5}, {0, 90, 95, 50}, {0, 180, 50, 95}, {0, 270, 5, 50}, {45, 45, 71, 28}};
    for (const SkyCase& c : sky) {
        int32_t x = -1, y = -1;
        SkyPosition(c.el, c.az, x, y);
        EXPECT_EQ(x, c.x) << c.el << "/" << c.az;
        EXPECT_EQ(y, c.y) << c.el << "/" << c.az;
    }

    // An unreadable elevation puts both at 0; a sentence cut before its
    // checksum gives the last signal as none.
    const TGsvMessage cut = ReadGsv("GPGSV,1,1,02,05,xx,120,33,07,10,200,44");
    ASSERT_EQ(cut.Satellites.size(), 2u);
    EXPECT_EQ(cut.Satellites[0].X, 50);
    EXPECT_EQ(cut.Satellites[0].Y, 5);
    EXPECT_EQ(cut.Satellites[0].Signal, "33 дб");
    EXPECT_EQ(cut.Satellites[1].Signal, "0 дб");

    // NMEA 4.10: the signal id after the last satellite names a group of its own.
    const TGsvMessage signal = ReadGsv("GPGSV,1,1,01,05,10,120,33,8*5B");
    ASSERT_EQ(signal.Satellites.size(), 1u);
    EXPECT_EQ(signal.Group, "GP8");
    EXPECT_EQ(signal.Satellites[0].Signal, "33 дб");

    const TGsvMessage noCount = ReadGsv("GPGSV,1,1,zz,05,10,120,33*00");
    EXPECT_EQ(noCount.InView, std::nullopt);
}

TEST(NmeaReaderTest, ATwoMessageGroupFillsRowsOnAndConstellationsKeepTheirRows)
{
    CollectingSink sink;
    TNmeaReader reader(sink);
    Feed(reader, Sentence("GPGSV,2,1,05,01,10,010,11,02,20,020,22,03,30,030,33,04,40,040,44"));
    Feed(reader, Sentence("GLGSV,1,1,02,65,10,010,15,66,20,020,"));
    Feed(reader, Sentence("GPGSV,2,2,05,05,50,050,55"));
    std::vector<int> rows;
    for (const auto& r : sink.rows) rows.push_back(r.row);
    // GP's five rows first (the fifth comes after GL arrived), then GL's two.
    EXPECT_EQ(rows, (std::vector<int>{1, 2, 3, 4, 6, 7, 5}));
    EXPECT_EQ(sink.rows.back().satellite.Number, "05");
    EXPECT_EQ(sink.gridRows, 7);
    EXPECT_EQ(reader.Satellites().Row(5)->Number, "05");
    EXPECT_EQ(reader.Satellites().Row(7)->Signal, "0 дб");

    // A new GP group restarts GP's rows only.
    Feed(reader, Sentence("GPGSV,1,1,01,09,10,010,19"));
    EXPECT_EQ(reader.Satellites().RowCount(), 3);
    EXPECT_EQ(reader.Satellites().Row(1)->Number, "09");
    EXPECT_EQ(reader.Satellites().Row(2)->Number, "65");

    // An unreadable count keeps one row for the group; a huge one is capped.
    Feed(reader, Sentence("GLGSV,1,1,xx"));
    EXPECT_EQ(reader.Satellites().RowCount(), 2);
    EXPECT_EQ(reader.Satellites().Row(2), nullptr);
    Feed(reader, Sentence("GLGSV,1,1,99999999"));
    EXPECT_EQ(reader.Satellites().RowCount(), 1 + TSatelliteTable::MaxRowsPerGroup);
}

TEST(NmeaReaderTest, AssemblesLinesAndDropsCorruptAndOverlongOnes)
{
    CollectingSink sink;
    TNmeaReader reader(sink);
    // Noise before the first "$", a sentence whose checksum (52) is off, an
    // endless line, garbage bytes, and a good sentence after all of it.
    std::string bytes = "\x01\xff@#\r\n";
    bytes += "$GPRMC,123519,A,5545.12,N,03737.5,E,10.8,84.4,230394,003.1,W*6B\r\n";
    bytes += "$" + std::string(5000, 'A') + "\n";
    bytes += std::string("\x80\x00\x7f", 3) + "\r";
    bytes += Sentence("GPRMC,123520,A,5545.12,N,03737.5,E,10.8,84.4,230394,003.1,W");
    Feed(reader, bytes);

    ASSERT_EQ(sink.drops.size(), 2u);
    EXPECT_EQ(sink.drops[0].reason, TNmeaDrop::Checksum);
    EXPECT_EQ(sink.drops[0].line.substr(0, 12), "GPRMC,123519");
    EXPECT_EQ(sink.drops[1].reason, TNmeaDrop::Overlong);
    ASSERT_EQ(sink.fixes.size(), 1u);
    EXPECT_EQ(sink.fixes[0].Latitude, -55.752f);
    // Lines are logged without "$"; CR and LF each end one, empty ones are not logged.
    ASSERT_EQ(sink.log.size(), 3u);
    EXPECT_EQ(sink.log[0], "\x01\xff@#");
    EXPECT_EQ(sink.log[1], std::string("\x80\x00\x7f", 3));
    EXPECT_EQ(sink.log[2].substr(0, 13), "GPRMC,123520,");
    EXPECT_EQ(std::string(NmeaDropLogLine(TNmeaDrop::Checksum, "X")), "Неверная контрольная сумма, строка пропущена: X");
}

TEST(NmeaReaderTest, RecordsByTheThresholdsInTheirOrder)
{
    CollectingSink sink;
    TNmeaReader reader(sink);
    reader.SetThresholds({20, 5, 15});
    reader.SetRecording(true);
    // The run starts from 0, 0: a fix within 20 m of it is not recorded...
    Feed(reader, Sentence("GPRMC,1,A,0000.0100,N,00000.0100,E,0,0,1"));
    EXPECT_TRUE(sink.records.empty());
    // ...one farther away is.
    Feed(reader, Sentence("GPRMC,2,A,5545.12,N,03737.5,E,0,0,1"));
    ASSERT_EQ(sink.records.size(), 1u);
    // 0.0001 minute of latitude is 0.185 m: nothing passes.
    Feed(reader, Sentence("GPRMC,3,A,5545.1201,N,03737.5,E,0,0,1"));
    EXPECT_EQ(sink.records.size(), 1u);
    // Course swings at walking pace (1.5 knots = 2.78 km/h) are not recorded.
    Feed(reader, Sentence("GPRMC,4,A,5545.12,N,03737.5,E,1.5,180,1"));
    EXPECT_EQ(sink.records.size(), 1u);
    // Above 3 km/h they are (1.7 knots = 3.15 km/h, within the speed threshold).
    Feed(reader, Sentence("GPRMC,5,A,5545.12,N,03737.5,E,1.7,180,1"));
    EXPECT_EQ(sink.records.size(), 2u);
    // Speed past 5 km/h.
    Feed(reader, Sentence("GPRMC,6,A,5545.12,N,03737.5,E,5,180,1"));
    EXPECT_EQ(sink.records.size(), 3u);
    // Longitude: 20 m at 55.75° is 0.000320°, 0.0192 minutes; 0.0200 passes, 0.0150 does not.
    Feed(reader, Sentence("GPRMC,7,A,5545.12,N,03737.5150,E,5,180,1"));
    EXPECT_EQ(sink.records.size(), 3u);
    Feed(reader, Sentence("GPRMC,8,A,5545.12,N,03737.5200,E,5,180,1"));
    EXPECT_EQ(sink.records.size(), 4u);
    // An invalid fix is never recorded, and is not handed over as a position.
    Feed(reader, Sentence("GPRMC,9,A,5546.12,N,03737.5,E,x,180,1"));
    EXPECT_EQ(sink.records.size(), 4u);
    EXPECT_FALSE(sink.fixes.back().Valid);

    reader.Reset();
    Feed(reader, Sentence("GPRMC,10,A,5545.12,N,03737.5200,E,5,180,1"));
    EXPECT_EQ(sink.records.size(), 5u);  // a new run starts from 0 again
}

TEST(NmeaReaderTest, ReadsARealReceiversOutput)
{
    std::ifstream file(KARTOLO_TEST_DATA "/receiver-epoch.nmea", std::ios::binary);
    ASSERT_TRUE(file);
    const std::string bytes{std::istreambuf_iterator<char>(file), {}};
    CollectingSink sink;
    TNmeaReader reader(sink);
    Feed(reader, bytes);
    EXPECT_TRUE(sink.drops.empty());
    EXPECT_EQ(sink.log.size(), 12u);
    ASSERT_EQ(sink.fixes.size(), 1u);
    EXPECT_TRUE(sink.fixes[0].Valid);
    EXPECT_NEAR(sink.fixes[0].Latitude, -22.680684, 1e-5);
    EXPECT_NEAR(sink.fixes[0].Longitude, 114.045127, 1e-5);
    // 16 GPS and 6 GLONASS satellites, each constellation in rows of its own.
    EXPECT_EQ(reader.Satellites().RowCount(), 22);
    EXPECT_EQ(reader.Satellites().Row(16)->Number, "42");
    EXPECT_EQ(reader.Satellites().Row(17)->Number, "69");
    EXPECT_EQ(reader.Satellites().Row(22)->Signal, "46 дб");
}

TEST(NmeaLogTest, HoldsAtMostFiftyOneLines)
{
    TNmeaLog log;
    for (int i = 0; i < 51; ++i) EXPECT_FALSE(log.Add(std::to_string(i)));
    EXPECT_EQ(log.Lines().size(), 51u);
    EXPECT_TRUE(log.Add("next"));
    EXPECT_EQ(log.Lines(), std::vector<std::string>{"next"});
}

TEST(GPSFollowTest, RecentresNearEachEdgeOnly)
{
    // A view of 800 x 600 pixels at scale 200 with origin (1000, 2000) shows
    // x from 1000 to 1400 and y from 2000 to 2300; the right and bottom
    // limits are (100·W − 5000)/s = 375 and 275 beyond the origin.
    const TPoint origin{1000, 2000};
    const TPoint centred{-200, -150};  // the point minus trunc(W/2)·100/s, trunc(H/2)·100/s
    struct Case {
        TPoint point;
        bool moves;
    } cases[] = {
        {{1200, 2150}, false}, {{1050, 2150}, false}, {{1049, 2150}, true},  // left
        {{1375, 2150}, false}, {{1376, 2150}, true},                         // right
        {{1200, 2050}, false}, {{1200, 2049}, true},                         // top
        {{1200, 2275}, false}, {{1200, 2276}, true},                         // bottom
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.point.X << "," << c.point.Y);
        const std::optional<TPoint> moved = FollowViewOrigin(origin, c.point, 800, 600, 200);
        ASSERT_EQ(moved.has_value(), c.moves);
        if (moved) {
            EXPECT_EQ(*moved, (TPoint{c.point.X + centred.X, c.point.Y + centred.Y}));
        }
    }
    // Odd sizes and scales truncate at each step: trunc(801/2)·100/300 = 133.
    EXPECT_EQ(FollowViewOrigin({0, 0}, {5000, 5000}, 801, 601, 300), (TPoint{5000 - 133, 5000 - 100}));
    EXPECT_EQ(FollowViewOrigin({0, 0}, {INT32_MAX, INT32_MIN}, 800, 600, 1), (TPoint{INT32_MAX - 40000, INT32_MIN}));
}

}  // namespace
}  // namespace kartolo
