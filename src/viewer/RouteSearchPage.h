#pragma once
// The route search page of the route window: the two end point buttons and
// their labels, the search's settings and the button that runs it.  A press
// on the map picks an end point while its button is down and this page is
// on top (the session does the picking; this page keeps the buttons and the
// labels in step with it).

#include <QWidget>

#include "base/RefCounted.h"

class QCheckBox;
class QGridLayout;
class QComboBox;
class QLabel;
class QProgressDialog;
class QSpinBox;
class QToolButton;

namespace kartolo {

class TMapCommNode;
class TMapCommTraces;
class TMapPage;
class TViewerSession;

class TRouteSearchPage final : public QWidget {
    Q_OBJECT

public:
    TRouteSearchPage(TViewerSession& session, QWidget* parent);
    ~TRouteSearchPage() override;

    QToolButton* StartPoint = nullptr;
    QToolButton* EndPoint = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QToolButton* CompileRoute = nullptr;
    QToolButton* SpeedButton8 = nullptr;
    QCheckBox* cleartable = nullptr;
    QComboBox* Algoritm = nullptr;
    QSpinBox* CountEdit = nullptr;
    QSpinBox* WidthEdit = nullptr;
    QSpinBox* DepthEdit = nullptr;
    QLabel* PercentLabel = nullptr;
    QSpinBox* PercentEdit = nullptr;

    void StartPointClick();
    void EndPointClick();
    // The search runs on a thread of its own behind a modal progress box
    // with "Отмена", which stops it keeping the routes found so far.
    void CompileRouteClick();
    // Whether this page is the one on top; picking happens only then.
    void SetOnTop(bool onTop);

    // The button pressed last: 1 start, 2 end, 0 none yet.
    int LastPointButton() const { return m_lastPointButton; }
    const TMapCommTraces* Search() const { return m_search.Get(); }

signals:
    // The progress box is up; tests answer it.
    void SearchProgressShown(QProgressDialog& progress);

private:
    QSpinBox* AddSpinEdit(QGridLayout& grid, int row, const char* utf8Label, int minimum, int maximum,
                          int value);
    Ref<TMapCommTraces> RunSearch(TMapPage& page, TMapCommNode& start, TMapCommNode& end);
    void PickingChanged();
    void ShowEndPoints();

    TViewerSession& m_session;
    int m_observer = 0;
    bool m_onTop = false;
    int m_lastPointButton = 0;
    Ref<TMapCommTraces> m_search;
};

}  // namespace kartolo
