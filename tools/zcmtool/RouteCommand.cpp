/*
 * Searches for routes between two points on one network level of a page and prints them as a
 * single JSON object. Route finds the level by its key, takes the node nearest to each point and
 * runs the search while a Watchdog thread may cancel it through the shared TMapTraceControl. The
 * exit status is 2 when the page, level or nodes are missing, 3 when the search was cancelled, and
 * otherwise that of the map.
 */
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <ostream>
#include <thread>

#include "Commands.h"
#include "JsonDump.h"
#include "MapLoading.h"
#include "base/Cp1251.h"
#include "networks/MapComm.h"
#include "networks/MapCommLevels.h"
#include "networks/MapCommNode.h"
#include "networks/MapCommTraces.h"
#include "networks/MapComms.h"
#include "networks/MapNodesList.h"
#include "networks/MapTraceControl.h"

namespace kartolo::zcmtool {
namespace {

using nlohmann::ordered_json;

// A node without an owner is still printed, with -1 for level, object and node.
ordered_json NodeRef(const TMapCommNode& node)
{
    const TMapComm* object = node.Owner();
    return {{"level", object ? object->LevelIndex() : -1},
            {"object", object ? object->ObjectIndex() : -1},
            {"node", object ? object->IndexOfNode(&node) : -1},
            {"X", node.X()},
            {"Y", node.Y()}};
}

ordered_json RouteJson(const TMapNodesList& route)
{
    ordered_json nodes = ordered_json::array();
    // The braces make an inner array of two numbers: a node at 30, 40 becomes [30, 40].
    for (const TMapCommNode* node : route.Nodes()) nodes.push_back({node->X(), node->Y()});
    return {{"Complete", route.Complete()},
            {"Length", route.Length()},
            {"Transitions", route.Transitions()},
            {"Distance", route.Distance()},
            {"Limit", route.Limit()},
            {"Progress", json::Float(route.Progress())},
            {"nodes", nodes}};
}

// Cancels the search when its time is up, unless the search ends first.
class Watchdog {
public:
    // Zero or negative seconds start no thread, so the search runs without a limit. The control is
    // held by reference and must outlive this object.
    Watchdog(TMapTraceControl& control, double seconds)
    {
        if (seconds <= 0) return;
        const auto limit = std::chrono::duration<double>(seconds);
        m_thread = std::thread([this, &control, limit] {
            std::unique_lock lock(m_mutex);
            // wait_for returns the value of m_done, so a spurious wakeup does not cancel anything.
            // If the search ended before the thread got here, it returns true at once.
            if (!m_ended.wait_for(lock, limit, [this] { return m_done; })) control.Cancel();
        });
    }
    ~Watchdog()
    {
        {
            // Set under the mutex so that the change cannot slip in between the thread's test of
            // m_done and its going to sleep, which would lose the wakeup and make the join wait
            // out the whole limit.
            std::lock_guard lock(m_mutex);
            m_done = true;
        }
        m_ended.notify_all();
        // The thread uses this object's members, so it must have finished before they are
        // destroyed. It is not joinable when no limit was set.
        if (m_thread.joinable()) m_thread.join();
    }
    Watchdog(const Watchdog&) = delete;
    Watchdog& operator=(const Watchdog&) = delete;

private:
    std::mutex m_mutex;
    std::condition_variable m_ended;
    bool m_done = false;
    std::thread m_thread;
};

}  // namespace

int Route(const RouteRequest& request, std::ostream& out, std::ostream& err)
{
    LoadedMap map = LoadMap(request.mapPath);
    if (map.result != 0) return map.result;
    TMapPage* page = map.document->Pages()->Page(request.page);
    if (!page) {
        err << "zcmtool: the map has no page " << request.page << '\n';
        return 2;
    }
    // Keys in the model are Windows-1251, while the request's key is UTF-8.
    TMapComms* level = page->CommLevels()->FindByKey(Cp1251::FromUtf8(request.levelKey));
    if (!level) {
        err << "zcmtool: page " << request.page << " has no network level with the key \"" << request.levelKey
            << "\"\n";
        return 2;
    }
    TMapCommNode* start = level->NearestNode(request.from.X, request.from.Y);
    TMapCommNode* end = level->NearestNode(request.to.X, request.to.Y);
    if (!start || !end) {
        err << "zcmtool: the level \"" << request.levelKey << "\" has no nodes\n";
        return 2;
    }
    Ref<TMapCommTraces> traces;
    TMapTraceControl control;
    {
        // The inner block ends the watchdog as soon as Search returns, so the time spent building
        // and printing the JSON does not count towards the limit.
        Watchdog watchdog(control, request.timeout);
        TMapCommTraces::Search(page, traces, start, end, request.percent, request.algorithm, request.depth,
                               request.count, &control);
    }
    ordered_json routes = ordered_json::array();
    // `traces` may still be null after the search; the array is then printed empty.
    for (int i = 0; traces && i < traces->Count(); ++i) {
        const TMapNodesList& route = *traces->Route(i);
        // The list ends at the first incomplete route; those after it are not looked at.
        if (request.completeOnly && !route.Complete()) break;
        routes.push_back(RouteJson(route));
    }
    ordered_json result{{"start", NodeRef(*start)}, {"end", NodeRef(*end)}, {"routes", routes}};
    // True only when `traces` is non-null, which is what allows traces->Count() in the message
    // below.
    const bool timedOut = traces && traces->Cancelled();
    // What was found before the time ran out is still printed.
    if (timedOut) result["stopped"] = "timeout";
    out << result.dump(1) << '\n';
    if (!timedOut) return map.Status();
    err << "zcmtool: the search stopped after " << request.timeout << " s with " << traces->Count()
        << " partial routes\n";
    return 3;
}

}  // namespace kartolo::zcmtool
