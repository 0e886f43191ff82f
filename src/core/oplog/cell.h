#pragma once

#include "core/oplog/same_bytes.h"
#include "core/oplog/value.h"

#include <QString>

#include <cstdint>
#include <cstring>
#include <string_view>

namespace synchro {

// The value of a register, held compactly: null, a boolean, an integer, a floating-point number, a
// text as UTF-8 (up to kInline bytes inside the cell, longer ones on the heap) or any other value
// (Tup, FSet, map, list) on the heap, either decoded or as its JSON text, read when it is asked for.
// Texts compare as bytes, which for valid UTF-8 is text equality.
//
// The reader of operation texts makes borrowed cells that view the bytes of the text being read;
// moving one keeps the view, copying one or writing it into a register copies the bytes.
class Cell {
public:
    static constexpr std::size_t kInline = 22;

    enum class Kind : std::uint8_t { Null, Bool, Int, Double, Text, Other };

    Cell() noexcept = default;
    ~Cell() { release(); }
    Cell(const Cell& other) { copyFrom(other); }
    Cell(Cell&& other) noexcept { takeFrom(other); }
    Cell& operator=(const Cell& other) {
        if (this != &other) {
            Cell copy(other);
            *this = std::move(copy);
        }
        return *this;
    }
    Cell& operator=(Cell&& other) noexcept {
        if (this != &other) {
            release();
            takeFrom(other);
        }
        return *this;
    }

    static Cell boolean(bool b) {
        Cell c;
        c.m_tag = b ? Tag::True : Tag::False;
        return c;
    }
    static Cell integer(qint64 i) {
        Cell c;
        c.m_tag = Tag::Int;
        std::memcpy(c.m_raw, &i, sizeof i);
        return c;
    }
    static Cell real(double d) {
        Cell c;
        c.m_tag = Tag::Double;
        std::memcpy(c.m_raw, &d, sizeof d);
        return c;
    }
    // A text of valid UTF-8, copied.
    static Cell text(std::string_view utf8);
    // A text of valid UTF-8 whose bytes the caller keeps alive as long as this cell views them.
    static Cell borrowedText(std::string_view utf8) {
        Cell c;
        c.setPointer(Tag::BorrowedText, utf8.data(), utf8.size());
        return c;
    }
    // A value of another kind as its JSON text, checked, whose bytes the caller keeps alive.
    static Cell borrowedJson(std::string_view json) {
        Cell c;
        c.setPointer(Tag::BorrowedJson, json.data(), json.size());
        return c;
    }
    static Cell emptyText() {
        Cell c;
        c.m_tag = Tag::InlineText;
        return c;
    }
    // Any value; a text that is not valid UTF-16 is kept as it is, as another value.
    static Cell of(const Value& v);
    static Cell of(Value&& v);

    Kind kind() const {
        switch (m_tag) {
        case Tag::Null:
            return Kind::Null;
        case Tag::False:
        case Tag::True:
            return Kind::Bool;
        case Tag::Int:
            return Kind::Int;
        case Tag::Double:
            return Kind::Double;
        case Tag::Other:
        case Tag::HeapJson:
        case Tag::BorrowedJson:
            return Kind::Other;
        default:
            return Kind::Text;
        }
    }
    bool isNull() const { return m_tag == Tag::Null; }
    bool isTrue() const { return m_tag == Tag::True; }
    bool isText() const { return kind() == Kind::Text; }
    bool isEmptyText() const {
        return (m_tag == Tag::InlineText && m_size == 0) ||
               (m_tag == Tag::BorrowedText && pointedSize() == 0);
    }
    // The bytes of a text; empty for any other kind.
    std::string_view utf8() const {
        if (m_tag == Tag::InlineText)
            return std::string_view(reinterpret_cast<const char*>(m_raw), m_size);
        if (m_tag == Tag::HeapText || m_tag == Tag::BorrowedText)
            return std::string_view(pointer(), pointedSize());
        return {};
    }
    // Either number kind as floating point; false when the cell holds no number.
    bool toDouble(double& out) const;
    // The integer; false when the cell holds none.
    bool toInteger(qint64& out) const {
        if (m_tag != Tag::Int)
            return false;
        std::memcpy(&out, m_raw, sizeof out);
        return true;
    }
    // The value of another kind when it is decoded; nullptr otherwise.
    const Value* other() const { return m_tag == Tag::Other ? otherValue() : nullptr; }
    // The JSON text of a value of another kind kept as its text; empty otherwise.
    std::string_view json() const {
        if (m_tag == Tag::HeapJson || m_tag == Tag::BorrowedJson)
            return std::string_view(pointer(), pointedSize());
        return {};
    }

