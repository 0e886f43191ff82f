/*
 * Turns a product into editable field texts, checks those texts, and turns them back into a
 * product. of() fills the fields and keeps the product as opened. cenaError and cisloError
 * together decide canSave, and current() builds a result only when both are empty. changed()
 * compares the fields with a fresh of() of the opened product.
 */
#include "ui/orders/vyrobek_form.h"

#include "core/misc/money.h"

#include <limits>

namespace ui {

namespace {

// Digits only (the fields let nothing else in); none for anything else or beyond qint64.
std::optional<qint64> parseDigits(const QString& text) {
    // Any non-digit, such as a sign or a space, refuses the text. An empty text passes this loop,
    // but toLongLong then fails on it.
    for (const QChar c : text) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
    }
    bool ok = false;
    // Digits alone can still overflow qint64; toLongLong then reports failure, for example on 20
    // digits.
    const qint64 value = text.toLongLong(&ok);
    return ok ? std::optional<qint64>(value) : std::nullopt;
}

} // namespace

QString cenaText(qint64 cena) {
    // Integer division drops the hundredths; for example, 12599 becomes "125".
    return QString::number(cena / 100);
}

QString describeVyrobek(const Vyrobek& v) {
    return QStringLiteral("Vyrobek(id: %1, cislo: %2, jmeno: %3, obsah_baleni: %4, ks_ktn: %5, cena: %6)")
        .arg(v.id())
        .arg(v.cislo() ? QString::number(*v.cislo()) : QStringLiteral("null"), v.jmeno(), v.obsah_baleni(),
             v.ks_ktn())
        .arg(v.cena());
}

QString cisloText(const std::optional<qint64>& cislo) {
    return cislo ? QString::number(*cislo) : QString();
}

VyrobekForm VyrobekForm::of(const Vyrobek& vyrobek) {
    return VyrobekForm{.opened = vyrobek,
                       .jmeno = vyrobek.jmeno(),
                       .cena = cenaText(vyrobek.cena()),
                       .cislo = cisloText(vyrobek.cislo()),
                       .obsah = vyrobek.obsah_baleni(),
                       .ks = vyrobek.ks_ktn()};
}

QString VyrobekForm::cenaError() const {
    // An empty price, or a price whose text is still the first one, is accepted without parsing,
    // even when the opened price is above the limit.
    if (cena.isEmpty() || cena == cenaText(opened.cena()))
        return {};
    const std::optional<qint64> kc = parseDigits(cena);
    // Non-digits, overflow and values above kMaxCenaKc, such as 21474837, all give the same
    // message.
    if (!kc || *kc > kMaxCenaKc)
        return QStringLiteral("Cena musí být celé číslo od 0 do %1.")
            .arg(misc::fmtCenaNice(kMaxCenaKc * 100));
    return {};
}

QString VyrobekForm::cisloError() const {
    // An empty number is accepted and means no number.
    if (cislo.isEmpty() || parseDigits(cislo))
        return {};
    return QStringLiteral("Číslo výrobku musí být celé číslo bez znaménka, nejvýše %1.")
        .arg(std::numeric_limits<qint64>::max());
}

std::optional<Vyrobek> VyrobekForm::current() const {
    if (!canSave())
        return std::nullopt;
    // The price is 0 when the field is empty, and the opened hundredths when the text is still the
    // first one (12599 stays 12599 rather than becoming 12500). Any other text counts as whole
    // crowns times 100.
    qint64 hundredths = opened.cena();
    if (cena.isEmpty())
        hundredths = 0;
    else if (cena != cenaText(opened.cena()))
        hundredths = *parseDigits(cena) * 100;
    // An empty number sets nullCislo, so the product gives up its number instead of keeping the
    // old one.
    const std::optional<qint64> number = cislo.isEmpty() ? std::nullopt : parseDigits(cislo);
    return opened.copyWith(VyrobekChanges{.cislo = number,
                                          .jmeno = jmeno,
                                          .obsah_baleni = obsah,
                                          .ks_ktn = ks,
                                          .cena = hundredths,
                                          .nullCislo = !number});
}

bool VyrobekForm::changed() const {
    // The comparison is with a rebuilt first form rather than with opened's raw fields, because
    // the texts were derived the same way; for example, the price field is compared with "125",
    // not with 12599.
    const VyrobekForm first = VyrobekForm::of(opened);
    return jmeno != first.jmeno || cena != first.cena || cislo != first.cislo || obsah != first.obsah ||
           ks != first.ks;
}

} // namespace ui
