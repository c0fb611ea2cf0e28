/*
 * Composes figures into text: FormatDecimal turns a number into digits with the given mark, and
 * FillPlaceholders puts finished strings into a text. Neither looks up the language, so the caller
 * passes the mark in.
 */
#include "kit/text/Placeholders.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace Oskvane::GameKit {

std::string FillPlaceholders(std::string_view text, std::span<const std::string> arguments) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        // "{n}" with one digit: nine figures are more than any text holds.
        if (text[i] == '{' && i + 2 < text.size() && text[i + 1] >= '0' && text[i + 1] <= '9' && text[i + 2] == '}') {
            const size_t n = static_cast<size_t>(text[i + 1] - '0');
            if (n < arguments.size()) {
                out += arguments[n];
                // The loop's own ++i passes the third character. The argument just added is not
                // scanned again, so a "{1}" inside it stays as typed.
                i += 2;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

std::string FormatDecimal(double value, int decimals, bool trimZeros, std::string_view decimalMark) {
    if (!std::isfinite(value)) return "?";
    decimals = std::clamp(decimals, 0, 6);
    // to_chars, not printf: the machine's locale must not pick the mark.
    char buffer[400];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    if (error != std::errc()) return "?";
    std::string digits(buffer, end);
    const size_t point = digits.find('.');
    // Without decimals there is no point, and returning here keeps the trimming below from turning
    // "100" into "1".
    if (point == std::string::npos) return digits;
    if (trimZeros) {
        while (digits.back() == '0') digits.pop_back();
        if (digits.back() == '.') digits.pop_back();
        // 25 with two decimals is "25.00" with point = 2; trimmed to "25" its size is 2, so no
        // mark is added.
        if (digits.size() <= point) return digits;
    }
    return digits.substr(0, point) + std::string(decimalMark) + digits.substr(point + 1);
}

}  // namespace Oskvane::GameKit
