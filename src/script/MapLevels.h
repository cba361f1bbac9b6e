#pragma once
// The script view of a page's layer list (the page's `Map` property).  A new
// one is made for every read of `Map`; it keeps its page alive as long as the
// script keeps it and has no other state.

#include "base/RefCounted.h"
#include "model/MapPage.h"

namespace kartolo {

class TMapLevels final : public TRefCounted {
public:
    explicit TMapLevels(TMapPage* page) : m_page(page) {}

    TMapPage& Page() const { return *m_page; }

private:
    ~TMapLevels() override = default;

    Ref<TMapPage> m_page;
};

}  // namespace kartolo
