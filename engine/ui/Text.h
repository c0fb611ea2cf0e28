#pragma once
// A label. Its "text" string property is what localisation and game code
// set. With rich text on, <color=#RRGGBB>...</color> (or #RRGGBBAA) colours
// a span; tags nest; a tag that is malformed or has no partner is shown as
// typed. The tag's colour replaces the label's red, green and blue; its
// alpha is multiplied by the label's, so fading a label fades its spans.
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/Graphic.h"

namespace engine::ui {

enum class TextAnchor {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight
};

// A span of text drawn in one colour.
struct TextRun {
    std::string text;
    Color color;
    bool operator==(const TextRun&) const = default;
};

// Splits rich text into runs; `base` is the colour outside any tag. Adjacent
// spans of the same colour are merged; empty spans are dropped.
std::vector<TextRun> ParseRichText(std::string_view text, const Color& base);

class Text : public Graphic {
public:
    const std::string& text() const { return text_; }
    void SetText(std::string t) { text_ = std::move(t); }
    int fontSize() const { return fontSize_; }
    void SetFontSize(int size) { fontSize_ = size > 0 ? size : 1; }
    const std::string& font() const { return font_; }  // font resource name
    void SetFont(std::string name) { font_ = std::move(name); }
    TextAnchor alignment() const { return alignment_; }
    void SetAlignment(TextAnchor a) { alignment_ = a; }
    bool supportRichText() const { return richText_; }
    void SetSupportRichText(bool on) { richText_ = on; }

    // The text as coloured runs with drawColor() as the base colour; the
    // whole text as one run when rich text is off.
    std::vector<TextRun> Runs() const;

    bool SetStringProperty(std::string_view name, const std::string& value) override;
    bool GetStringProperty(std::string_view name, std::string& out) const override;

    // Text draws glyphs, not quads: renderers lay out Runs() in the rect.
    void PopulateMesh(std::vector<UIVertex>& out) const override;

private:
    std::string text_;
    std::string font_ = "DejaVuSans";
    int fontSize_ = 14;
    TextAnchor alignment_ = TextAnchor::UpperLeft;
    bool richText_ = true;
};

}  // namespace engine::ui
