// The activity model and the route search against a plain breadth-first
// search over the same street grid.
//
// Networks are written as levels chunks and read back, which is how maps
// bring them in: placing 100 000 nodes one by one joins each against all
// the others.  The grid has horizontal and vertical street objects joined
// at the crossings; some crossings are bridges without links.  The search
// runs 20 blocks along the diagonal, which no depth up to 50 000 finds: the
// open list has no closed set, so the staircases near the start keep the best
// progress and fill it, and both searches run to their full depth.  The last
// lines give nodes (partial routes for the searches) per second and the ratios.
// The shortest search runs on the large city of the demo generator against a
// breadth-first search between the same crossings.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <deque>
#include <random>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "BenchSupport.h"
#include "base/ByteReader.h"
#include "base/ByteWriter.h"
#include "base/Chunk.h"
#include "base/Cp1251.h"
#include "demo/DemoCity.h"
#include "demo/DemoPlan.h"
#include "demo/LargeCity.h"
#include "model/MapDocument.h"
#include "model/MapObject.h"
#include "model/MapObjects.h"
#include "model/MapPage.h"
#include "model/MapPages.h"
#include "networks/MapComm.h"
#include "networks/MapCommLevels.h"
#include "networks/MapCommTags.h"
#include "networks/MapCommTraces.h"
#include "networks/MapComms.h"

namespace kartolo {
namespace {

constexpr int32_t kSpacing = 100;
constexpr int kModelGrid = 224;   // 2 x 224 x 224 = 100 352 nodes
constexpr int kSearchGrid = 120;  // 28 800 nodes
constexpr int kBoundMapObjects = 1000;

struct GridShape {
    int size = 0;
    // Percentage of crossings that are bridges.
    int bridges = 0;
    int sources = 0;
    bool bindNodes = false;
};

void WriteNode(ByteWriter& out, int32_t x, int32_t y, int32_t flags, TPoint binding,
               const std::vector<TMapCommLink>& links)
{
    ChunkScope node(out, CommTag::Node);
    for (int32_t v : {x, y, flags, binding.X, binding.Y, 0, 0x0000FF, 0x000040}) out.WriteI32(v);
    out.WriteI32(int32_t(links.size()));
    for (const TMapCommLink& l : links)
        for (int32_t v : {l.LinkLevel, l.LinkObject, l.LinkNode, l.LinkKind}) out.WriteI32(v);
}

void WriteLevelHeader(ByteWriter& out)
{
    out.WriteI32(1);
    TParams().Write(out);
    TObjectParam(nullptr).Write(out);
    TParams().Write(out);
}

// A line object whose node chunks follow; the states and parameters go
// after them.
void WriteObjectHeader(ByteWriter& out, int32_t flags, int nodes)
{
    for (int32_t v : {0, 0xFFFFFF, 1, 0}) out.WriteI32(v);
    for (uint8_t b : {0, 0, 0, 16}) out.WriteU8(b);
    for (int32_t v : {-1, -1, 0, flags, nodes}) out.WriteI32(v);
}

void WriteObjectTail(ByteWriter& out)
{
    ChunkScope states(out, CommTag::States);
    out.WriteI32(0);
    states.Close();
    TObjectParam(nullptr).Write(out);
}

// One one-sided object of `nodes` conducting nodes fed from its first node:
// the model build looks up every node it reaches in its object.
std::vector<uint8_t> LineBytes(int nodes)
{
    ByteWriter out;
    ChunkScope levels(out, CommTag::Levels);
    ChunkScope level(out, CommTag::Level);
    WriteLevelHeader(out);
    ChunkScope chunk(out, CommTag::ObjectV3);
    WriteObjectHeader(out, CommObjectFlag::OneSided, nodes);
    for (int k = 0; k < nodes; ++k) {
        const int32_t flags = CommNodeFlag::Initial | (k == 0 ? CommNodeFlag::Source : 0);
        WriteNode(out, k * kSpacing, 0, flags, TPoint{-1, -1}, {});
    }
    WriteObjectTail(out);
    chunk.Close();
    level.Close();
    levels.Close();
    return out.TakeBytes();
}

// Objects 0 .. n-1 are the horizontal streets (row r, node c at (c, r)),
// objects n .. 2n-1 the vertical ones (column c, node r).
std::vector<uint8_t> GridBytes(const GridShape& shape)
{
    const int n = shape.size;
    std::mt19937 random(7);
    std::vector<bool> linked(size_t(n) * n);
    for (size_t i = 0; i < linked.size(); ++i) linked[i] = int(random() % 100) >= shape.bridges;
    ByteWriter out;
    ChunkScope levels(out, CommTag::Levels);
    ChunkScope level(out, CommTag::Level);
    WriteLevelHeader(out);
    int sourcesLeft = shape.sources;
    for (int object = 0; object < 2 * n; ++object) {
        const bool horizontal = object < n;
        const int line = horizontal ? object : object - n;
        ChunkScope chunk(out, CommTag::ObjectV3);
        WriteObjectHeader(out, 0, n);
        for (int k = 0; k < n; ++k) {
            const int row = horizontal ? line : k, column = horizontal ? k : line;
            std::vector<TMapCommLink> links;
            if (linked[size_t(row) * n + column])
                links.push_back({0, horizontal ? n + column : row, horizontal ? row : column, LinkPlain});
            int32_t flags = CommNodeFlag::Initial;
            TPoint binding{-1, -1};
            if (shape.bindNodes && k == n - 1) {
                flags |= CommNodeFlag::Bound;
                binding = {0, object % kBoundMapObjects};
            }
            if (k == 0 && sourcesLeft > 0 && object % (2 * n / shape.sources) == 0) {
                flags |= CommNodeFlag::Source;
                --sourcesLeft;
            }
            WriteNode(out, column * kSpacing, row * kSpacing, flags, binding, links);
        }
        WriteObjectTail(out);
    }
    level.Close();
    levels.Close();
    return out.TakeBytes();
}

struct Network {
    Ref<TMapDocument> doc = MakeRef<TMapDocument>();
    TMapPage* page = nullptr;
    int nodes = 0;

