#pragma once
// The satellites grid: the rows of every GSV group (one per constellation
// and signal) one after another, in the order the groups first arrived.  A
// group's message 1 restarts its own rows only.

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

#include "viewer/core/NmeaGsv.h"

namespace kartolo {

class TSatelliteTable {
public:
    // A damaged count cannot make the grid grow past this (two NMEA digits).
    static constexpr int MaxRowsPerGroup = 99;
    static constexpr size_t MaxGroups = 16;

    // Takes the message's satellites; returns the grid rows (from 1, the
    // header is row 0) they went to, or none when the group is one too many.
    std::vector<int> Add(const TGsvMessage& message);
    void Clear() { m_groups.clear(); }

    // Rows below the header: each group's satellites in view (at least 1),
    // or as many as it holds when it holds more.
    int RowCount() const;
    // The satellite of a grid row (from 1), none for a row not filled yet.
    const TSatellite* Row(int row) const;
    // Every satellite, for the sky picture.
    std::vector<TSatellite> Satellites() const;

private:
    struct Group {
        std::string Name;
        int Declared = 0;
        std::vector<TSatellite> Satellites;
        int Rows() const { return std::max(Declared, int(Satellites.size())); }
    };
    Group* FindOrAdd(const std::string& name);
    int FirstRowOf(const Group& group) const;

    std::vector<Group> m_groups;
};

}  // namespace kartolo
