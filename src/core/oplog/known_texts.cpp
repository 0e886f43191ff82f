/*
 * Answers whether a UTF-8 text is one of a fixed list of common texts and, if so, gives its one
 * shared QString. The constructor fills a chained hash table of 512 slots once; find hashes the
 * bytes to a slot and walks that chain comparing length and bytes. The table is built on the first
 * call to knownText and only read afterwards.
 */
#include "core/oplog/known_texts.h"

#include "core/oplog/same_bytes.h"

#include <cstring>
#include <deque>

namespace synchro {

namespace {

class KnownTexts {
public:
    static constexpr std::size_t kMaxLength = 20;

    KnownTexts() {
#define K(s) add(std::string_view(s), QStringLiteral(s))
        K(""), K("kind"), K("gid"), K("etype"), K("fields"), K("karta"), K("velkoobchod"), K("id_to"),
            K("linekey"), K("qty"), K("epoch"), K("snapshot"), K("origin"), K("ts"), K("opid"), K("__t"),
            K("__s"), K("pozn"), K("order"), K("karta.new"), K("karta.edit"), K("karta.delete"),
            K("pozn.new"), K("pozn.edit"), K("pozn.delete"), K("velkoobchod.new"), K("velkoobchod.edit"),
            K("velkoobchod.delete"), K("order.new"), K("order.delete"), K("order.header.set"),
            K("order.set_to"), K("line.set"), K("line.remove"), K("order.confirm"), K("order.open"),
            K("jmeno"), K("ico"), K("tel1"), K("tel2"), K("tel3"), K("fak_adr"), K("dod_adr"), K("vedouci"),
            K("poznamka"), K("flags"), K("time_upraveno"), K("time_zadano"), K("date_final"), K("stav"),
            K("date_zavozu"), K("sleva"), K("cena"), K("obch_zastupce"), K("time_navstevy"), K("priorita"),
            K("enabled"), K("mail"), K("marze"), K("output_flags"), K("tyden"), K("cat"), K("ost"),
            K("cislo"), K("obsah_baleni"), K("ks_ktn");
#undef K
    }

    const QString* find(std::string_view s) const {
        // Anything longer than every listed text is turned away before hashing.
        if (s.size() > kMaxLength)
            return nullptr;
        for (const Entry* e = m_slots[slotOf(s)]; e; e = e->next)
            if (e->text.size() == s.size() && sameBytes(e->text.data(), s.data(), s.size()))
                return &e->shared;
        return nullptr;
    }

private:
    struct Entry {
        std::string_view text;
        QString shared;
        const Entry* next = nullptr;
    };

    static std::size_t slotOf(std::string_view s) {
        if (s.empty())
            return 0;
        const auto c = [&s](std::size_t i) { return std::size_t(static_cast<unsigned char>(s[i])); };
        // For "qty": 3*131 + 'q'(113)*31 + 'y'(121)*7 + 't'(116) = 4859, and 4859 & 511 = 251.
        // kSlots must stay a power of two for the mask to work.
        return (s.size() * 131 + c(0) * 31 + c(s.size() - 1) * 7 + c(s.size() / 2)) & (kSlots - 1);
    }

    void add(std::string_view text, QString shared) {
        // A deque keeps earlier entries in place as it grows, so the slot and next pointers into
        // it stay valid.
        Entry& e = m_entries.emplace_back(Entry{text, std::move(shared), nullptr});
        // The new entry goes to the front of its slot's chain, ahead of any entries that share the
        // slot.
        e.next = m_slots[slotOf(text)];
        m_slots[slotOf(text)] = &e;
    }

    static constexpr std::size_t kSlots = 512;
    std::deque<Entry> m_entries;
    const Entry* m_slots[kSlots] = {};
};

} // namespace

const QString* knownText(std::string_view utf8) {
    static const KnownTexts texts;
    return texts.find(utf8);
}

} // namespace synchro
