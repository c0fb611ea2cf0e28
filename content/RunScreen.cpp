#include "content/RunScreen.h"

#include "content/Sounds.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/GameUI.h"
#include "kit/feedback/SoundContainer.h"
#include "kit/input/Joy.h"

namespace Harrowmere::Content {

using namespace engine;
using Oskvane::GameKit::Joy;

namespace {

constexpr const char* kRingTexture = "RunScreen/JoyRing";
constexpr const char* kKnobTexture = "RunScreen/JoyKnob";
constexpr Color kBarBack{0.1f, 0.12f, 0.16f, 0.55f};
constexpr Color kBarFill{1.0f, 0.78f, 0.18f, 1.0f};  // the coins' gold: how far to the arena

// The ring and the knob show only while a finger is down.
class JoyLook : public Component {
public:
    Handle<Joy> joy;
    Handle<ui::Image> ring;
    Handle<ui::Image> knob;
    void LateUpdate() override {
        const bool shown = joy && joy->Pressing();
        if (ring) ring->SetEnabled(shown);
        if (knob) knob->SetEnabled(shown);
    }
};

// An anti-aliased white disc (inner 0) or ring, 128 px.
std::shared_ptr<Texture2D> RoundTexture(const char* name, float inner) {
    constexpr int kSize = 128;
    auto tex = std::make_shared<Texture2D>(kSize, kSize, name);
    const float r = kSize * 0.5f;
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            const float d = std::hypot(static_cast<float>(x) + 0.5f - r, static_cast<float>(y) + 0.5f - r) / r;
            const float outer = std::clamp((1.0f - d) * r, 0.0f, 1.0f);
            const float hole = inner > 0.0f ? std::clamp((d - inner) * r, 0.0f, 1.0f) : 1.0f;
            tex->SetPixel(x, y, {1.0f, 1.0f, 1.0f, outer * hole});
        }
    }
    return tex;
}

void RegisterTextures() {
    if (!Resources::Load<Texture2D>(kRingTexture)) Resources::Register<Texture2D>(kRingTexture, RoundTexture(kRingTexture, 0.8f));
    if (!Resources::Load<Texture2D>(kKnobTexture)) Resources::Register<Texture2D>(kKnobTexture, RoundTexture(kKnobTexture, 0.0f));
}

ui::RectTransform& Element(World& world, Transform& parent, const char* name, Vector2 anchorMin, Vector2 anchorMax,
                           Vector2 size, Vector2 at = {0.0f, 0.0f}) {
    GameObject& go = world.CreateGameObject(name, &parent);
    auto& rt = go.AddComponent<ui::RectTransform>();
    rt.SetAnchors(anchorMin, anchorMax);
    rt.SetSizeDelta(size);
    rt.SetAnchoredPosition(at);
    return rt;
}

ui::Image& Picture(ui::RectTransform& rt, const char* sprite, const Color& c) {
    ui::Image& image = rt.gameObject().AddComponent<ui::Image>();
    if (sprite) image.SetSprite(sprite);
    image.SetColor(c);
    image.SetRaycastTarget(false);
    return image;
}

Joy& BuildJoystick(World& world, Transform& root) {
    ui::RectTransform& area = Element(world, root, "JoyArea", {0.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 0.0f});
    area.gameObject().AddComponent<ui::Image>().SetColor({1.0f, 1.0f, 1.0f, 0.0f});  // invisible, but hit
    ui::RectTransform& ring = Element(world, area.transform(), "Ring", {0.5f, 0.2f}, {0.5f, 0.2f}, {260.0f, 260.0f});
    ui::Image& ringImage = Picture(ring, kRingTexture, {1.0f, 1.0f, 1.0f, 0.45f});
    ui::RectTransform& knob = Element(world, area.transform(), "Knob", {0.5f, 0.2f}, {0.5f, 0.2f}, {120.0f, 120.0f});
    ui::Image& knobImage = Picture(knob, kKnobTexture, {1.0f, 1.0f, 1.0f, 0.85f});

    Joy& joy = area.gameObject().AddComponent<Joy>();
    joy.constrained = false;
    joy.continuous = false;
    joy.movable = &knob.gameObject();
    joy.background = &ring.gameObject();
    JoyLook& look = area.gameObject().AddComponent<JoyLook>();
    look.joy = &joy;
    look.ring = &ringImage;
    look.knob = &knobImage;
    return joy;
}

ui::Image& BuildProgressBar(World& world, Transform& root) {
    ui::RectTransform& back = Element(world, root, "ProgressBack", {0.5f, 1.0f}, {0.5f, 1.0f}, {640.0f, 36.0f}, {0.0f, -110.0f});
    Picture(back, nullptr, kBarBack);
    ui::RectTransform& fill = Element(world, back.transform(), "ProgressFill", {0.0f, 0.0f}, {1.0f, 1.0f}, {-12.0f, -12.0f});
    ui::Image& bar = Picture(fill, nullptr, kBarFill);
    bar.SetType(ui::Image::Type::Filled);
    bar.SetFillMethod(ui::Image::FillMethod::Horizontal);
    bar.SetFillOrigin(ui::Image::Left);
    bar.SetFillAmount(0.0f);
    return bar;
}

}  // namespace

GameUI& BuildRunScreen(World& world) {
    RegisterTextures();
    GameObject& canvasGo = world.CreateGameObject("RunScreen");
    canvasGo.AddComponent<ui::RectTransform>();
    canvasGo.AddComponent<ui::Canvas>();
    Transform& root = canvasGo.transform();
    Joy& joy = BuildJoystick(world, root);
    ui::Image& progress = BuildProgressBar(world, root);
    auto& sounds = canvasGo.AddComponent<Oskvane::GameKit::SoundContainer>();
    sounds.SetSounds(ScreenSoundBank());
    GameUI& ui = canvasGo.AddComponent<GameUI>();
    ui.joy = &joy;
    ui.progress = &progress;
    ui.soundContainer = &sounds;
    return ui;
}

}  // namespace Harrowmere::Content
