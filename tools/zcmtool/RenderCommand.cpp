// zcmtool render: a page painted exactly as the map view paints it, saved as
// PNG, or as a one-page PDF when the output's name ends in ".pdf".

#include <QGuiApplication>
#include <QImage>

#include <charconv>
#include <ostream>

#include "Commands.h"
#include "MapLoading.h"
#include "model/MapPages.h"
#include "networks/MapCommLevels.h"
#include "platform/qt/ImageFile.h"
#include "platform/qt/QtCanvas.h"
#include "platform/qt/QtPorts.h"
#include "render/Compass.h"
#include "render/OffscreenViewWindow.h"
#include "render/PagePainter.h"

namespace kartolo::zcmtool {
namespace {

// Larger pictures are refused rather than half allocated.
constexpr int32_t MaxPictureSide = 16384;

// The whole text must be a number: "12px" fails because parsing stops at 'p', and an empty text, a
// leading '+' or space, or a value beyond 32 bits fails too.
bool ParseInt(std::string_view text, int32_t& value)
{
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    return ec == std::errc() && ptr == end;
}

// "A<sep>B" with two integers.
bool ParsePair(const std::string& text, char separator, int32_t& a, int32_t& b)
{
    // Splits at the first separator: "800x600" gives 800 and 600, while "800x600x2" fails because
    // "600x2" is not a number. When only the second half is bad, `a` has already been overwritten.
    const size_t at = text.find(separator);
    if (at == std::string::npos) return false;
    return ParseInt(std::string_view(text).substr(0, at), a) && ParseInt(std::string_view(text).substr(at + 1), b);
}

// Text outside a window needs a GUI application for its fonts; the
// command line has no screen, so the off-screen platform serves unless the
// caller chose another.
class TGuiScope {
public:
    // Does nothing when the process already has an application: neither the platform variable nor
    // the ports are touched then.
    TGuiScope()
    {
        if (QCoreApplication::instance()) return;
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        m_app = std::make_unique<QGuiApplication>(m_argc, m_argv);
        InstallQtPorts();
    }

private:
    // QGuiApplication keeps referring to argc and argv for its whole life. They are therefore
    // members, declared before m_app so that they are destroyed after it.
    int m_argc = 1;
    char m_name[8] = "zcmtool";
    char* m_argv[2] = {m_name, nullptr};
    std::unique_ptr<QGuiApplication> m_app;
};

int Fail(std::ostream& err, const std::string& message)
{
    err << "zcmtool: " << message << '\n';
    return 2;
}

// Returns false for an unknown word and leaves the page unchanged; an empty text means the page
// keeps its own labels. "none" clears only the low byte and keeps the higher bits, so 0x0101
// becomes 0x0100.
bool ApplyLabels(const std::string& labels, TMapPage& page)
{
    const int32_t kept = page.GridLabels();
    if (labels.empty()) return true;
    if (labels == "metre") page.SetGridLabels(0x0001);
    else if (labels == "degree") page.SetGridLabels(0x0101);
    else if (labels == "none") page.SetGridLabels(kept & ~0xFF);
    else return false;
    return true;
}

// Covers both the levels held by the document itself and those of each page, not just the page
// being painted.
void BuildModels(TMapDocument& document)
{
    document.CommLevels()->BuildModel();
    for (int i = 0; i < document.Pages()->Count(); ++i) document.Pages()->Page(i)->CommLevels()->BuildModel();
}

}  // namespace

// Most options are checked before the map is loaded, so a mistyped one fails quickly; the page
// number and the labels have to wait for the map. Returns 2 for a bad request or a failed write,
// the loader's own code when the map does not open, and otherwise the map's status.
int Render(const RenderRequest& request, std::ostream& out, std::ostream& err)
{
    int32_t width = 0, height = 0;
    if (!ParsePair(request.size, 'x', width, height) || width < 1 || height < 1 || width > MaxPictureSide ||
        height > MaxPictureSide)
        return Fail(err, "--size must be WIDTHxHEIGHT, each from 1 to " + std::to_string(MaxPictureSide));
    int32_t originX = 0, originY = 0;
    if (!request.origin.empty() && !ParsePair(request.origin, ',', originX, originY))
        return Fail(err, "--origin must be X,Y in map units");
    if (!request.origin.empty() && request.centre) return Fail(err, "--origin and --centre exclude each other");
    if (request.scale && *request.scale <= 0) return Fail(err, "--scale must be a positive percentage");
    if (request.output.empty()) return Fail(err, "no output file (-o OUT.png)");

    LoadedMap map = LoadMap(request.mapPath);
    if (map.result != 0) return map.result;
    TMapPage* page = map.document->Pages()->Page(request.page);
    if (!page) {
        return Fail(err, "the map has no page " + std::to_string(request.page) + " (it has " +
                             std::to_string(map.document->Pages()->Count()) + ")");
    }
    if (!ApplyLabels(request.labels, *page)) return Fail(err, "--labels must be metre, degree or none");
    if (request.buildModel) BuildModels(*map.document);
    if (request.scale) page->SetScale(*request.scale);
    if (request.grid) page->SetGridStep(*request.grid);

    // Must come before the canvas and the window: locals are destroyed in reverse order, so the
    // application outlives both.
    TGuiScope gui;
    QtCanvas target(width, height);
    TOffscreenViewWindow window(target);
    map.document->SetView(&window, 0, height, width, 0);
    // With neither option the page keeps the view position it already has.
    if (request.centre) {
        page->CentreViewOnContent(width, height);
    } else if (!request.origin.empty()) {
        page->SetViewCoord(originX, originY);
    }
    // The compass switch lives outside this function, so its former value is saved and put back
    // once the page is painted.
    const bool compass = CompassSwitch();
    SetCompassSwitch(request.compass);
    PaintPage(page);
    SetCompassSwitch(compass);
    // The document outlives the local window, and may even be kept until exit, so the view is
    // detached before the window goes.
    map.document->SetView(nullptr, 0, 0, 0, 0);

    const QImage picture = target.Finish();
    if (FileWriteResult written = SavePictureFile(picture, request.output); !written)
        return Fail(err, written.Error);
    // Read back from the page, since the request holds no coordinates when the view was centred or
    // left where it was.
    const TPoint origin = page->GetViewCoord();
    out << request.output << ": page " << request.page << ", " << width << 'x' << height << " at scale "
        << page->Scale() << ", origin " << origin.X << ',' << origin.Y << '\n';
    return map.Status();
}

}  // namespace kartolo::zcmtool
