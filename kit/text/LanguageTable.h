#pragma once
// The reader of the language file: a comma-separated table, one row per key
// and one column per language code. The rules for authors are in
// docs/effects-localisation-notifications.md; in short:
// - lines end at LF; anything from a line's first CR on is dropped;
// - lines of 2 characters or fewer are skipped;
// - the first line is the header: its first cell is ignored, the others are
//   the language codes;
// - a cell holding a comma is quoted; an unquoted empty cell yields no cell
//   (the cells behind it move left), "" is an empty text;
// - in texts (not keys) the two characters \n become a line feed.
// Pure and self-contained so that the fuzz target can build it alone.
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace Oskvane::GameKit::LanguageTable {

// language code -> text
using Texts = std::map<std::string, std::string, std::less<>>;
// key -> texts
using Strings = std::map<std::string, Texts, std::less<>>;

// The cells of one line, split character by character.
std::vector<std::string> Parse(std::string_view line);

struct ReadError {
    int line = 0;  // 1-based line of the file where reading stopped
    std::string message;
};

// Adds one entry to `strings` per row, in file order. Stops at the first row
// that breaks the rules (a repeated key or language code, more texts than
// codes, no header on the first line), keeping the rows before it; returns
// false and fills `error` then. A file that cannot be a table at all is
// refused before any row: empty, without a header line, UTF-16 (a byte-order
// mark or NUL bytes), or with lines that end in CR alone.
bool Read(std::string_view text, Strings& strings, ReadError& error);

}  // namespace Oskvane::GameKit::LanguageTable
