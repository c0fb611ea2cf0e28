/*
 * Keeps the look and the events of pressable controls in step with their state. Setters and
 * pointer handlers store interactable_, pressed_ or colors_ first and then call ApplyTint, which
 * reads all three to choose the colour. Toggle clicks and key presses meet in Toggle::Submit,
 * which goes through SetIsOn to the check graphic and the event.
 */
#include "engine/ui/Selectable.h"

#include "engine/ui/Button.h"
#include "engine/ui/Toggle.h"

namespace engine::ui {

void Selectable::SetInteractable(bool on) {
    interactable_ = on;
    // A press held while the control is turned off is forgotten, so turning it on again shows the
    // normal colour.
    if (!on) pressed_ = false;
    ApplyTint();
}

void Selectable::SetColors(const ColorBlock& c) {
    colors_ = c;
    ApplyTint();
}

Graphic* Selectable::targetGraphic() const {
    if (Graphic* g = targetGraphic_.Get()) return g;
    return GetComponent<Graphic>();
}

Color Selectable::currentTint() const {
    if (!interactable_) return colors_.disabledColor;
    if (pressed_) return colors_.pressedColor;
    return colors_.normalColor;
}

void Selectable::ApplyTint() {
    if (!isActiveAndEnabled()) return;
    if (Graphic* g = targetGraphic()) {
        const Color t = currentTint();
        const float m = colors_.colorMultiplier;
        // Alpha is scaled too: a multiplier of 0.5 turns the default pressed colour into 0.392
        // grey at alpha 0.5.
        g->SetTint(Color(t.r * m, t.g * m, t.b * m, t.a * m));
    }
}

void Selectable::OnPointerDown(PointerEventData& /*e*/) {
    if (!IsInteractive()) return;
    pressed_ = true;
    ApplyTint();
}

void Selectable::OnPointerUp(PointerEventData& /*e*/) {
    // Not gated by IsInteractive, so a release always ends the press.
    pressed_ = false;
    ApplyTint();
}

void Selectable::OnDisable() {
    pressed_ = false;
    if (Graphic* g = targetGraphic()) g->SetTint(Color());
}

void Button::OnPointerClick(PointerEventData& /*e*/) {
    if (IsInteractive()) onClick.Invoke();
    else if (isActiveAndEnabled()) onRefused.Invoke();
}

void Button::Submit() {
    if (IsInteractive()) onClick.Invoke();
}

void Toggle::SetIsOn(bool on) {
    if (on == isOn_) return;
    // Stored before the event runs, so a listener that reads isOn() sees the new value.
    isOn_ = on;
    ShowCheck();
    onValueChanged.Invoke(isOn_);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
    isOn_ = on;
    ShowCheck();
}

void Toggle::SetGraphic(Graphic* g) {
    graphic_ = g;
    ShowCheck();
}

void Toggle::ShowCheck() {
    if (Graphic* g = graphic_.Get()) g->SetEnabled(isOn_);
}

void Toggle::OnEnable() {
    Selectable::OnEnable();
    ShowCheck();
}

void Toggle::OnPointerClick(PointerEventData& /*e*/) { Submit(); }

void Toggle::Submit() {
    if (IsInteractive()) SetIsOn(!isOn_);
}

}  // namespace engine::ui
