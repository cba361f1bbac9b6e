// Opening the large city (250 x 250 blocks: a million map objects and a
// quarter of a million network objects) against the bare cost of touching
// its bytes, what opening holds at its peak, and what dropping it costs.
//
// The map is generated and written to a temp file once (or taken from
// KARTOLO_OPEN_BENCH_MAP).  Opening it, walking the chunk headers the reader
// has to visit and summing its bytes run over the same file; destroying an
// opened document is timed on its own.  The peak memory of opening and the
// baseline of reading and summing the file's bytes are measured in fresh
// copies of this program, so that nothing else this one holds or has
// used counts.

#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <numeric>
#include <string>

#include "BenchSupport.h"
#include "base/Chunk.h"
#include "base/FileIO.h"
#include "demo/DemoCity.h"
#include "model/MapDocument.h"
#include "model/MapFileWriter.h"

namespace kartolo {
namespace {

constexpr int kBlocks = 250;
constexpr const char* kMeasureOpenFlag = "--measure-open-rss";
constexpr const char* kSumBytesFlag = "--time-sum-bytes";

bool OwnMap()
{
    const char* given = std::getenv("KARTOLO_OPEN_BENCH_MAP");
    return !given || !*given;
}

const std::string& MapPath()
{
    static const std::string path = [] {
        if (!OwnMap()) return std::string(std::getenv("KARTOLO_OPEN_BENCH_MAP"));
        std::string file =
            (std::filesystem::temp_directory_path() / ("open_bench-" + std::to_string(getpid()) + ".zcm")).string();
        SaveMapFile(*demo::MakeLargeCity(kBlocks), demo::DemoVersion, file);
        return file;
    }();
    return path;
}

size_t MapSize() { return size_t(std::filesystem::file_size(MapPath())); }

// The chunk headers the reader must step through to reach every object record.
size_t WalkChunks(const ByteReader& in)
{
    size_t visited = 0;
    size_t pos = 12;
    for (int top = 0; top < 6; ++top) {
        auto chunk = ReadChunkHeader(in, pos);
        if (!chunk) return visited;
        ++visited;
        if (top == 5) {
            ByteReader pages = PayloadReader(in, *chunk);
            for (size_t p = pages.Pos(); p < pages.Limit();) {
                auto page = ReadChunkHeader(pages, p);
                if (!page) break;
                ByteReader body = PayloadReader(pages, *page);
                // Radius and Discret, and the geographic reference of a geo page.
                size_t at = body.Pos() + (page->tag == 0x00060002 ? 16 : 8);
                for (int k = 0; k < 2; ++k) at = ReadChunkHeader(body, at)->End();
                at += 4;
                while (at < body.Limit()) {
                    auto layer = ReadChunkHeader(body, at);
                    if (!layer || layer->tag != 0x00050001) break;
                    ByteReader records = PayloadReader(body, *layer);
                    size_t r = records.Pos() + 4;
                    for (int k = 0; k < 3; ++k) r = ReadChunkHeader(records, r)->End();
                    while (r < records.Limit()) {
                        auto record = ReadChunkHeader(records, r);
                        if (!record) break;
                        ++visited;
                        r = record->End();
                    }
                    at = layer->End();
                }
                p = page->End();
            }
        }
        pos = chunk->End();
    }
    return visited;
}

void BM_OpenMap(benchmark::State& state)
{
    const std::string& path = MapPath();
    for (auto _ : state) {
        auto doc = MakeRef<TMapDocument>();
        benchmark::DoNotOptimize(doc->Open(path));
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(MapSize()));
}

void BM_FreeMap(benchmark::State& state)
{
    const std::string& path = MapPath();
    for (auto _ : state) {
        state.PauseTiming();
        auto doc = MakeRef<TMapDocument>();
        doc->Open(path);
        state.ResumeTiming();
        doc.Reset();
    }
}

void BM_WalkChunkHeaders(benchmark::State& state)
{
    for (auto _ : state) {
        auto file = ReadFileBuffer(MapPath());
        benchmark::DoNotOptimize(WalkChunks(ByteReader(file->Data(), file->Size())));
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(MapSize()));
}

BENCHMARK(BM_OpenMap)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_FreeMap)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_WalkChunkHeaders)->Unit(benchmark::kMillisecond);

