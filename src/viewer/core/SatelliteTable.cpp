/*
 * Keeps satellites per group and works out grid rows from the group sizes on each call; no row
 * number is stored. Messages come in through Add, and Row, RowCount and the row numbers Add
 * returns all rest on Group::Rows(). When a group grows, the rows of the groups after it move
 * down.
 */
#include "viewer/core/SatelliteTable.h"

#include <algorithm>

namespace kartolo {

TSatelliteTable::Group* TSatelliteTable::FindOrAdd(const std::string& name)
{
    for (Group& group : m_groups)
        if (group.Name == name) return &group;
    if (m_groups.size() >= MaxGroups) return nullptr;
    // This may move the groups in memory, so a pointer from an earlier call must not be kept.
    m_groups.push_back(Group{name, 0, {}});
    return &m_groups.back();
}

int TSatelliteTable::FirstRowOf(const Group& group) const
{
    int row = 1;
    for (const Group& g : m_groups) {
        if (&g == &group) break;
        row += g.Rows();
    }
    return row;
}

std::vector<int> TSatelliteTable::Add(const TGsvMessage& message)
{
    Group* group = FindOrAdd(message.Group);
    if (!group) return {};
    if (message.First) {
        group->Satellites.clear();
        // A missing count becomes 1 and a count of 150 becomes 99.
        group->Declared = std::clamp(message.InView.value_or(1), 1, MaxRowsPerGroup);
    }
    std::vector<int> rows;
    for (const TSatellite& satellite : message.Satellites) {
        if (int(group->Satellites.size()) >= MaxRowsPerGroup) break;
        group->Satellites.push_back(satellite);
        // After groups of 8 and 12 rows, the third satellite of the next group goes to row 21 + 3
        // - 1 = 23.
        rows.push_back(FirstRowOf(*group) + int(group->Satellites.size()) - 1);
    }
    return rows;
}

int TSatelliteTable::RowCount() const
{
    int rows = 0;
    for (const Group& group : m_groups) rows += group.Rows();
    return rows;
}

const TSatellite* TSatelliteTable::Row(int row) const
{
    int first = 1;
    for (const Group& group : m_groups) {
        const int index = row - first;
        if (index >= 0 && index < group.Rows())
            return index < int(group.Satellites.size()) ? &group.Satellites[size_t(index)] : nullptr;
        first += group.Rows();
    }
    return nullptr;
}

std::vector<TSatellite> TSatelliteTable::Satellites() const
{
    std::vector<TSatellite> all;
    for (const Group& group : m_groups) all.insert(all.end(), group.Satellites.begin(), group.Satellites.end());
    return all;
}

}  // namespace kartolo
