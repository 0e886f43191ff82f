/*
 * Parses one sync_pull answer into a PullPage. Each malformed part throws a TypeError prefixed
 * with "sync_pull answer: ". The file also computes the fraction of a pull done after a page.
 */
#include "core/engine/sync_pull_page.h"

#include "core/misc/text.h"
#include "core/oplog/type_error.h"

#include <algorithm>

namespace synchro {

namespace {

[[noreturn]] void fail(const QString& what) {
    throw TypeError((QStringLiteral("sync_pull answer: ") + what).toStdString());
}

} // namespace

PullPage readPullPage(const remote::XmlRpcValue& answer) {
    const remote::XmlRpcStruct* page = answer.get<remote::XmlRpcStruct>();
    // The message quotes at most 200 characters of the answer's text form.
    if (!page)
        fail(QStringLiteral("not a struct: ") + misc::leftText(answer.toString(), 200));

    PullPage out;
    const remote::XmlRpcValue* ops = page->find(u"ops");
    const remote::XmlRpcList* list = ops ? ops->get<remote::XmlRpcList>() : nullptr;
    if (!list)
        fail(QStringLiteral("\"ops\" is not a list"));
    out.ops.reserve(qsizetype(list->size()));
    for (const remote::XmlRpcValue& op : *list) {
        const QString* text = op.get<QString>();
        if (!text)
            fail(QStringLiteral("an operation is not a text: ") + misc::leftText(op.toString(), 200));
        out.ops.append(*text);
    }

    const remote::XmlRpcValue* seq = page->find(u"seq");
    // Both integer and floating numbers are accepted; asInteger turns either into the watermark.
    if (!seq ||
        (seq->type() != remote::XmlRpcValue::Type::Int && seq->type() != remote::XmlRpcValue::Type::Double))
        fail(QStringLiteral("\"seq\" is not a number"));
    out.seq = seq->asInteger();

    const remote::XmlRpcValue* more = page->find(u"more");
    // A missing or non-boolean "more" counts as false and ends the pull.
    out.more = more && more->get<bool>() && *more->get<bool>();
    return out;
}

double pullFraction(qint64 since0, qint64 seq, std::optional<qint64> headSeq) {
    // For example, since0=100, headSeq=300 and seq=150 give 50/200 = 0.25. With no head, the
    // target is seq itself, so any page that moved the watermark gives 1.0.
    const qint64 target = headSeq && *headSeq > since0 ? *headSeq : seq;
    if (target <= since0)
        return 1.0;
    // The clamp caps a seq past the head: seq=350 against head 300 gives 1.25, reported as 1.0.
    return std::clamp(double(seq - since0) / double(target - since0), 0.0, 1.0);
}

} // namespace synchro
