#pragma once
// The layers editor as a component of its own, which a host hands to the map
// control in place of the control's internal editor.

#include <QPointer>

#include "editors/MapLayersEdit.h"

class QWidget;

namespace kartolo {

// A layers editor as a non-visual component: its window starts without a
// parent; the host may move, show, embed it and set its notifications.  When
// the window was put into a control that goes first, the inspector is left
// without one and its calls do nothing.
class TMapLayerInspector {
public:
    using NotifyEvent = TMapLayersEdit::NotifyEvent;

    TMapLayerInspector();
    ~TMapLayerInspector();
    TMapLayerInspector(const TMapLayerInspector&) = delete;
    TMapLayerInspector& operator=(const TMapLayerInspector&) = delete;

    TMapLayersEdit* LayersEdit() const { return m_edit.data(); }

    bool get_Visible() const;
    void set_Visible(bool visible);
    bool get_ReadOnly() const;
    void set_ReadOnly(bool readOnly);
    void set_MapPage(TMapPage* page);
    void set_Parent(QWidget* parent);
    // Only the position is taken; the window keeps its size.
    void SetBounds(int left, int top, int width, int height);

    NotifyEvent get_OnMapVisibleChange() const;
    void set_OnMapVisibleChange(NotifyEvent event);
    NotifyEvent get_OnCommsVisibleChange() const;
    void set_OnCommsVisibleChange(NotifyEvent event);
    NotifyEvent get_OnEditChange() const;
    void set_OnEditChange(NotifyEvent event);

private:
    QPointer<TMapLayersEdit> m_edit;
};

}  // namespace kartolo
