#pragma once
// The firing range: a flat arena ground with its navigation mesh, a squad of
// five soldiers of mixed grades (1, 3, 5, 7, 9) a few units before the end of
// a short track, and, beyond the end, arena zombies and an optional boss.
// The player's joystick steers and fires the squad while it runs (a drag
// anywhere on the screen); once the squad centre passes the end of the
// track the fight stage begins, the zombies chase and the soldiers aim and
// fire by themselves. Registered as "Range" (harrowmere --scene Range).
//
// The scene plays a run of the current level index: it starts the game
// (state Game) at its first frame and kills pay coins into the save in use.
// Its driver, RangeController, stands in for the run controller: it sets the
// fight stage and keeps the squad centre current, nothing more (no win, no
// loss). The layout is drawn from the global generator seeded with the level
// index, so the same options and save give the same run, frame for frame.
#include <optional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "game/flow/LevelController.h"

namespace engine {
class World;
}

namespace Harrowmere::Content {

inline constexpr const char* kRangeScene = "Range";

void RegisterRange(engine::World& world);
void BuildRange(engine::World& world);

namespace Range {

inline constexpr int kDefaultZombies = 30;
inline constexpr int kMaxZombies = 500;

struct Options {
    int zombies = kDefaultZombies;
    bool boss = false;
};
// Read by the next build of the scene (the command line sets it at start-up).
void SetOptions(const Options& options);
const Options& CurrentOptions();

// The squad, in creation order (the first steers): grade and place relative
// to the squad's start centre, which stands kStartBeforeEnd before the end of
// the track (x 0, z = LevelLength - kStartBeforeEnd).
struct Member {
    int grade;
    engine::Vector3 offset;
};
inline constexpr Member kSquad[5] = {
    {9, {0.0f, 0.0f, 0.65f}}, {7, {-1.3f, 0.0f, 0.65f}}, {5, {1.3f, 0.0f, 0.65f}},
    {3, {-0.65f, 0.0f, -0.65f}}, {1, {0.65f, 0.0f, -0.65f}},
};
inline constexpr float kStartBeforeEnd = 3.0f;
// The arena: zombies are placed as the arena's spawner places them, at the
// anchor + (dx, 0, dz) with integer draws -3 <= dx < 3 and 0 <= dz < 12; the
// boss stands in front of them, where the squad meets it first, with
// kBossHP authored hit points.
inline constexpr float kArenaAfterEnd = 10.0f;  // anchor z = LevelLength + this
inline constexpr float kBossAfterEnd = 7.0f;
// The range's boss hit points, before the level's scaling: it takes a grade-9
// squad several seconds, so its bar can be watched.
inline constexpr float kBossHP = 4800.0f;
// Kinds in the folder "Zombies"; one is drawn per zombie (walkers twice as often).
inline constexpr const char* kArenaZombies[] = {"Walker", "Walker", "Runner", "Brute"};
inline constexpr const char* kBoss = "Boss";

// One JSON line of what happened so far in the world's range, or none when
// the world holds no range: {"shots":..,"hits":..,"kills":..,"coins":..,
// "squad":..,"zombies":..,"frames":..}.
std::optional<std::string> ReportJson(const engine::World& world);

}  // namespace Range

// The range's driver. At its first frame it loads the level (seed, level
// parameters, announcement), places the squad and the arena, and starts the
// run. Each frame of the run: the fight stage begins once the squad centre
// of the previous frame is 2.5 units past the end of the track; then the
// centre is recomputed. It also counts the bullets that flew and hit.
class RangeController : public LevelController {
public:
    // Set by the scene: the ground's root, moved to the end of the track.
    engine::Handle<engine::GameObject> ground;

    void LoadLevel() override;
    void Tick(Oskvane::GameKit::GameStates gameState) override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

    long long Shots() const { return shots; }
    long long Hits() const { return hits; }

private:
    void PlaceSquad(float trackEnd);
    void PlaceArena(float trackEnd);
    void OnShot() { ++shots; }
    void OnHit() { ++hits; }

    long long shots = 0;
    long long hits = 0;
};

}  // namespace Harrowmere::Content
