// zcmtool keeps its map to the end instead of freeing it.  A kept map is
// still reachable for the leak checker: what its objects hold on the heap
// is reached through the mapped chunks they live in.

#include <gtest/gtest.h>

#include "DemoTestSupport.h"
#include "MapLoading.h"
#include "support/AddressChecker.h"

namespace kartolo {
namespace {

TEST(KeptMapTest, AMapKeptUntilExitLeaksNothing)
{
#ifdef KARTOLO_TEST_ASAN
    // Twenty blocks: layers large enough for mapped chunks, with symbol
    // lists whose own tables are heap blocks.
    const std::string path = test::MakeDemoFile("kept-20.zcm", 20);
    zcmtool::KeepMapsUntilExit();
    const zcmtool::LoadedMap loaded = zcmtool::LoadMap(path);
    ASSERT_EQ(loaded.result, 0);
    EXPECT_EQ(__lsan_do_recoverable_leak_check(), 0);
#else
    GTEST_SKIP() << "the leak checker comes with the address checker's build";
#endif
}

}  // namespace
}  // namespace kartolo
