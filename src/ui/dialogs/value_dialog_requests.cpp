/*
 * Builds each value dialog's request, a dialog_kind plus named arguments, hands it to Dialogs::ask
 * and turns the returned QVariant into the caller's type. No answer stays nothing throughout.
 * Slider dialogs answer with a number read by integerAnswer, while text-field dialogs answer with
 * text that is either parsed by the value_dialogs helpers or returned as it is.
 */
#include "ui/dialogs/value_dialog_requests.h"

#include "ui/dialogs/value_dialogs.h"

namespace ui {

namespace {

// Gives nothing both when there was no answer and when the variant does not convert to a 64-bit
// integer, so an answer that is not a number is treated like a cancel.
std::optional<qint64> integerAnswer(const std::optional<QVariant>& answer) {
    if (!answer)
        return std::nullopt;
    bool ok = false;
    const qint64 value = answer->toLongLong(&ok);
    return ok ? std::optional<qint64>(value) : std::nullopt;
}

} // namespace

QCoro::Task<std::optional<qint64>> dialogSleva(Dialogs& dialogs, Objednavka order, qint64 maxSleva,
                                               qint64 minSleva) {
    // The keys are the names the dialog reads its arguments by; price and discount are taken from
    // the order copy at the time of the call.
    DialogRequest request{dialog_kind::sleva,
                          {{QStringLiteral("cena"), order.cena()},
                           {QStringLiteral("sleva"), order.sleva()},
                           {QStringLiteral("maxSleva"), maxSleva},
                           {QStringLiteral("minSleva"), minSleva}}};
    co_return integerAnswer(co_await dialogs.ask(std::move(request)));
}

QCoro::Task<std::optional<qint64>> dialogMinSleva(Dialogs& dialogs, qint64 minSleva) {
    DialogRequest request{dialog_kind::minSleva, {{QStringLiteral("minSleva"), minSleva}}};
    co_return integerAnswer(co_await dialogs.ask(std::move(request)));
}

QCoro::Task<std::optional<qint64>> dialogMarze(Dialogs& dialogs, qint64 marze, qint64 max) {
    DialogRequest request{dialog_kind::marze,
                          {{QStringLiteral("marze"), marze}, {QStringLiteral("max"), max}}};
    co_return integerAnswer(co_await dialogs.ask(std::move(request)));
}

QCoro::Task<std::optional<qint64>> dialogEditNumber(Dialogs& dialogs, QString title, qint64 initial,
                                                    QString label) {
    // The initial value goes in as text because the field edits text.
    DialogRequest request{dialog_kind::editNumber,
                          {{QStringLiteral("title"), title},
                           {QStringLiteral("initial"), QString::number(initial)},
                           {QStringLiteral("label"), label}}};
    // The dialog answers with the field's text; it is read here, in 64 bits.
    const std::optional<QVariant> answer = co_await dialogs.ask(std::move(request));
    if (!answer)
        co_return std::nullopt;
    // parseEditNumber also gives nothing for an empty or non-integer field, so the caller cannot
    // tell that from a cancel.
    co_return parseEditNumber(answer->toString());
}

QCoro::Task<std::optional<QString>> dialogEditText(Dialogs& dialogs, QString title, QString hint,
                                                   QString text, QString label) {
    DialogRequest request{dialog_kind::editText,
                          {{QStringLiteral("title"), title},
                           {QStringLiteral("hint"), hint},
                           {QStringLiteral("text"), text},
                           {QStringLiteral("label"), label}}};
    const std::optional<QVariant> answer = co_await dialogs.ask(std::move(request));
    if (!answer)
        co_return std::nullopt;
    // Returned unparsed: an emptied field gives an empty string, which differs from nothing.
    co_return answer->toString();
}
// A limit of 0 is shown as an empty field. editTOLimit builds the same text to detect an untouched
// field, so the two expressions must stay in step.
QCoro::Task<std::optional<QString>> dialogTOLimit(Dialogs& dialogs, QString jmeno, qint64 kc) {
    DialogRequest request{dialog_kind::toLimit,
                          {{QStringLiteral("jmeno"), jmeno},
                           {QStringLiteral("initial"), kc == 0 ? QString() : QString::number(kc)}}};
    const std::optional<QVariant> answer = co_await dialogs.ask(std::move(request));
    if (!answer)
        co_return std::nullopt;
    co_return answer->toString();
}

} // namespace ui
