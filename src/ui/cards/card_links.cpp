#include "ui/cards/card_links.h"

#include "app/app_shell.h"
#include "app/spawn.h"
#include "core/db/db.h"
#include "ui/theme/ui_log.h"

#include <QUrlQuery>

namespace ui {

QUrl telUrl(const QString& number) {
    QUrl url;
    url.setScheme(QStringLiteral("tel"));
    // Decoded mode: "%" in the text is a character of the number, not an escape.
    url.setPath(number, QUrl::DecodedMode);
    return url;
}

QUrl mapSearchUrl(const QString& address) {
    QUrl url(QStringLiteral(TARVIK_MAP_SEARCH_URL));
    QUrlQuery query(url);
    // QUrlQuery leaves "+" as it stands, which a server reads as a blank; the value goes in encoded.
    query.addQueryItem(QStringLiteral(TARVIK_MAP_QUERY_ITEM),
                       QString::fromLatin1(QUrl::toPercentEncoding(address)));
    url.setQuery(query);
    return url;
}

bool openLink(AppShell* shell, const QUrl& url) {
    if (shell && shell->openUrl(url))
        return true;
    const QString text = QStringLiteral("could not open a %1 link%2")
                             .arg(url.scheme(), shell ? QString() : QStringLiteral(" (no shell)"));
    qCWarning(lcUi).noquote() << text;
    app::spawn(DB::pushIntoJournal(text), QStringLiteral("openLink"));
    return false;
}

} // namespace ui
