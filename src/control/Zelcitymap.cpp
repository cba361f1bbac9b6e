/*
 * Runs the map control as a Qt widget: it opens maps from paths or URLs, turns mouse input into
 * pans, host events and hit tests, and shows the frames that TMapViewPaint composes. NewDocument
 * and OpenFile drop the running paint before they touch the document, then hand the view to its
 * pages and settle the find window's page. Screen and map positions are converted through the
 * page's origin and its scale in percent. A paint event counts as a change of content unless
 * m_ownPaint was set before it, as pans and continued slices do.
 */
#include "control/Zelcitymap.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <filesystem>
#include <utility>

#include "base/MessagePort.h"
#include "control/BackgroundDownload.h"
#include "control/MapCache.h"
#include "control/MapViewPaint.h"
#include "editors/MapFind.h"
#include "editors/MapLayerInspector.h"
#include "editors/MapLayersEdit.h"
#include "editors/Mapnavigate.h"
#include "model/MapObject.h"
#include "model/MapObjects.h"
#include "model/MapPages.h"
#include "networks/MapCommLevels.h"
#include "networks/MapComms.h"
#include "platform/qt/QtCanvas.h"
#include "render/PagePainter.h"

namespace kartolo {

TZelCityMap::TZelCityMap(QWidget* parent) : QWidget(parent)
{
    // The next slice of a long paint waits for the events that came meanwhile.
    m_viewPaint = std::make_unique<TMapViewPaint>([this] {
        // The timer is bound to this control, so a pending shot dies with it. Without m_ownPaint
        // the next paint event would invalidate the content, and a picture needing several slices
        // would be drawn again after it was finished.
        QTimer::singleShot(0, this, [this] {
            m_ownPaint = true;
            update();
        });
    });
    m_layersEdit = std::make_unique<TMapLayersEdit>();
    ConnectLayersEdit(*m_layersEdit);
    m_stateSelector = std::make_unique<TMapStateSelector>([this] { _repaint(); });
    m_findDialog = std::make_unique<TMapFind>([this](int32_t x, int32_t y) { OnFindFocused(x, y); });
    TMapFind::SetInstance(m_findDialog.get());
    setMinimumSize(MinWidth, MinHeight);
    // Without tracking, Qt sends moves only while a button is held, and OnMapMouseMove would miss
    // plain hovering.
    setMouseTracking(true);
    // Qt no longer clears the background, so paintEvent has to cover the whole widget itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Comes last because it already uses the paint object and the layers editor made above.
    NewDocument();
}

TZelCityMap::~TZelCityMap()
{
    // Everything that may outlive the control lets go of it first, while the document is still
    // there: FindPageIsOurs walks its pages. Only then do the document and the control's own
    // windows go.
    if (m_xNavigator) m_xNavigator->AttachTo(nullptr, 1);
    if (m_yNavigator) m_yNavigator->AttachTo(nullptr, 2);
    m_document->Pages()->SetLayerListObserver(nullptr);
    DetachExternalLayersEdit();
    if (TMapFind* find = TMapFind::Instance(); find && FindPageIsOurs()) find->SetFindPage(nullptr);
    m_document.Reset();
    m_layersEdit.reset();
    m_stateSelector.reset();
    m_findDialog.reset();
}

void TZelCityMap::NewDocument()
{
    // Asked before the swap, while the old pages can still be compared; on the constructor's call
    // there is no document yet. The editor and the paint must also let go of the old page before
    // the assignment below drops this control's reference to it.
    const bool findWasOurs = m_document && FindPageIsOurs();
    CurrentLayersEdit()->ShowPage(nullptr);
    m_viewPaint->Cancel();
    m_document = MakeRef<TMapDocument>();
    m_readFileName.clear();
    // Set before the first page is added, so the current editor is already the observer when that
    // page comes.
    m_document->Pages()->SetLayerListObserver(CurrentLayersEdit());
    m_document->Pages()->Add();
    m_document->SetPaintHook([this](TMapPage& page, Canvas& canvas) { RaiseMapPaint(page, canvas); });
    HandViewToPages();
    RefreshFindPage(findWasOurs);
}

void TZelCityMap::ConnectLayersEdit(TMapLayersEdit& editor)
{
    editor.OnMapVisibleChange = [this](TMapLayersEdit*) { LayersVisibleChange(); };
    editor.OnCommsVisibleChange = [this](TMapLayersEdit*) { LayersVisibleChange(); };
    editor.OnEditChange = [this](TMapLayersEdit*) { LayersInspectorPageChange(); };
}

TMapLayersEdit* TZelCityMap::CurrentLayersEdit() const
{
    // An attached inspector's editor takes precedence; the control's own one serves only while
    // none is attached.
    return m_externalLayersEdit ? m_externalLayersEdit : m_layersEdit.get();
}

void TZelCityMap::HandLayersEditToPages()
{
    m_document->Pages()->SetLayerListObserver(CurrentLayersEdit());
    // The internal editor hears nothing while an inspector is attached, so
    // it must not keep a page that may go meanwhile.
    if (m_externalLayersEdit) m_layersEdit->ShowPage(nullptr);
    CurrentLayersEdit()->ShowPage(CurrentPage());
}

bool TZelCityMap::get_LayersEdit() const { return m_layersEdit->isVisible(); }

void TZelCityMap::set_LayersEdit(bool visible) { m_layersEdit->setVisible(visible); }

// The editor outlives this control or its attachment: it must keep neither
// this control's handlers nor one of its pages.
void TZelCityMap::DetachExternalLayersEdit()
{
    if (!m_externalLayersEdit) return;
    // Otherwise the end of an editor detached long ago would still run the handler from
    // SetLayerInspector and clear the pointer to whichever editor is attached by then.
    disconnect(m_externalGone);
    m_externalLayersEdit->OnMapVisibleChange = nullptr;
    m_externalLayersEdit->OnCommsVisibleChange = nullptr;
    m_externalLayersEdit->OnEditChange = nullptr;
    m_externalLayersEdit->ShowPage(nullptr);
    m_externalLayersEdit = nullptr;
}

void TZelCityMap::SetLayerInspector(TMapLayerInspector* inspector)
{
    // The old editor is released even when the same inspector is set again. A null inspector leads
    // back to the control's own editor.
    DetachExternalLayersEdit();
    m_externalLayersEdit = inspector ? inspector->LayersEdit() : nullptr;
    if (m_externalLayersEdit) {
        ConnectLayersEdit(*m_externalLayersEdit);
        // The pages must never report to an editor that is gone.
        m_externalGone = connect(m_externalLayersEdit, &QObject::destroyed, this, [this] {
            // Only the pointer is cleared here, not the handlers: destroyed is sent from QObject's
            // destructor, when the editor's own members are already gone, so
            // DetachExternalLayersEdit must not run on it.
            m_externalLayersEdit = nullptr;
            HandLayersEditToPages();
        });
    }
    HandLayersEditToPages();
}

void TZelCityMap::LayersVisibleChange()
{
    // Repaints at once, so the host's handler runs after the paint event for the new visibility.
    repaint();
    LayersInspectorPageChange();
}

void TZelCityMap::LayersInspectorPageChange()
{
    if (OnLayersChange) OnLayersChange(this, CurrentLayersEdit()->ActivePageIndex());
}

bool TZelCityMap::get_FindDialog() const
{
    TMapFind* find = TMapFind::Instance();
    return find && find->isVisible();
}

void TZelCityMap::ShowFindDialog(TMapPage* page, int32_t x, int32_t y)
{
    if (TMapFind* find = TMapFind::Instance()) find->ShowFor(page, x, y);
}

void TZelCityMap::ShowFindDialog()
{
    if (TMapPage* page = CurrentPage()) ShowFindDialog(page, -1, -1);
}

void TZelCityMap::SetFindPage(TMapPage* page)
{
    if (TMapFind* find = TMapFind::Instance()) find->SetFindPage(page);
}

bool TZelCityMap::FindPageIsOurs() const
{
    // The find window may be searching another control's page, so its page is compared by address
    // with this document's pages and is never dereferenced.
    TMapFind* find = TMapFind::Instance();
    if (!find || !find->Page()) return false;
    const TMapPages& pages = *m_document->Pages();
    for (int i = 0; i < pages.Count(); ++i)
        if (pages.Page(i) == find->Page()) return true;
    return false;
}

// A map opened or replaced takes the pages the find window searched; it then
// searches the new current page rather than one that left the map.
void TZelCityMap::RefreshFindPage(bool wasOurs)
{
    if (wasOurs && !FindPageIsOurs()) SetFindPage(CurrentPage());
}

TMapPage* TZelCityMap::CurrentPage() const { return m_document->Pages()->CurrentPage(); }

void TZelCityMap::HandViewToPages()
{
    // Called for a new or opened document, on resize and again before each paint of a page, so the
    // pages work with the widget's current size.
    m_document->SetView(this, 0, height(), width(), 0);
}

void TZelCityMap::set_FileName(const std::string& fileName)
{
    m_fileName = fileName;
    if (fileName.empty()) {
        NewDocument();
        update();
        return;
    }
    // On success m_fileName itself becomes the path of the cached file. On failure it keeps the
    // URL, and the map shown so far stays open.
    if (TMapCache::IsUrl(fileName) && !ResolveUrl(m_fileName)) return;
    OpenFile();
}

bool TZelCityMap::ResolveUrl(std::string& fileName)
{
    auto cacheFile = TMapCache::FileFor(fileName);
    if (!cacheFile) {
        ShowMessage("Error loading map!",
                    "«" + fileName + "»: the URL names no file, or the map cache folder cannot be made");
        return false;
    }
    // 100 means that no download is running. Events are handled during a download, so a second URL
    // can be set meanwhile; it is refused without a message.
    if (m_progress != 100) return false;  // a download is already running
    std::error_code error;
    // With HTTPCaching off an existing cache file is not read, and the map is fetched each time.
    // The error code keeps a failing file check from throwing.
    if (HTTPCaching && std::filesystem::exists(*cacheFile, error)) {
        if (TMapCache::HoldsMap(*cacheFile)) {
            fileName = *cacheFile;
            return true;
        }
        // Damaged since it was cached (or left by an older version that kept
        // whatever arrived): fetch it again rather than fail on it forever.
        std::filesystem::remove(*cacheFile, error);
    }
    std::string url = fileName;
    std::replace(url.begin(), url.end(), '\\', '/');
    // The control may be deleted while the download runs, and fileName refers to its m_fileName.
    // Neither may be touched before the pointer is checked.
    QPointer<TZelCityMap> alive(this);
    std::string failure;
    bool fetched = Download(url, *cacheFile, failure);
    if (!alive) return false;  // destroyed while the download ran
    // Set before any message appears, so the loading box is gone from the next paint and another
    // URL can be opened.
    m_progress = 100;
    update();
    if (!fetched) {
        ShowMessage("Error loading map!", "«" + url + "»: " + failure);
        return false;
    }
    fileName = *cacheFile;
    return true;
}

// The old cache file stays until a whole new map replaces it.
bool TZelCityMap::Download(const std::string& url, const std::string& cacheFile, std::string& failure)
{
    // Marks the download as running; the repaint shows the empty loading box before the transfer
    // starts.
    m_progress = 0;
    repaint();
    TDownloadRequest request;
    request.Url = url;
    request.Target = cacheFile;
    request.Proxy = {Proxy, ProxyPort, ProxyUser, ProxyPassword};
    request.Limits = DownloadLimits;
    QPointer<TZelCityMap> alive(this);
    return TBackgroundDownload::Run(request,
                                    [this, alive](int percent) {
                                        if (!alive) return;
                                        // Capped at 99 because 100 stands for idle: a report of
                                        // 100 would hide the box and let a second download in
                                        // before Run has returned.
                                        m_progress = std::min(percent, 99);
                                        update();
                                    },
                                    failure);
}

void TZelCityMap::OpenFile()
{
    const bool findWasOurs = FindPageIsOurs();
    // Open replaces the content of the same document object, so a paint still reading its lists
    // has to stop first.
    m_viewPaint->Cancel();
    // m_readFileName changes only when the file was read, whereas m_fileName already holds the
    // name that was asked for. The steps below run either way.
    if (m_document->Open(m_fileName) == OpenOk) m_readFileName = m_fileName;
    HandViewToPages();
    CentrePagesOnContent();
    m_document->Pages()->SetLayerListObserver(m_document->Pages()->LayerListObserver());
    RefreshFindPage(findWasOurs);
    update();
}

void TZelCityMap::CentrePagesOnContent()
{
    // The centre of the content comes to the centre of the view.  (Putting
    // the view's top-left corner on it, as the component once did, showed
    // only the south-east quarter of a freshly opened map.)
    TMapPages& pages = *m_document->Pages();
    // Every page is centred, not just the current one, so switching pages later also starts at the
    // content.
    for (int i = 0; i < pages.Count(); ++i) {
        pages.Page(i)->CentreViewOnContent(width(), height());
    }
}

void TZelCityMap::RaiseMapPaint(TMapPage& page, Canvas& canvas)
{
    if (!OnMapPaint) return;
    // The host receives the visible part of the page in map coordinates, as left, top, right and
    // bottom.
    TPoint origin = page.GetViewCoord();
    TSize size = page.ViewSize();
    OnMapPaint(this, canvas, &page, {origin.X, origin.Y, origin.X + size.Width, origin.Y + size.Height});
}

TSize TZelCityMap::ClientSize() const { return {width(), height()}; }

// Pictures hold the screen's device pixels, so the map is sharp on dense screens.
std::unique_ptr<Canvas> TZelCityMap::CreatePicture(int32_t w, int32_t h)
{
    return std::make_unique<QtCanvas>(w, h, devicePixelRatioF());
}

void TZelCityMap::PresentPicture(const Canvas&, int32_t, int32_t)
{
    // The control composes its own frames; a picture painted for it from
    // outside only says that the page wants painting.
    m_viewPaint->Invalidate();
    update();
}

void TZelCityMap::PaintNow()
{
    // Invalidated here as well as in paintEvent, because m_ownPaint may still be set by a pan or
    // slice whose update is pending. The repaint runs one slice only, so a large page may still
    // show its last frame on return.
    m_viewPaint->Invalidate();
    repaint();
}

void TZelCityMap::SetPaintSlice(std::chrono::microseconds budget, uint64_t objects)
{
    m_viewPaint->SetSlice(budget, objects);
}

void TZelCityMap::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    TMapPage* page = CurrentPage();
    if (page) {
        HandViewToPages();
        // Reading the flag also clears it, so it covers one paint event. Any other event, even a
        // mere uncovering of the window, has the content drawn again.
        if (!std::exchange(m_ownPaint, false)) m_viewPaint->Invalidate();
        const TPoint origin = page->GetViewCoord();
        // This value identifies the picture: another document, page, visible content or pixel
        // ratio makes a running paint stale.
        const TMapViewPaint::TView view{m_document.Get(), page,
                                        PageContentView(*page, origin.X, origin.Y, width(), height()),
                                        devicePixelRatioF()};
        const int w = width(), h = height();
        m_viewPaint->Update(*page, view, [page, w, h](Canvas& picture) { PaintDecorations(*page, picture, w, h); });
        const QImage& frame = m_viewPaint->Frame();
        // During a long paint the frame can still have the size from before a resize, and the
        // uncovered part needs a background. Sizes are compared in logical pixels: a frame 1600
        // pixels wide at ratio 2 counts as 800.
        if (frame.deviceIndependentSize().toSize() != size()) painter.fillRect(rect(), palette().window());
        painter.drawImage(QPoint(0, 0), frame);
        PaintFoundMark(painter, *page);
    } else {
        painter.fillRect(rect(), palette().window());
    }
    if (m_progress < 100) PaintLoadingBox(painter);
}

