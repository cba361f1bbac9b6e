#pragma once
// Kartolo.IZelKartolo, the root object at /ZelKartolo: the open map, the
// window's visibility, the current page and the routes and mobile-objects
// layers of the viewer session.

#include <QDBusAbstractAdaptor>
#include <QDBusObjectPath>
#include <QString>

namespace kartolo {

class TAutomationObject;
class TAutomationServer;
class TViewerHost;
class TViewerSession;

class TZelKartoloAutoObject : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "Kartolo.IZelKartolo")
    Q_PROPERTY(QString Version READ Version)
    Q_PROPERTY(bool Visible READ Visible WRITE SetVisible)
    Q_PROPERTY(int CurrentPage READ CurrentPage WRITE SetCurrentPage)
    Q_PROPERTY(bool RoutesVisible READ RoutesVisible WRITE SetRoutesVisible)

public:
    explicit TZelKartoloAutoObject(TAutomationObject& object);

    QString Version() const;
    bool Visible() const;
    void SetVisible(bool visible);
    // -1 without pages.
    int CurrentPage() const;
    // Ignored outside the pages.
    void SetCurrentPage(int index);
    // False without a map; setting it then does nothing.
    bool RoutesVisible() const;
    void SetRoutesVisible(bool visible);

public slots:
    void Open(const QString& FileName);
    void Repaint();
    // A new collection over the session's layer; "/" without a map.
    QDBusObjectPath Routes();
    QDBusObjectPath Mobiles();

private:
    TAutomationServer& Server() const;
    TViewerSession& Session() const;
    TViewerHost* Host() const;

    TAutomationObject& m_object;
};

}  // namespace kartolo
