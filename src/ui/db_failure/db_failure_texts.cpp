/*
 * Turns a database open failure into the texts and the start-over flag of the failure screen. The
 * detail line is built the same way for every kind. The switch fills the title, lead, place,
 * safety note and advice for each kind, and only a damaged database may be started over. Each
 * safety note opens with the shared sentence about data already on the server and adds what
 * happens to the local file.
 */
#include "ui/db_failure/db_failure_texts.h"

namespace ui {

namespace {

const QString kSafeOnServer =
    QStringLiteral("Data, která už byla synchronizována, jsou v bezpečí na serveru.");

} // namespace

DbFailureTexts dbFailureTexts(const db::OpenFailure& failure) {
    DbFailureTexts out;
    out.detail = QStringLiteral("Podrobnosti: ") + failure.detail;
    // A kind with no case here falls through the switch, leaving every text but the detail empty
    // and canStartOver false.
    switch (failure.kind) {
    case db::OpenFailure::Kind::Damaged:
        out.title = QStringLiteral("Databáze je poškozená");
        out.lead = QStringLiteral("Soubor s daty programu je poškozený nebo nepatří programu Tarvik 2:");
        out.place = failure.path;
        out.safety = kSafeOnServer + QStringLiteral(" Změny, které se ještě neodeslaly, zůstanou "
                                                    "v poškozeném souboru.");
        out.advice = QStringLiteral("„Začít znovu“ přesune poškozený soubor stranou pod jméno s datem "
                                    "a časem (nic se nesmaže), vytvoří novou databázi a po přihlášení "
                                    "stáhne vaše data ze serveru.");
        // The other kinds keep the default false, so they offer only "Zkusit znovu".
        out.canStartOver = true;
        break;
    case db::OpenFailure::Kind::Unwritable:
        out.title = QStringLiteral("Do databáze nelze zapisovat");
        // When the blocked location is the database file itself, the file is at fault; otherwise
        // it is a folder, and place names whichever location is blocked.
        out.lead = failure.blocked == failure.path
                       ? QStringLiteral("Soubor s databází je jen pro čtení nebo ho nelze otevřít:")
                       : QStringLiteral("Do složky s databází nelze zapisovat:");
        out.place = failure.blocked;
        out.safety = kSafeOnServer + QStringLiteral(" Soubor s databází zůstává beze změny.");
        out.advice = QStringLiteral("Povolte zápis do složky i do souboru (nebo o to požádejte správce "
                                    "počítače) a zvolte „Zkusit znovu“.");
        break;
    case db::OpenFailure::Kind::Unavailable:
        out.title = QStringLiteral("Databázi nelze otevřít");
        out.lead = QStringLiteral("Soubor s databází se nepodařilo otevřít:");
        out.place = failure.path;
        out.safety = kSafeOnServer + QStringLiteral(" Soubor s databází zůstává beze změny.");
        out.advice = QStringLiteral("Zavřete jiné programy, které databázi používají, uvolněte místo na "
                                    "disku a zvolte „Zkusit znovu“.");
        break;
    }
    return out;
}

} // namespace ui
