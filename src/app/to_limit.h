#pragma once

#include "core/data_models/objednavka.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <limits>
#include <optional>

namespace app {

// The catalogues that carry a yearly limit on the value of their orders, by trimmed name.
inline const QStringList limitedTOs{QStringLiteral("TO RDNX")};

// The trimmed name equals an entry of limitedTOs exactly.
bool isLimitedTO(const QString& jmeno);
QString toLimitOptionKey(const QString& jmeno);

// The stored limit in hundredths; 0 (no limit) when absent or not a decimal integer.
QCoro::Task<qint64> getTOLimit(QString jmeno);
// 0 switches the limit off.
QCoro::Task<void> setTOLimit(QString jmeno, qint64 hundredths);

// The largest limit in whole crowns that still fits in hundredths.
inline constexpr qint64 kMaxTOLimitKc = std::numeric_limits<qint64>::max() / 100;

// What the limit line under the catalogue is drawn for: the edited order.
struct TOLimitInfo {
    QString jmeno;           // the order's catalogue
    std::optional<int> year; // of the delivery date; absent without a readable date
    qint64 idObjed = -1;     // left out of the sum; -1 for an order not yet stored
    qint64 cena = 0;         // the edited price after discount, hundredths

    static TOLimitInfo of(const Objednavka& order);
    friend bool operator==(const TOLimitInfo&, const TOLimitInfo&) = default;
};

// The stored limit and the sum of the year's other orders, both in hundredths.
struct TOLimitLoaded {
    qint64 limit = 0;
    qint64 sum = 0;
};

struct TOLimitLine {
    QString text;
    bool exceeded = false;
    friend bool operator==(const TOLimitLine&, const TOLimitLine&) = default;
};

// The line, or nothing: not a limited catalogue, no year, not loaded yet, or no limit.
std::optional<TOLimitLine> toLimitLine(const TOLimitInfo& info, const std::optional<TOLimitLoaded>& loaded);

// The limit line of the order editor. Loads the limit and the sum when first given an order and again
// when the catalogue, the year or the order key changes (the line is hidden until they arrive); a
// change of the price alone only redraws. A load overtaken by a newer one is dropped.
class TOLimitInfoState : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool shown READ shown NOTIFY changed)
    Q_PROPERTY(QString text READ text NOTIFY changed)
    Q_PROPERTY(bool exceeded READ exceeded NOTIFY changed)

public:
    using QObject::QObject;

    void setInfo(TOLimitInfo info);
    const TOLimitInfo& info() const { return m_info; }
    std::optional<TOLimitLine> line() const { return toLimitLine(m_info, m_loaded); }

    bool shown() const { return line().has_value(); }
    QString text() const;
    bool exceeded() const;

signals:
    void changed();

private:
    static QCoro::Task<void> load(QPointer<TOLimitInfoState> self, TOLimitInfo info, quint64 generation);

    TOLimitInfo m_info;
    std::optional<TOLimitLoaded> m_loaded;
    quint64 m_generation = 0;
    bool m_started = false;
};

} // namespace app
