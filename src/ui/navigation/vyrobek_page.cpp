/*
 * Packs and unpacks the custom product editor's arguments and result around a Pages push. The
 * opener and the page share the private keys, and every reader falls back to an empty value or
 * nothing rather than converting a value of another type.
 */
#include "ui/navigation/vyrobek_page.h"

namespace ui {

namespace {

const QString kPageTitle = QStringLiteral("title");
const QString kVyrobek = QStringLiteral("vyrobek");

} // namespace

QVariantMap editVyrobekArgs(const QString& title, const Vyrobek& vyrobek) {
    return {{kPageTitle, title}, {kVyrobek, QVariant::fromValue(vyrobek)}};
}

QString editVyrobekTitleOf(const QVariantMap& args) {
    return args.value(kPageTitle).toString();
}

Vyrobek editVyrobekOf(const QVariantMap& args) {
    const QVariant vyrobek = args.value(kVyrobek);
    // Only a value whose type is exactly Vyrobek is read; an absent key or another type gives a
    // default Vyrobek.
    return vyrobek.metaType() == QMetaType::fromType<Vyrobek>() ? vyrobek.value<Vyrobek>() : Vyrobek();
}

std::optional<Vyrobek> editVyrobekResultOf(const std::optional<QVariant>& popped) {
    // Covers both going back, which gives no value, and a page that handed back something other
    // than a Vyrobek.
    if (!popped || popped->metaType() != QMetaType::fromType<Vyrobek>())
        return std::nullopt;
    return popped->value<Vyrobek>();
}

QCoro::Task<std::optional<Vyrobek>> editVyrobek(Pages& pages, QString title, Vyrobek vyrobek) {
    auto push = pages.push(route::editVyrobek, editVyrobekArgs(title, vyrobek));
    // The push ends when the page closes; its value is then filtered through editVyrobekResultOf.
    co_return editVyrobekResultOf(co_await std::move(push));
}

} // namespace ui
