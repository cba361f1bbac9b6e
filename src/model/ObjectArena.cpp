#include "model/ObjectArena.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>

#include <sys/mman.h>
#include <unistd.h>

#include "model/MapObject.h"
#include "model/ObjectParam.h"
#include "model/Params.h"

#if defined(__SANITIZE_ADDRESS__)
#define KARTOLO_ARENA_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KARTOLO_ARENA_ASAN 1
#endif
#endif

#ifdef KARTOLO_ARENA_ASAN
#include <sanitizer/asan_interface.h>
#include <sanitizer/lsan_interface.h>
// The leak checker scans the heap and the stacks, not mapped chunks: heap
// blocks that only arena objects point to (a symbol list's own table) would
// look leaked in a program that keeps its map to the end (zcmtool).
#define ARENA_SCANNED(p, n) __lsan_register_root_region((p), (n))
#define ARENA_UNSCANNED(p, n) __lsan_unregister_root_region((p), (n))
#define ARENA_POISON(p, n) ASAN_POISON_MEMORY_REGION((p), (n))
#define ARENA_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION((p), (n))
#else
#define ARENA_POISON(p, n) ((void)(p), (void)(n))
#define ARENA_UNPOISON(p, n) ((void)(p), (void)(n))
#define ARENA_SCANNED(p, n) ((void)(p), (void)(n))
#define ARENA_UNSCANNED(p, n) ((void)(p), (void)(n))
#endif

