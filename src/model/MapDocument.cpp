#include "model/MapDocument.h"

#include "base/Chunk.h"
#include "base/FileIO.h"
#include "base/Guid.h"
#include "base/MessagePort.h"
#include "model/MapMark.h"
#include "model/MapMarks.h"
#include "model/MapObject.h"
#include "model/MapObjects.h"
#include "networks/MapCommLevels.h"
#include "script/MapScriptData.h"

namespace kartolo {
namespace {

constexpr int32_t kGuidId = DocumentParam::Guid;

// Gives every element whose "GUID" value is empty a new GUID.
template <class Container>
void FillGuids(Container& container)
{
    for (int i = 0; i < container.Count(); ++i) {
        TObjectParam* params = container.Item(i)->Params();
        if (params->GetText(kGuidId).empty()) params->SetText(kGuidId, NewGuidText());
    }
}

}  // namespace

TMapDocument::TMapDocument()
    : m_mapMarks(MakeRef<TMapObjects>()),
      m_commMarks(MakeRef<TMapMarks>()),
      m_commLevels(MakeRef<TMapCommLevels>(m_commMarks.Get(), nullptr)),
      m_scriptData(std::make_unique<TMapScriptData>())
{
    m_pages = MakeRef<TMapPages>(this);
    m_descriptors = MakeRef<TParams>();
    m_params = MakeRef<TObjectParam>(m_descriptors.Get());
    LineUpParams();
    m_params->SetText(DocumentParam::MapName, "New map");
    m_params->SetText(DocumentParam::Autor, "Undefined");
    m_mapMarks->AddParamWithId(kGuidId, "GUID", ParamString);
    m_commMarks->AddParamWithId(kGuidId, "GUID", ParamString);
}

TMapDocument::~TMapDocument()
{
    m_pages->SetLayerListObserver(nullptr);
    m_pages.Reset();
}

void TMapDocument::LineUpParams()
{
    m_descriptors->Add(DocumentParam::MapName, "Map name", "", ParamString);
    m_descriptors->Add(DocumentParam::Autor, "Autor", "", ParamString);
    m_descriptors->Add(DocumentParam::Scale, "Scale", "", ParamInteger);
    m_descriptors->Add(DocumentParam::Guid, "GUID", "", ParamString);
    m_descriptors->Add(DocumentParam::DocType, "DocType", "", ParamString);
    m_params->LineUp();
    TParam* guid = m_descriptors->FindById(kGuidId);
    if (guid->Name() != "GUID") m_descriptors->Rename(guid, "GUID");
    m_storedGuid = !m_params->GetText(kGuidId).empty();
    if (!m_storedGuid) m_params->SetText(kGuidId, NewGuidText());
}

void TMapDocument::Empty()
{
    m_pages->Clear();
    m_commLevels->Clear();
    m_commMarks->Clear();
    m_mapMarks->Clear();
    // The script data of the previous map must not survive into a file that
    // has none (version 2).
    m_scriptData->Clear();
}

void TMapDocument::FillLibraryGuids()
{
    m_mapMarks->AddParamWithId(kGuidId, "GUID", ParamString);
    FillGuids(*m_mapMarks);
    m_commMarks->AddParamWithId(kGuidId, "GUID", ParamString);
    FillGuids(*m_commMarks);
}

int32_t TMapDocument::Open(const std::string& fileName)
{
    // The file's name goes under the fixed text, so the user knows which file.
    const std::string named = "«" + fileName + "»";
    auto bytes = ReadFileBuffer(fileName);
    if (!bytes) {
        ShowMessage("Ошибка открытия файла", named);
        return OpenCannotOpen;
    }
    m_result = OpenOk;
    ByteReader reader(bytes->Data(), bytes->Size());
    // What the reading is done with goes back while it goes on.
    reader.AttachRelease(&*bytes);
    Read(reader, 0);
    if (m_result == OpenUnknownFormat) ShowMessage("Неизвестный формат файла", named);
    if (m_result == OpenUnsupportedVersion) ShowMessage("Неподдерживаемая версия файла", named);
    return m_result;
}

size_t TMapDocument::Read(const ByteReader& source, size_t offset)
{
    // Problems go to the caller's record when it has one, else to ours.
    ByteReader in = source;
    if (!in.Diagnostics()) in.AttachDiagnostics(&m_diagnostics);
    ByteReader r = in;
    uint32_t magic = 0;
    int32_t version = 0;
    if (!r.Seek(offset) || !r.ReadU32(magic) || magic != MapFile::Magic) {
        m_result = OpenUnknownFormat;
        return 0;
    }
    if (!r.ReadI32(version) || version < MapFile::MinVersion || version > MapFile::MaxVersion) {
        m_result = OpenUnsupportedVersion;
        return 0;
    }
    m_result = OpenOk;
    m_version = version;
    m_skippedChunk.clear();
    m_diagnostics.Clear();
    Empty();

    // The values go with the descriptors even when no values chunk can be found.
    m_params->Clear();
    // Each section starts where the last one ended; one that cannot be read
    // ends the file, and the first such place is noted.
    size_t pos = offset + 12;
    auto section = [&in, &pos](const char* name, auto read) {
        if (!pos) return;
        const size_t start = pos;
        pos = read(start);
        if (!pos) in.NoteProblem(start, 0, std::string("не прочитан раздел «") + name + "»");
    };
    section("описания параметров карты", [&](size_t at) { return m_descriptors->Read(in, at); });
    section("параметры карты", [&](size_t at) { return m_params->Read(in, at); });
    LineUpParams();
    section("библиотека значков", [&](size_t at) { return m_mapMarks->Read(in, at); });
    section("значки коммуникаций", [&](size_t at) { return m_commMarks->Read(in, at); });
    section("уровни коммуникаций", [&](size_t at) { return m_commLevels->Read(in, at); });
    section("страницы", [&](size_t at) { return m_pages->Read(in, at); });
    if (m_pages->Count() > 0) m_pages->SetCurrentPage(0);
    if (version == 4)
        section("служебный блок", [&](size_t at) -> size_t {
            auto skipped = ReadChunkHeader(in, at);
            if (!skipped) return 0;
            m_skippedChunk.assign(reinterpret_cast<const char*>(in.Data()) + skipped->start,
                                  skipped->End() - skipped->start);
            return skipped->End();
        });
    if (version >= 3) section("данные сценариев", [&](size_t at) { return m_scriptData->Read(in, at); });
    FillLibraryGuids();
    return pos;
}

void TMapDocument::SetView(IViewWindow* window, int32_t top, int32_t height, int32_t width, int32_t left)
{
    m_pages->SetView(window, top, height, width, left);
}

}  // namespace kartolo
