#pragma once
// What the viewer remembers between runs beyond its settings record (whose
// layout is fixed): the window's size, place and maximised state, and the
// last opened maps, and the user's answer, per map, to whether its scripts
// may run.  Kept with QSettings in "Kartolo-viewer.conf" beside the settings
// record.

#include <QObject>
#include <QStringList>

#include "viewer/core/ScriptTrust.h"

class QMainWindow;
class QMenu;

namespace kartolo {

class TViewerMemory final : public QObject, public ITrustStore {
    Q_OBJECT

public:
    static constexpr int MaxRecentMaps = 8;

    // `folder` is the settings record's folder; `menu` lists the recent maps.
    TViewerMemory(const QString& folder, QMenu& menu, QObject* parent = nullptr);

    void RestoreGeometry(QMainWindow& window) const;
    void SaveGeometry(const QMainWindow& window) const;

    // The map goes to the top of the list (once), the oldest beyond the
    // limit drops off.
    void NoteOpened(const QString& fileName);
    QStringList RecentMaps() const;

    std::optional<bool> RecallScriptTrust(const std::string& key) const override;
    void RememberScriptTrust(const std::string& key, bool allowed) override;

signals:
    // A recent map was chosen in the menu.
    void MapChosen(const QString& fileName);

private:
    void RebuildMenu();

    QString m_file;
    QMenu& m_menu;
};

}  // namespace kartolo
