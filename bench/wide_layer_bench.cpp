// Reading a layer of many object descriptors and many records that store no
// values, each lining up an empty value per descriptor, at two sizes.
//
// Such a layer is what a damaged file can hold in a few bytes per descriptor
// and per record.  Doubling both makes four times the values, so the ratio of
// the two times over 4 stays near 1 when reading costs what the values cost;
// a lining up that searches the values or the descriptors per descriptor
// makes it about 2.

#include <benchmark/benchmark.h>

#include <vector>

#include "BenchSupport.h"
#include "base/ByteWriter.h"
#include "base/Chunk.h"
#include "model/MapObjects.h"
#include "model/Params.h"

namespace kartolo {
namespace {

// Descriptors and records alike; the reserved four come on top.
constexpr int kHalf = 500;
constexpr int kFull = 1000;

std::vector<uint8_t> WideLayer(int count)
{
    ByteWriter out;
    {
        ChunkScope layer(out, ObjectTag::Layer);
        out.WriteI32(1);
        {
            ChunkScope list(out, ParamTag::DescriptorList);
            for (int i = 0; i < count; ++i) {
                ChunkScope record(out, ParamTag::Descriptor);
                out.WriteI32(200000 + i);
                out.WriteI32(ParamString);
                out.WriteU8(0);
                out.WriteI32(1);
                out.WriteCString("");
                out.WriteI32(0);
            }
        }
        { ChunkScope layerDescriptors(out, ParamTag::DescriptorList); }
        { ChunkScope layerValues(out, ParamTag::ValueList); }
        // Records of an unknown kind: each leaves an empty object behind.
        for (int i = 0; i < count; ++i) ChunkScope record(out, 0x00040009);
    }
    return out.TakeBytes();
}

template <int Count>
void BM_ReadWideLayer(benchmark::State& state)
{
    const auto bytes = WideLayer(Count);
    for (auto _ : state) {
        auto layer = MakeRef<TMapObjects>();
        benchmark::DoNotOptimize(layer->Read(ByteReader(bytes.data(), bytes.size()), 0));
    }
}

// The run keeps times by name up to a "/", so each size is a name of its own.
BENCHMARK_TEMPLATE(BM_ReadWideLayer, kHalf)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK_TEMPLATE(BM_ReadWideLayer, kFull)->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace
}  // namespace kartolo

int main(int argc, char** argv)
{
    using namespace kartolo;
    auto times = bench::RunAll(argc, argv);
    const double half = times["BM_ReadWideLayer<kHalf>"], full = times["BM_ReadWideLayer<kFull>"];
    if (half <= 0 || full <= 0) return 1;
    bench::PrintRatio("wide-layer-full/half/4", full / half / 4);
    return 0;
}
