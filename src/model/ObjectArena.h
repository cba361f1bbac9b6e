#pragma once
// The storage of one layer's objects and of their parts (vertices, raster
// rows, value lists and the bytes of long values), and likewise of one
// network level's objects, nodes, link lists and states.  Blocks come from large
// chunks that never move, so an object keeps its address while it lives;
// a block given back is reused for one of the same size.  Dropping a layer
// whose objects nobody else holds gives back whole chunks without visiting
// the objects one by one.
//
// Lifetime: the layer holds the arena, and so does every object that some
// host or script still holds (or that left its layer and is still held):
// the arena goes with the last of them.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "base/RefCounted.h"

namespace kartolo {

class TMapObject;
class TParams;

class TObjectArena {
public:
    // Blocks up to this size come from the chunks; larger ones are kept apart.
    static constexpr size_t MaxPooledBytes = 512;

    // The arena holds the layer's descriptors for every object stored in it.
    explicit TObjectArena(TParams* descriptors);
    TObjectArena(const TObjectArena&) = delete;
    TObjectArena& operator=(const TObjectArena&) = delete;

    TParams* Descriptors() const { return m_descriptors.Get(); }

    // 8-byte aligned; never fails short of memory running out.
    void* Allocate(size_t bytes);
    // `bytes` as given to Allocate.
    void Free(void* block, size_t bytes);

    // An object with parts outside the arena, which must be given back even
    // when its layer goes as a whole.
    void NoteHeavy(TMapObject* object);
    void ForgetHeavy(TMapObject* object);

    // An object that someone besides its layer holds.
    void NoteHeldObject() { ++m_heldObjects; }
    void ForgetHeldObject();
    // A slot's object is gone (its destructor has run).
    void FreeObjectSlot(TMapObject* object);

    bool HasHeldObjects() const { return m_heldObjects > 0; }
    // Reading is done: the untouched pages at the end of the newest chunk
    // go back to the system until blocks are carved from them (a huge page
    // is faulted in whole, so a layer would hold up to its size unused).
    void GiveBackUnusedTail();
    // The layer lets go.  When no object is held, every object goes at once
    // (only heavy ones are destroyed one by one) and so does the arena;
    // otherwise the layer has released its objects itself and the arena
    // stays for the held ones.
    void ReleaseByLayer();

    // Bytes taken from the system by this arena, and by all arenas now.
    size_t ReservedBytes() const { return m_reserved; }
    static size_t AllReservedBytes();
    // Bytes handed out of mapped chunks by all arenas now: the memory a
    // count of heap allocations does not see (a mapped chunk's untouched
    // tail costs nothing).
    static size_t AllMappedBytesInUse();

private:
    struct BigBlock;
    ~TObjectArena();
    void NewChunk(size_t atLeast);
    void* Carve(size_t bytes);
    void DestroyIfUnused();

    Ref<TParams> m_descriptors;
    struct Chunk {
        void* start;
        size_t bytes;
    };
    std::vector<Chunk> m_chunks;
    char* m_next = nullptr;
    char* m_end = nullptr;
    size_t m_nextChunkBytes;
    size_t m_reserved = 0;
    size_t m_mappedInUse = 0;
    bool m_chunkMapped = false;
    // Free blocks by size in 8-byte steps, linked through their first word.
    void* m_free[MaxPooledBytes / 8 + 1] = {};
    BigBlock* m_big = nullptr;
    std::vector<TMapObject*> m_heavy;
    int64_t m_heldObjects = 0;
    bool m_layerGone = false;
};

}  // namespace kartolo
