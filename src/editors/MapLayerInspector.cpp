/*
 * Wraps a TMapLayersEdit that it creates and deletes, passing properties and event handlers
 * through to it. Nothing is cached here, so the state lives in the edit alone. Each forwarding
 * call tests m_edit first: without an edit, setters do nothing and getters return false or an
 * empty handler.
 */
#include "editors/MapLayerInspector.h"

namespace kartolo {

TMapLayerInspector::TMapLayerInspector() : m_edit(new TMapLayersEdit) {}

TMapLayerInspector::~TMapLayerInspector() { delete m_edit.data(); }

bool TMapLayerInspector::get_Visible() const { return m_edit && m_edit->get_Visible(); }

void TMapLayerInspector::set_Visible(bool visible)
{
    if (m_edit) m_edit->set_Visible(visible);
}

bool TMapLayerInspector::get_ReadOnly() const { return m_edit && m_edit->get_ReadOnly(); }

void TMapLayerInspector::set_ReadOnly(bool readOnly)
{
    if (m_edit) m_edit->set_ReadOnly(readOnly);
}

void TMapLayerInspector::set_MapPage(TMapPage* page)
{
    if (m_edit) m_edit->ShowPage(page);
}

void TMapLayerInspector::set_Parent(QWidget* parent)
{
    if (m_edit) m_edit->set_Parent(parent);
}

void TMapLayerInspector::SetBounds(int left, int top, int, int)
{
    // Only the position is passed on; the width and height arguments are ignored.
    if (m_edit) m_edit->SetPosition(left, top);
}

TMapLayerInspector::NotifyEvent TMapLayerInspector::get_OnMapVisibleChange() const
{
    // Returned by value, so changing the result does not affect the handler in the edit.
    return m_edit ? m_edit->OnMapVisibleChange : NotifyEvent();
}

void TMapLayerInspector::set_OnMapVisibleChange(NotifyEvent event)
{
    if (m_edit) m_edit->OnMapVisibleChange = std::move(event);
}

TMapLayerInspector::NotifyEvent TMapLayerInspector::get_OnCommsVisibleChange() const
{
    return m_edit ? m_edit->OnCommsVisibleChange : NotifyEvent();
}

void TMapLayerInspector::set_OnCommsVisibleChange(NotifyEvent event)
{
    if (m_edit) m_edit->OnCommsVisibleChange = std::move(event);
}

TMapLayerInspector::NotifyEvent TMapLayerInspector::get_OnEditChange() const
{
    return m_edit ? m_edit->OnEditChange : NotifyEvent();
}

void TMapLayerInspector::set_OnEditChange(NotifyEvent event)
{
    // Replaces the handler set before; handlers are not chained.
    if (m_edit) m_edit->OnEditChange = std::move(event);
}

}  // namespace kartolo
