/*
 * Builds a message bar from its options, picking its display time by kind, and renders its debug
 * text.
 */
#include "app/snack.h"

namespace {

std::chrono::milliseconds durationOf(Snack::Kind kind, std::optional<std::chrono::milliseconds> given) {
    switch (kind) {
    case Snack::Kind::DownTOSnack:
        return Snack::kLong; // whatever it is built with
    case Snack::Kind::StickySnack:
    case Snack::Kind::SyncErrorSnack:
        // Sticky kinds keep a given duration or fall back to kSticky; other kinds fall back to
        // kShort, e.g. Plain without one gets 4000 ms.
        return given.value_or(Snack::kSticky);
    default:
        return given.value_or(Snack::kShort);
    }
}

} // namespace

Snack::Snack(Kind kind, QString text, SnackOptions options)
    : m_kind(kind)
    , m_text(std::move(text))
    , m_action(std::move(options.action))
    , m_label(std::move(options.label))
    , m_duration(durationOf(kind, options.duration)) {}

QString Snack::toString() const {
    return QStringLiteral("Snack<%1, %2>").arg(m_text, m_label.value_or(QStringLiteral("null")));
}