    explicit Network(const GridShape& shape) : Network(GridBytes(shape), 2 * shape.size * shape.size) {}
    Network(const std::vector<uint8_t>& bytes, int nodeCount) : nodes(nodeCount)
    {
        page = doc->Pages()->Page(doc->Pages()->Add());
        TMapObjects* layer = page->Layer(page->AddLayer());
        for (int i = 0; i < kBoundMapObjects; ++i) layer->Add(ObjectPolyline);
        page->CommLevels()->Read(ByteReader(bytes.data(), bytes.size()), 0);
    }
    TMapCommNode* At(int row, int column) const
    {
        return page->CommLevels()->NodeAt(0, row, column);
    }
};

const Network& ModelNetwork()
{
    static const Network network(GridShape{kModelGrid, 10, 8, true});
    return network;
}

const Network& SearchNetwork()
{
    static const Network network(GridShape{kSearchGrid, 20, 0, false});
    return network;
}

TMapCommNode* SearchStart() { return SearchNetwork().At(2, 3); }
TMapCommNode* SearchEnd() { return SearchNetwork().At(22, 23); }

// Neighbours along the object and over links, resolved once outside the timing.
struct Graph {
    std::unordered_map<const TMapCommNode*, std::vector<const TMapCommNode*>> next;

    explicit Graph(const TMapCommLevels& levels)
    {
        for (int l = 0; l < levels.Count(); ++l) {
            const TMapComms& level = *levels.Layer(l);
            for (int o = 0; o < level.Count(); ++o) {
                const TMapComm& object = *level.CommObject(o);
                for (int k = 0; k < object.NodesCount(); ++k) {
                    auto& list = next[object.Node(k)];
                    if (k > 0) list.push_back(object.Node(k - 1));
                    if (k + 1 < object.NodesCount()) list.push_back(object.Node(k + 1));
                    for (int i = 0; i < object.Node(k)->LinksCount(); ++i)
                        if (const TMapCommNode* t = object.Node(k)->LinkTarget(i)) list.push_back(t);
                }
            }
        }
    }
};

// Visited nodes until a node at the end point is taken from the queue.
size_t BreadthFirst(const Graph& graph, const TMapCommNode* start, const TMapCommNode* end)
{
    std::unordered_set<const TMapCommNode*> seen{start};
    std::deque<const TMapCommNode*> queue{start};
    while (!queue.empty()) {
        const TMapCommNode* node = queue.front();
        queue.pop_front();
        if (node->X() == end->X() && node->Y() == end->Y()) break;
        for (const TMapCommNode* t : graph.next.at(node))
            if (seen.insert(t).second) queue.push_back(t);
    }
    return seen.size();
}

constexpr int kLineNodes = 50000;

const Network& LineNetwork(int nodes)
{
    static const Network small(LineBytes(kLineNodes / 4), kLineNodes / 4);
    static const Network large(LineBytes(kLineNodes), kLineNodes);
    return nodes == kLineNodes ? large : small;
}

// Linear in the nodes of the object: four times the nodes take four times as long.
void BuildModelLine(benchmark::State& state, int nodes)
{
    TMapCommLevels* levels = LineNetwork(nodes).page->CommLevels();
    for (auto _ : state) levels->BuildModel();
    state.SetItemsProcessed(int64_t(state.iterations()) * nodes);
}

void BM_BuildModelLine(benchmark::State& state) { BuildModelLine(state, kLineNodes / 4); }
void BM_BuildModelLine4x(benchmark::State& state) { BuildModelLine(state, kLineNodes); }

void BM_BuildModel(benchmark::State& state)
{
    TMapCommLevels* levels = ModelNetwork().page->CommLevels();
    for (auto _ : state) levels->BuildModel();
    state.SetItemsProcessed(int64_t(state.iterations()) * ModelNetwork().nodes);
}

void Search(benchmark::State& state, int32_t depth)
{
    int routes = 0;
    bool complete = false;
    for (auto _ : state) {
        Ref<TMapCommTraces> slot;
        TMapCommTraces::Search(SearchNetwork().page, slot, SearchStart(), SearchEnd(), TMapCommTraces::DefaultPercent,
                               TraceProgress, depth, 1);
        routes = slot->Count();
        complete = routes > 0 && slot->Route(0)->Complete();
    }
    state.counters["routes"] = routes;
    state.counters["found"] = complete;
}

void BM_Search5000(benchmark::State& state) { Search(state, 5000); }
void BM_Search50000(benchmark::State& state) { Search(state, 50000); }

const Graph& SearchGraph()
{
    static const Graph graph(*SearchNetwork().page->CommLevels());
    return graph;
}

void BM_BreadthFirst(benchmark::State& state)
{
    const Graph& graph = SearchGraph();
    size_t visited = 0;
    for (auto _ : state) visited = BreadthFirst(graph, SearchStart(), SearchEnd());
    state.counters["visited"] = double(visited);
}

// The shortest search against the breadth-first search on the street grid of
// the large city, 20 blocks along the diagonal and from corner to corner.
constexpr int kCityBlocks = 250;

struct City {
    Ref<TMapDocument> doc = demo::MakeLargeCity(kCityBlocks);
    TMapPage* page = doc->Pages()->Page(0);
    TMapComms* streets = page->CommLevels()->FindByKey(Cp1251::FromUtf8("ROUTESINFO"));
    Graph graph{*page->CommLevels()};