void TZelCityMap::PaintLoadingBox(QPainter& painter)
{
    const int w = width(), h = height();
    const QColor grey(0xAF, 0xAF, 0xAF);
    // Right and bottom are exclusive here, while a QRect built from two points includes its last
    // pixel, hence the minus one. With equal left and right the box is empty.
    auto box = [&](int left, int top, int right, int bottom, QColor color) {
        painter.fillRect(QRect(QPoint(left, top), QPoint(right - 1, bottom - 1)), color);
    };
    box((w - 140) / 2, (h - 50) / 2 - 30, (w - 140) / 2 + 140, (h - 20) / 2 + 50, grey);
    box((w - 104) / 2, (h - 20) / 2, (w - 104) / 2 + 104, (h - 20) / 2 + 20, grey);
    // One pixel per percent: in a window 400 wide the trough runs from 148 to 252, and at 40
    // percent the bar fills 150 to 190.
    box((w - 104) / 2 + 2, (h - 20) / 2 + 2, (w - 104) / 2 + m_progress + 2, (h - 20) / 2 + 18, Qt::red);
    painter.setPen(Qt::white);
    QFontMetrics metrics = painter.fontMetrics();
    painter.drawText(QPoint((w - 100) / 2 - 5, (h - 20) / 2 - 20 + metrics.ascent()), QString::fromUtf8("Загрузка карты"));
}

