/*
 * Writes short NMEA logs to a temporary file, runs the nmea command on them and checks the JSON it
 * prints, one object to a line and in the order of the log. Good sentences, damaged ones and a
 * missing log are covered.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <sstream>
#include <string>
#include <vector>

#include "Commands.h"
#include "support/MapFixtures.h"

namespace kartolo {
namespace {

std::vector<nlohmann::json> RunNmea(const std::string& log, float position = 20)
{
    zcmtool::NmeaRequest request;
    // Copying by iterators keeps bytes that are not text, such as \xff, as they are.
    request.logPath = test::WriteTempFile("trip.nmea", std::vector<uint8_t>(log.begin(), log.end()));
    request.thresholds.Position = position;
    std::ostringstream out, err;
    EXPECT_EQ(zcmtool::Nmea(request, out, err), 0) << err.str();
    std::vector<nlohmann::json> lines;
    std::istringstream in(out.str());
    for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
    return lines;
}

TEST(NmeaCommandTest, PrintsFixesSatellitesRecordsAndDrops)
{
    const auto lines = RunNmea("$GPRMC,1,A,5545.12,N,03737.5,E,10.8,84.4,1*2B\r\n"
                               "$GPGSV,1,1,01,07,90,000,41*43\r\n"
                               "$GPRMC,2,A,5545.12,N,03737.5,E,10.8,84.4,1*00\r\n"
                               "$GPRMC,3,V,,,,,,,1*33\r\n"
                               "\xff\xfe\r\n"
                               "$GPRMC,4,A,5545.12,N,03737.5,E,10.8,84.4,1");  // cut before its checksum and end
    // Six lines from six sentences: the first gives both a fix and a record, and the \xff\xfe line
    // gives nothing.
    ASSERT_EQ(lines.size(), 6u);
    // 5545.12 is 55 degrees and 45.12 minutes: 55 + 45.12 / 60 = 55.752, negative for north.
    // 03737.5 gives 37 + 37.5 / 60 = 37.625, and 10.8 knots come to 20 km/h.
    EXPECT_EQ(lines[0]["fix"]["lat"].get<float>(), -55.752f);
    EXPECT_EQ(lines[0]["fix"]["lon"].get<float>(), 37.625f);
    EXPECT_EQ(lines[0]["fix"]["speed"].get<float>(), 20.0f);
    EXPECT_EQ(lines[0]["fix"]["valid"], true);
    // The first fix lies far from 0, 0: it is recorded.
    EXPECT_EQ(lines[1]["record"]["course"].get<float>(), 84.4f);
    // An elevation of 90 is straight overhead, which falls on the point 50, 50.
    EXPECT_EQ(lines[2]["satellite"],
              (nlohmann::json{{"row", 1}, {"number", "07"}, {"signal", "41 дб"}, {"x", 50}, {"y", 50}}));
    EXPECT_EQ(lines[3]["dropped"]["reason"], "checksum");
    EXPECT_EQ(lines[4]["dropped"]["reason"], "no fix");
    // The unterminated last sentence is read; it repeats the recorded fix, so no record follows.
    EXPECT_EQ(lines[5]["fix"]["lat"].get<float>(), -55.752f);
}

TEST(NmeaCommandTest, AMissingLogIsAnError)
{
    zcmtool::NmeaRequest request;
    request.logPath = "/nonexistent/trip.nmea";
    std::ostringstream out, err;
    EXPECT_EQ(zcmtool::Nmea(request, out, err), 2);
    EXPECT_NE(err.str().find("/nonexistent/trip.nmea"), std::string::npos);
}

}  // namespace
}  // namespace kartolo
