/*
 * Holds the centre's streets and blocks as constant tables in local coordinates, with a helper
 * that moves point lists to map coordinates. Each table is built on its first request and lives
 * until the program ends, so the returned references stay valid. Blocks name their streets by
 * index through the Street constants, so inserting or reordering street rows calls for the same
 * change in those constants.
 */
#include "demo/DemoPlan.h"

#include "demo/DemoPalette.h"

namespace kartolo::demo {
namespace {

constexpr int32_t White = Palette::Street;
constexpr int32_t Avenue = Palette::Avenue;
constexpr std::string_view Centre = "Центральный район";
constexpr std::string_view Riverside = "Заречье";

}  // namespace

// Calls the two-integer overload for each point; an empty span gives an empty vector.
std::vector<TPoint> P(std::span<const TPoint> local)
{
    std::vector<TPoint> points;
    points.reserve(local.size());
    for (const TPoint& p : local) points.push_back(P(p.X, p.Y));
    return points;
}

// Vertex order matters for OneWay streets: Школьный is walked only from y = 150 to 750. Лесная
// rises 150 over 300, an angle of 26.6°, so its caption is turned by 266.
const std::vector<TStreetPlan>& CentreStreets()
{
    // Captions are 14 high on streets 10 wide or more, 11 on the others, and
    // centred on the street.  Vertical ones turn 90° counter-clockwise and
    // run upwards from their corner; the cell then lies to the right of it,
    // hence x − size/2.
    static const std::vector<TStreetPlan> streets = {
        {"STR-01", "ул. Гагарина", Centre, 10, White,
         {{0, 150}, {200, 150}, {600, 150}, {1000, 150}, {1300, 150}, {1600, 150}}, {380, 143}, 0, false},
        {"STR-02", "ул. Ленина", Centre, 16, Avenue,
         {{0, 450}, {200, 450}, {600, 450}, {1000, 450}, {1300, 450}, {1600, 450}}, {760, 443}, 0, false},
        {"STR-03", "ул. Пушкина", Centre, 10, White,
         {{0, 750}, {200, 750}, {600, 750}, {1000, 750}, {1300, 750}}, {360, 743}, 0, false},
        {"STR-04", "Набережная ул.", Centre, 10, White,
         {{0, 940}, {200, 930}, {600, 950}, {1000, 925}, {1600, 945}}, {260, 926}, -29, false},
        {"STR-05", "ул. Заречная", Riverside, 8, White, {{0, 1160}, {600, 1160}, {1600, 1160}}, {900, 1155}, 0,
         false},
        {"STR-06", "ул. Садовая", Centre, 10, White,
         {{200, 90}, {200, 150}, {200, 450}, {200, 750}, {200, 930}}, {193, 380}, 900, false},
        {"STR-07", "пр. Мира", Centre, 18, Avenue,
         {{600, 90}, {600, 150}, {600, 450}, {600, 750}, {600, 950}, {600, 1160}, {600, 1240}}, {593, 700}, 900,
         false},
        {"STR-08", "ул. Чехова", Centre, 10, White,
         {{1000, 90}, {1000, 150}, {1000, 450}, {1000, 750}, {1000, 925}}, {993, 690}, 900, false},
        {"STR-09", "пер. Школьный", Centre, 6, White, {{1300, 150}, {1300, 300}, {1300, 450}, {1300, 750}},
         {1295, 700}, 900, true},
        {"STR-10", "ул. Лесная", Centre, 10, White, {{1000, 450}, {1300, 300}, {1600, 150}}, {1047, 419}, 266,
         false},
        {"STR-11", "ул. Восточная", Centre, 10, White,
         {{1600, 90}, {1600, 150}, {1600, 450}, {1600, 945}}, {1593, 700}, 900, false},
    };
    return streets;
}

// Margins are half the bounding street's width: 9 for пр. Мира at 18, 3 for Школьный at 6, and 0
// at the map's western edge. Лесная cuts across the two blocks between x = 1000 and 1600 north of
// Ленина, and each has -1 on the edge whose corner the street reaches.
const std::vector<TBlockPlan>& CentreBlocks()
{
    using namespace Street;
    // Parks, the square and the building site take the blocks left out.
    static const std::vector<TBlockPlan> blocks = {
        {0, 150, 200, 450, Gagarina, Lenina, 0, 5},
        {200, 150, 600, 450, Gagarina, Lenina, 5, 9},
        {600, 150, 1000, 450, Gagarina, Lenina, 9, 5},
        {1000, 150, 1300, 450, Gagarina, -1, 5, 3},
        {1300, 150, 1600, 450, -1, Lenina, 3, 5},
        {0, 450, 200, 750, Lenina, Pushkina, 0, 5},
        {200, 450, 600, 750, Lenina, Pushkina, 5, 9},
        {1000, 450, 1300, 750, Lenina, Pushkina, 5, 3},
        {1300, 450, 1600, 750, Lenina, -1, 3, 5},
        {0, 750, 200, 930, Pushkina, -1, 0, 5},
        {200, 750, 600, 930, Pushkina, -1, 5, 9},
        {600, 750, 1000, 930, Pushkina, -1, 9, 5},
        {0, 1160, 600, 1240, Zarechnaya, -1, 0, 9},
        {600, 1160, 1600, 1240, Zarechnaya, -1, 9, 5},
    };
    return blocks;
}

}  // namespace kartolo::demo
