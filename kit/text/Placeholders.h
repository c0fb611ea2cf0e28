#pragma once
// Figures placed in a text of the language table. A text holds "{0}",
// "{1}" ... where its figures go, in whatever order its language needs
// ("LEVEL {0} COMPLETED!", "{0}xFRAGS", "¡NIVEL {0} COMPLETADO!"); the
// arguments fill them by number. A placeholder without an argument stays
// as typed, so a missing figure shows instead of vanishing.
#include <span>
#include <string>
#include <string_view>

namespace Oskvane::GameKit {

std::string FillPlaceholders(std::string_view text, std::span<const std::string> arguments);

// `value` rounded to `decimals` digits (0 to 6) after `decimalMark` (the language's
// "." or ","); with `trimZeros` the trailing zeros of the fraction go, and
// the mark with them when nothing is left ("25", "26,25", "27.5").
std::string FormatDecimal(double value, int decimals, bool trimZeros, std::string_view decimalMark);

}  // namespace Oskvane::GameKit
