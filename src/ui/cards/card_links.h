#pragma once

#include <QString>
#include <QUrl>

class AppShell;

namespace ui {

// "tel:" with the number as typed as its path, percent-encoded where a URL needs it.
QUrl telUrl(const QString& number);
// The map search of the build (TARVIK_MAP_SEARCH_URL) for an address.
QUrl mapSearchUrl(const QString& address);

// Opens the address through the screens' shell; a missing shell or an address the platform did not
// take is journaled (by its scheme only: the customer's number or address stay out of the journal).
// True when it opened.
bool openLink(AppShell* shell, const QUrl& url);

} // namespace ui
