/*
 * Decides which walls of a row stand and how strong they are. Awake picks the pattern while the
 * barrier is being instantiated, so a later Set finds the standing walls settled and gives hit
 * points to those alone. Fuse comes last because it triples a number that SetHitPoints has just
 * given. The static prevPattern links one barrier to the next.
 */
#include "game/level/Barrier.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "game/level/Wall.h"
#include "game/run/RunState.h"
#include "kit/util/Utils.h"

namespace Harrowmere {

namespace {

constexpr int kFusionChance = 75;  // percent
constexpr float kWeakMin = 0.9f, kWeakMax = 1.2f;
constexpr float kStrongMin = 1.2f, kStrongMax = 3.2f;
constexpr float kPerRowIndex = 4.0f;

}  // namespace

float Barrier::Multiplier(int levelIndex) { return LevelPlan::WallHPFactor(levelIndex); }

void Barrier::Awake() { ChoosePattern(); }

void Barrier::OnDisable() { prevPattern = -1; }

void Barrier::ChoosePattern() {
    if (walls.empty()) return;
    // Level 0 always takes pattern 0, without a draw; later levels never
    // repeat the previous barrier's pattern.
    int p = 0;
    if (!RunState::Of(*this).Plan().fixedPattern) {
        // After a reset prevPattern is -1, which no draw can equal, so the first draw is accepted.
        do p = engine::Random::Range(0, PatternCount);
        while (p == prevPattern);
    }
    prevPattern = p;
    pattern = p;
    const size_t slots = std::min(walls.size(), static_cast<size_t>(MaxSlots));
    for (size_t i = 0; i < slots; ++i)
        if (Wall* w = walls[i].Get()) w->gameObject().SetActive(Patterns[static_cast<size_t>(p)][i]);
}

void Barrier::Set(int index) {
    if (walls.empty()) return;
    const LevelPlan plan = RunState::Of(*this).Plan();
    SetHitPoints(index, plan.wallHPFactor);
    if (plan.fusion && Oskvane::GameKit::Utils::CalculateChance(kFusionChance)) Fuse();
}

void Barrier::SetHitPoints(int index, float multiplier) {
    // Drawn over all slots, standing or not; when it falls on an empty slot, the row has no weak
    // wall.
    weakSlot = engine::Random::Range(0, static_cast<int>(walls.size()));
    int invincibleSoFar = 0;
    for (size_t i = 0; i < walls.size(); ++i) {
        Wall* w = walls[i].Get();
        if (!w || !w->gameObject().activeSelf()) continue;
        // With index 4 and multiplier 1, the weak wall gets 9 to 12 and the others 28 to 48 (12 to
        // 32, plus 16).
        const float v = static_cast<int>(i) == weakSlot
                            ? 10.0f * engine::Random::Range(kWeakMin, kWeakMax)
                            : 10.0f * engine::Random::Range(kStrongMin, kStrongMax) + kPerRowIndex * static_cast<float>(index);
        const int hp = static_cast<int>(multiplier * v);
        // At most one wall per row turns invincible here.
        if (w->Set(hp, invincibleSoFar < 1)) ++invincibleSoFar;
    }
}

void Barrier::Fuse() {
    // The first neighbouring pair with no invincible wall, standing or not.
    for (size_t i = 0; i + 1 < walls.size(); ++i) {
        Wall* left = walls[i].Get();
        Wall* right = walls[i + 1].Get();
        if (!left || !right || left->Invincible() || right->Invincible()) continue;
        right->gameObject().SetActive(false);
        engine::Transform& t = left->transform();
        // One unit along its own x and twice the width make the left wall span both slots; the
        // number is halved to keep its proportions.
        t.SetLocalPosition(t.localPosition() + t.localRotation() * engine::Vector3(1.0f, 0.0f, 0.0f));
        t.SetLocalScale({2.0f, 1.0f, 1.0f});
        if (engine::Transform* number = t.GetChild(1)) number->SetLocalScale({0.5f, 1.0f, 1.0f});
        left->Set(static_cast<int>(left->HP() * 3.0f), false);
        fusedSlot = static_cast<int>(i);
        return;
    }
}

}  // namespace Harrowmere