void TZelCityMap::resizeEvent(QResizeEvent*)
{
    // The nested resize event meets both minimums and so ends there. The view handed over below is
    // the corrected size.
    if (width() < MinWidth || height() < MinHeight) resize(std::max(width(), MinWidth), std::max(height(), MinHeight));
    HandViewToPages();
}

TPoint TZelCityMap::MapPointAt(int px, int py) const
{
    TMapPage* page = CurrentPage();
    if (!page) return {};
    TPoint origin = page->GetViewCoord();
    int64_t scale = page->Scale();
    // At scale 200, pixel 50 with origin 1000 gives 1000 + 50 * 100 / 200 = 1025. The product is
    // taken in 64 bits, and fractions are cut off.
    return {int32_t(origin.X + int64_t(px) * 100 / scale), int32_t(origin.Y + int64_t(py) * 100 / scale)};
}

void TZelCityMap::mousePressEvent(QMouseEvent* event)
{
    QPoint at = event->position().toPoint();
    FormMouseDown(ButtonOf(*event), ShiftOf(*event), at.x(), at.y());
}

void TZelCityMap::mouseMoveEvent(QMouseEvent* event)
{
    QPoint at = event->position().toPoint();
    FormMouseMove(ShiftOf(*event), at.x(), at.y(), event->buttons() & Qt::RightButton);
}