// Run in the fresh copy: reading the file and summing its bytes, the
// baseline of opening, timed on a heap that nothing has used before (in
// this program making the city, or opening it, would leave the heap warm
// for the buffer).  Prints the mean seconds of one read and sum.
int TimeSumBytes(const char* path)
{
    using Clock = std::chrono::steady_clock;
    uint64_t sum = 0;
    int runs = 0;
    const Clock::time_point start = Clock::now();
    Clock::duration spent{};
    while (runs < 3 || spent < std::chrono::seconds(1)) {
        auto file = ReadFileBuffer(path);
        if (!file) return 1;
        sum += std::accumulate(file->Data(), file->Data() + file->Size(), uint64_t(0));
        ++runs;
        spent = Clock::now() - start;
    }
    benchmark::DoNotOptimize(sum);
    std::printf("%.9f\n", std::chrono::duration<double>(spent).count() / runs);
    std::fflush(stdout);
    return 0;
}

// Kilobytes of a "VmRSS:"-style line of /proc/self/status.
long StatusKb(const char* field)
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind(field, 0) == 0) return std::atol(line.c_str() + std::strlen(field));
    return -1;
}

// Run in the fresh copy: prints the bytes that opening added to the peak.
int MeasureOpenRss(const char* path)
{
    const long before = StatusKb("VmRSS:");
    auto doc = MakeRef<TMapDocument>();
    if (doc->Open(path) != 0) return 1;
    std::printf("%ld\n", (StatusKb("VmHWM:") - before) * 1024);
    std::fflush(stdout);
    // Dropped without freeing: only the peak of opening is asked for.
    std::_Exit(0);
}

// Runs a fresh copy of this program on the map with `flag` and reads the
// one number it prints, or -1.
double FromFreshCopy(const char* flag)
{
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    const std::string command = "'" + self + "' " + flag + " '" + MapPath() + "'";
    FILE* child = popen(command.c_str(), "r");
    if (!child) return -1;
    double value = -1;
    if (std::fscanf(child, "%lf", &value) != 1) value = -1;
    return pclose(child) == 0 ? value : -1;
}

}  // namespace
}  // namespace kartolo

int main(int argc, char** argv)
{
    using namespace kartolo;
    if (argc == 3 && std::strcmp(argv[1], kMeasureOpenFlag) == 0) return MeasureOpenRss(argv[2]);
    if (argc == 3 && std::strcmp(argv[1], kSumBytesFlag) == 0) return TimeSumBytes(argv[2]);
    const size_t size = MapSize();
    const double peak = FromFreshCopy(kMeasureOpenFlag);
    const double sum = FromFreshCopy(kSumBytesFlag);
    std::printf("byte sum in a fresh process: %.1f ms\n", sum * 1e3);
    auto times = bench::RunAll(argc, argv);
    if (OwnMap()) std::remove(MapPath().c_str());
    const double open = times["BM_OpenMap"], walk = times["BM_WalkChunkHeaders"], free = times["BM_FreeMap"];
    if (open <= 0 || walk <= 0 || sum <= 0 || free <= 0 || peak <= 0) return 1;
    std::printf("map %.1f MB, %lld map objects, %lld network objects\n", size / 1e6,
                (long long)demo::LargeCityMapObjects(kBlocks), (long long)demo::LargeCityNetworkObjects(kBlocks));
    std::printf("open %.1f MB/s, chunk walk %.1f MB/s, byte sum %.1f MB/s; free %.0f ms; peak of opening %.1f MB\n",
                size / 1e6 / open, size / 1e6 / walk, size / 1e6 / sum, free * 1e3, peak / 1e6);
    bench::PrintRatio("open/chunks", open / walk);
    bench::PrintRatio("open/bytes", open / sum);
    bench::PrintRatio("rss/file", peak / double(size));
    bench::PrintRatio("free/open", free / open);
    return 0;
}
