// zcmtool routes: route files (.zrt) as JSON, and to and from GPX.  No map
// is needed: a route file holds degrees already.
#include <ostream>

#include "Commands.h"
#include "JsonDump.h"
#include "base/FileIO.h"
#include "model/MapObject.h"
#include "viewer/core/RouteFile.h"
#include "viewer/core/RouteStorage.h"
#ifdef ZCMTOOL_GPX
#include "gpx/GpxFile.h"
#endif

namespace kartolo::zcmtool {
namespace {

using nlohmann::ordered_json;

// A closed range test: it relies on the ids from Key to Owner being one unbroken run of text
// parameters. An id outside that run is shown as hex.
bool IsTextId(int32_t id) { return id >= MapObjectParam::Key && id <= MapObjectParam::Owner; }

std::string Hex(const std::string& bytes)
{
    static const char digits[] = "0123456789abcdef";
    std::string text;
    // The loop variable is unsigned so that a byte of 0x80 or more cannot give a negative index:
    // 0xC4 becomes "c4".
    for (unsigned char c : bytes) text += {digits[c >> 4], digits[c & 15]};
    return text;
}

ordered_json ValueJson(const TRouteValue& value)
{
    ordered_json json = {{"id", value.Id}, {"size", value.Bytes.size()}};
    // The text ends at the first NUL, while "size" above still counts the stored bytes: "AB"
    // followed by two NULs gives size 4 and text "AB". With no NUL, find returns npos and substr
    // keeps the whole value.
    if (IsTextId(value.Id))
        json["text"] = json::Text(value.Bytes.substr(0, value.Bytes.find('\0')));
    else
        json["hex"] = Hex(value.Bytes);
    return json;
}

ordered_json RecordJson(const TRouteRecord& record)
{
    ordered_json json = {{"tag", record.Tag}};
    // A record with another tag is listed by its tag alone, so it keeps its place in the output.
    if (record.Tag != RouteRecordTag) return json;
    ordered_json tops = ordered_json::array();
    for (const TGeoPoint& top : record.Tops) tops.push_back({json::Float(top.Lat), json::Float(top.Lon)});
    ordered_json values = ordered_json::array();
    for (const TRouteValue& value : record.Values) values.push_back(ValueJson(value));
    // The width is the low byte of the line word, and the whole word is printed beside it to keep
    // the upper bits visible: 0x0103 gives LineWidth 3 and lineWord 259.
    json.update(ordered_json{{"Color", record.Color},
                             {"CaptionX", record.CaptionX},
                             {"CaptionY", record.CaptionY},
                             {"CaptionOrientation", record.CaptionOrientation},
                             {"CaptionSize", record.CaptionSize},
                             {"CaptionColor", record.CaptionColor},
                             {"LineWidth", record.LineWord & 0xFF},
                             {"lineWord", record.LineWord},
                             {"tops", tops},
                             {"params", values}});
    return json;
}

// Serves both route and GPX input, so the same size limit holds for both. `bytes` is replaced only
// on success.
bool ReadInput(const std::string& path, std::vector<uint8_t>& bytes, std::ostream& err)
{
    FileReadResult read = ReadFileLimited(path, MostRouteFileBytes);
    if (!read) {
        err << "zcmtool: cannot read " << path << ": " << read.Error << '\n';
        return false;
    }
    bytes = std::move(read.Bytes);
    return true;
}

// The records of a route file, or a status to exit with.
int ReadRoutes(const std::string& path, std::vector<TRouteRecord>& records, std::ostream& err)
{
    std::vector<uint8_t> bytes;
    if (!ReadInput(path, bytes, err)) return 2;
    TRouteFileContent content = ReadRouteFile(bytes);
    // The exit status tells the causes apart: 2 for a failed read, 3 for a foreign file,
    // DamagedRouteFileStatus for a broken one.
    if (content.Status == TRouteFileStatus::NotRouteFile) {
        err << "zcmtool: " << path << " is not a route file (another magic or version)\n";
        return 3;
    }
    if (content.Status == TRouteFileStatus::Damaged) {
        err << "zcmtool: " << path << " is damaged: " << content.Error << '\n';
        return DamagedRouteFileStatus;
    }
    // Reached only on success, so on any other status the caller's vector is as it was.
    records = std::move(content.Records);
    return 0;
}

int WriteOutput(const std::string& path, const std::vector<uint8_t>& bytes, std::ostream& err)
{
    if (FileWriteResult written = WriteFileAtomically(path, bytes); !written) {
        err << "zcmtool: cannot write " << path << ": " << written.Error << '\n';
        return 2;
    }
    return 0;
}

}  // namespace

int RoutesInfo(const std::string& path, std::ostream& out, std::ostream& err)
{
    std::vector<TRouteRecord> records;
    if (int status = ReadRoutes(path, records, err)) return status;
    ordered_json routes = ordered_json::array();
    for (const TRouteRecord& record : records) routes.push_back(RecordJson(record));
    // The version printed is the program's constant, not a value taken from the file.
    out << ordered_json{{"version", RouteFileVersion}, {"routes", routes}}.dump(1) << '\n';
    return 0;
}

#ifdef ZCMTOOL_GPX
// The output path is first touched after the routes have been read, so bad input leaves an
// existing GPX file alone.
int RoutesToGpx(const std::string& routesPath, const std::string& gpxPath, std::ostream& err)
{
    std::vector<TRouteRecord> records;
    if (int status = ReadRoutes(routesPath, records, err)) return status;
    return WriteOutput(gpxPath, WriteGpx(records), err);
}

int RoutesFromGpx(const std::string& gpxPath, const std::string& routesPath, std::ostream& err)
{
    std::vector<uint8_t> bytes;
    if (!ReadInput(gpxPath, bytes, err)) return 2;
    TGpxContent content = ReadGpx(bytes);
    // GPX that cannot be parsed shares the status of a damaged route file; status 3 does not occur
    // in this direction.
    if (!content.Ok()) {
        err << "zcmtool: " << gpxPath << ": " << content.Error << '\n';
        return DamagedRouteFileStatus;
    }
    return WriteOutput(routesPath, WriteRouteFile(content.Routes), err);
}
#endif

}  // namespace kartolo::zcmtool
