/*
 * Turns a LevelData into objects on the track and a navigation mesh around them. Generate lays the
 * track first, because BuildNavigation reads the barriers that LayRows has collected. Within
 * LayTrack the rows come before the bonus soldiers, whose lanes depend on the barrier types
 * recorded there. Rows, zombies and soldiers draw random numbers as they are placed, so a change
 * in their order changes the level that a seed gives. SpawnSoldier stands apart and adds a single
 * soldier near the squad.
 */
#include "game/level/Generator.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/nav/Navigation.h"
#include "engine/physics/Collider.h"
#include "game/combat/Actor.h"
#include "game/combat/Soldier.h"
#include "game/run/RunState.h"
#include "game/level/Barrier.h"
#include "game/level/MovingWall.h"
#include "game/level/RotatingWall.h"
#include "game/level/Wall.h"
#include "kit/util/Utils.h"

namespace Harrowmere {

using engine::Vector3;
namespace Utils = Oskvane::GameKit::Utils;

namespace {

constexpr float kZombieMinDz = 7.0f, kZombieMaxDz = 9.0f;
constexpr int kZombieMinDx = -2, kZombieMaxDx = 2;

// Indexes into xPoses, both ends included. Neighbouring ranges share a lane: 2 belongs to Left and
// Center, 4 to Center and Right.
struct Lanes {
    int first, last;
};

// The lanes of a bonus soldier by the type of the barrier it is paired with.
Lanes LanesFor(int barrierType) {
    switch (static_cast<Barrier::BarrierType>(barrierType)) {
        case Barrier::BarrierType::Left: return {0, 2};
        case Barrier::BarrierType::Center: return {2, 4};
        case Barrier::BarrierType::Right: return {4, 6};
        case Barrier::BarrierType::Walls: break;
    }
    return {0, 6};
}

template <class List, class T>
int IndexOf(const List& list, const T& item) {
    const auto it = std::find(list.begin(), list.end(), item);
    return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

}  // namespace

float Generator::VariantChance(int levelIndex) { return LevelPlan::VariantChance(levelIndex); }

// The new object becomes a child of the generator, which is how Clear finds it later. The result
// is null when the object lacks a T, though the object itself stays in the scene.
template <class T>
T* Generator::Spawn(const engine::Template& tpl, const Vector3& position, const engine::Quaternion& rotation) {
    engine::GameObject* go = world().Instantiate(tpl, position, rotation, &transform());
    return go ? go->GetComponent<T>() : nullptr;
}

void Generator::Generate(const LevelData& levelData) {
    LayTrack(levelData);
    BuildNavigation();
}

void Generator::LayTrack(const LevelData& levelData) {
    Clear();
    PlaceTrackEnd(levelData);
    LayRows(levelData);
    PlaceBonusSoldiers(levelData);
}

void Generator::Clear() {
    // Both take effect at the end of the frame: the old level still stands
    // while the new one is made.
    Actor::Clear();
    Utils::ClearChildren(transform());
    // The lists are emptied together because they are read in step: one index means the same row
    // in the barrier lists and the same soldier in the soldier lists.
    barriers_.clear();
    barrierTemplates_.clear();
    bonusSoldiers_.clear();
    soldierTemplates_.clear();
    barrierTypes_.clear();
}

void Generator::PlaceTrackEnd(const LevelData& levelData) {
    engine::GameObject* end = helicopter.Get();
    if (!end) return;
    Vector3 p = end->transform().position();
    p.z = levelData.LevelLength();
    end->transform().SetPosition(p);
}

void Generator::LayRows(const LevelData& levelData) {
    const LevelPlan& plan = levelData.Plan();
    for (int index = 2; index <= levelData.MaxBarriers(); index += 2) {
        const float z = RowSpacing * static_cast<float>(index);
        // A row too close to the end is skipped before any draw and adds no list entry, so the
        // lists count the rows laid, not the row indexes.
        if (levelData.LevelLength() - z < MinRowClearance) continue;
        int c = ChooseTemplate(plan);
        // With fewer than two templates authored the variant draw finds none: the plain row stands in.
        if (c >= static_cast<int>(barriers.size())) c = 0;
        const engine::Template* tpl = c < static_cast<int>(barriers.size()) ? barriers[static_cast<size_t>(c)].get() : nullptr;
        if (!tpl) continue;
        // The pattern is chosen while the barrier is created (its Awake).
        Barrier* barrier = Spawn<Barrier>(*tpl, {0.0f, 0.0f, z}, engine::IdentityRotation());
        if (barrier) barrier->Set(index);
        // Added even when null, to keep the three barrier lists the same length; BuildNavigation
        // passes over null entries.
        barriers_.emplace_back(barrier);
        barrierTemplates_.push_back(c);
        const Barrier* authored = tpl->PrototypeComponent<Barrier>();
        barrierTypes_.push_back(static_cast<int>(authored ? authored->Type() : Barrier::BarrierType::Walls));
        // Each group stands 7 to 9 units beyond its row, and the row at MaxBarriers has none after
        // it.
        if (index < levelData.MaxBarriers()) SpawnZombieGroup(plan, z);
    }
}

int Generator::ChooseTemplate(const LevelPlan& plan) const {
    // While the plan has no variants the chance is not rolled at all, so such a level spends no
    // draw here.
    if (!plan.variants || !Utils::CalculateChance(plan.variantChance)) return 0;
    // Starts at 1 to leave out the plain row; with three templates the result is 1 or 2.
    return engine::Random::Range(1, static_cast<int>(barriers.size()));
}

void Generator::SpawnZombieGroup(const LevelPlan& plan, float rowZ) {
    // The upper bound is exclusive: a zombieGroupBound of 4 gives 1 to 3 zombies, before the cap.
    const int n = std::min(engine::Random::Range(1, plan.zombieGroupBound), MaxZombiesPerGroup);
    for (int k = 0; k < n; ++k) {
        const int dx = engine::Random::Range(kZombieMinDx, kZombieMaxDx);
        const float dz = engine::Random::Range(kZombieMinDz, kZombieMaxDz);
        if (zombiePrefab)
            world().Instantiate(*zombiePrefab, {static_cast<float>(dx), 0.0f, rowZ + dz}, engine::IdentityRotation());
    }
}

void Generator::PlaceBonusSoldiers(const LevelData& levelData) {
    for (int i = 1; i < levelData.MaxSoldiers(); i += 2) {
        // Here i is a position in the list of laid rows. With four rows and MaxSoldiers at 6, i
        // takes 1, 3 and 5: the first two use the lanes of their row's type, and 5, which has no
        // row, may use every lane.
        const Lanes lanes = i < static_cast<int>(barrierTypes_.size()) ? LanesFor(barrierTypes_[static_cast<size_t>(i)])
                                                                       : LanesFor(0);
        // The added 1 brings the last lane into the draw, as the integer Range leaves out its
        // upper end.
        const int lane = engine::Random::Range(lanes.first, lanes.last + 1);
        const std::shared_ptr<const engine::Template> tpl = Utils::RandomElement(soldiers);
        if (!tpl) continue;
        const Vector3 at{xPoses[static_cast<size_t>(lane)], 0.0f, SoldierSpacing * static_cast<float>(i)};
        Soldier* soldier = Spawn<Soldier>(*tpl, at, engine::IdentityRotation());
        if (soldier) soldier->SetTaken(false);
        bonusSoldiers_.emplace_back(soldier);
        soldierTemplates_.push_back(IndexOf(soldiers, tpl));
    }
}

void Generator::SpawnSoldier() {
    const std::shared_ptr<const engine::Template> tpl = Utils::RandomElement(soldiers);
    if (!tpl) return;
    // Two units ahead of the squad's average position. The soldier is taken at once and does not
    // enter bonusSoldiers_, which holds those laid with the level.
    const Vector3 at = RunState::Of(*this).SoldierAveragePos() + Vector3(0.0f, 0.0f, 2.0f);
    if (Soldier* soldier = Spawn<Soldier>(*tpl, at, engine::IdentityRotation())) soldier->SetTaken(true);
}

void Generator::BuildNavigation() {
    // Standing walls that hold still are cut out of the mesh, so zombies walk
    // round a row rather than through it. Sliding and spinning walls are left
    // out (the mesh is not rebuilt while they move), and a broken wall leaves
    // its hole until the next level.
    engine::Navigation& nav = world().GetSystem<engine::Navigation>();
    nav.ClearGeometry();
    // Only the new rows are walked, so the old ones, still in the scene until the frame ends,
    // leave no holes in the mesh.
    for (const engine::Handle<Barrier>& b : barriers_) {
        const Barrier* barrier = b.Get();
        if (!barrier) continue;
        for (const engine::Handle<Wall>& w : barrier->walls) {
            Wall* wall = w.Get();
            // The active test drops the slots that the pattern left empty and the right wall that
            // a fusion switched off.
            if (!wall || !wall->gameObject().activeInHierarchy() || dynamic_cast<MovingWall*>(wall) ||
                wall->gameObject().GetComponentInParent<RotatingWall>())
                continue;
            const auto* box = wall->GetComponent<engine::BoxCollider>();
            if (!box) continue;
            const engine::Transform& t = wall->transform();
            // The scale matters for a fused wall: its x scale of 2 doubles the obstacle's width to
            // match.
            const Vector3 size = box->size() * t.lossyScale();
            nav.AddObstacleBox(t.TransformPoint(box->center()), size, t.eulerAngles().y);
        }
    }
    nav.Build();
}

}  // namespace Harrowmere
