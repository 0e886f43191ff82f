#pragma once

#include <QString>

#include <string_view>

namespace synchro {

// A device identifier kept until the process ends, one copy per distinct identifier: registers name
// their writer by this pointer alone, and two kept origins are the same text exactly when they are
// the same pointer. Null: no origin.
class KeptOrigin {
public:
    KeptOrigin() = default;

    bool isNull() const { return m_text == nullptr; }
    // The null text for no origin.
    const QString& text() const { return m_text ? *m_text : noText(); }
    friend bool operator==(KeptOrigin, KeptOrigin) = default;

private:
    friend class KeptOrigins;
    static const QString& noText();
    explicit KeptOrigin(const QString* text)
        : m_text(text) {}

    const QString* m_text = nullptr;
};

// The kept origin of an identifier given as UTF-8 (valid) or as a text. Every distinct identifier
// stays for the life of the process: they are devices, of which a log names few. Safe from any
// thread.
KeptOrigin keptOrigin(std::string_view utf8);
KeptOrigin keptOrigin(const QString& origin);

} // namespace synchro
