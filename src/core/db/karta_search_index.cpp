/*
 * Keeps an in-memory copy of every card's folded search text in one NUL-separated string and
 * answers searches by reproducing LIKE '%token%' over it. search compares a stamp of the
 * connection's total changes, data_version and schema_version with the one taken at load and
 * reloads when they differ. match filters the entries, finding the longest plain token directly in
 * the joined string, then sorts the hits starred first and then by a collation key kept on each
 * entry. Inside a transaction a throwaway index is built and the kept stamp is cleared.
 */
#include "core/db/karta_search_index.h"

#include "core/misc/collation.h"
#include "core/misc/text.h"
#include "core/sqlite/sql.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstring>

namespace db {

namespace {

qint64 pragmaInt(Sql& sql, const QString& pragma) {
    return sql.selectOne(QStringLiteral("PRAGMA %1").arg(pragma))->integer(pragma).value_or(0);
}

bool isContinuation(char byte) {
    // UTF-8 continuation bytes have the form 10xxxxxx; they are skipped so that '_' and match
    // starts fall on whole characters.
    return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

bool hasWildcard(std::string_view token) {
    return token.find_first_of("%_") != std::string_view::npos;
}

// Matches one segment (no %) at `at`; '_' takes one whole character. The end of the match, or npos.
std::size_t matchSegmentAt(std::string_view text, std::size_t at, std::string_view segment) {
    // Characters other than '_' are compared byte for byte. Example: text "ab", segment "a_" at 0
    // gives 2; on text "a" it gives npos.
    std::size_t t = at;
    for (const char c : segment) {
        if (t >= text.size())
            return std::string_view::npos;
        if (c == '_') {
            ++t;
            while (t < text.size() && isContinuation(text[t]))
                ++t;
        } else if (c == text[t]) {
            ++t;
        } else {
            return std::string_view::npos;
        }
    }
    return t;
}

} // namespace

// Only ASCII bytes change; every byte of a multi-byte UTF-8 character is 0x80 or above, so letters
// such as "Č" are left as they are, as in SQLite's LIKE.
std::string KartaSearchIndex::foldAscii(const QString& text) {
    std::string utf8 = text.toStdString();
    for (char& c : utf8)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    return utf8;
}

bool KartaSearchIndex::likeContains(std::string_view text, std::string_view token) {
    // A token without wildcards is a plain substring test.
    if (!hasWildcard(token))
        return text.find(token) != std::string_view::npos;
    // '%' s1 '%' s2 ... '%': the segments in order, each at its earliest place after the one before.
    std::size_t from = 0;
    std::size_t start = 0;
    // Example: token "a%c" on "xabc": segment "a" first matches at 1 and ends at 2, then "c"
    // matches at 3, so the result is true. The loop runs to start == size, so a trailing empty
    // segment is seen and skipped, as are leading and doubled '%'. A token of only '%' therefore
    // matches any text, while "_" needs at least one character.
    while (start <= token.size()) {
        const std::size_t end = std::min(token.find('%', start), token.size());
        const std::string_view segment = token.substr(start, end - start);
        start = end + 1;
        if (segment.empty())
            continue;
        std::size_t found = std::string_view::npos;
        // Starts inside a character are skipped. Taking the earliest match is enough, because
        // later segments only have to come after it.
        for (std::size_t at = from; at < text.size() && found == std::string_view::npos; ++at)
            if (!isContinuation(text[at]))
                found = matchSegmentAt(text, at, segment);
        if (found == std::string_view::npos)
            return false;
        from = found;
    }
    return true;
}

KartaSearchIndex::Stamp KartaSearchIndex::stampOf(Sql& sql) {
    // total_changes64 counts rows this connection has changed, data_version moves when another
    // connection commits, and schema_version moves on any schema change; any difference means the
    // copy is stale.
    return Stamp{sqlite3_total_changes64(sql.handle()), pragmaInt(sql, QStringLiteral("data_version")),
                 pragmaInt(sql, QStringLiteral("schema_version"))};
}

// Every entry gets a trailing NUL, even a NULL text, so offsets keep rising. Example: texts "ab",
// NULL and "c" give m_texts "ab\0\0c\0" with offsets 0, 3 and 4.
void KartaSearchIndex::load(Sql& sql) {
    m_entries.clear();
    m_texts.clear();
    m_stamp = stampOf(sql);
    Statement rows = sql.prepare(QStringLiteral("SELECT k.id_karty, k.jmeno, ks.search_coll FROM karta k "
                                                "INNER JOIN karta_search ks USING(id_karty)"));
    while (rows.step()) {
        Row row = rows.row();
        Entry entry;
        entry.offset = m_texts.size();
        entry.id_karty = row.integer(u"id_karty").value_or(0);
        entry.jmeno = row.text(u"jmeno").value_or(QString());
        // A number compares as its text, as LIKE takes it; NULL never matches a token.
        if (const auto coll = row.text(u"search_coll")) {
            const std::string folded = foldAscii(*coll);
            entry.hasText = true;
            entry.length = folded.size();
            m_texts += folded;
        }
        // The separator keeps a plain token from matching across two cards' texts, which is why
        // tokens containing a NUL cannot serve as the anchor.
        m_texts += '\0';
        m_entries.push_back(std::move(entry));
    }
}

QList<qint64> KartaSearchIndex::search(Sql& sql, const QStringList& tokens, const QSet<qint64>& starred) {
    if (sql.inTransaction()) {
        // The kept copy is marked stale, so the first search after the transaction reloads it.
        m_stamp.reset();
        KartaSearchIndex fresh;
        fresh.load(sql);
        return fresh.match(tokens, starred);
    }
    if (!m_stamp || !(*m_stamp == stampOf(sql)))
        load(sql);
    return match(tokens, starred);
}

QList<qint64> KartaSearchIndex::match(const QStringList& tokens, const QSet<qint64>& starred) {
    std::vector<std::string> folded;
    for (const QString& token : tokens)
        folded.push_back(foldAscii(misc::removeDiacritics(token)));
    const auto matchesAll = [this, &folded](const Entry& entry) {
        // With no tokens every card matches, even one with a NULL text.
        if (folded.empty())
            return true;
        if (!entry.hasText)
            return false;
        const std::string_view text = textOf(entry);
        return std::all_of(folded.cbegin(), folded.cend(),
                           [text](const std::string& token) { return likeContains(text, token); });
    };

    // The longest plain token is looked up in all texts at once; only the texts it hits are checked
    // further. Without one, every text is checked.
    const std::string* anchor = nullptr;
    // The anchor is the longest non-empty token with no wildcard and no NUL; of equal lengths the
    // first is kept.
    for (const std::string& token : folded)
        if (!token.empty() && !hasWildcard(token) && token.find('\0') == std::string::npos &&
            (!anchor || token.size() > anchor->size()))
            anchor = &token;
    std::vector<Entry*> hits;
    if (anchor) {
        const std::string_view all(m_texts);
        std::size_t pos = all.find(*anchor);
        while (pos != std::string_view::npos) {
            // Offsets rise across entries, so upper_bound followed by prev finds the entry whose
            // range holds pos.
            const auto it = std::upper_bound(m_entries.begin(), m_entries.end(), pos,
                                             [](std::size_t at, const Entry& e) { return at < e.offset; });
            Entry& entry = *std::prev(it);
            if (entry.hasText && matchesAll(entry))
                hits.push_back(&entry);
            // The search resumes past this entry's NUL, so each entry is checked at most once even
            // when the anchor occurs in it twice.
            pos = all.find(*anchor, entry.offset + entry.length + 1);
        }
    } else {
        for (Entry& entry : m_entries)
            if (matchesAll(entry))
                hits.push_back(&entry);
    }

    // The key is kept on the entry and reused by later searches until the next load clears the
    // entries.
    for (Entry* hit : hits)
        if (!hit->collKey)
            hit->collKey = misc::collStr(hit->jmeno);
    // Starred cards come first, then collation order; std::sort is not stable, so cards with equal
    // keys may come in any order.
    std::sort(hits.begin(), hits.end(), [&starred](const Entry* a, const Entry* b) {
        const bool aStarred = starred.contains(a->id_karty);
        const bool bStarred = starred.contains(b->id_karty);
        if (aStarred != bStarred)
            return aStarred;
        return a->collKey->compare(*b->collKey) < 0;
    });
    QList<qint64> keys;
    keys.reserve(qsizetype(hits.size()));
    for (const Entry* hit : hits)
        keys.append(hit->id_karty);
    return keys;
}

} // namespace db
