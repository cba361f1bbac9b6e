/*
 * Moves routes between the session and a file in whole steps: the bytes are made or parsed
 * completely before the file or the layer is touched. Both calls return a default result,
 * unchanged and without a message, when there is nothing to do, so only a message tells a failure
 * from that.
 */
#include "viewer/core/RouteStorage.h"

#include "base/FileIO.h"
#include "viewer/core/RouteFile.h"
#include "viewer/core/ViewerSession.h"

namespace kartolo {

TRouteStorageResult SaveRoutes(const TViewerSession& session, const std::string& path)
{
    std::vector<TRouteRecord> records = session.RouteRecords();
    if (records.empty()) return {};
    if (FileWriteResult written = WriteFileAtomically(path, WriteRouteFile(records)); !written)
        return {false, "Не удалось сохранить маршруты в файл «" + path + "» (" + written.Error +
                           "). Прежний файл не изменён."};
    return {true, {}};
}

TRouteStorageResult LoadRoutes(TViewerSession& session, const std::string& path)
{
    // Without a routes layer the file is not even opened, so a missing one gives no message here.
    if (!session.RoutesLayer()) return {};
    FileReadResult read = ReadFileLimited(path, MostRouteFileBytes);
    if (!read) return {false, "Не удалось открыть файл маршрутов «" + path + "» (" + read.Error + ")."};
    TRouteFileContent content = ReadRouteFile(read.Bytes);
    if (content.Status == TRouteFileStatus::NotRouteFile) return {};
    if (content.Status == TRouteFileStatus::Damaged)
        return {false, "Файл маршрутов «" + path + "» повреждён (" + content.Error +
                           "). Маршруты на карте не изменены."};
    session.ReplaceRoutes(content.Records);
    return {true, {}};
}

}  // namespace kartolo
