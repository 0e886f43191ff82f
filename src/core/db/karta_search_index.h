#pragma once

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace db {

class Sql;

// The cards' search texts (karta joined with karta_search) held in memory, so that a search does
// not evaluate LIKE on every row of the table. The copy stays valid while the connection has changed
// no row, no other connection has committed and the schema is the same; otherwise the next search
// reads it again. Matching follows SQLite's LIKE '%token%' exactly: % and _ are wildcards, and only
// the letters A to Z are compared without regard to case.
class KartaSearchIndex {
public:
    // The keys of the cards whose search text contains every token, starred cards first, then by
    // Czech name order. Inside an open transaction it reads the table afresh, since a rollback would
    // leave a kept copy wrong.
    QList<qint64> search(Sql& sql, const QStringList& tokens, const QSet<qint64>& starred);

    // The UTF-8 text with the letters A to Z in lower case.
    static std::string foldAscii(const QString& text);
    // True when the text matches LIKE '%token%' (both folded with foldAscii).
    static bool likeContains(std::string_view foldedText, std::string_view foldedToken);

private:
    struct Entry {
        qint64 id_karty = 0;
        QString jmeno;
        std::size_t offset = 0; // of the folded search text in m_texts; ascending over the entries
        std::size_t length = 0;
        bool hasText = false;           // false for a NULL search text
        std::optional<QString> collKey; // computed when first sorted
    };
    struct Stamp {
        qint64 totalChanges;
        qint64 dataVersion;
        qint64 schemaVersion;
        friend bool operator==(const Stamp&, const Stamp&) = default;
    };

    static Stamp stampOf(Sql& sql);
    void load(Sql& sql);
    QList<qint64> match(const QStringList& tokens, const QSet<qint64>& starred);
    std::string_view textOf(const Entry& entry) const {
        return std::string_view(m_texts).substr(entry.offset, entry.length);
    }

    std::vector<Entry> m_entries;
    std::string m_texts; // every folded search text, each followed by a NUL
    std::optional<Stamp> m_stamp;
};

} // namespace db
