// The language file reader under libFuzzer. Besides surviving any bytes, the
// reader must keep its own promises: a failure names a real line, and a
// file without carriage returns reads the same with CR-LF line ends.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "kit/text/LanguageTable.h"

namespace LanguageTable = Oskvane::GameKit::LanguageTable;

namespace {

void Require(bool ok) {
    if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    LanguageTable::Strings strings;
    LanguageTable::ReadError error;
    const bool ok = LanguageTable::Read(text, strings, error);
    std::size_t lines = 1;
    for (char c : text) lines += c == '\n';
    if (!ok) Require(error.line >= 1 && static_cast<std::size_t>(error.line) <= lines && !error.message.empty());

    if (text.find('\r') == std::string_view::npos) {
        std::string crlf;
        crlf.reserve(size + lines);
        for (char c : text) {
            if (c == '\n') crlf.push_back('\r');
            crlf.push_back(c);
        }
        LanguageTable::Strings again;
        LanguageTable::ReadError againError;
        Require(LanguageTable::Read(crlf, again, againError) == ok);
        Require(again == strings);
        if (!ok) Require(againError.line == error.line);
    }

    // A line's cells never hold more bytes than the line.
    const std::string_view firstLine = text.substr(0, text.find('\n'));
    std::size_t cellBytes = 0;
    for (const std::string& cell : LanguageTable::Parse(firstLine)) cellBytes += cell.size();
    Require(cellBytes <= firstLine.size());
    return 0;
}