void TZelCityMap::mouseReleaseEvent(QMouseEvent* event)
{
    QPoint at = event->position().toPoint();
    // Only the release passes the screen position on, since the state selector is placed in screen
    // coordinates.
    FormMouseUp(ButtonOf(*event), ShiftOf(*event), at.x(), at.y(), event->globalPosition().toPoint());
}

void TZelCityMap::FormMouseDown(TMouseButton button, TShiftState shift, int px, int py)
{
    if (button == mbRight) m_viewPaint->NoteDragStart();
    m_anchor = QPoint(px, py);
    m_dragged = false;
    if (OnMapMouseDown && CurrentPage()) {
        TPoint at = MapPointAt(px, py);
        OnMapMouseDown(this, button, shift, at.X, at.Y);
    }
    // Set after the host's handler, so a right drag does not start panning while the handler of a
    // first press is still running.
    m_pressed = true;
}

void TZelCityMap::FormMouseMove(TShiftState shift, int px, int py, bool rightHeld)
{
    TMapPage* page = CurrentPage();
    if (!page) return;
    if (rightHeld && m_pressed) {
        // Set even when the move is less than a map unit, so the release after it does not count
        // as a click.
        m_dragged = true;
        // Pixels become map units, and the origin moves against the mouse. At scale 50, 10 pixels
        // to the right take 20 from origin X; at scale 400, 3 pixels give 0 and the fourth gives
        // 1.
        int32_t dx = int32_t(int64_t(px - m_anchor.x()) * 100 / page->Scale());
        int32_t dy = int32_t(int64_t(py - m_anchor.y()) * 100 / page->Scale());
        TPoint origin = page->GetViewCoord();
        page->SetViewCoord(origin.X - dx, origin.Y - dy);
        // Moves smaller than a map unit keep the anchor, so they add up.
        if (dx != 0) m_anchor.setX(px);
        if (dy != 0) m_anchor.setY(py);
        // Marks the coming paint event as a pan, so that the finished content can be moved instead
        // of invalidated.
        m_ownPaint = true;
        m_viewPaint->NotePan();
        update();
        ShowNavigators();
        if (OnMapMove) OnMapMove(this, page);
        return;
    }
    if (OnMapMouseMove) {
        TPoint at = MapPointAt(px, py);
        OnMapMouseMove(this, shift, at.X, at.Y);
    }
}

