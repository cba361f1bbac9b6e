/*
 * Makes, prints and parses GUIDs. All three use one byte order: the first four bytes form Data1,
 * then two each go to Data2 and Data3, most significant byte first, and the last eight go to Data4
 * unchanged. A GUID printed here therefore parses back to an equal value.
 */
#include "base/Guid.h"

#include <sys/random.h>

#include <cstdio>
#include <random>

namespace kartolo {
namespace {

void FillRandom(uint8_t* out, size_t count)
{
    size_t done = 0;
    while (done < count) {
        // getrandom may deliver fewer bytes than asked, so each round goes on from where the last
        // one ended.
        ssize_t got = getrandom(out + done, count - done, 0);
        if (got <= 0) break;
        done += size_t(got);
    }
    if (done < count) {
        // No kernel source: fall back to the library's device, never to a fixed value.
        std::random_device device;
        for (; done < count; ++done) out[done] = uint8_t(device());
    }
}

int HexValue(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

TGuid TGuid::NewGuid()
{
    uint8_t raw[16];
    FillRandom(raw, sizeof raw);
    // Byte 6 leads Data3 and byte 8 is Data4[0], so the third group of the text starts with 4 and
    // the fourth with 8, 9, A or B.
    raw[6] = uint8_t((raw[6] & 0x0F) | 0x40);  // version 4
    raw[8] = uint8_t((raw[8] & 0x3F) | 0x80);  // RFC 4122 variant
    TGuid g;
    g.Data1 = uint32_t(raw[0]) << 24 | uint32_t(raw[1]) << 16 | uint32_t(raw[2]) << 8 | raw[3];
    g.Data2 = uint16_t(raw[4] << 8 | raw[5]);
    g.Data3 = uint16_t(raw[6] << 8 | raw[7]);
    for (int i = 0; i < 8; ++i) g.Data4[i] = raw[8 + i];
    return g;
}

std::string TGuid::ToString() const
{
    // 38 characters and the terminating zero.
    char text[39];
    std::snprintf(text, sizeof text, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}", unsigned(Data1),
                  unsigned(Data2), unsigned(Data3), Data4[0], Data4[1], Data4[2], Data4[3], Data4[4], Data4[5],
                  Data4[6], Data4[7]);
    return text;
}

std::optional<TGuid> TGuid::Parse(std::string_view text)
{
    static constexpr size_t kHyphens[] = {9, 14, 19, 24};
    if (text.size() != 38 || text.front() != '{' || text.back() != '}') return std::nullopt;
    uint8_t bytes[16];
    size_t n = 0;
    // i runs over positions 1 to 36, between the braces. Each group has an even number of digits,
    // so a pair never straddles a hyphen and exactly 16 bytes are filled.
    for (size_t i = 1; i < 37;) {
        if (i == kHyphens[0] || i == kHyphens[1] || i == kHyphens[2] || i == kHyphens[3]) {
            if (text[i] != '-') return std::nullopt;
            ++i;
            continue;
        }
        int hi = HexValue(text[i]), lo = HexValue(text[i + 1]);
        if (hi < 0 || lo < 0) return std::nullopt;
        bytes[n++] = uint8_t(hi << 4 | lo);
        i += 2;
    }
    TGuid g;
    g.Data1 = uint32_t(bytes[0]) << 24 | uint32_t(bytes[1]) << 16 | uint32_t(bytes[2]) << 8 | bytes[3];
    g.Data2 = uint16_t(bytes[4] << 8 | bytes[5]);
    g.Data3 = uint16_t(bytes[6] << 8 | bytes[7]);
    for (int i = 0; i < 8; ++i) g.Data4[i] = bytes[8 + i];
    return g;
}

std::string NewGuidText() { return TGuid::NewGuid().ToString(); }

}  // namespace kartolo
