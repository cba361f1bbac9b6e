#pragma once
// The map control: a widget that owns one map document, opens maps from files
// or URLs, paints the current page, pans with the right mouse button and turns
// clicks into object events.  A host sets the published properties and events.

#include <QImage>
#include <QWidget>

class QTimer;

#include <optional>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "base/RefCounted.h"
#include "base/ViewWindow.h"
#include "control/MapDownloader.h"
#include "control/MouseTypes.h"
#include "editors/MapNavigationTarget.h"
#include "model/MapDocument.h"

namespace kartolo {

class Canvas;
class TMapComm;
class TMapFind;
class TMapLayerInspector;
class TMapLayersEdit;
class TMapNavigate;
class TMapObject;
class TMapPage;
class TMapStateSelector;
class TMapViewPaint;

// The visible part of a page in map units.
struct TMapRect {
    int32_t Left = 0;
    int32_t Top = 0;
    int32_t Right = 0;
    int32_t Bottom = 0;
};

class TZelCityMap : public QWidget, public IViewWindow, public IMapNavigationTarget {
    Q_OBJECT

public:
    static constexpr int MinWidth = 300;
    static constexpr int MinHeight = 200;

    using MapMoveEvent = std::function<void(TZelCityMap* sender, TMapPage* page)>;
    using MapMouseMoveEvent = std::function<void(TZelCityMap* sender, TShiftState shift, int32_t x, int32_t y)>;
    using MapMouseEvent =
        std::function<void(TZelCityMap* sender, TMouseButton button, TShiftState shift, int32_t x, int32_t y)>;
    using MapPaintEvent = std::function<void(TZelCityMap* sender, Canvas& hdc, TMapPage* page, TMapRect viewRect)>;
    using MapObjectClickEvent =
        std::function<void(TZelCityMap* sender, TMouseButton button, TShiftState shift, TMapObject* mapObject)>;
    using CommObjectClickEvent =
        std::function<void(TZelCityMap* sender, TMouseButton button, TShiftState shift, TMapComm* commObject)>;
    using LayersChangeEvent = std::function<void(TZelCityMap* sender, int pageIndex)>;

    explicit TZelCityMap(QWidget* parent = nullptr);
    ~TZelCityMap() override;

    TMapDocument* Document() const { return m_document.Get(); }
    // The current page, or none.
    TMapPage* CurrentPage() const override;

    const std::string& get_FileName() const { return m_fileName; }
    // Opens a map: a local file, or an "http:"/"https:" URL through the cache
    // folder.  Empty text gives a fresh document with one empty page.
    void set_FileName(const std::string& fileName);
    // The file the shown document was read from: a name that could not be
    // read leaves the document, and this, as they were (empty for a fresh
    // document).
    const std::string& ReadFileName() const { return m_readFileName; }

    // Published properties.
    std::string Proxy, ProxyUser, ProxyPassword;
    int32_t ProxyPort = 0;
    bool HTTPCaching = true;
    // Time-outs and the size cap of URL downloads.
    TDownloadLimits DownloadLimits;
    bool CommStateSelector = false;

    // Events (all optional).
    MapMoveEvent OnMapMove;
    MapMouseMoveEvent OnMapMouseMove;
    MapMouseEvent OnMapMouseDown;
    MapMouseEvent OnMapMouseUp;
    MapPaintEvent OnMapPaint;
    MapObjectClickEvent OnMapObjectClick;
    CommObjectClickEvent OnCommObjectClick;
    LayersChangeEvent OnLayersChange;

    TMapNavigate* XNavigator() const { return m_xNavigator; }
    TMapNavigate* YNavigator() const { return m_yNavigator; }
    void set_XNavigator(TMapNavigate* navigator);
    void set_YNavigator(TMapNavigate* navigator);
    // Both navigators' degrees, minutes and seconds become the view origin.
    void Navigate() override;
    void NavigatorGone(TMapNavigate* navigator) override;
    // The find dialog's callback: (x, y) comes to the centre of the view.
    void OnFindFocused(int32_t x, int32_t y);

    // Whether the internal layers editor's window is shown.
    bool get_LayersEdit() const;
    void set_LayersEdit(bool visible);
    TMapLayersEdit* InternalLayersEdit() const { return m_layersEdit.get(); }
    // The editor the pages report to: the attached inspector's, else the internal one.
    TMapLayersEdit* CurrentLayersEdit() const;
    // The inspector's editor takes the internal one's place (none gives it
    // back) and shows the current page.  An inspector that goes first gives
    // the place back by itself.
    void SetLayerInspector(TMapLayerInspector* inspector);
    // The layers editors' notifications: a visibility change repaints first;
    // both raise OnLayersChange with the editor's active tab.
    void LayersVisibleChange();
    void LayersInspectorPageChange();