    // Texts with the same bytes.
    bool sameText(const Cell& o) const {
        if (!isText() || !o.isText())
            return false;
        const std::string_view a = utf8();
        const std::string_view b = o.utf8();
        return a.size() == b.size() && sameBytes(a.data(), b.data(), a.size());
    }
    // A borrowed cell gets its own copy of its bytes.
    void own() {
        if (m_tag == Tag::BorrowedText || m_tag == Tag::BorrowedJson) {
            Cell copy(*this);
            *this = std::move(copy);
        }
    }

    // A borrowed cell views keep(bytes) instead, a copy whose owner outlives the cell; a short text is
    // held inside the cell.
    template <typename Keep> void rebase(Keep&& keep) {
        if (m_tag != Tag::BorrowedText && m_tag != Tag::BorrowedJson)
            return;
        const std::size_t n = pointedSize();
        if (m_tag == Tag::BorrowedText && n <= kInline) {
            const char* const bytes = pointer(); // outside the cell: it views the text being read
            std::memcpy(m_raw, bytes, n);
            m_size = std::uint8_t(n);
            m_tag = Tag::InlineText;
            return;
        }
        const std::string_view copy = keep(std::string_view(pointer(), n));
        setPointer(m_tag, copy.data(), n);
    }

    Value toValue() const;
    // The value, moved out of a cell of another kind; the cell is null afterwards.
    Value takeValue();

private:
    enum class Tag : std::uint8_t {
        Null,
        False,
        True,
        Int,
        Double,
        InlineText,
        HeapText,
        BorrowedText,
        Other,
        HeapJson,
        BorrowedJson,
    };

    const char* pointer() const {
        const char* p = nullptr;
        std::memcpy(&p, m_raw, sizeof p);
        return p;
    }
    std::size_t pointedSize() const {
        std::uint32_t n = 0;
        std::memcpy(&n, m_raw + sizeof(const char*), sizeof n);
        return n;
    }
    void setPointer(Tag tag, const char* p, std::size_t n) {
        m_tag = tag;
        const auto size = std::uint32_t(n);
        std::memcpy(m_raw, &p, sizeof p);
        std::memcpy(m_raw + sizeof p, &size, sizeof size);
    }
    Value* otherValue() const {
        Value* v = nullptr;
        std::memcpy(&v, m_raw, sizeof v);
        return v;
    }
    void setOther(Value* v) {
        m_tag = Tag::Other;
        std::memcpy(m_raw, &v, sizeof v);
    }

    void release() noexcept {
        if (m_tag == Tag::HeapText || m_tag == Tag::HeapJson || m_tag == Tag::Other)
            releaseOwned();
    }
    void releaseOwned() noexcept;
    void copyFrom(const Cell& other);
    void takeFrom(Cell& other) noexcept {
        std::memcpy(m_raw, other.m_raw, sizeof m_raw);
        m_size = other.m_size;
        m_tag = other.m_tag;
        other.m_tag = Tag::Null;
    }

    alignas(8) unsigned char m_raw[kInline] = {};
    std::uint8_t m_size = 0; // bytes of an inline text
    Tag m_tag = Tag::Null;
};

static_assert(sizeof(Cell) == 24);

} // namespace synchro
