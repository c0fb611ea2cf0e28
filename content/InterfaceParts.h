#pragma once
// Small builders for the screens' interface, laid out for the 1080 × 1920
// reference canvas: elements pinned at an anchor, elements stretched over
// their parent, labels in the game's look (the bold display font, white on
// a dark shadow), localised labels fed by StringRead, pictures, and the
// game's controls (rounded buttons, round icon buttons and "off" switches).
// Shared by every screen the content builds, so they read alike.
// docs/interface.md gives the reasons for the looks.
#include <string>
#include <string_view>

#include "engine/core/Math.h"

namespace engine {
class Transform;
class World;
namespace ui {
class Button;
class Canvas;
class Image;
class RectTransform;
class Text;
class Toggle;
}  // namespace ui
}  // namespace engine

namespace Harrowmere::Content::Interface {

// The display font: DejaVu Sans Bold, registered as a font resource.
inline constexpr const char* kFont = "DejaVuSans-Bold";
void RegisterFont();

// A root overlay canvas with the reference resolution.
engine::ui::Canvas& BuildCanvas(engine::World& world, const char* name);
// An element whose anchor and pivot are both `anchor` (0..1 in the parent),
// `pos` away from it, of `size` canvas units.
engine::ui::RectTransform& Element(engine::World& world, engine::Transform& parent, const char* name,
                                   engine::Vector2 anchor, engine::Vector2 pos, engine::Vector2 size);
// An element covering its parent.
engine::ui::RectTransform& Stretch(engine::World& world, engine::Transform& parent, const char* name);
// A centred label over its whole parent, white on a dark drop shadow.
engine::ui::Text& Label(engine::World& world, engine::Transform& parent, const char* name, int fontSize);
// The same label with its text from the language table (upper case when asked).
engine::ui::Text& LocalisedLabel(engine::World& world, engine::Transform& parent, const char* name, int fontSize,
                                 std::string_view key, bool upper);
// An image on the element, tinted; it takes no pointer unless asked.
engine::ui::Image& Picture(engine::ui::RectTransform& rt, const std::string& sprite, const engine::Color& color,
                           bool takesPointer = false);
// A rounded backing of `color` named "Backing", to lay under a banner's text
// (built before it, so it is drawn behind).
engine::ui::Image& Backing(engine::World& world, engine::Transform& parent, engine::Vector2 anchor, engine::Vector2 pos,
                           engine::Vector2 size, const engine::Color& color);
// A rounded button of `color` whose disabled look is greyed.
engine::ui::Button& TextButton(engine::World& world, engine::Transform& parent, const char* name, engine::Vector2 anchor,
                               engine::Vector2 pos, engine::Vector2 size, const engine::Color& color);
// A round dark button with a white icon.
engine::ui::Button& IconButton(engine::World& world, engine::Transform& parent, const char* name, engine::Vector2 anchor,
                               engine::Vector2 pos, float diameter, const char* icon);
// The same with a red slash over the icon while it is on: an "off" switch.
engine::ui::Toggle& OffSwitch(engine::World& world, engine::Transform& parent, const char* name, engine::Vector2 anchor,
                              engine::Vector2 pos, float diameter, const char* icon);

}  // namespace Harrowmere::Content::Interface
