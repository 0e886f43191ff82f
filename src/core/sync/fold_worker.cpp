/*
 * Folds the whole operation log into materialised entities, reading text pages in seq order from
 * the database thread. foldAndMaterialise first tries a fold thread, which overlaps reading the
 * next page with folding the current one. If that thread cannot start or ends without answering,
 * it logs the reason and repeats everything on the calling thread. That in-place fold works in
 * slices and lets the event loop run between slices and between materialiser steps. Progress gets
 * the last folded seq after each page.
 */
#include "core/sync/fold_worker.h"

#include "core/oplog/op_text_reader.h"
#include "core/sqlite/database.h"
#include "core/sync/fold_thread.h"
#include "core/sync/sync_log.h"
#include "core/sync/text_page.h"

#include <QCoroTimer>

#include <chrono>

namespace synchro {

namespace {

// The number of operations folded in place between two turns of the event loop.
constexpr qsizetype kOperationsPerSlice = 2000;

QCoro::Task<TextPage> readPage(std::shared_ptr<db::Database> database, qint64 afterSeq) {
    auto read = [afterSeq](db::Sql& sql) { return readTextPage(sql, afterSeq); };
    co_return co_await database->run(std::move(read));
}

// Lets the event loop run: what is posted meanwhile is handled before the fold goes on.
QCoro::Task<void> yieldToEventLoop() {
    // A zero-millisecond timer resumes only after the event loop has handled what was already
    // queued.
    QCoro::Task<> pause = QCoro::sleepFor(std::chrono::milliseconds(0));
    co_await std::move(pause);
}

// The page acknowledgement or the result of the fold thread; an answer it never gave means the
// thread cannot run.
void checkAnswered(const QFuture<void>& answer) {
    // A request dropped by the hand-off ends as a cancelled future, which is how this check tells
    // it apart from one that finished.
    if (answer.isCanceled())
        throw FoldThreadUnavailable("fold worker: ended without an answer");
}

QCoro::Task<FoldResult> foldOnThread(std::shared_ptr<db::Database> database, FoldProgress progress,
                                     unsigned stackSize) {
    FoldThread thread(stackSize);
    FoldResult result;
    // The next page is read while the thread folds the one it was given: one page in flight, one ready.
    QCoro::Task<TextPage> read = readPage(database, 0);
    TextPage page = co_await std::move(read);
    // When the first page is empty, the loop is skipped and an empty state is materialised.
    while (!page.texts.isEmpty()) {
        // The texts are moved into the request. lastSeq and last are read before the next page
        // overwrites page.
        const QFuture<void> folded = thread.fold(std::move(page.texts));
        result.lastSeq = page.lastSeq;
        const bool last = page.last;
        if (!last) {
            QCoro::Task<TextPage> next = readPage(database, result.lastSeq);
            page = co_await std::move(next);
        }
        // The fold is awaited before the next request, keeping FoldThread's one-request-at-a-time
        // rule.
        co_await folded;
        checkAnswered(folded);
        if (progress)
            progress(result.lastSeq);
        if (last)
            break;
    }
    QFuture<EntityMap> materialised = thread.materialise();
    // Viewing the typed future as a void future lets checkAnswered test it; the result is taken
    // only after that check passes.
    const QFuture<void> done(materialised);
    co_await done;
    checkAnswered(done);
    result.entities = materialised.takeResult();
    co_return result;
}

QCoro::Task<FoldResult> foldInPlace(std::shared_ptr<db::Database> database, FoldProgress progress) {
    FoldState state;
    OpTextReader reader;
    FoldResult result;
    for (;;) {
        QCoro::Task<TextPage> read = readPage(database, result.lastSeq);
        const TextPage page = co_await std::move(read);
        if (page.texts.isEmpty())
            break;
        // apply gets the start index and the slice size, and its result becomes the next start.
        // The event loop runs after every slice, including the last one.
        for (qsizetype i = 0; i < page.texts.size(); co_await yieldToEventLoop())
            i = reader.apply(state, page.texts, i, kOperationsPerSlice);
        result.lastSeq = page.lastSeq;
        if (progress)
            progress(result.lastSeq);
        if (page.last)
            break;
    }
    StoreMaterialiser materialiser(std::move(state));
    while (materialiser.step())
        co_await yieldToEventLoop();
    result.entities = materialiser.take();
    co_return result;
}

} // namespace

QCoro::Task<FoldResult> foldAndMaterialise(std::shared_ptr<db::Database> database, FoldProgress progress,
                                           unsigned workerStackSize) {
    QString failure;
    try {
        // Only FoldThreadUnavailable falls back; WireError, TypeError and any other exception
        // reach the caller.
        QCoro::Task<FoldResult> onThread = foldOnThread(database, progress, workerStackSize);
        co_return co_await std::move(onThread);
    } catch (const FoldThreadUnavailable& e) {
        failure = QString::fromUtf8(e.what());
    }
    qCDebug(lcSync).noquote()
        << QStringLiteral("sync.fold: off-thread fold failed (%1) — falling back to the in-place fold")
               .arg(failure);
    // The in-place fold starts again from seq 0, so progress may be reported from the beginning a
    // second time.
    QCoro::Task<FoldResult> inPlace = foldInPlace(std::move(database), std::move(progress));
    co_return co_await std::move(inPlace);
}

} // namespace synchro