void TZelCityMap::ShowNavigators()
{
    if (m_xNavigator) m_xNavigator->ShowCoord();
    if (m_yNavigator) m_yNavigator->ShowCoord();
}

void TZelCityMap::FormMouseUp(TMouseButton button, TShiftState shift, int px, int py, QPoint screen)
{
    m_anchor = QPoint(px, py);
    if (OnMapMouseUp && CurrentPage()) {
        TPoint at = MapPointAt(px, py);
        OnMapMouseUp(this, button, shift, at.X, at.Y);
    }
    m_pressed = false;
    // The handler may have opened another map or page: look again.
    TMapPage* page = CurrentPage();
    // A drag is not a click, and without a click handler or the state selector the hit tests are
    // skipped.
    if (m_dragged || !page || (!OnMapObjectClick && !OnCommObjectClick && !CommStateSelector)) return;
    TPoint at = MapPointAt(px, py);
    // Networks are drawn after the layers, so they are tried first; layer objects get the click
    // only when no network object is hit.
    if (!ClickCommObject(*page, button, shift, at, screen)) ClickMapObject(*page, button, shift, at);
}

bool TZelCityMap::ClickCommObject(TMapPage& page, TMouseButton button, TShiftState shift, TPoint at, QPoint screen)
{
    TMapCommLevels& levels = *page.CommLevels();
    for (int i = levels.Count() - 1; i >= 0; --i) {
        TMapComms* level = levels.Layer(i);
        if (!level->Visible() || level->Hidden()) continue;
        TMapComm* hit = level->HitTest(at.X, at.Y);
        if (!hit) continue;
        // The selector opens on a right click, and OnCommObjectClick is raised as well. A hit ends
        // the search even if neither applies, so nothing beneath it is clicked.
        if (CommStateSelector && button == mbRight) m_stateSelector->Show(hit, screen.x(), screen.y());
        if (OnCommObjectClick) OnCommObjectClick(this, button, shift, hit);
        return true;
    }
    return false;
}

