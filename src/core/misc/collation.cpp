/*
 * Builds sort keys for Czech ordering. Each letter becomes its group's first letter plus its index
 * in the group, and the h/ch sequences become "h" keys so that ch sorts between h and i. cmpColl
 * compares two such keys. For example, "Čch" becomes "c3h2".
 */
#include "core/misc/collation.h"

#include <QHash>

namespace misc {

// The position within a group sets the order among its letters: lower case before upper, and plain
// before accented.
const std::array<QStringView, 25> collGroups = {
    u"aáAÁ", u"bB",     u"cčCČ", u"dďDĎ", u"eéěEÉĚ", u"fF",   u"gG",   u"iíIÍ", u"jJ",
    u"kK",   u"lL",     u"mM",   u"nňNŇ", u"oóOÓ",   u"pP",   u"qQ",   u"rřRŘ", u"sšSŠ",
    u"tťTŤ", u"uúůUÚŮ", u"vV",   u"wW",   u"xX",     u"yýYÝ", u"zžZŽ",
};

const QList<std::pair<QChar, QString>>& collTable() {
    static const QList<std::pair<QChar, QString>> table = [] {
        QList<std::pair<QChar, QString>> t;
        for (QStringView group : collGroups)
            for (qsizetype i = 0; i < group.size(); ++i)
                t.append({group[i], QString(group[0]) + QString::number(i)});
        return t;
    }();
    return table;
}

const QList<std::pair<QString, QString>>& collHKeys() {
    // "h" and "ch" are not in the letter groups; they are keyed here so that "ch" ("h2") sorts
    // after "H" ("h1") and before "i0".
    static const QList<std::pair<QString, QString>> keys = {
        {QStringLiteral("h"), QStringLiteral("h0")},  {QStringLiteral("H"), QStringLiteral("h1")},
        {QStringLiteral("ch"), QStringLiteral("h2")}, {QStringLiteral("cH"), QStringLiteral("h3")},
        {QStringLiteral("Ch"), QStringLiteral("h4")}, {QStringLiteral("CH"), QStringLiteral("h5")},
    };
    return keys;
}

namespace {

const QHash<QChar, QString>& letterKeys() {
    static const QHash<QChar, QString> keys = [] {
        QHash<QChar, QString> k;
        for (const auto& [letter, key] : collTable())
            k.insert(letter, key);
        return k;
    }();
    return keys;
}

} // namespace

QString collStr(QStringView text) {
    const auto& hKeys = collHKeys();
    const auto& letters = letterKeys();
    QString out;
    out.reserve(text.size() * 2);
    qsizetype i = 0;
    while (i < text.size()) {
        // The h-keys come first, tried in their order, as one alternation would try them.
        bool matched = false;
        // The first key that matches wins. A "ch" is caught as one unit here before its 'c' could
        // be keyed alone as "c0".
        for (const auto& [key, code] : hKeys) {
            if (text.mid(i).startsWith(key)) {
                out += code;
                i += key.size();
                matched = true;
                break;
            }
        }
        if (matched)
            continue;
        const auto it = letters.constFind(text[i]);
        if (it != letters.cend())
            out += *it;
        else
            out += text[i];
        ++i;
    }
    return out;
}

int cmpColl(QStringView a, QStringView b) {
    // The keys are compared by QString::compare, which orders by code unit.
    return collStr(a).compare(collStr(b));
}

} // namespace misc
