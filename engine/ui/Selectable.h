#pragma once
// The shared base of buttons and toggles: an interactable flag and tint
// colours laid over a target graphic (its tint, not its own colour).
#include "engine/core/Handle.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/Graphic.h"

namespace engine::ui {

struct ColorBlock {
    Color normalColor{1.0f, 1.0f, 1.0f, 1.0f};
    Color pressedColor{0.784f, 0.784f, 0.784f, 1.0f};
    Color disabledColor{0.784f, 0.784f, 0.784f, 0.502f};
    float colorMultiplier = 1.0f;
};

class Selectable : public Component, public IPointerDownHandler, public IPointerUpHandler {
public:
    bool interactable() const { return interactable_; }
    void SetInteractable(bool on);
    const ColorBlock& colors() const { return colors_; }
    void SetColors(const ColorBlock& c);
    // The graphic that takes the tint; the graphic on the same object when not set.
    Graphic* targetGraphic() const;
    void SetTargetGraphic(Graphic* g) { targetGraphic_ = g; }
    // Disabled tint while not interactable, pressed tint while held, else normal.
    Color currentTint() const;
    bool isPressed() const { return pressed_; }

    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    // A press from a key or a gamepad button on the focused control: what a
    // click does, under the same conditions (nothing on a plain selectable).
    virtual void Submit() {}

    void OnEnable() override { ApplyTint(); }
    void OnDisable() override;

protected:
    // Pointer input counts only while interactable and enabled.
    bool IsInteractive() const { return interactable_ && isActiveAndEnabled(); }
    void ApplyTint();

private:
    bool interactable_ = true;
    bool pressed_ = false;
    ColorBlock colors_;
    Handle<Graphic> targetGraphic_;
};

}  // namespace engine::ui