    TMapCommNode* Crossing(int column, int row) const
    {
        const TPoint at = demo::P(column * demo::BlockPitch, row * demo::BlockPitch);
        return streets->NearestNode(at.X, at.Y);
    }
};

const City& LargeCity()
{
    static const City city;
    return city;
}

struct Trip {
    TMapCommNode* from;
    TMapCommNode* to;
};

Trip DiagonalTrip() { return {LargeCity().Crossing(100, 100), LargeCity().Crossing(120, 120)}; }
Trip CornerTrip() { return {LargeCity().Crossing(0, 0), LargeCity().Crossing(kCityBlocks, kCityBlocks)}; }

void Shortest(benchmark::State& state, const Trip& trip)
{
    int length = 0;
    for (auto _ : state) {
        Ref<TMapCommTraces> slot;
        TMapCommTraces::Search(LargeCity().page, slot, trip.from, trip.to, TMapCommTraces::DefaultPercent,
                               TraceShortest, TMapCommTraces::DefaultDepth, 1);
        length = slot->Count() > 0 ? slot->Route(0)->Length() : -1;
    }
    state.counters["length"] = length;
}

void CityBreadthFirst(benchmark::State& state, const Trip& trip)
{
    size_t visited = 0;
    for (auto _ : state) visited = BreadthFirst(LargeCity().graph, trip.from, trip.to);
    state.counters["visited"] = double(visited);
}

void BM_ShortestDiagonal(benchmark::State& state) { Shortest(state, DiagonalTrip()); }
void BM_ShortestCorners(benchmark::State& state) { Shortest(state, CornerTrip()); }
void BM_CityBreadthFirstDiagonal(benchmark::State& state) { CityBreadthFirst(state, DiagonalTrip()); }
void BM_CityBreadthFirstCorners(benchmark::State& state) { CityBreadthFirst(state, CornerTrip()); }

BENCHMARK(BM_BuildModel)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BuildModelLine)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BuildModelLine4x)->Unit(benchmark::kMillisecond);
// The searches and their baseline repeat, interleaved at random (see main),
// and count by the medians of their CPU times: a load that comes and goes
// then weighs on both sides of the ratio alike, and the time another process
// held the processor on neither.
constexpr int kRatioRepetitions = 15;
constexpr double kRepetitionSeconds = 0.2;

