#pragma once
// The root of a map in memory and the reader of ".zcm" files.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "base/ByteReader.h"
#include "base/ReadDiagnostics.h"
#include "base/RefCounted.h"
#include "model/MapPages.h"
#include "model/ObjectParam.h"
#include "model/Params.h"

namespace kartolo {

class Canvas;
class TMapObjects;
class TMapMarks;
class TMapCommLevels;
class TMapScriptData;

namespace MapFile {
inline constexpr uint32_t Magic = 0x7a636d20;
inline constexpr int32_t MinVersion = 2;
inline constexpr int32_t MaxVersion = 4;
inline constexpr uint32_t SkippedChunkTag = 0x00150001;
}  // namespace MapFile

namespace DocumentParam {
inline constexpr int32_t MapName = 1;
inline constexpr int32_t Autor = 2;
inline constexpr int32_t Scale = 3;
inline constexpr int32_t Guid = 1000000;
inline constexpr int32_t DocType = 1000001;
}  // namespace DocumentParam

// Results of reading a map file.
enum OpenResult : int32_t {
    OpenOk = 0,
    OpenCannotOpen = 1,
    OpenUnknownFormat = 2,
    OpenUnsupportedVersion = 3,
};

class TMapDocument : public TRefCounted {
public:
    // Called by the page painter after a page's content has been drawn.
    using PaintHook = std::function<void(TMapPage& page, Canvas& canvas)>;

    TMapDocument();
    ~TMapDocument() override;
    static Ref<TMapDocument> Create() { return MakeRef<TMapDocument>(); }

    TMapPages* Pages() const { return m_pages.Get(); }
    TParams* Descriptors() const { return m_descriptors.Get(); }
    TObjectParam* Params() const { return m_params.Get(); }
    TMapObjects* MapMarks() const { return m_mapMarks.Get(); }
    TMapMarks* CommMarks() const { return m_commMarks.Get(); }
    TMapCommLevels* CommLevels() const { return m_commLevels.Get(); }
    TMapScriptData& ScriptData() const { return *m_scriptData; }

    const PaintHook& GetPaintHook() const { return m_paintHook; }
    void SetPaintHook(PaintHook hook) { m_paintHook = std::move(hook); }

    int32_t Result() const { return m_result; }
    // Where and why the last read stopped short; not damaged after a whole
    // file.  The result stays 0 for a damaged file that was read in part.
    const TReadDiagnostics& Diagnostics() const { return m_diagnostics; }
    // The version of the last file read (4 for a new document).
    int32_t Version() const { return m_version; }
    // The version-4 chunk between the pages and the script data, kept as
    // read (whole chunk, header included) so that writing it back is exact.
    const std::string& SkippedChunk() const { return m_skippedChunk; }
    // Whether the GUID parameter came with the file, rather than being made
    // when it was missing: only a stored GUID names the same map next time.
    bool HasStoredGuid() const { return m_storedGuid; }

    // Reads a map file; shows the failure messages; the document is
    // unchanged unless the result is 0.
    int32_t Open(const std::string& fileName);
    size_t Read(const ByteReader& source, size_t offset);

    void SetView(IViewWindow* window, int32_t top, int32_t height, int32_t width, int32_t left);

private:
    void Empty();
    void LineUpParams();
    void FillLibraryGuids();

    Ref<TMapPages> m_pages;
    Ref<TParams> m_descriptors;
    PaintHook m_paintHook;
    Ref<TObjectParam> m_params;
    Ref<TMapObjects> m_mapMarks;
    Ref<TMapMarks> m_commMarks;
    Ref<TMapCommLevels> m_commLevels;
    std::unique_ptr<TMapScriptData> m_scriptData;
    int32_t m_result = 0;
    int32_t m_version = MapFile::MaxVersion;
    bool m_storedGuid = false;
    std::string m_skippedChunk;
    TReadDiagnostics m_diagnostics;
};

}  // namespace kartolo
