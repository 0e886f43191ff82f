/*
 * Builds the argument maps that openers push with the editor routes and reads the popped results
 * back, so the keys "karta" and "poznamka" are spelled only here. editKarta and editPoznamka push
 * a page, wait until it pops and translate what it handed back. The editor pages read their own
 * arguments with the *Of readers, which fall back to defaults when a key is missing.
 */
#include "ui/navigation/editor_pages.h"

namespace ui {

namespace {

const QString kKarta = QStringLiteral("karta");
const QString kPoznamka = QStringLiteral("poznamka");

} // namespace

QString toString(std::optional<EditKartaResult> result) {
    if (!result)
        return QStringLiteral("null");
    switch (*result) {
    case EditKartaResult::nop:
        return QStringLiteral("EditKartaResult.nop");
    case EditKartaResult::savedChanges:
        return QStringLiteral("EditKartaResult.savedChanges");
    case EditKartaResult::deleted:
        return QStringLiteral("EditKartaResult.deleted");
    }
    // Reached only for a value outside the three enumerators.
    return QStringLiteral("null");
}

QVariantMap editKartaArgs(const Karta& karta) {
    return {{kKarta, QVariant::fromValue(karta)}};
}

QVariantMap editPoznamkaArgs(const Poznamka& poznamka, const std::optional<Karta>& karta) {
    QVariantMap args{{kPoznamka, QVariant::fromValue(poznamka)}};
    // Without a card the key is left out, so editPoznamkaKartaOf later reads none.
    if (karta)
        args.insert(kKarta, QVariant::fromValue(*karta));
    return args;
}

std::optional<EditKartaResult> editKartaResultOf(const std::optional<QVariant>& popped) {
    if (!popped)
        return std::nullopt;
    bool ok = false;
    // A popped 1 gives savedChanges; 5, or a value that does not convert to an int, gives none.
    const int value = popped->toInt(&ok);
    if (!ok || value < int(EditKartaResult::nop) || value > int(EditKartaResult::deleted))
        return std::nullopt;
    return EditKartaResult(value);
}

std::optional<bool> editPoznamkaResultOf(const std::optional<QVariant>& popped) {
    // Only a real bool counts: a popped int 1 or the string "true" gives none instead of
    // converting.
    if (!popped || popped->typeId() != QMetaType::Bool)
        return std::nullopt;
    return popped->toBool();
}

Karta editKartaOf(const QVariantMap& args) {
    const QVariant karta = args.value(kKarta);
    // A missing key, or a value that is not a Karta, gives Karta::empty, so the editor creates a
    // new card.
    return karta.canConvert<Karta>() ? karta.value<Karta>() : Karta::empty();
}

std::optional<Karta> editPoznamkaKartaOf(const QVariantMap& args) {
    const QVariant karta = args.value(kKarta);
    return karta.canConvert<Karta>() ? std::optional<Karta>(karta.value<Karta>()) : std::nullopt;
}

Poznamka editPoznamkaOf(const QVariantMap& args) {
    const QVariant poznamka = args.value(kPoznamka);
    if (poznamka.canConvert<Poznamka>())
        return poznamka.value<Poznamka>();
    // Without a reminder, a new one is made for the card from the arguments, or for no card.
    return Poznamka::empty({.karta = editPoznamkaKartaOf(args)});
}

QCoro::Task<std::optional<EditKartaResult>> editKarta(Pages& pages, Karta karta) {
    auto push = pages.push(route::editKarta, editKartaArgs(karta));
    // The push finishes when the page pops; its value, or none, is translated here.
    co_return editKartaResultOf(co_await std::move(push));
}

QCoro::Task<std::optional<bool>> editPoznamka(Pages& pages, Poznamka poznamka, std::optional<Karta> karta) {
    auto push = pages.push(route::editPoznamka, editPoznamkaArgs(poznamka, karta));
    co_return editPoznamkaResultOf(co_await std::move(push));
}

} // namespace ui
