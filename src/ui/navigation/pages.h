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

namespace route {
inline const QString nastaveniVzhledu = QStringLiteral("/nastaveni_vzhledu/");
} // namespace route

} // namespace ui
