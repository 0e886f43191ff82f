/*
 * Puts a received database in place of the working file, and rebuilds a working file that an
 * interrupted restore left missing. swapFiles writes a full backup copy of the working file's
 * bytes, then renames the new file over the working one and reports each step through stepDone.
 * recoverMissingWorkingFile first tries to finish a leftover download, using the login from the
 * backup copy. If that fails it copies the backup back. Each attempt catches DbError and only logs
 * it, so the next attempt still runs.
 */
#include "core/db/swap.h"

#include "core/db/db_files.h"
#include "core/db/received_file.h"
#include "core/sqlite/db_error.h"
#include "core/sqlite/db_log.h"

#include <QFileInfo>

namespace db {

namespace {

const QString kDownloaded = QStringLiteral("tarvik.downloaded.db");
const QString kBackup = QStringLiteral("tarvik.backup.db");

// Finishes a restore that stopped before its file was in place.
bool recoverFromDownloaded(const QString& downloaded, const QString& workingPath) {
    const QString backup = siblingPath(workingPath, kBackup);
    try {
        // With the working file gone, only the backup copy still holds this device's login;
        // without a backup an empty login is passed.
        installReceivedFile(downloaded, QFileInfo::exists(backup) ? loginIn(backup) : KeptLogin{});
        // Side files left under the working name are removed before the rename, so none of them
        // meets the installed file.
        removeSideFiles(workingPath);
        renameReplacing(downloaded, workingPath);
        return true;
    } catch (const DbError& e) {
        qCDebug(lcDb).noquote() << QStringLiteral("%1 cannot be used: %2").arg(downloaded, e.message());
        return false;
    }
}

bool recoverFromBackup(const QString& backup, const QString& workingPath) {
    try {
        const QByteArray bytes = readWholeFile(backup);
        checkReceivedBytes(bytes);
        checkReceivedDatabase(backup);
        removeSideFiles(workingPath);
        // Writing the bytes rather than renaming keeps the backup available for a later recovery.
        writeWholeFile(workingPath, bytes); // the backup copy stays
        return true;
    } catch (const DbError& e) {
        qCDebug(lcDb).noquote() << QStringLiteral("%1 cannot be used: %2").arg(backup, e.message());
        return false;
    }
}

} // namespace

QByteArray swapFiles(const QString& newPath, const QString& workingPath, const RestoreStep& onStep) {
    stepDone(onStep, u"working-closed");
    const QString backup = siblingPath(workingPath, kBackup);
    qCDebug(lcDb).noquote() << QStringLiteral("DB swap\nold=%1\nnew=%2").arg(workingPath, backup);
    // The backup is complete before the rename, so a crash after the rename still leaves the old
    // bytes in the backup copy.
    QByteArray old = readWholeFile(workingPath);
    writeWholeFile(backup, old);
    stepDone(onStep, u"backup-written");
    qCDebug(lcDb).noquote() << QStringLiteral("DB swap\nold=") + newPath + QStringLiteral("\nnew=") +
                                   workingPath;
    renameReplacing(newPath, workingPath);
    stepDone(onStep, u"working-replaced");
    return old;
}

void recoverMissingWorkingFile(const QString& workingPath) {
    // An existing working file is left alone, even if it is damaged; only a missing one is rebuilt
    // here.
    if (QFileInfo::exists(workingPath))
        return;
    const QString downloaded = siblingPath(workingPath, kDownloaded);
    const QString backup = siblingPath(workingPath, kBackup);
    if (QFileInfo::exists(downloaded)) {
        qCDebug(lcDb).noquote() << QStringLiteral("working db missing, finishing the restore of ") +
                                       downloaded;
        if (recoverFromDownloaded(downloaded, workingPath))
            return;
    }
    // This is also reached when a downloaded file exists but fails to install. If the backup fails
    // as well, nothing is written here.
    if (QFileInfo::exists(backup)) {
        qCDebug(lcDb).noquote() << QStringLiteral("working db missing, recovering it from ") + backup;
        if (recoverFromBackup(backup, workingPath))
            return;
    }
}

void stepDone(const RestoreStep& onStep, QStringView step) {
    if (onStep)
        onStep(step);
}

} // namespace db
