#pragma once
// Building blocks for interface tests: a canvas at the reference resolution
// and elements placed by screen rect.
#include "engine/core/Input.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace uitest {

// A root canvas on a 1080 x 1920 screen (scale 1, so canvas units are pixels).
inline engine::ui::Canvas& MakeCanvas(engine::World& world, engine::Vector2 screen = {1080.0f, 1920.0f}) {
    engine::Input::Reset();
    engine::Input::SetScreenSize(screen);
    engine::GameObject& go = world.CreateGameObject("Canvas");
    go.AddComponent<engine::ui::RectTransform>();
    return go.AddComponent<engine::ui::Canvas>();
}

// An element with its min corner at `min` (pixels, from the parent's
// bottom-left) and the given size, anchored to the parent's bottom-left.
inline engine::GameObject& MakeElement(engine::World& world, engine::Transform& parent, const char* name,
                                       engine::Vector2 min, engine::Vector2 size) {
    engine::GameObject& go = world.CreateGameObject(name, &parent);
    auto& rt = go.AddComponent<engine::ui::RectTransform>();
    rt.SetAnchors({0.0f, 0.0f}, {0.0f, 0.0f});
    rt.SetPivot({0.0f, 0.0f});
    rt.SetSizeDelta(size);
    rt.SetAnchoredPosition(min);
    return go;
}

inline engine::ui::Image& MakeImage(engine::World& world, engine::Transform& parent, const char* name,
                                    engine::Vector2 min, engine::Vector2 size) {
    return MakeElement(world, parent, name, min, size).AddComponent<engine::ui::Image>();
}

}  // namespace uitest
