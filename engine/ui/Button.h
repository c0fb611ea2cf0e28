#pragma once
// A pressable control: a click while interactable runs onClick; a click on
// it while it is shown but not interactable runs onRefused, so a control
// that cannot act now can still answer the finger.
#include "engine/core/AuthoredEvent.h"
#include "engine/ui/Selectable.h"

namespace engine::ui {

class Button : public Selectable, public IPointerClickHandler {
public:
    engine::AuthoredEvent<> onClick;
    engine::AuthoredEvent<> onRefused;

    void OnPointerClick(PointerEventData& e) override;
    void Submit() override;
};

}  // namespace engine::ui
