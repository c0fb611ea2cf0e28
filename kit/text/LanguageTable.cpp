/*
 * Turns the text of the language file into a map from key to texts by language code. Read first
 * rejects input that is no table at all, then takes one line at a time, has Parse split it into
 * cells, and uses the first line to name the columns of the later ones. Rows go straight into the
 * caller's map, so a failure leaves the earlier rows there.
 */
#include "kit/text/LanguageTable.h"

#include <algorithm>
#include <optional>
#include <set>

namespace Oskvane::GameKit::LanguageTable {
namespace {

// Keys in messages are cut short: a broken file may hold any bytes.
std::string Shown(std::string_view s) {
    constexpr size_t kMax = 40;
    return s.size() <= kMax ? std::string(s) : std::string(s.substr(0, kMax)) + "...";
}

std::string Unescape(std::string text) {
    size_t at = text.find("\\n");
    if (at == std::string::npos) return text;
    std::string out;
    out.reserve(text.size());
    size_t from = 0;
    // For the characters a\nb the escape is found at 1: "a" and a line feed are appended, the
    // search resumes at 3, and the tail "b" is added after the loop.
    for (; at != std::string::npos; at = text.find("\\n", from)) {
        out.append(text, from, at - from);
        out.push_back('\n');
        from = at + 2;
    }
    out.append(text, from, std::string::npos);
    return out;
}

// Why `text` cannot be a table at all, with the line (1-based) to blame;
// empty when it can.
struct Unreadable {
    int line = 0;
    std::string message;
};

std::optional<Unreadable> WholeFileProblem(std::string_view text) {
    if (text.empty()) return Unreadable{1, "the file is empty"};
    // Tested before the NUL search, because UTF-16 text usually holds NUL bytes too and would
    // otherwise get the less exact message.
    if (text.starts_with("\xFF\xFE") || text.starts_with("\xFE\xFF"))
        return Unreadable{1, "the file is UTF-16 (it starts with a byte-order mark); it must be UTF-8"};
    if (const size_t nul = text.find('\0'); nul != std::string_view::npos) {
        const auto line = 1 + std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(nul), '\n');
        return Unreadable{static_cast<int>(line), "a NUL byte (is the file UTF-16?); it must be UTF-8"};
    }
    // Without a single LF the whole file is its first line, cut at its first CR.
    const size_t cr = text.find('\r');
    // A CR that is the very last character passes, since no second line follows it.
    if (text.find('\n') == std::string_view::npos && cr != std::string_view::npos && cr + 1 < text.size())
        return Unreadable{1, "the lines end in CR alone; they must end in LF or CR LF"};
    return std::nullopt;
}

}  // namespace

// Here s is the start of the current cell. For k,"a,b",c the first comma emits k, the opening
// quote moves s past itself, the comma inside is ignored, the closing quote emits a,b and the last
// character emits c.
std::vector<std::string> Parse(std::string_view line) {
    std::vector<std::string> cells;
    size_t s = 0;
    bool quoted = false;
    const size_t n = line.size();
    for (size_t i = 0; i < n; ++i) {
        const char c = line[i];
        if (i == n - 1) {
            // An open quote is closed by the last character, whatever it is.
            cells.emplace_back(quoted ? line.substr(s, i - s) : line.substr(s));
        } else if (c == '"') {
            if (quoted) cells.emplace_back(line.substr(s, i - s));
            s = i + 1;
            quoted = !quoted;
        } else if (c == ',' && !quoted) {
            // Nothing is emitted when the comma sits right at s. That drops unquoted empty cells,
            // and it also keeps the comma after a closing quote from adding a second cell.
            if (i > s) cells.emplace_back(line.substr(s, i - s));
            s = i + 1;
        }
    }
    return cells;
}

bool Read(std::string_view text, Strings& strings, ReadError& error) {
    if (std::optional<Unreadable> problem = WholeFileProblem(text)) {
        error.line = problem->line;
        error.message = std::move(problem->message);
        return false;
    }
    std::vector<std::string> codes;
    bool haveHeader = false;
    int lineNumber = 0;
    size_t from = 0;
    while (from <= text.size()) {
        const size_t lf = text.find('\n', from);
        std::string_view line = text.substr(from, lf == std::string_view::npos ? std::string_view::npos : lf - from);
        // Without a further LF, from moves past the end and stops the loop. A text ending in LF
        // gives one last empty line, which the length test skips.
        from = lf == std::string_view::npos ? text.size() + 1 : lf + 1;
        // Counted before any line is skipped, so reported numbers match the file even after blank
        // lines.
        const int number = lineNumber++;
        if (const size_t cr = line.find('\r'); cr != std::string_view::npos) line = line.substr(0, cr);
        // A first line this short is skipped as well, and the next longer line then fails for want
        // of a header.
        if (line.size() <= 2) continue;

        std::vector<std::string> cells = Parse(line);
        auto fail = [&](std::string message) {
            error.line = number + 1;
            error.message = std::move(message);
            return false;
        };
        if (number == 0) {
            std::set<std::string, std::less<>> seen;
            for (size_t c = 1; c < cells.size(); ++c)
                if (!seen.insert(cells[c]).second) return fail("repeated language code '" + Shown(cells[c]) + "'");
            codes.assign(cells.begin() + (cells.empty() ? 0 : 1), cells.end());
            haveHeader = true;
            continue;
        }
        if (!haveHeader) return fail("the header must be the first line");
        if (cells.empty()) continue;  // cannot happen for lines of 3+ characters
        // Fewer texts than codes are accepted: with three codes, a row of two texts just has no
        // entry for the third, while a row of four stops the reading.
        if (cells.size() - 1 > codes.size())
            return fail("row '" + Shown(cells[0]) + "' has " + std::to_string(cells.size() - 1) + " texts for " +
                        std::to_string(codes.size()) + " language codes");
        // Keys that were in the map before the call count as repeats too.
        if (strings.find(cells[0]) != strings.end()) return fail("repeated key '" + Shown(cells[0]) + "'");
        Texts texts;
        // Cell 0 is the key, so cell 1 belongs to codes[0]; the size check above keeps c - 1 in
        // range.
        for (size_t c = 1; c < cells.size(); ++c) texts.emplace(codes[c - 1], Unescape(std::move(cells[c])));
        strings.emplace(std::move(cells[0]), std::move(texts));
    }
    if (!haveHeader) {
        error.line = 1;
        error.message = "no header line: every line is blank or too short";
        return false;
    }
    return true;
}

}  // namespace Oskvane::GameKit::LanguageTable
