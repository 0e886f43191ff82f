/*
 * Pure rules of the card list: the body case that applies, plus the Czech texts of the tour
 * bubbles, the no-match line, the row subtitle and the journal line.
 */
#include "ui/cards/card_list_rules.h"

#include "core/misc/dates.h"
#include "core/misc/text.h"

namespace ui {

CardListBody cardListBody(int allKartyCount, int visibleCount, const QString& lastQuery) {
    // Checked in order: not loaded, no cards, then nothing visible. Example: 12 cards, 0 visible
    // and the query "x" give NoMatch; with an empty query the same counts give
    // NoMatchWithoutQuery.
    if (allKartyCount < 0)
        return CardListBody::Loading;
    if (allKartyCount == 0)
        return CardListBody::EmptyDatabase;
    if (visibleCount == 0)
        return lastQuery.isEmpty() ? CardListBody::NoMatchWithoutQuery : CardListBody::NoMatch;
    return CardListBody::List;
}

QString cardListTourText(CardListBody body) {
    QString text = QStringLiteral("Zde se zobrazuje seznam karet.");
    // Loading adds nothing to the first sentence, and both no-match cases share one text.
    switch (body) {
    case CardListBody::Loading:
        break;
    case CardListBody::EmptyDatabase:
        text += QStringLiteral("\n\nNyní je seznam karet prázdný, protože je databáze prázdná.");
        break;
    case CardListBody::NoMatch:
    case CardListBody::NoMatchWithoutQuery:
        text += QStringLiteral("\n\nNyní je seznam karet prázdný, protože žádná karta neodpovídá "
                               "vyhledávanému textu.");
        break;
    case CardListBody::List:
        text += QStringLiteral("\n\nKlepnutím na jednotlivé karty se otevře stránka karty, kde můžete "
                               "přidávat objednávky, upomínky, atd.");
        break;
    }
    return text;
}

QString noMatchText(const QString& query) {
    return QStringLiteral("Žádné karty odpovídající \"") + query + QStringLiteral("\".");
}

QString firstKartaTourText(const QString& jmeno) {
    return QStringLiteral("Klepnutím otevřete stránku karty, v tomto případě pro zákazníka `") + jmeno +
           QStringLiteral("`.\n\nTam potom můžete vytvářet nové objednávky, upomínky a podobně.");
}

QString lastZavozText(const std::optional<QDateTime>& lastObjed) {
    const std::optional<QString> date = misc::fmtCsMediumDate(lastObjed);
    // A missing date, or one that cannot be formatted, gives an empty subtitle.
    if (!date)
        return {};
    // No-break spaces keep the date on one line.
    return QStringLiteral("Poslední závoz: ") + misc::noBreak(*date);
}

QString noMatchWithoutQueryJournal(int allKartyCount) {
    return QStringLiteral("seznam karet wtf: visible==empty, but state.allKarty.length=") +
           QString::number(allKartyCount);
}

} // namespace ui
