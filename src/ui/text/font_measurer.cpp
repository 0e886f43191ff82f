/*
 * Measures text widths with real font metrics and keeps them per text style. width looks up the
 * text first; otherwise it measures a representative. When a style's digits all shape alike and
 * each character touching a digit kerns the same with every digit, the digits become 0, so dates
 * and prices share widths. Style caches live in a deque, so references returned by cache stay
 * valid as styles are added.
 */
#include "ui/text/font_measurer.h"

#include <algorithm>

namespace ui {

namespace {

// Widths kept per style before the store starts afresh.
constexpr qsizetype maxKeptWidths = 50000;

bool isDigit(QChar c) {
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

} // namespace

double FontMeasurer::width(const QString& text, const TextStyle& style) const {
    if (text.isEmpty())
        return 0;
    StyleCache& c = cache(style);
    // Stored widths are unscaled; m_textScale is applied on each return, so a stored 40 at scale
    // 1.25 gives 50.
    if (const auto it = c.widths.constFind(text); it != c.widths.cend())
        return *it * m_textScale;
    const QString shape = representative(c, text);
    // The text is stored under its own key with the representative's width, so the next lookup
    // skips the digit tests.
    const double w = shape == text ? shaped(c, text) : cachedShaped(c, shape);
    keep(c, text, w);
    return w * m_textScale;
}

FontMeasurer::StyleCache& FontMeasurer::cache(const TextStyle& style) const {
    for (StyleCache& c : m_caches)
        if (c.style == style)
            return c;
    return m_caches.emplace_back(StyleCache{style, QFontMetricsF(fontFor(style)), {}, {}, {}});
}

double FontMeasurer::shaped(StyleCache& cache, const QString& text) const {
    // A line of text is as wide as its advances plus the overhang of its last glyph (an accent
    // reaching past its advance, as in "í"), which is what a Text item reports as its width.
    const double overhang = std::max(0.0, -cache.metrics.rightBearing(text.back()));
    return cache.metrics.horizontalAdvance(text) + overhang;
}

double FontMeasurer::cachedShaped(StyleCache& cache, const QString& text) const {
    if (const auto it = cache.widths.constFind(text); it != cache.widths.cend())
        return *it;
    const double w = shaped(cache, text);
    keep(cache, text, w);
    return w;
}

void FontMeasurer::keep(StyleCache& cache, const QString& text, double width) const {
    // At 50000 widths the whole map for the style is dropped rather than trimmed, so each style's
    // memory stays bounded.
    if (cache.widths.size() >= maxKeptWidths)
        cache.widths.clear();
    cache.widths.insert(text, width);
}

QString FontMeasurer::representative(StyleCache& cache, const QString& text) const {
    if (std::none_of(text.cbegin(), text.cend(), isDigit) || !digitsAlike(cache))
        return text;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (isDigit(text.at(i)))
            continue;
        const bool besideDigit =
            (i > 0 && isDigit(text.at(i - 1))) || (i + 1 < text.size() && isDigit(text.at(i + 1)));
        // Any non-digit beside a digit keeps the text as it is, unless it kerns with every digit
        // exactly as with 0.
        if (besideDigit && !neighbourAlike(cache, text.at(i)))
            return text;
    }
    QString out = text;
    for (QChar& c : out)
        if (isDigit(c))
            c = QLatin1Char('0');
    return out;
}

bool FontMeasurer::digitsAlike(StyleCache& cache) const {
    if (!cache.digitsAlike) {
        const double zero = shaped(cache, QStringLiteral("0"));
        const double zeros = shaped(cache, QStringLiteral("00"));
        bool alike = true;
        // Checks all ten single digits against "0" and all hundred digit pairs against "00"; the
        // answer is kept for the style.
        for (char a = '0'; a <= '9' && alike; ++a) {
            alike = shaped(cache, QString(QLatin1Char(a))) == zero;
            for (char b = '0'; b <= '9' && alike; ++b)
                alike = shaped(cache, QString(QLatin1Char(a)) + QLatin1Char(b)) == zeros;
        }
        cache.digitsAlike = alike;
    }
    return *cache.digitsAlike;
}

bool FontMeasurer::neighbourAlike(StyleCache& cache, QChar neighbour) const {
    if (const auto it = cache.neighboursAlike.constFind(neighbour); it != cache.neighboursAlike.cend())
        return *it;
    const QString n(neighbour);
    const double before = shaped(cache, n + QLatin1Char('0'));
    const double after = shaped(cache, QLatin1Char('0') + n);
    bool alike = true;
    // Compares neighbour+digit and digit+neighbour for 1 to 9 with the same pairs made with 0; the
    // result is kept per character.
    for (char d = '1'; d <= '9' && alike; ++d)
        alike = shaped(cache, n + QLatin1Char(d)) == before && shaped(cache, QLatin1Char(d) + n) == after;
    cache.neighboursAlike.insert(neighbour, alike);
    return alike;
}

const TextMeasurer& fontMeasurer() {
    static const FontMeasurer measurer;
    return measurer;
}

} // namespace ui
