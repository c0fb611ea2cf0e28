/*
 * Turns a label's string into coloured runs. FindTags collects well-formed colour tags and pairs
 * them, then ParseRichText walks the pairs with a colour stack and appends the text between them.
 * Tags left unpaired are not cut out, so they come through as ordinary text. Runs supplies the
 * label's draw colour as the base.
 */
#include "engine/ui/Text.h"

#include <algorithm>
#include <optional>

namespace engine::ui {
namespace {

constexpr std::string_view kOpen = "<color=";
constexpr std::string_view kClose = "</color>";

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// "#RRGGBB" or "#RRGGBBAA", optionally in double quotes.
std::optional<Color> ParseHexColor(std::string_view v) {
    if (v.size() >= 2 && v.front() == '"' && v.back() == '"') v = v.substr(1, v.size() - 2);
    // Only 7 or 9 characters pass, so the digits after # come in whole pairs and v[i + 1] below
    // stays in range.
    if ((v.size() != 7 && v.size() != 9) || v[0] != '#') return std::nullopt;
    float ch[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    for (size_t i = 1, k = 0; i < v.size(); i += 2, ++k) {
        const int hi = HexDigit(v[i]), lo = HexDigit(v[i + 1]);
        if (hi < 0 || lo < 0) return std::nullopt;
        // The pair 80 is 128, giving about 0.502; without a fourth pair alpha stays 1.
        ch[k] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    return Color(ch[0], ch[1], ch[2], ch[3]);
}

struct Tag {
    size_t begin, end;  // [begin, end) in the text
    bool open;
    Color color;
    bool matched = false;
};

std::vector<Tag> FindTags(std::string_view text) {
    std::vector<Tag> tags;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '<') continue;
        if (text.compare(i, kClose.size(), kClose) == 0) {
            tags.push_back({i, i + kClose.size(), false, Color()});
            i += kClose.size() - 1;
        } else if (text.compare(i, kOpen.size(), kOpen) == 0) {
            // A colour value is at most "#RRGGBBAA" in quotes: look no further.
            const size_t close = text.substr(0, std::min(text.size(), i + kOpen.size() + 12)).find('>', i);
            if (close == std::string_view::npos) continue;
            const auto value = ParseHexColor(text.substr(i + kOpen.size(), close - i - kOpen.size()));
            // A bad value leaves i where it is, so the scan goes on just after this < and can
            // still find a valid tag further along.
            if (!value) continue;
            tags.push_back({i, close + 1, true, *value});
            i = close;
        }
    }
    // Pair them like brackets; whatever stays unpaired is plain text.
    std::vector<size_t> stack;
    // A closing tag takes the nearest open one. In <color=#FF0000>a<color=#00FF00>b</color> the
    // green tag is paired and the red one stays as typed, in the base colour.
    for (size_t k = 0; k < tags.size(); ++k) {
        if (tags[k].open) {
            stack.push_back(k);
        } else if (!stack.empty()) {
            tags[stack.back()].matched = true;
            tags[k].matched = true;
            stack.pop_back();
        }
    }
    return tags;
}

void Append(std::vector<TextRun>& runs, std::string_view s, const Color& c) {
    if (s.empty()) return;
    // Joins neighbours of equal colour, so two red spans side by side holding a and b become one
    // run, ab.
    if (!runs.empty() && runs.back().color == c)
        runs.back().text.append(s);
    else
        runs.push_back({std::string(s), c});
}

}  // namespace

std::vector<TextRun> ParseRichText(std::string_view text, const Color& base) {
    std::vector<TextRun> runs;
    // The base colour stays at the bottom: only matched tags push or pop, and a matched close
    // always follows its open.
    std::vector<Color> colors{base};
    size_t pos = 0;
    for (const Tag& tag : FindTags(text)) {
        if (!tag.matched) continue;
        Append(runs, text.substr(pos, tag.begin - pos), colors.back());
        // Alpha is multiplied by the base's, not the enclosing span's, so nesting does not fade
        // text further.
        if (tag.open)
            colors.push_back(Color(tag.color.r, tag.color.g, tag.color.b, tag.color.a * base.a));
        else
            colors.pop_back();
        pos = tag.end;
    }
    Append(runs, text.substr(pos), colors.back());
    return runs;
}

std::vector<TextRun> Text::Runs() const {
    if (richText_) return ParseRichText(text_, drawColor());
    std::vector<TextRun> runs;
    if (!text_.empty()) runs.push_back({text_, drawColor()});
    return runs;
}

bool Text::SetStringProperty(std::string_view name, const std::string& value) {
    if (name != "text") return false;
    text_ = value;
    return true;
}

bool Text::GetStringProperty(std::string_view name, std::string& out) const {
    if (name != "text") return false;
    out = text_;
    return true;
}

void Text::PopulateMesh(std::vector<UIVertex>& /*out*/) const {}

}  // namespace engine::ui
