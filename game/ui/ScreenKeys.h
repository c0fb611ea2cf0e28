#pragma once
// Keys and a gamepad's buttons on the screens' controls. The screens are
// read as layers, each an object with the controls it shows, in order, and
// its main control; the first layer whose object is shown is the one in
// front (the pause menu before the income window before the tutorial before
// the screens). On it:
//   Up / Down, and Left / Right unless the joystick is on: the focus moves
//     to the previous or next control that is shown and pressable, round;
//   Enter (a pad's Start): the main control is pressed; without one shown,
//     the focused control; on the first level, whose start screen has no
//     play button, Enter plays as the stick's press does;
//   Space (a pad's A): the focused control is pressed, unless the joystick
//     is on, which Space holds down instead.
// The joystick counts as on only where the keys reach it (StickKeys): a
// window covering it takes them. A press acts as a click (Selectable::Submit). The focus starts on the
// main control whenever another layer comes to the front; the frame around
// it shows once a key has moved it and hides at the next pointer press.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace Harrowmere {

class GameUI;

class ScreenKeys : public engine::Component {
public:
    struct Layer {
        engine::Handle<engine::GameObject> root;
        std::vector<engine::Handle<engine::ui::Selectable>> controls;
        engine::Handle<engine::ui::Selectable> main;  // may be none
    };

    // --- authored ------------------------------------------------------------
    std::vector<Layer> layers;
    engine::Handle<GameUI> screens;
    engine::Handle<engine::ui::RectTransform> focusFrame;  // under a root canvas; may be none
    float framePadding = 14.0f;                            // canvas units round the control

    // The focused control of the layer in front, or nullptr.
    engine::ui::Selectable* Focused() const;
    // The layer in front (-1 for none).
    int FrontLayer() const { return front_; }

    void Update() override;
    void LateUpdate() override;

private:
    int FindFront() const;
    void Bring(int layer);
    void Move(int step);
    void Press(engine::ui::Selectable* control) const;
    void PressMain() const;
    bool JoystickOn() const;
    static bool Usable(const engine::ui::Selectable* s);

    int front_ = -1;
    int focus_ = -1;  // index into the front layer's controls
    bool frameShown_ = false;
};

}  // namespace Harrowmere
