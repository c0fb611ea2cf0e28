/*
 * Maps key presses to the controls of the frontmost visible layer. Update first settles which
 * layer is in front, then moves the focus or presses a control; LateUpdate places the frame from
 * the result. front_ and focus_ are indices into the authored lists, with -1 for none, and Move
 * and PressMain index with front_ unchecked, so they rely on Update or Bring having ruled out -1.
 */
#include "game/ui/ScreenKeys.h"

#include "engine/core/Input.h"
#include "engine/ui/Canvas.h"
#include "game/ui/GameUI.h"
#include "game/ui/StickKeys.h"
#include "kit/progress/GameController.h"

namespace Harrowmere {

namespace Input = engine::Input;
using engine::Key;
using engine::ui::Selectable;
using Oskvane::GameKit::GameController;
using Oskvane::GameKit::GameStates;

bool ScreenKeys::Usable(const Selectable* s) { return s && s->gameObject().activeInHierarchy() && s->interactable(); }

int ScreenKeys::FindFront() const {
    for (size_t i = 0; i < layers.size(); ++i)
        if (layers[i].root && layers[i].root->activeInHierarchy()) return static_cast<int>(i);
    return -1;
}

// Null for no layer, no focus, an index past the end of the list or an empty handle; Press and
// LateUpdate accept that null through Usable.
Selectable* ScreenKeys::Focused() const {
    if (front_ < 0 || focus_ < 0) return nullptr;
    const auto& controls = layers[static_cast<size_t>(front_)].controls;
    return focus_ < static_cast<int>(controls.size()) ? controls[static_cast<size_t>(focus_)].Get() : nullptr;
}

bool ScreenKeys::JoystickOn() const {
    // A stick a window covers is not the keys' either: they go to the window.
    const GameUI* ui = screens.Get();
    return ui && ui->Joy() && StickKeys::Reachable(*ui->Joy());
}

void ScreenKeys::Update() {
    // A new layer in front starts on its main control.
    if (const int front = FindFront(); front != front_) Bring(front);
    // Cleared before the keys are read, so a focus key in the same frame as a pointer press still
    // shows the frame.
    if (Input::GetPointerDown()) frameShown_ = false;
    if (front_ < 0) return;
    const bool sideways = !JoystickOn();
    const bool back = Input::GetKeyDown(Key::Up) || (sideways && Input::GetKeyDown(Key::Left));
    const bool on = Input::GetKeyDown(Key::Down) || (sideways && Input::GetKeyDown(Key::Right));
    if (back) Move(-1);
    if (on) Move(1);
    if (back || on) frameShown_ = true;
    if (Input::GetKeyDown(Key::Enter)) PressMain();
    if (Input::GetKeyDown(Key::Space) && !JoystickOn()) Press(Focused());
}

void ScreenKeys::Bring(int layer) {
    front_ = layer;
    focus_ = -1;
    if (layer < 0) return;
    const Layer& l = layers[static_cast<size_t>(layer)];
    for (size_t i = 0; i < l.controls.size(); ++i)
        if (l.main && l.controls[i].Get() == l.main.Get()) focus_ = static_cast<int>(i);
    // Shown is enough: play takes presses only a moment after it shows.
    const Selectable* main = Focused();
    // Also the path for a layer without a main control: focus_ is still -1, so Move(1) looks for
    // the first usable control.
    if (!main || !main->gameObject().activeInHierarchy()) {
        focus_ = -1;
        Move(1);
    }
}

void ScreenKeys::Move(int step) {
    const auto& controls = layers[static_cast<size_t>(front_)].controls;
    const int n = static_cast<int>(controls.size());
    // With four controls, a step of -1 from 0 gives (0 - 1 + 8) % 4 = 3; the added n * 2 keeps the
    // sum from going negative. From none, a step of 1 gives (-1 + 1 + 8) % 4 = 0. The last k comes
    // back to the starting control, so the focus stays put if no other is usable, and an empty
    // list never reaches the modulo.
    for (int k = 1; k <= n; ++k) {
        // From "none" (-1) the first step lands on the first or the last.
        const int i = ((focus_ < 0 ? (step > 0 ? -1 : n) : focus_) + step * k % n + n * 2) % n;
        if (Usable(controls[static_cast<size_t>(i)].Get())) {
            focus_ = i;
            return;
        }
    }
}

void ScreenKeys::Press(Selectable* control) const {
    if (Usable(control)) control->Submit();
}

void ScreenKeys::PressMain() const {
    const Layer& l = layers[static_cast<size_t>(front_)];
    if (Usable(l.main.Get())) {
        Press(l.main.Get());
    } else if (GameController::GameState() == GameStates::Pre && JoystickOn()) {
        // The first level starts from the stick; Enter stands in for its press.
        if (GameUI* ui = screens.Get()) ui->Play();
    } else if (!l.main) {
        // Reached only when the layer has no main control set; one that is merely hidden or not
        // pressable does not hand Enter to the focus.
        Press(Focused());
    }
}

void ScreenKeys::LateUpdate() {
    engine::ui::RectTransform* frame = focusFrame.Get();
    if (!frame) return;
    const Selectable* focused = Focused();
    const bool shown = frameShown_ && Usable(focused);
    if (frame->gameObject().activeSelf() != shown) frame->gameObject().SetActive(shown);
    if (!shown) return;
    const auto* target = focused->GetComponent<engine::ui::RectTransform>();
    const engine::ui::Canvas* canvas = frame->gameObject().GetComponentInParent<engine::ui::Canvas>();
    if (!target || !canvas) return;
    const engine::ui::Rect r = target->ScreenRect();
    const float s = canvas->scaleFactor();
    frame->transform().SetPosition(engine::Vector3(r.center(), 0.0f));
    // The rectangle is in screen pixels and the size in canvas units, hence the division: 200
    // pixels at scale 2 are 100 units, plus 14 of padding on either side makes 128.
    frame->SetSizeDelta(r.size() / s + engine::Vector2(framePadding * 2.0f));
}

}  // namespace Harrowmere
