#pragma once
// Small builders for the screens' interface, laid out for the 1080 × 1920
// reference canvas: elements pinned at an anchor, elements stretched over
// their parent, labels in the game's look (white, bold shadow) and
// localised labels fed by StringRead. Shared by every screen the content
// builds, so they read alike.
#include <string_view>

#include "engine/core/Math.h"

namespace engine {
class Transform;
class World;
namespace ui {
class Canvas;
class RectTransform;
class Text;
}  // namespace ui
}  // namespace engine

namespace Harrowmere::Content::Interface {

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

}  // namespace Harrowmere::Content::Interface
