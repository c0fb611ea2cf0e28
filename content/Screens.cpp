/*
 * Assembles the game's interface on one canvas and finds its controls again by object name.
 * BuildScreens registers the pictures and the font, puts the shared components on the canvas
 * object, then passes them as one bundle to the part builders, which add their objects and fill in
 * the hub's pointers. The keys' layers come last, because they look up controls that must already
 * exist.
 */
#include "content/Screens.h"

#include "content/IncomeWindow.h"
#include "content/InterfaceParts.h"
#include "content/Languages.h"
#include "content/ScreenParts.h"
#include "content/Sounds.h"
#include "content/UiArt.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "game/ui/GameUI.h"
#include "game/ui/PauseMenu.h"
#include "game/ui/ScreenKeys.h"
#include "game/ui/Tutorial.h"
#include "kit/feedback/SoundContainer.h"

namespace Harrowmere::Content {

using namespace engine;
using ScreenKeys = Harrowmere::ScreenKeys;

namespace {

constexpr Color kFocus{1.0f, 0.92f, 0.3f, 1.0f};
constexpr float kFocusBar = 10.0f;  // canvas units

// Goes through the world's objects itself instead of using World::Find, so nothing here filters
// out a control under a hidden window. An object with the right name but no Selectable is passed
// over; if none fits, the handle is empty.
Handle<ui::Selectable> Control(const World& world, const char* name) {
    for (const auto& go : world.Objects())
        if (go->name() == name)
            if (ui::Selectable* s = go->GetComponent<ui::Selectable>()) return s;
    return {};
}

// A control that isn't found still takes its place in the list, as an empty handle. Without a main
// name the layer's main stays empty too.
ScreenKeys::Layer Layer(const World& world, const Handle<GameObject>& root, std::initializer_list<const char*> controls,
                        const char* main = nullptr) {
    ScreenKeys::Layer layer;
    layer.root = root;
    for (const char* c : controls) layer.controls.push_back(Control(world, c));
    if (main) layer.main = Control(world, main);
    return layer;
}

}  // namespace

namespace ScreenParts {

void BuildScreenKeys(const Canvas& c, ScreenKeys& keys) {
    using namespace Controls;
    const World& w = c.world;
    // Nothing hands the income window over, so it is found by its object name; renaming the object
    // breaks its layer.
    GameObject* income = nullptr;
    for (const auto& go : w.Objects())
        if (go->name() == "IncomeWindow") income = go.get();
    // Without a tutorial, its two layers below get empty roots.
    const Tutorial* tutorial = c.ui.tutorial.Get();
    keys.screens = &c.ui;
    // The windows come before the screens they cover, with the start screen last. The soldier
    // button is in two layers: alone under the tutorial's mask, and among the others on the start
    // screen.
    keys.layers = {
        Layer(w, c.pause.overlay, {kResume, kPauseSound, kPauseVibration, kLanguage, kFullScreen, kQuit}),
        Layer(w, income, {kCollect}, kCollect),
        Layer(w, tutorial ? tutorial->window : Handle<GameObject>(), {kTutorialOk}, kTutorialOk),
        Layer(w, tutorial ? tutorial->mask : Handle<GameObject>(), {kSoldier}, kSoldier),
        Layer(w, c.ui.winGroup, {kNext}, kNext),
        Layer(w, c.ui.loseGroup, {kRestart}, kRestart),
        Layer(w, c.ui.preScreen, {kVibration, kSound, kMenu, kSoldier, kUpgrade, kIncome, kPlay}, kPlay),
    };
    // Four bars along the edges: as thin at every size the frame takes.
    ui::RectTransform& frame = Interface::Element(c.world, c.root, "FocusFrame", {0.5f, 0.5f}, {0.0f, 0.0f}, {100.0f, 100.0f});
    struct Bar {
        Vector2 min, max, size;
    };
    // Each bar stretches along one edge and has a fixed thickness across it. The top one is
    // anchored from (0, 1) to (1, 1) with size (0, 10): as wide as the frame, 10 high.
    for (const Bar& b : {Bar{{0, 1}, {1, 1}, {0, kFocusBar}}, Bar{{0, 0}, {1, 0}, {0, kFocusBar}},
                         Bar{{0, 0}, {0, 1}, {kFocusBar, 0}}, Bar{{1, 0}, {1, 1}, {kFocusBar, 0}}}) {
        GameObject& bar = c.world.CreateGameObject("Bar", &frame.transform());
        auto& rt = bar.AddComponent<ui::RectTransform>();
        rt.SetAnchors(b.min, b.max);
        // The middle of the anchors puts the pivot on the edge itself, (0.5, 1) for the top bar,
        // so the bar grows inwards and stays within the frame.
        rt.SetPivot((b.min + b.max) * 0.5f);
        rt.SetSizeDelta(b.size);
        rt.SetAnchoredPosition({0.0f, 0.0f});
        Interface::Picture(rt, "", kFocus);
    }
    frame.gameObject().SetActive(false);
    keys.focusFrame = &frame;
}

}  // namespace ScreenParts

// No object, or one without a rect, gives none. A rect without a Selectable, such as a label,
// gives its place with pressable false.
std::optional<ControlView> FindControl(const World& world, std::string_view name) {
    const GameObject* go = world.Find(name);
    const ui::RectTransform* rt = go ? go->GetComponent<ui::RectTransform>() : nullptr;
    if (!rt) return std::nullopt;
    const ui::Selectable* s = go->GetComponent<ui::Selectable>();
    return ControlView{rt->ScreenRect(), s && s->interactable() && s->isActiveAndEnabled()};
}

void RegisterScreenResources() {
    UiArt::Register();
    Interface::RegisterFont();
}

GameUI& BuildScreens(World& world) {
    RegisterScreenResources();
    ui::Canvas& canvas = Interface::BuildCanvas(world, "Screens");
    canvas.SetScreenMatchMode(ui::Canvas::ScreenMatchMode::Expand);
    GameObject& go = canvas.gameObject();
    auto& sounds = go.AddComponent<Oskvane::GameKit::SoundContainer>();
    // Each bank entry looks up its clip during this call and stays without one if the lookup finds
    // nothing.
    sounds.SetSounds(ScreenSoundBank());
    GameUI& ui = go.AddComponent<GameUI>();
    ui.soundContainer = &sounds;
    PauseMenu& pause = go.AddComponent<PauseMenu>();
    ScreenKeys& keys = go.AddComponent<ScreenKeys>();

    // Bottom first: what comes later is drawn over and takes the finger first.
    const ScreenParts::Canvas parts{world, canvas.transform(), ui, pause};
    ScreenParts::BuildJoystick(parts);
    ScreenParts::BuildRunScreen(parts);
    ScreenParts::BuildStartScreen(parts);
    ScreenParts::BuildTutorial(parts);
    ScreenParts::BuildEndScreen(parts);
    ScreenParts::BuildCoinCounter(parts);
    BuildIncomeWindow(world, canvas.transform());
    ScreenParts::BuildPauseMenu(parts, PauseMenu::LanguagesOf(TableLanguageCodes()));
    ScreenParts::BuildSaveWarning(parts);
    // Must follow every part above: it searches for their controls by name and reads the window
    // objects they stored in the hub and the pause menu.
    ScreenParts::BuildScreenKeys(parts, keys);
    return ui;
}

}  // namespace Harrowmere::Content
