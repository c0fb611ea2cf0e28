#pragma once
// A pressable control: a click while interactable runs onClick.
#include "engine/core/AuthoredEvent.h"
#include "engine/ui/Selectable.h"

namespace engine::ui {

class Button : public Selectable, public IPointerClickHandler {
public:
    engine::AuthoredEvent<> onClick;

    void OnPointerClick(PointerEventData& e) override;
    void Submit() override;
};

}  // namespace engine::ui
