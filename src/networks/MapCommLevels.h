#pragma once
// The network levels of a page or of the document (chunk 0x00100001).
//
// The page and its layers tell the levels about every structural change of
// the layer list and of each layer's objects, so that nodes bound to map
// objects keep pointing at the same objects.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "base/ByteReader.h"
#include "base/ByteWriter.h"
#include "base/Geometry.h"
#include "base/RefCounted.h"

namespace kartolo {

class TMapMarks;
class TMapPage;

namespace CommTag {
inline constexpr uint32_t Levels = 0x00100001;
}

class TMapCommLevels : public TRefCounted {
public:
    TMapCommLevels(TMapMarks* commMarks, TMapPage* page) : m_commMarks(commMarks), m_page(page) {}

    TMapMarks* CommMarks() const { return m_commMarks; }
    TMapPage* Page() const { return m_page; }
    int Count() const { return 0; }
    void Clear() {}

    // Layer list of the page: a layer inserted at `index`, deleted at
    // `index`, or layers `a` and `a + 1` swapped.
    void LayerInserted(int index) { (void)index; }
    void LayerDeleted(int index) { (void)index; }
    void LayersSwapped(int a, int b) { (void)a, (void)b; }
    // Objects of layer `layer`: one inserted at or deleted from `index`.
    void ObjectInserted(int layer, int index) { (void)layer, (void)index; }
    void ObjectDeleted(int layer, int index) { (void)layer, (void)index; }

    // Widens `box` (and sets `any`) by the boxes of all network objects.
    void WidenBox(TBox& box, bool& any) const { (void)box, (void)any; }

    size_t Read(const ByteReader& in, size_t offset);
    void Write(ByteWriter& out) const;

private:
    TMapMarks* m_commMarks;
    TMapPage* m_page;
};

}  // namespace kartolo
