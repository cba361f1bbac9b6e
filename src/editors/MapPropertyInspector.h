#pragma once
// The property editor as a non-visual component: it owns one TMapObjEdit
// and forwards to it.  Giving it a parent discards the window and makes a
// new one inside that control; the notifications and the read-only flag are
// the component's and carry over, the shown object does not.

#include <QPointer>

#include "editors/MapObjEdit.h"

class QWidget;

namespace kartolo {

class TMapPropertyInspector {
public:
    using NotifyEvent = TMapObjEdit::NotifyEvent;

    TMapPropertyInspector();
    ~TMapPropertyInspector();
    TMapPropertyInspector(const TMapPropertyInspector&) = delete;
    TMapPropertyInspector& operator=(const TMapPropertyInspector&) = delete;

    // None when the control it was put into has gone; the calls then do nothing.
    TMapObjEdit* ObjEdit() const { return m_edit.data(); }

    bool get_Visible() const;
    void set_Visible(bool visible);
    bool get_ReadOnly() const { return m_readOnly; }
    void set_ReadOnly(bool readOnly);
    void SetBounds(int left, int top, int width, int height);
    void Show() { set_Visible(true); }
    void Hide() { set_Visible(false); }
    void set_MapObject(TMapObject* object);
    void set_MapComm(TMapComm* comm);
    void set_Parent(QWidget* parent);

    NotifyEvent get_OnVisibleChange() const { return m_onVisibleChange; }
    void set_OnVisibleChange(NotifyEvent event);
    NotifyEvent get_OnPropertyChange() const { return m_onPropertyChange; }
    void set_OnPropertyChange(NotifyEvent event);

private:
    void Connect();

    QPointer<TMapObjEdit> m_edit;
    bool m_readOnly = false;
    NotifyEvent m_onVisibleChange;
    NotifyEvent m_onPropertyChange;
};

}  // namespace kartolo
