#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "base/FileIO.h"
#include "control/MapCache.h"
#include "control/MapDownloader.h"
#include "support/LocalHttpServer.h"
#include "support/MapFixtures.h"

namespace kartolo {
namespace {

class MapCacheTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_root = std::filesystem::path(test::WriteTempFile("probe", {})).parent_path() / "appdata";
        std::filesystem::remove_all(m_root);
        ::setenv("APPDATA", m_root.c_str(), 1);
    }
    void TearDown() override { ::unsetenv("APPDATA"); }

    std::filesystem::path m_root;
};

TEST_F(MapCacheTest, UrlsAndTheirCacheFiles)
{
    EXPECT_TRUE(TMapCache::IsUrl("HTTP://host/a.zcm"));
    EXPECT_TRUE(TMapCache::IsUrl("https://host/a.zcm"));
    EXPECT_FALSE(TMapCache::IsUrl("/home/user/http:/a.zcm"));
    EXPECT_FALSE(TMapCache::IsUrl("ftp://host/a.zcm"));

    auto file = TMapCache::FileFor("http://Host/Maps/City.zcm");
    ASSERT_TRUE(file);
    EXPECT_EQ(*file, (m_root / "ZelCityMap" / "Data" / "city.zcm").string());
    EXPECT_TRUE(std::filesystem::is_directory(m_root / "ZelCityMap" / "Data"));

    struct Row { const char* url; const char* name; } rows[] = {
        {"http://host/maps/", nullptr}, {"http://host/maps/.", nullptr}, {"http://host/..", nullptr},
        {"http://host/a\\..\\..\\b.zcm", "b.zcm"}, {"http://host", "host"}, {"http://h/x.zcm?v=2", "x.zcm?v=2"},
    };
    for (const auto& row : rows) {
        auto name = TMapCache::FileNameFor(row.url);
        if (!row.name) EXPECT_FALSE(name) << row.url;
        else EXPECT_EQ(name.value_or("<none>"), row.name) << row.url;
    }
}

TEST_F(MapCacheTest, DownloadsIntoTheTargetOnlyOnSuccess)
{
    std::string map(5000, 'm');
    test::LocalHttpServer server({{"/maps/city.zcm", map}});
    ASSERT_GT(server.Port(), 0);
    std::string target = (m_root / "city.zcm").string();
    std::filesystem::create_directories(m_root);
    int lastPercent = -1;
    std::string error;
    EXPECT_TRUE(TMapDownloader::Fetch(server.Url("/maps/city.zcm"), target, {}, [&](int p) { lastPercent = p; },
                                      error))
        << error;
    EXPECT_EQ(lastPercent, 100);
    auto bytes = ReadWholeFile(target);
    ASSERT_TRUE(bytes);
    EXPECT_EQ(std::string(bytes->begin(), bytes->end()), map);

    std::string missing = (m_root / "missing.zcm").string();
    EXPECT_FALSE(TMapDownloader::Fetch(server.Url("/nothing.zcm"), missing, {}, {}, error));
    EXPECT_NE(error.find("404"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(missing));
    EXPECT_FALSE(std::filesystem::exists(missing + ".part"));

    // Nobody listens on the port once the server is gone.
    int port = server.Port();
    {
        test::LocalHttpServer other({});
        port = other.Port();
    }
    EXPECT_FALSE(TMapDownloader::Fetch("http://127.0.0.1:" + std::to_string(port) + "/a.zcm", missing, {}, {}, error));
    EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace kartolo
