/*
 * Writes a double as the shortest decimal text that reads back to the same number. The sign is
 * written first. std::to_chars then gives the shortest round-trip digits in scientific form, which
 * are split into a digit string and a decimal-point position. That position picks one of four
 * layouts.
 */
#include "core/oplog/number_text.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <system_error>

namespace synchro {

void appendShortestDouble(std::string& out, double d) {
    // signbit is also true for -0.0, which d < 0 would miss, so negative zero keeps its minus.
    if (std::signbit(d)) {
        out += '-';
        d = -d;
    }
    // Zero has no leading significant digit for the scientific split below.
    if (d == 0) {
        out += "0.0";
        return;
    }
    // Shortest round-trip digits in scientific form: "d.ddde+XX".
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, d, std::chars_format::scientific);
    const std::string_view sci(buf, std::size_t(res.ptr - buf));
    const std::size_t ePos = sci.find('e');
    char digitBuf[24];
    std::size_t digitCount = 0;
    // Dropping the point: "1.2345e+03" gives digits "12345".
    for (std::size_t i = 0; i < ePos; ++i)
        if (sci[i] != '.')
            digitBuf[digitCount++] = sci[i];
    const std::string_view digits(digitBuf, digitCount);
    int exponent = 0;
    const char* expBegin = sci.data() + ePos + 1;
    // from_chars for an int accepts '-' but not '+', so the plus is stepped over.
    if (*expBegin == '+')
        ++expBegin;
    std::from_chars(expBegin, sci.data() + sci.size(), exponent);
    const int k = int(digits.size());
    // For 1234.5, exponent 3 gives n = 4: the point falls after four digits.
    const int n = exponent + 1; // position of the decimal point relative to the digits

    // Whole values: 300 is "3e+02", k = 1, n = 3, so "3", two zeros, ".0" make "300.0".
    if (k <= n && n <= 21) {
        out += digits;
        out.append(std::size_t(n - k), '0');
        out += ".0";
    } else if (0 < n && n <= 21) {
        out.append(digits.substr(0, std::size_t(n)));
        out += '.';
        out.append(digits.substr(std::size_t(n)));
    } else if (-6 < n && n <= 0) {
        out += "0.";
        out.append(std::size_t(-n), '0');
        out += digits;
    } else {
        out += digits[0];
        if (k > 1) {
            out += '.';
            out.append(digits.substr(1));
        }
        out += 'e';
        out += n - 1 >= 0 ? '+' : '-';
        char expBuf[8];
        const auto written = std::to_chars(expBuf, expBuf + sizeof expBuf, std::abs(n - 1));
        out.append(expBuf, written.ptr);
    }
}

} // namespace synchro
