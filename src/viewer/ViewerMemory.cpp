/*
 * Keeps the window geometry, the recent maps and the script answers in one INI file, opening a
 * short-lived QSettings on it for each access. The recent list is not cached: NoteOpened writes
 * it, then RebuildMenu reads it back and recreates the menu items, which emit MapChosen with their
 * path.
 */
#include "viewer/ViewerMemory.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QMainWindow>
#include <QMenu>
#include <QSettings>

namespace kartolo {
namespace {

constexpr const char* GeometryKey = "window/geometry";
constexpr const char* RecentKey = "maps/recent";
constexpr const char* TrustGroup = "scriptTrust/";

}  // namespace

TViewerMemory::TViewerMemory(const QString& folder, QMenu& menu, QObject* parent)
    : QObject(parent), m_file(QDir(folder).filePath("Kartolo-viewer.conf")), m_menu(menu)
{
    RebuildMenu();
}

void TViewerMemory::RestoreGeometry(QMainWindow& window) const
{
    QSettings settings(m_file, QSettings::IniFormat);
    // With nothing stored, as on a first run, the window keeps the size it already has.
    const QByteArray geometry = settings.value(GeometryKey).toByteArray();
    if (!geometry.isEmpty()) window.restoreGeometry(geometry);
}

void TViewerMemory::SaveGeometry(const QMainWindow& window) const
{
    QSettings settings(m_file, QSettings::IniFormat);
    settings.setValue(GeometryKey, window.saveGeometry());
}

QStringList TViewerMemory::RecentMaps() const
{
    QSettings settings(m_file, QSettings::IniFormat);
    return settings.value(RecentKey).toStringList();
}

void TViewerMemory::NoteOpened(const QString& fileName)
{
    // Entries are compared as text, so the path is made absolute first; otherwise one map opened
    // by a relative and a full name could be listed twice.
    const QString path = QFileInfo(fileName).absoluteFilePath();
    QStringList recent = RecentMaps();
    recent.removeAll(path);
    recent.prepend(path);
    while (recent.size() > MaxRecentMaps) recent.removeLast();
    {
        // The inner scope destroys this QSettings, which writes its changes out, before
        // RebuildMenu opens the file again.
        QSettings settings(m_file, QSettings::IniFormat);
        settings.setValue(RecentKey, recent);
    }
    RebuildMenu();
}

std::optional<bool> TViewerMemory::RecallScriptTrust(const std::string& key) const
{
    QSettings settings(m_file, QSettings::IniFormat);
    const QVariant answer = settings.value(TrustGroup + QString::fromStdString(key));
    // No answer yet is distinct from a refusal. Any stored text other than "allowed" counts as a
    // refusal.
    if (!answer.isValid()) return std::nullopt;
    return answer.toString() == QLatin1String("allowed");
}

void TViewerMemory::RememberScriptTrust(const std::string& key, bool allowed)
{
    QSettings settings(m_file, QSettings::IniFormat);
    settings.setValue(TrustGroup + QString::fromStdString(key), allowed ? "allowed" : "declined");
}

void TViewerMemory::RebuildMenu()
{
    m_menu.clear();
    const QStringList recent = RecentMaps();
    for (int i = 0; i < recent.size(); ++i) {
        const QString path = recent[i];
        // The number becomes the item's mnemonic: "/maps/town" in first place shows as "&1 town".
        QAction* item = m_menu.addAction(QString("&%1 %2").arg(i + 1).arg(QFileInfo(path).fileName()));
        item->setToolTip(path);
        item->setData(path);
        connect(item, &QAction::triggered, this, [this, path] { emit MapChosen(path); });
    }
    m_menu.setEnabled(!recent.isEmpty());
}

}  // namespace kartolo
