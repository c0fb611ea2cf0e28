#pragma once
// An on/off control. A click while interactable flips it; every change of
// isOn (by click or by code) runs onValueChanged with the new value, except
// through SetIsOnWithoutNotify. The check graphic is shown while on.
#include "engine/core/AuthoredEvent.h"
#include "engine/ui/Selectable.h"

namespace engine::ui {

class Toggle : public Selectable, public IPointerClickHandler {
public:
    engine::AuthoredEvent<bool> onValueChanged;

    bool isOn() const { return isOn_; }
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);
    Graphic* graphic() const { return graphic_.Get(); }
    void SetGraphic(Graphic* g);

    void OnPointerClick(PointerEventData& e) override;
    void Submit() override;
    void OnEnable() override;

private:
    void ShowCheck();

    bool isOn_ = true;
    Handle<Graphic> graphic_;
};

}  // namespace engine::ui
