#pragma once

#include <QMetaType>
#include <QObject>
#include <QString>

#include <chrono>
#include <functional>
#include <optional>

struct SnackOptions {
    std::function<void()> action{}; // runs when the bar's button is pressed
    std::optional<QString> label{}; // the button's text
    std::optional<std::chrono::milliseconds> duration{};
};

// A message bar to show at the root of the window. Two bars are equal when their kind, text and label
// are; the action and the duration take no part.
class Snack {
    Q_GADGET
    Q_PROPERTY(Kind kind READ kind CONSTANT)
    Q_PROPERTY(QString text READ text CONSTANT)
    Q_PROPERTY(QString label READ labelText CONSTANT)
    Q_PROPERTY(bool hasAction READ hasAction CONSTANT)
    Q_PROPERTY(qint64 durationMs READ durationMs CONSTANT)
    Q_PROPERTY(bool sticky READ isSticky CONSTANT)

public:
    enum class Kind {
        Plain,          // offers of news from the server
        ErrSnack,       // a failure, in the theme's error colour
        GoodSnack,      // a success, in the palette's success colour
        DownPRGSnack,   // a newer program version
        DownTOSnack,    // newer catalogues; always 16 s
        StickySnack,    // stays until closed
        SyncErrorSnack, // a synchronisation error; a kind of sticky bar
    };
    Q_ENUM(Kind)

    static constexpr std::chrono::milliseconds kShort{4'000};
    static constexpr std::chrono::milliseconds kLong{16'000};
    static constexpr std::chrono::milliseconds kSticky{31'536'000'000}; // 365 days

    Snack() = default;
    Snack(Kind kind, QString text, SnackOptions options = {});

    Kind kind() const { return m_kind; }
    const QString& text() const { return m_text; }
    const std::optional<QString>& label() const { return m_label; }
    QString labelText() const { return m_label.value_or(QString()); }
    const std::function<void()>& action() const { return m_action; }
    bool hasAction() const { return bool(m_action); }
    std::chrono::milliseconds duration() const { return m_duration; }
    qint64 durationMs() const { return m_duration.count(); }
    // StickySnack and SyncErrorSnack.
    bool isSticky() const { return m_kind == Kind::StickySnack || m_kind == Kind::SyncErrorSnack; }

    // "Snack<text, label>"; an absent label shows as "null".
    QString toString() const;

    friend bool operator==(const Snack& a, const Snack& b) {
        return a.m_kind == b.m_kind && a.m_text == b.m_text && a.m_label == b.m_label;
    }

private:
    Kind m_kind = Kind::Plain;
    QString m_text;
    std::function<void()> m_action;
    std::optional<QString> m_label;
    std::chrono::milliseconds m_duration = kShort;
};

Q_DECLARE_METATYPE(Snack)
