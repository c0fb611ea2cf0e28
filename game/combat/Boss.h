#pragma once
// The zombie kind of every fifth level: a zombie with a level bonus and a
// health bar. With i the level index, bonus = ((i + 1) / 5) x 50 - 50
// (integer division) is added to its scaled maxHP and to its coins, so the
// boss of index 9 with authored maxHP 100 and coins 20 starts with 160 hit
// points and pays 70.
//
// The bar is a world-space canvas above it, hidden while the boss is
// unhurt before the fight stage (shown from the fight stage on, so the
// player sees the boss coming), turned each frame to the main camera's forward direction: hpFill
// shows hp / maxHP at once, hpWhiteFill follows it at frame time x 5 per
// frame, so a hit leaves a white trail that shrinks smoothly.
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "game/combat/Zombie.h"

namespace Harrowmere {

class Boss : public Zombie {
public:
    // --- authored ------------------------------------------------------------
    engine::Handle<engine::GameObject> canvas;  // the bar's world-space canvas
    engine::Handle<engine::ui::Image> hpWhiteFill;
    engine::Handle<engine::ui::Image> hpFill;

    Boss() { isBoss = true; }

protected:
    void Init() override;
    void Tick() override;

private:
    void UpdateBar();
};

}  // namespace Harrowmere