    // The process-wide find window: whether it is shown; show it for a page
    // at (x, y) (centred for -1, -1) or for the current page; set its page.
    bool get_FindDialog() const;
    void ShowFindDialog(TMapPage* page, int32_t x, int32_t y);
    void ShowFindDialog();
    void SetFindPage(TMapPage* page);
    // This control's own find window; the process-wide one is TMapFind::Instance().
    TMapFind* OwnFindDialog() const { return m_findDialog.get(); }
    TMapStateSelector* StateSelector() const { return m_stateSelector.get(); }

    // Map coordinates of a pixel of the control on the current page.
    TPoint MapPointAt(int px, int py) const;
    int LoadingProgress() const { return m_progress; }
    // The map point a find result was centred on, while it is marked (for
    // a moment after the centring), else none.
    std::optional<TPoint> FoundMark() const { return m_foundMark; }
    static constexpr int FoundMarkMilliseconds = 1500;

    // The state selector's paint request.
    void _repaint() { update(); }

    // The paint path: its frame, its counts and the length of a paint slice
    // (a paint longer than that goes on at the next turn of the event loop).
    const TMapViewPaint& ViewPaint() const { return *m_viewPaint; }
    TMapViewPaint& ViewPaint() { return *m_viewPaint; }
    void SetPaintSlice(std::chrono::microseconds budget, uint64_t objects);

    // The view window of the pages.
    TSize ClientSize() const override;
    std::unique_ptr<Canvas> CreatePicture(int32_t width, int32_t height) override;
    void PresentPicture(const Canvas& picture, int32_t left, int32_t top) override;
    void PaintNow() override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void NewDocument();
    void ConnectLayersEdit(TMapLayersEdit& editor);
    void HandLayersEditToPages();
    void DetachExternalLayersEdit();
    // Whether the find window searches a page of this control's document.
    bool FindPageIsOurs() const;
    void RefreshFindPage(bool wasOurs);
    void HandViewToPages();
    bool ResolveUrl(std::string& fileName);
    bool Download(const std::string& url, const std::string& cacheFile, std::string& failure);
    void OpenFile();
    void CentrePagesOnContent();
    void RaiseMapPaint(TMapPage& page, Canvas& canvas);
    void PaintLoadingBox(QPainter& painter);
    void PaintFoundMark(QPainter& painter, const TMapPage& page) const;
    void MarkFound(TPoint at);
    // The find window steps aside when it covers the marked point.
    void MoveFindWindowOffPoint(QPoint local);

    void FormMouseDown(TMouseButton button, TShiftState shift, int px, int py);
    void FormMouseMove(TShiftState shift, int px, int py, bool rightHeld);
    void FormMouseUp(TMouseButton button, TShiftState shift, int px, int py, QPoint screen);
    bool ClickCommObject(TMapPage& page, TMouseButton button, TShiftState shift, TPoint at, QPoint screen);
    void ClickMapObject(TMapPage& page, TMouseButton button, TShiftState shift, TPoint at);
    void ShowNavigators();

    Ref<TMapDocument> m_document;
    std::string m_fileName;
    std::string m_readFileName;
    QPoint m_anchor;
    TMapNavigate* m_xNavigator = nullptr;
    TMapNavigate* m_yNavigator = nullptr;
    bool m_pressed = false;
    bool m_dragged = false;
    int m_progress = 100;
    std::unique_ptr<TMapLayersEdit> m_layersEdit;
    TMapLayersEdit* m_externalLayersEdit = nullptr;
    QMetaObject::Connection m_externalGone;
    std::unique_ptr<TMapStateSelector> m_stateSelector;
    std::unique_ptr<TMapFind> m_findDialog;
    // The picture of the view and how it is brought up to date; paint
    // events this control asked for itself (a pan step, the next slice of a
    // long paint) leave the content as it is, any other repaints it.
    std::unique_ptr<TMapViewPaint> m_viewPaint;
    bool m_ownPaint = false;
    std::optional<TPoint> m_foundMark;
    QTimer* m_foundMarkTimer = nullptr;
};

}  // namespace kartolo
