#pragma once
// Generated maps for the tests: written by the make-demo command, read back
// as the viewer reads them, and looked into by name.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "Commands.h"
#include "base/Cp1251.h"
#include "base/FileIO.h"
#include "model/MapDocument.h"
#include "model/MapObject.h"
#include "model/MapObjects.h"
#include "networks/MapComm.h"
#include "networks/MapComms.h"

namespace kartolo::test {

inline std::string DemoPath(const std::string& name)
{
    auto dir = std::filesystem::temp_directory_path() / ("kartolo-demo-test-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    return (dir / name).string();
}

// Runs make-demo into the test folder and returns the map's path.
inline std::string MakeDemoFile(const std::string& name, int blocks = 0, const std::string& networkSymbols = {},
                                const std::string& library = {})
{
    zcmtool::MakeDemoRequest request{DemoPath(name), blocks, networkSymbols, library};
    std::ostringstream out, err;
    EXPECT_EQ(zcmtool::MakeDemo(request, out, err), 0) << err.str();
    return request.outPath;
}

inline std::vector<uint8_t> FileBytes(const std::string& path) { return ReadWholeFile(path).value_or(std::vector<uint8_t>{}); }

inline Ref<TMapDocument> OpenMap(const std::string& path)
{
    auto document = MakeRef<TMapDocument>();
    EXPECT_EQ(document->Open(path), OpenOk) << path;
    return document;
}

inline std::string NameOf(const TObjectParam& params) { return Cp1251::ToUtf8(params.GetText(1)); }

// The first map object or network object whose "ObjectName" is `name`.
inline TMapObject* FindObject(const TMapObjects& layer, std::string_view name)
{
    for (int i = 0; i < layer.Count(); ++i)
        if (NameOf(*layer.Item(i)->Params()) == name) return layer.Item(i);
    return nullptr;
}

inline TMapComm* FindComm(const TMapComms& level, std::string_view name)
{
    for (int i = 0; i < level.Count(); ++i)
        if (NameOf(*level.CommObject(i)->Params()) == name) return level.CommObject(i);
    return nullptr;
}

}  // namespace kartolo::test