namespace kartolo {
namespace {

constexpr size_t FirstChunkBytes = 4096;
// The largest chunks are huge pages where the system offers them: a layer
// of a million objects then takes a few hundred page faults to fill and
// as few pages to give back.
constexpr size_t LargestChunkBytes = size_t(2) << 20;
// Large chunks are mapped directly: given back to the heap, each would make
// it sweep every small block freed before it (a document frees millions).
constexpr size_t MappedChunkBytes = size_t(64) << 10;

std::atomic<size_t> s_allReserved{0};
std::atomic<size_t> s_allMappedInUse{0};

size_t Rounded(size_t bytes) { return std::max<size_t>(8, (bytes + 7) & ~size_t(7)); }

void* MapAligned(size_t bytes)
{
    // Mapped with room to spare, then cut to a start on a multiple of its size.
    const size_t spare = bytes == LargestChunkBytes ? bytes : 0;
    void* mapped = mmap(nullptr, bytes + spare, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED) return nullptr;
    if (!spare) return mapped;
    const auto start = reinterpret_cast<uintptr_t>(mapped);
    const uintptr_t aligned = (start + bytes - 1) & ~uintptr_t(bytes - 1);
    if (aligned > start) munmap(mapped, aligned - start);
    if (const size_t tail = start + spare - aligned) munmap(reinterpret_cast<void*>(aligned + bytes), tail);
#ifdef MADV_HUGEPAGE
    madvise(reinterpret_cast<void*>(aligned), bytes, MADV_HUGEPAGE);
#endif
    return reinterpret_cast<void*>(aligned);
}

void* TakeChunk(size_t bytes)
{
    if (bytes < MappedChunkBytes) return ::operator new(bytes, std::nothrow);
    void* chunk = MapAligned(bytes);
    if (chunk) ARENA_SCANNED(chunk, bytes);
    return chunk;
}

void GiveBackChunk(void* chunk, size_t bytes)
{
    if (bytes < MappedChunkBytes) {
        ::operator delete(chunk);
        return;
    }
    ARENA_UNSCANNED(chunk, bytes);
    munmap(chunk, bytes);
}

}  // namespace

// A block above MaxPooledBytes: its own heap block, linked so that the arena
// can give back the ones still in use when it goes.
struct TObjectArena::BigBlock {
    BigBlock* prev;
    BigBlock* next;
};

TObjectArena::TObjectArena(TParams* descriptors) : m_descriptors(descriptors), m_nextChunkBytes(FirstChunkBytes) {}

TObjectArena::~TObjectArena()
{
    for (BigBlock* big = m_big; big;) {
        BigBlock* next = big->next;
        ::operator delete(big);
        big = next;
    }
    for (const Chunk& chunk : m_chunks) {
        ARENA_UNPOISON(chunk.start, chunk.bytes);
        GiveBackChunk(chunk.start, chunk.bytes);
    }
    s_allReserved.fetch_sub(m_reserved, std::memory_order_relaxed);
    s_allMappedInUse.fetch_sub(m_mappedInUse, std::memory_order_relaxed);
}

void TObjectArena::NewChunk(size_t atLeast)
{
    const size_t bytes = std::max(m_nextChunkBytes, atLeast);
    m_nextChunkBytes = std::min(m_nextChunkBytes * 4, LargestChunkBytes);
    void* chunk = TakeChunk(bytes);
    if (!chunk) throw std::bad_alloc();
    m_chunks.push_back({chunk, bytes});
    m_reserved += bytes;
    s_allReserved.fetch_add(bytes, std::memory_order_relaxed);
    m_chunkMapped = bytes >= MappedChunkBytes;
    m_next = static_cast<char*>(chunk);
    m_end = m_next + bytes;
    ARENA_POISON(chunk, bytes);
}

void* TObjectArena::Carve(size_t bytes)
{
    if (size_t(m_end - m_next) < bytes) NewChunk(bytes);
    void* block = m_next;
    m_next += bytes;
    if (m_chunkMapped) {
        m_mappedInUse += bytes;
        s_allMappedInUse.fetch_add(bytes, std::memory_order_relaxed);
    }
    return block;
}

void* TObjectArena::Allocate(size_t bytes)
{
    if (bytes > MaxPooledBytes) {
        auto* big = static_cast<BigBlock*>(::operator new(sizeof(BigBlock) + bytes));
        big->prev = nullptr;
        big->next = m_big;
        if (m_big) m_big->prev = big;
        m_big = big;
        return big + 1;
    }
    const size_t size = Rounded(bytes);
    void*& head = m_free[size / 8];
    void* block;
    if (head) {
        block = head;
        ARENA_UNPOISON(block, sizeof(void*));
        head = *static_cast<void**>(block);
    } else {
        block = Carve(size);
    }
    ARENA_UNPOISON(block, size);
    return block;
}

void TObjectArena::Free(void* block, size_t bytes)
{
    if (!block) return;
    if (bytes > MaxPooledBytes) {
        BigBlock* big = static_cast<BigBlock*>(block) - 1;
        if (big->prev) big->prev->next = big->next;
        else m_big = big->next;
        if (big->next) big->next->prev = big->prev;
        ::operator delete(big);
        return;
    }
    const size_t size = Rounded(bytes);
#ifdef KARTOLO_ARENA_ASAN
    // Never reused under the address checker, so that a use after free is
    // seen however late it comes.
    ARENA_POISON(block, size);
#else
    *static_cast<void**>(block) = m_free[size / 8];
    m_free[size / 8] = block;
#endif
}

void TObjectArena::GiveBackUnusedTail()
{
    if (!m_chunkMapped) return;
    const auto page = uintptr_t(sysconf(_SC_PAGESIZE));
    const uintptr_t from = (reinterpret_cast<uintptr_t>(m_next) + page - 1) & ~(page - 1);
    const auto end = reinterpret_cast<uintptr_t>(m_end);
    if (from < end) madvise(reinterpret_cast<void*>(from), end - from, MADV_DONTNEED);
}

size_t TObjectArena::AllReservedBytes() { return s_allReserved.load(std::memory_order_relaxed); }

size_t TObjectArena::AllMappedBytesInUse() { return s_allMappedInUse.load(std::memory_order_relaxed); }

void TObjectArena::NoteHeavy(TMapObject* object)
{
    if (object->m_list.heavyAt >= 0) return;
    object->m_list.heavyAt = int32_t(m_heavy.size());
    m_heavy.push_back(object);
}

void TObjectArena::ForgetHeavy(TMapObject* object)
{
    const int32_t at = object->m_list.heavyAt;
    if (at < 0) return;
    TMapObject* last = m_heavy.back();
    m_heavy[size_t(at)] = last;
    last->m_list.heavyAt = at;
    m_heavy.pop_back();
    object->m_list.heavyAt = -1;
}

void TObjectArena::ForgetHeldObject()
{
    --m_heldObjects;
    DestroyIfUnused();
}

void TObjectArena::FreeObjectSlot(TMapObject* object) { Free(object, sizeof(TMapObject)); }

void TObjectArena::ReleaseByLayer()
{
    m_layerGone = true;
    if (m_heldObjects > 0) return;
    // Every object left is the layer's alone: only the parts some objects
    // keep outside the arena need to go one by one.
    for (TMapObject* object : m_heavy) object->ReleaseHeapParts();
    m_heavy.clear();
    TObjectParam::ForgetCursors();
    delete this;
}

void TObjectArena::DestroyIfUnused()
{
    if (m_layerGone && m_heldObjects == 0) delete this;
}

}  // namespace kartolo
