/*
 * Converts between Values and compact Cells and gives a cell's content back as a Value. A valid
 * UTF-16 text becomes UTF-8: up to kInline bytes are stored inside the cell and longer texts get a
 * heap copy. Any other non-scalar value is moved into a heap Value. A cell holding JSON text
 * decodes that text with loadsValue each time it is read. Copying turns borrowed text or JSON into
 * an owned copy, so a copied cell never views the reader's bytes.
 */
#include "core/oplog/cell.h"

#include "core/oplog/utf8_text.h"
#include "core/oplog/wire.h"

#include <string>

namespace synchro {

namespace {

// UTF-8 of valid UTF-16, appended.
void appendUtf8(std::string& out, QStringView s) {
    const qsizetype n = s.size();
    for (qsizetype i = 0; i < n; ++i) {
        char32_t c = s[i].unicode();
        // A high surrogate and the unit after it make one code point; Cell::of checks isValidUtf16
        // first, so each high surrogate has its low one.
        if (QChar::isHighSurrogate(c) && i + 1 < n) {
            c = QChar::surrogateToUcs4(char16_t(c), s[i + 1].unicode());
            ++i;
        }
        synchro::appendUtf8(out, c);
    }
}

Cell textOf(const QString& s) {
    std::string utf8;
    // One UTF-16 unit needs at most three UTF-8 bytes, and a surrogate pair needs four for two
    // units, so size times three always fits.
    utf8.reserve(std::size_t(s.size()) * 3);
    appendUtf8(utf8, s);
    return Cell::text(utf8);
}

char* copyOf(std::string_view bytes) {
    char* copy = new char[bytes.size()];
    std::memcpy(copy, bytes.data(), bytes.size());
    return copy;
}

} // namespace

Cell Cell::text(std::string_view utf8) {
    Cell c;
    // A text of 22 bytes stays inline in m_raw, while one of 23 gets a heap copy whose pointer and
    // 32-bit size fill m_raw instead.
    if (utf8.size() <= kInline) {
        c.m_tag = Tag::InlineText;
        c.m_size = std::uint8_t(utf8.size());
        if (!utf8.empty())
            std::memcpy(c.m_raw, utf8.data(), utf8.size());
        return c;
    }
    c.setPointer(Tag::HeapText, copyOf(utf8), utf8.size());
    return c;
}

Cell Cell::of(const Value& v) {
    return of(Value(v));
}

Cell Cell::of(Value&& v) {
    if (v.isNull())
        return Cell();
    if (const bool* b = v.boolean())
        return boolean(*b);
    if (const qint64* i = v.integer())
        return integer(*i);
    if (const double* d = v.real())
        return real(*d);
    // A text holding a lone surrogate fails isValidUtf16 and falls through to be kept whole as
    // another value, so toValue returns it unchanged.
    if (const QString* s = v.text(); s && QStringView(*s).isValidUtf16())
        return textOf(*s);
    Cell c;
    c.setOther(new Value(std::move(v)));
    return c;
}

bool Cell::toDouble(double& out) const {
    if (m_tag == Tag::Double) {
        std::memcpy(&out, m_raw, sizeof out);
        return true;
    }
    if (m_tag == Tag::Int) {
        qint64 i = 0;
        std::memcpy(&i, m_raw, sizeof i);
        out = double(i);
        return true;
    }
    return false;
}

Value Cell::toValue() const {
    switch (m_tag) {
    case Tag::Null:
        return Value();
    case Tag::False:
        return false;
    case Tag::True:
        return true;
    case Tag::Int: {
        qint64 i = 0;
        std::memcpy(&i, m_raw, sizeof i);
        return i;
    }
    case Tag::Double: {
        double d = 0;
        std::memcpy(&d, m_raw, sizeof d);
        return d;
    }
    case Tag::Other:
        return *otherValue();
    case Tag::HeapJson:
    // Nothing is cached: each call parses the JSON text again.
    case Tag::BorrowedJson: {
        const std::string_view text = json();
        return loadsValue(QByteArrayView(text.data(), qsizetype(text.size())));
    }
    default:
        break;
    }
    const std::string_view bytes = utf8();
    if (bytes.empty())
        return QStringLiteral(""); // an empty text, never a null one
    return textOfUtf8(bytes);
}

Value Cell::takeValue() {
    if (m_tag != Tag::Other)
        return toValue();
    // The heap Value is moved out rather than copied; setting the tag to Null afterwards keeps the
    // destructor from deleting it a second time.
    Value v = std::move(*otherValue());
    release();
    m_tag = Tag::Null;
    return v;
}

// Borrowed text and JSON view bytes the cell does not own, so only heap text, heap JSON and Other
// are freed.
void Cell::releaseOwned() noexcept {
    if (m_tag == Tag::HeapText || m_tag == Tag::HeapJson)
        delete[] pointer();
    else if (m_tag == Tag::Other)
        delete otherValue();
}

void Cell::copyFrom(const Cell& other) {
    switch (other.m_tag) {
    case Tag::HeapText:
    // Going through text() means a short borrowed text becomes inline, for example 10 bytes, and a
    // longer one gets its own heap bytes.
    case Tag::BorrowedText:
        *this = text(other.utf8());
        return;
    case Tag::Other:
        setOther(new Value(*other.otherValue()));
        return;
    case Tag::HeapJson:
    case Tag::BorrowedJson:
        // Borrowed JSON becomes HeapJson, so the copy owns its bytes and frees them.
        setPointer(Tag::HeapJson, copyOf(other.json()), other.json().size());
        return;
    default:
        // The remaining tags have no heap part, so copying the raw bytes, size and tag is the
        // whole copy.
        std::memcpy(m_raw, other.m_raw, sizeof m_raw);
        m_size = other.m_size;
        m_tag = other.m_tag;
    }
}

} // namespace synchro
