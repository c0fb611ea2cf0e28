#pragma once
// The coin counter: shows the balance and punches its scale on each change.
// The number jumps to the new balance; it does not count up.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Text.h"

namespace Harrowmere {

class CoinsHolder : public engine::Component {
public:
    engine::Handle<engine::ui::Text> coinsText;

    static constexpr float PunchSize = 0.2f;
    static constexpr float PunchTime = 0.3f;
    static constexpr int PunchVibrato = 2;

    void OnEnable() override;
    void Start() override;
    void OnDisable() override;

    // (new balance, new balance - old balance); difference 0 sets the text without a punch.
    void OnCoinsChanged(int value, int diff);

private:
    engine::tween::Tween punch_;
};

}  // namespace Harrowmere
