#pragma once
// Lets a caller on another thread follow a route search and stop it: the
// search looks at the flag before every expansion, so a search that would
// run for minutes (the open list has no closed set) ends at once, keeping
// the routes it has.

#include <atomic>
#include <cstdint>

namespace kartolo {

class TMapTraceControl {
public:
    // From any thread.
    void Cancel() { m_cancelled.store(true, std::memory_order_relaxed); }
    bool Cancelled() const { return m_cancelled.load(std::memory_order_relaxed); }
    // Expansions made and complete routes found so far, for a progress display.
    int64_t Expansions() const { return m_expansions.load(std::memory_order_relaxed); }
    int32_t Found() const { return m_found.load(std::memory_order_relaxed); }

    // Called by the search as it runs.
    void Progressed(int32_t found)
    {
        m_expansions.fetch_add(1, std::memory_order_relaxed);
        m_found.store(found, std::memory_order_relaxed);
    }

private:
    std::atomic<bool> m_cancelled{false};
    std::atomic<int64_t> m_expansions{0};
    std::atomic<int32_t> m_found{0};
};

}  // namespace kartolo
