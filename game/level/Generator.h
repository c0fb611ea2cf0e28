#pragma once
// Builds one level's track from its parameters: clears the previous level,
// moves the helicopter (the end of the track, carrying the arena) to
// z = LevelLength, lays a barrier row every 20 units with a group of
// zombies 7 to 9 units behind each row but the last possible one, puts
// bonus soldiers on the track, and rebuilds the navigation mesh for the new
// layout (the track's and the arena's ground, with the standing walls cut
// out).
//
// Entry point: the run controller's LoadLevel seeds the global generator
// with the level index, makes the LevelData, then calls Generate(levelData)
// and then announces the level (LevelControllerBase::LoadLevel), whose
// subscribers, the zombie spawner first among them, go on drawing from the
// same sequence. Whatever the level index decides comes from the level's
// plan (levelData.Plan()).
//
// Draws, in order, all from the global generator (L the level index):
//   for each row index 2, 4, 6, 8 with LevelLength - 10 index >= 5:
//     from L 3 on: CalculateChance(float, clamp(L / 12 x 50, 0, 75)), and
//       when it holds Range(1, templates) for a variant template;
//     the barrier's own draws (Barrier: pattern at creation, then Set);
//     unless index == MaxBarriers: Range(1, L / 3 + 2) zombies (at most 8),
//       each Range(-2, 2) for x, Range(7f, 9f) for z, then the zombie's own
//       draw at enabling (its animation);
//   for i = 1, 3, 5 below MaxSoldiers: a lane Range (by the type of the
//     barrier at list position i, all lanes without one), RandomElement of
//     soldiers.
// The old level's objects go at the end of the frame, so they still exist
// while the new ones are made; a barrier of the old level still counts as
// the previous barrier for the first new one's pattern.
//
// Barriers and bonus soldiers become children of the generator's object;
// the zombies stand free. The generator owns the navigation's extra geometry
// (it replaces it on every Generate).
#include <array>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Resources.h"
#include "game/run/LevelData.h"

namespace Harrowmere {

class Barrier;
class Soldier;

class Generator : public engine::Component {
public:
    // The seven lateral lanes of bonus soldiers.
    static constexpr std::array<float, 7> xPoses{-1.8f, -1.2f, -0.6f, 0.0f, 0.6f, 1.2f, 1.8f};
    static constexpr float RowSpacing = 10.0f;         // z per row index
    static constexpr float MinRowClearance = 5.0f;     // rows need this much track beyond them
    static constexpr float SoldierSpacing = 15.0f;     // z per bonus-soldier index
    static constexpr int MaxZombiesPerGroup = 8;
    static constexpr float VariantChancePerLevel = LevelPlan::VariantChancePerLevel;  // percent
    static constexpr float MaxVariantChance = LevelPlan::MaxVariantChance;

    // --- authored ------------------------------------------------------------
    std::vector<std::shared_ptr<const engine::Template>> soldiers;  // bonus soldiers
    // Index 0 the plain row used up to level 2; the rest are the variants.
    std::vector<std::shared_ptr<const engine::Template>> barriers;
    engine::Handle<engine::GameObject> helicopter;  // the end of the track
    std::shared_ptr<const engine::Template> zombiePrefab;

    // LayTrack, then BuildNavigation.
    void Generate(const LevelData& levelData);
    // The two steps of Generate, public for tools and benchmarks: the track
    // (clear, the track's end, rows, bonus soldiers; every draw), and the
    // navigation mesh for it (no draws).
    void LayTrack(const LevelData& levelData);
    void BuildNavigation();
    // One soldier that joins the squad at once, 2 units ahead of its centre.
    // For authored events; nothing in the game calls it.
    void SpawnSoldier();

    // What the last Generate made, in creation order (entries read as none
    // once their objects are gone).
    const std::vector<engine::Handle<Barrier>>& Barriers() const { return barriers_; }
    // The template index each of Barriers() was made from.
    const std::vector<int>& BarrierTemplates() const { return barrierTemplates_; }
    const std::vector<engine::Handle<Soldier>>& BonusSoldiers() const { return bonusSoldiers_; }
    const std::vector<int>& BonusSoldierTemplates() const { return soldierTemplates_; }

    // The variant chance in percent for level index L: clamp(L / 12 x 50, 0, 75).
    static float VariantChance(int levelIndex);

private:
    void Clear();
    void PlaceTrackEnd(const LevelData& levelData);
    void LayRows(const LevelData& levelData);
    int ChooseTemplate(const LevelPlan& plan) const;
    void SpawnZombieGroup(const LevelPlan& plan, float rowZ);
    void PlaceBonusSoldiers(const LevelData& levelData);

    // An instance of `tpl` at a world placement, as a child of the generator.
    template <class T>
    T* Spawn(const engine::Template& tpl, const engine::Vector3& position, const engine::Quaternion& rotation);

    std::vector<engine::Handle<Barrier>> barriers_;
    std::vector<int> barrierTemplates_;
    std::vector<engine::Handle<Soldier>> bonusSoldiers_;
    std::vector<int> soldierTemplates_;
    std::vector<int> barrierTypes_;
};

}  // namespace Harrowmere
