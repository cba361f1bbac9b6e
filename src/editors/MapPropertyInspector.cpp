/*
 * Wraps the property editor window for a host and passes its calls on to it. The read-only flag
 * and both handlers are also kept here, so that Connect can hand them to a new editor when
 * set_Parent replaces the old one. Calls made while there is no editor are ignored, apart from
 * those stored settings.
 */
#include "editors/MapPropertyInspector.h"

namespace kartolo {

TMapPropertyInspector::TMapPropertyInspector() : m_edit(new TMapObjEdit) { Connect(); }

TMapPropertyInspector::~TMapPropertyInspector() { delete m_edit.data(); }

// Has to run after each creation of an editor, which otherwise starts writable and without
// handlers.
void TMapPropertyInspector::Connect()
{
    if (!m_edit) return;
    m_edit->set_ReadOnly(m_readOnly);
    m_edit->OnVisibleChange = m_onVisibleChange;
    m_edit->OnPropertyChange = m_onPropertyChange;
}

bool TMapPropertyInspector::get_Visible() const { return m_edit && m_edit->isVisible(); }

void TMapPropertyInspector::set_Visible(bool visible)
{
    if (m_edit) m_edit->setVisible(visible);
}

void TMapPropertyInspector::set_ReadOnly(bool readOnly)
{
    m_readOnly = readOnly;
    if (m_edit) m_edit->set_ReadOnly(readOnly);
}

void TMapPropertyInspector::SetBounds(int left, int top, int width, int height)
{
    if (m_edit) m_edit->setGeometry(left, top, width, height);
}

void TMapPropertyInspector::set_MapObject(TMapObject* object)
{
    if (m_edit) m_edit->set_MapObject(object);
}

void TMapPropertyInspector::set_MapComm(TMapComm* comm)
{
    if (m_edit) m_edit->set_MapComm(comm);
}

void TMapPropertyInspector::set_Parent(QWidget* parent)
{
    if (m_edit) {
        // Not told about its own going: it is replaced, not hidden by the host.
        m_edit->OnVisibleChange = nullptr;
        delete m_edit.data();
    }
    // The new editor starts hidden, with its default bounds and no object. The host has to set
    // these again, as only the settings in Connect carry over.
    m_edit = new TMapObjEdit(parent);
    Connect();
}

void TMapPropertyInspector::set_OnVisibleChange(NotifyEvent event)
{
    m_onVisibleChange = std::move(event);
    // Assigned from the member, because `event` has been moved from by now.
    if (m_edit) m_edit->OnVisibleChange = m_onVisibleChange;
}

void TMapPropertyInspector::set_OnPropertyChange(NotifyEvent event)
{
    m_onPropertyChange = std::move(event);
    if (m_edit) m_edit->OnPropertyChange = m_onPropertyChange;
}

}  // namespace kartolo
