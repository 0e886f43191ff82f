#pragma once

#include <QCoroTask>
#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <optional>

namespace ui {

// Pages as C++ coroutines await them: push opens the page of a route and ends when the page is
// closed, with the result the page handed back, or with nothing when it was left by going back.
// The program's implementation is Navigator; tests put scripted fakes in its place.
class Pages {
public:
    virtual ~Pages() = default;
    virtual QCoro::Task<std::optional<QVariant>> push(QString route, QVariantMap args = {}) = 0;
    // Closes the topmost page without a result.
    virtual void pop() = 0;
};

// The routes of the program's pages; the window's `routes` (TarvikWindow.qml) maps each to its page.
namespace route {
inline const QString nastaveniVzhledu = QStringLiteral("/nastaveni_vzhledu/");
inline const QString editUsername = QStringLiteral("/edit_username/");
inline const QString karta = QStringLiteral("/karta/");                  // KartaDetail
inline const QString editKarta = QStringLiteral("/edit_karta/");         // EditKartaPage
inline const QString newKarta = QStringLiteral("/new_karta/");           // EditKartaPage on a new card
inline const QString editPoznamka = QStringLiteral("/edit_pozn/");       // EditPoznamkaPage
inline const QString historie = QStringLiteral("/historie/");            // HistoriePage
inline const QString souhrn = QStringLiteral("/souhrn/");                // SouhrnPage
inline const QString objednavka = QStringLiteral("/edit_objed/");        // EditObjednavkaPage
inline const QString editVyrobek = QStringLiteral("/edit_vyrobek/");     // EditVyrobekPage
inline const QString seznamVyrobku = QStringLiteral("/seznam_vyrobku/"); // SeznamVyrobkuPage
inline const QString velkoobchody = QStringLiteral("/velkoobchody/");    // EditVelkoobchodyPage
inline const QString editVelkoobchod = QStringLiteral("/vo/");           // EditVelkoobchodPage
} // namespace route

} // namespace ui