void TZelCityMap::ClickMapObject(TMapPage& page, TMouseButton button, TShiftState shift, TPoint at)
{
    // Layers are searched from last to first, and the first one with an object at the point ends
    // the search, whether or not a handler is set.
    for (int i = page.LayerCount() - 1; i >= 0; --i) {
        TMapObjects* layer = page.Layer(i);
        if (!layer->Visible()) continue;
        int found = layer->FindObject(at.X, at.Y);
        if (found < 0) continue;
        if (OnMapObjectClick) OnMapObjectClick(this, button, shift, layer->Item(found));
        return;
    }
}

void TZelCityMap::set_XNavigator(TMapNavigate* navigator)
{
    m_xNavigator = navigator;
    // The number tells the navigator its axis: 1 for X, whose angle Navigate passes as the second
    // coordinate, and 2 for Y, the first.
    if (navigator) navigator->AttachTo(this, 1);
}

void TZelCityMap::set_YNavigator(TMapNavigate* navigator)
{
    m_yNavigator = navigator;
    if (navigator) navigator->AttachTo(this, 2);
}

void TZelCityMap::NavigatorGone(TMapNavigate* navigator)
{
    // Both are checked, as one navigator may serve both axes. ShowNavigators and the destructor
    // would otherwise call one that is gone.
    if (m_xNavigator == navigator) m_xNavigator = nullptr;
    if (m_yNavigator == navigator) m_yNavigator = nullptr;
}