BENCHMARK(BM_Search5000)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(kRatioRepetitions)
    ->MinTime(kRepetitionSeconds)
    ->DisplayAggregatesOnly();
BENCHMARK(BM_Search50000)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(kRatioRepetitions)
    ->MinTime(kRepetitionSeconds)
    ->DisplayAggregatesOnly();
BENCHMARK(BM_BreadthFirst)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(kRatioRepetitions)
    ->MinTime(kRepetitionSeconds)
    ->DisplayAggregatesOnly();
BENCHMARK(BM_ShortestDiagonal)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CityBreadthFirstDiagonal)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShortestCorners)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CityBreadthFirstCorners)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kartolo

int main(int argc, char** argv)
{
    using namespace kartolo;
    // Given first, so that a flag on the command line still decides.
    std::vector<char*> args(argv, argv + argc);
    char interleave[] = "--benchmark_enable_random_interleaving=true";
    args.insert(args.begin() + 1, interleave);
    auto times = bench::RunAll(int(args.size()), args.data(), true);
    // A filtered run prints the ratios whose two sides it measured.
    int printed = 0;
    auto ratio = [&](const char* name, const char* measured, const char* baseline) {
        const double a = times[measured], b = times[baseline];
        if (a <= 0 || b <= 0) return;
        bench::PrintRatio(name, a / b);
        ++printed;
    };
    if (const double model = times["BM_BuildModel"]; model > 0)
        std::printf("BuildModel: %d nodes, %.0f nodes/s\n", ModelNetwork().nodes, ModelNetwork().nodes / model);
    const double small = times["BM_Search5000"], large = times["BM_Search50000"], bfs = times["BM_BreadthFirst"];
    if (small > 0 && large > 0 && bfs > 0) {
        const double visited = double(BreadthFirst(SearchGraph(), SearchStart(), SearchEnd()));
        std::printf("search on %d nodes: depth 5000 %.0f routes/s, depth 50000 %.0f routes/s; breadth-first %.0f nodes/s\n",
                    SearchNetwork().nodes, 5000 / small, 50000 / large, visited / bfs);
    }
    ratio("model-4x/model", "BM_BuildModelLine4x", "BM_BuildModelLine");
    ratio("search/bfs", "BM_Search5000", "BM_BreadthFirst");
    ratio("search50000/bfs", "BM_Search50000", "BM_BreadthFirst");
    ratio("shortest/bfs", "BM_ShortestDiagonal", "BM_CityBreadthFirstDiagonal");
    ratio("shortest-corners/bfs", "BM_ShortestCorners", "BM_CityBreadthFirstCorners");
    return printed > 0 ? 0 : 1;
}
