/*
 * Answers calls on the root object by passing them to the viewer session and its host. Either the
 * host, its document, the pages or a layer may be absent, so members look them up afresh on each
 * call and fall back to a neutral answer or do nothing. Routes and Mobiles hand out further bus
 * objects through the server's Publish.
 */
#include "viewer/automation/ZelKartoloAutoObject.h"

#include <QDBusMessage>
#include <QFile>

#include "model/MapDocument.h"
#include "model/MapPages.h"
#include "viewer/automation/AutomationGuard.h"
#include "viewer/automation/AutomationIds.h"
#include "viewer/automation/AutomationObject.h"
#include "viewer/automation/AutomationServer.h"
#include "viewer/automation/ZelKTMobiles.h"
#include "viewer/automation/ZelKTRoutes.h"
#include "viewer/core/ViewerHost.h"
#include "viewer/core/ViewerSession.h"

namespace kartolo {

namespace {
// Counted in QString's 16-bit units before encoding; a name of exactly this length is still passed
// on.
constexpr qsizetype MaxFileNameLength = 4096;
}

TZelKartoloAutoObject::TZelKartoloAutoObject(TAutomationObject& object)
    : QDBusAbstractAdaptor(&object), m_object(object)
{
}

TAutomationServer& TZelKartoloAutoObject::Server() const { return m_object.Server(); }

TViewerSession& TZelKartoloAutoObject::Session() const { return Server().Session(); }

TViewerHost* TZelKartoloAutoObject::Host() const { return Session().Host(); }

QString TZelKartoloAutoObject::Version() const { return AutomationVersion; }

bool TZelKartoloAutoObject::Visible() const { return Host() && Host()->Visible(); }

void TZelKartoloAutoObject::SetVisible(bool visible)
{
    Guarded(m_object, [&] {
        if (Host()) Host()->SetVisible(visible);
    });
}

int TZelKartoloAutoObject::CurrentPage() const
{
    TMapDocument* document = Host() ? Host()->Document() : nullptr;
    // Every link is tested, since there may be a host without a document or a document without
    // pages.
    return document && document->Pages() ? document->Pages()->CurrentPageIndex() : -1;
}

void TZelKartoloAutoObject::SetCurrentPage(int index)
{
    Guarded(m_object, [&] {
        TMapDocument* document = Host() ? Host()->Document() : nullptr;
        TMapPages* pages = document ? document->Pages() : nullptr;
        // This also turns away -1, so a client may write back what CurrentPage gave it when there
        // were no pages.
        if (!pages || index < 0 || index >= pages->Count()) return;
        pages->SetCurrentPage(index);
        // Rebuilt after the switch, so that the menu is made with the new page already current.
        // Host() cannot be null here, because the pages were reached through it.
        Host()->RebuildPagesMenu();
    });
}

bool TZelKartoloAutoObject::RoutesVisible() const
{
    return Session().RoutesLayer() && Session().RoutesLayer()->Visible();
}

void TZelKartoloAutoObject::SetRoutesVisible(bool visible)
{
    if (TMapObjects* layer = Session().RoutesLayer()) layer->SetVisible(visible);
}

// A file name is the system's own bytes, not the map's code page: names
// with letters outside it still open.  A name longer than any path the
// system takes names no file and is not passed on (it would reach the
// recent-files record).
void TZelKartoloAutoObject::Open(const QString& FileName)
{
    Guarded(m_object, [&] {
        if (FileName.size() > MaxFileNameLength) return;
        if (Host()) Host()->OpenMap(QFile::encodeName(FileName).toStdString());
    });
}

void TZelKartoloAutoObject::Repaint()
{
    Guarded(m_object, [&] {
        Session().RoutesChanged();
        Session().RepaintMap();
    });
}

QDBusObjectPath TZelKartoloAutoObject::Routes()
{
    return Guarded(m_object, QDBusObjectPath("/"), [&] {
        TMapObjects* layer = Session().RoutesLayer();
        if (!layer) return QDBusObjectPath("/");
        // Each call makes a new object with its own path and reference, even for the same layer
        // and client, so a client calling twice has two to release. The adaptor goes on the new
        // object given to the lambda, not on the root. Publish runs the lambda before returning,
        // so capturing the layer pointer by reference holds.
        return Server().Publish("Routes", IidIZelKTRoutes, m_object.message().service(), [&](TAutomationObject& object) {
            new TZelKTRoutes(object, *layer);
        });
    });
}

QDBusObjectPath TZelKartoloAutoObject::Mobiles()
{
    return Guarded(m_object, QDBusObjectPath("/"), [&] {
        TMapObjects* layer = Session().MobilesLayer();
        if (!layer) return QDBusObjectPath("/");
        // The caller's bus name is recorded as holder of the first reference, so the collection is
        // given back if that client leaves the bus.
        return Server().Publish("Mobiles", IidIZelKTMobiles, m_object.message().service(), [&](TAutomationObject& object) {
            new TZelKTMobiles(object, *layer);
        });
    });
}

}  // namespace kartolo
