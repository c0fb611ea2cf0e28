#pragma once
// The bodies of the combat units, composed from primitives on the engine's
// humanoid (engine/render/Models.h), so that the procedural rig animates
// them. Each builder adds a "Model" child to the unit's root, facing +Z and
// standing on y = 0 at the root's scale 1; the templates scale the root.
//
// Soldiers read their grade at a glance: body colour along one hue ladder,
// and kit at thresholds — a helmet from grade 3, a heavier gun from 5,
// shoulder pads from 7, a cape and a glow at 9. Zombies are hunched with
// their arms forward; the boss is a zombie of its own hue with horns and
// glowing eyes, built to be scaled well past twice a soldier's height.
#include <vector>

#include "content/Palette.h"
#include "engine/core/GameObject.h"
#include "engine/render/Models.h"
#include "engine/render/Renderer.h"

namespace Harrowmere::Content {

// Kit thresholds of the grade ladder.
inline constexpr int kHelmetGrade = 3;
inline constexpr int kHeavyGunGrade = 5;
inline constexpr int kPadsGrade = 7;
inline constexpr int kCapeGrade = 9;

struct SoldierModel {
    engine::HumanoidParts parts;
    engine::GameObject* muzzle = nullptr;    // the barrel's tip, outside "Model" so the rig never moves it
    engine::GameObject* leftGrip = nullptr;  // the front grip, the left hand's goal
    // Every renderer that wears the soldier's own colours (the gray-out
    // swaps these); the gun keeps its dark metal in either state.
    std::vector<engine::MeshRenderer*> renderers;
};

SoldierModel BuildSoldierModel(engine::GameObject& root, int grade);

// Proportions of one zombie kind; 1 is the plain walker.
struct ZombieBuild {
    Palette::ZombieColors colors;
    float width = 1.0f;         // body and shoulder breadth
    float hunchDegrees = 18.0f;  // upper body pitched forward about the hips
    bool boss = false;          // horns and glowing eyes
};

struct ZombieModel {
    engine::HumanoidParts parts;
    engine::GameObject* hands = nullptr;  // between the outstretched hands: where attacks show
    std::vector<engine::MeshRenderer*> renderers;
};

ZombieModel BuildZombieModel(engine::GameObject& root, const ZombieBuild& build);

}  // namespace Harrowmere::Content
