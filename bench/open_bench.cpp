// Opening a large map against the bare cost of touching its bytes.
//
// The map (about a million objects of all four types) is written to a temp
// file once.  Three measurements run over the same file: opening it into a
// document, walking the chunk headers the reader has to visit, and summing
// its bytes.  The last lines give the throughput and the two ratios.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <numeric>

#include "BenchSupport.h"
#include "base/Chunk.h"
#include "base/FileIO.h"
#include "model/MapDocument.h"
#include "model/MapFileWriter.h"
#include "model/MapMarks.h"
#include "model/MapMark.h"
#include "model/MapObject.h"
#include "model/MapObjects.h"

namespace kartolo {
namespace {

constexpr int kLayers = 100;
constexpr int kObjectsPerLayer = 10000;

void FillLayer(TMapObjects& layer, int seed)
{
    for (int i = 0; i < kObjectsPerLayer; ++i) {
        int32_t x = (i % 100) * 1000 + seed, y = (i / 100) * 1000;
        TMapObject* o = layer.Item(layer.Add(i % 4));
        o->Params()->SetText(1, "object " + std::to_string(i));
        switch (o->Type()) {
        case ObjectBitmap:
            o->SetBitmap(32, 8, std::vector<uint8_t>(32, 0xAA));
            o->SetX(x), o->SetY(y);
            break;
        case ObjectPolyline:
            for (int k = 0; k < 6; ++k) o->AddTop(x + k * 40, y + (k % 2) * 30);
            o->SetLineWidth(uint8_t(i % 3));
            break;
        case ObjectSymbolRef:
            o->SetX(x), o->SetY(y);
            o->SetMarkIndex(0);
            break;
        default:
            o->SetX(x), o->SetY(y);
            o->PictList()->Item(o->PictList()->Add())->AddFigure(TMarkFigure{2, 0, 0, 9, 9, 0, 0, 0, 0, 0, 255, 1});
            o->SetColor(0);
        }
    }
}

const std::string& MapPath()
{
    static const std::string path = [] {
        TMapDocument doc;
        TMapObject* symbols = doc.MapMarks()->Item(doc.MapMarks()->Add(ObjectSymbolList));
        symbols->PictList()->Item(symbols->PictList()->Add())->AddFigure(TMarkFigure{3, 0, 0, 8, 8, 0, 0, 0, 0, 0, 0, 1});
        TMapPage* page = doc.Pages()->Page(doc.Pages()->Add());
        for (int l = 0; l < kLayers; ++l) FillLayer(*page->Layer(page->AddLayer()), l);
        std::string file = (std::filesystem::temp_directory_path() / ("open_bench-" + std::to_string(getpid()) + ".zcm")).string();
        SaveMapFile(doc, 4, file);
        return file;
    }();
    return path;
}

const std::vector<uint8_t>& MapBytes()
{
    static const std::vector<uint8_t> bytes = *ReadWholeFile(MapPath());
    return bytes;
}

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
                size_t at = body.Pos() + 16;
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
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(MapBytes().size()));
}

void BM_WalkChunkHeaders(benchmark::State& state)
{
    const auto& bytes = MapBytes();
    for (auto _ : state) {
        auto file = ReadWholeFile(MapPath());
        benchmark::DoNotOptimize(WalkChunks(ByteReader(file->data(), file->size())));
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
}

void BM_SumBytes(benchmark::State& state)
{
    const auto& bytes = MapBytes();
    for (auto _ : state) {
        auto file = ReadWholeFile(MapPath());
        benchmark::DoNotOptimize(std::accumulate(file->begin(), file->end(), uint64_t(0)));
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
}

BENCHMARK(BM_OpenMap)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_WalkChunkHeaders)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SumBytes)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kartolo

int main(int argc, char** argv)
{
    using namespace kartolo;
    size_t size = MapBytes().size();
    auto times = bench::RunAll(argc, argv);
    std::remove(MapPath().c_str());
    double open = times["BM_OpenMap"], walk = times["BM_WalkChunkHeaders"], sum = times["BM_SumBytes"];
    if (open <= 0 || walk <= 0 || sum <= 0) return 1;
    std::printf("map %.1f MB, %d objects\n", size / 1e6, kLayers * kObjectsPerLayer);
    std::printf("open %.1f MB/s, chunk walk %.1f MB/s, byte sum %.1f MB/s\n", size / 1e6 / open, size / 1e6 / walk,
                size / 1e6 / sum);
    bench::PrintRatio("open/chunks", open / walk);
    bench::PrintRatio("open/bytes", open / sum);
    return 0;
}
