#pragma once
// The route file (".zrt"): routes kept apart from the map, their vertices in
// degrees, so that they can be loaded on any page of any map and land at the
// same places.  Little-endian, no padding: magic, version 1, the number of
// records, then one record per route:
//   tag 0x00040002, L (bytes after this field), Color, CaptionX, CaptionY,
//   caption orientation, CaptionSize, CaptionColor, the width word, n,
//   n × (float latitude, float longitude), the parameter values chunk;
// the next record starts L bytes after the L field.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "model/PageGeo.h"

namespace kartolo {

inline constexpr int32_t RouteFileMagic = 0x7a727420;
inline constexpr int32_t RouteFileVersion = 1;
inline constexpr uint32_t RouteRecordTag = 0x00040002;

// One parameter value as stored: the descriptors that give it a type are the
// layer's, which a route file does not carry.
struct TRouteValue {
    int32_t Id = 0;
    std::string Bytes;
    friend bool operator==(const TRouteValue&, const TRouteValue&) = default;
};

struct TRouteRecord {
    // A record with another tag stands for a route that stays empty.
    uint32_t Tag = RouteRecordTag;
    int32_t Color = 0;
    int32_t CaptionX = 0;
    int32_t CaptionY = 0;
    int32_t CaptionOrientation = 0;
    int32_t CaptionSize = 0;
    int32_t CaptionColor = 0;
    // LineWidth in the low byte, the three bytes after it as they were.
    int32_t LineWord = 0;
    // Degrees, north and west negative.
    std::vector<TGeoPoint> Tops;
    std::vector<TRouteValue> Values;

    // The text of a text value (up to its NUL), empty without the value.
    std::string Text(int32_t id) const;
    void SetText(int32_t id, const std::string& text);
};

enum class TRouteFileStatus {
    Ok,
    // Another magic or version: not ours to read, and not worth a word.
    NotRouteFile,
    // Ours, but a count or a length runs past what the file holds.
    Damaged,
};

struct TRouteFileContent {
    TRouteFileStatus Status = TRouteFileStatus::Ok;
    std::vector<TRouteRecord> Records;
    // Why a damaged file was refused (English, for logs and zcmtool).
    std::string Error;
};

// Every count and length is checked against the bytes that remain before
// anything is allocated; a damaged file gives no records at all.
TRouteFileContent ReadRouteFile(std::span<const uint8_t> bytes);
std::vector<uint8_t> WriteRouteFile(const std::vector<TRouteRecord>& records);

}  // namespace kartolo