void TZelCityMap::Navigate()
{
    TMapPage* page = CurrentPage();
    if (!m_xNavigator || !m_yNavigator || !page) return;
    // The navigators' signed angles, not their degree boxes alone: a box
    // showing "-0" must keep its hemisphere.
    TPoint at = page->GeoToLinearCoord(m_yNavigator->GetAngle(), m_xNavigator->GetAngle());
    // The point becomes the view's origin, not its centre, and OnMapMove is not raised. The update
    // is not marked as a pan, so the content is drawn whole.
    page->SetViewCoord(at.X, at.Y);
    update();
}

void TZelCityMap::OnFindFocused(int32_t x, int32_t y)
{
    TMapPage* page = CurrentPage();
    if (!page) return;
    // Half the view, in map units, is taken off to centre the point: 800 pixels at scale 200 give
    // 400 * 100 / 200 = 200. MarkFound needs the new origin, so the view moves first.
    page->SetViewCoord(x - (width() / 2) * 100 / page->Scale(), y - (height() / 2) * 100 / page->Scale());
    // The view moved as by a pan: whoever follows the origin hears of it.
    if (OnMapMove) OnMapMove(this, page);
    MarkFound({x, y});
    update();
}

// Drawn over the picture on the window's thread, never into the model: the
// object's own selected flag stays as the user left it.
void TZelCityMap::MarkFound(TPoint at)
{
    m_foundMark = at;
    if (!m_foundMarkTimer) {
        // Made at the first find and owned by the control. Starting it again for a later find
        // restarts the time, so an earlier mark's timeout cannot remove the new one.
        m_foundMarkTimer = new QTimer(this);
        m_foundMarkTimer->setSingleShot(true);
        connect(m_foundMarkTimer, &QTimer::timeout, this, [this] {
            m_foundMark.reset();
            update();
        });
    }
    m_foundMarkTimer->start(FoundMarkMilliseconds);
    if (TMapPage* page = CurrentPage()) {
        const TPoint origin = page->GetViewCoord();
        const int64_t scale = page->Scale();
        MoveFindWindowOffPoint(QPoint(int((int64_t(at.X) - origin.X) * scale / 100),
                                      int((int64_t(at.Y) - origin.Y) * scale / 100)));
    }
}

void TZelCityMap::PaintFoundMark(QPainter& painter, const TMapPage& page) const
{
    if (!m_foundMark) return;
    const TPoint origin = page.GetViewCoord();
    const int64_t scale = page.Scale();
    // The reverse of MapPointAt, but keeping fractions: map X 1025 with origin 1000 at scale 200
    // lies at pixel 50. Worked out anew in each paint, so the mark follows pans.
    const QPointF at((int64_t(m_foundMark->X) - origin.X) * scale / 100.0,
                     (int64_t(m_foundMark->Y) - origin.Y) * scale / 100.0);
    // The loading box may be drawn next with the same painter and must not inherit the smoothing
    // or the pen.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0xFF, 0x20, 0x20), 3));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(at, 14, 14);
    painter.drawEllipse(at, 4, 4);
    painter.restore();
}

void TZelCityMap::MoveFindWindowOffPoint(QPoint local)
{
    TMapFind* find = m_findDialog.get();
    if (!find || !find->isVisible()) return;
    const QPoint global = mapToGlobal(local);
    // The margin of 20 pixels also moves a window that merely comes close to the mark.
    const QRect frame = find->frameGeometry().adjusted(-20, -20, 20, 20);
    if (!frame.contains(global)) return;
    // To the side of the map the point is not on.
    const QRect map(mapToGlobal(QPoint(0, 0)), size());
    // For a point in the left half the window's right edge goes to the map's: with the map at 100
    // to 899 and a window 300 wide, left is 599. Its height on the screen stays.
    const int left = local.x() < width() / 2 ? map.right() - find->frameGeometry().width() : map.left();
    find->move(left, find->y());
}

}  // namespace kartolo
