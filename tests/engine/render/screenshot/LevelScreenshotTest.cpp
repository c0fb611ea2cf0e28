// Renders the game scene with the bot playing, under Xvfb with the real
// desktop backend, at two moments: level 17 near the end of its track, from a
// grid of three grade-6 soldiers that the bot merges and lines up first (walls with their numbers, a spinning wall,
// zombies, a bonus soldier, the closed gate ahead), and level 0 with the new
// game's recruit in its fight stage (the gate open on the arena and its
// zombies). Where each thing must be comes from the same runs played
// headless here, frame for frame, as the range's picture test does. The
// pictures stay in the build folder (shots/) to be looked at.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/Autoplay.h"
#include "app/Startup.h"
#include "content/LevelPalette.h"
#include "engine/core/Camera.h"
#include "engine/core/Input.h"
#include "engine/core/World.h"
#include "engine/platform/Platform.h"
#include "kit/progress/SaveLoad.h"
#include "kit/progress/SaveRecords.h"
#include "engine/render/TextMesh.h"
#include "engine/render/screenshot/Screenshot.h"
#include "game/combat/Soldier.h"
#include "game/combat/Zombie.h"
#include "game/flow/LevelController.h"
#include "game/inventory/Inventory.h"
#include "game/level/Barrier.h"
#include "game/level/Gate.h"
#include "game/level/Generator.h"
#include "game/level/MovingWall.h"
#include "game/level/RotatingWall.h"
#include "game/level/Wall.h"

using namespace engine;
using namespace Harrowmere;
using namespace screenshot_test;
namespace fs = std::filesystem;

namespace {

constexpr int kWidth = 540, kHeight = 960;
constexpr float kDt = 1.0f / 60.0f;
constexpr float kClearAhead = 25.0f;

float Distance(const Color& a, const Color& b) {
    return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
}

// A wall's number, as the headless run left it.
struct Number {
    Vector2 at;     // the number's centre on screen
    float height;   // its line height on screen, pixels
    bool machine;   // on a sliding or spinning wall
};

// What the headless run says is on screen after the frames.
struct Scene {
    std::vector<Number> numbers;
    std::vector<Vector2> trackZombies, arenaZombies, bonusSoldiers;  // torsos in view
    Vector2 road{0.0f};       // an empty spot of the road or arena floor
    Vector2 door{0.0f};       // the gate's door, where it stands
    Vector2 doorway{0.0f};    // the middle of the gate's opening
    bool fight = false, doorOpen = false;
};

Vector2 Screen(const Camera& cam, const Vector3& p) { return Vector2(cam.WorldToScreenPoint(p)); }

Vector2 Torso(const Camera& cam, const Component& unit) {
    const Transform& t = unit.transform();
    return Screen(cam, t.position() + Vector3(0.0f, 1.1f * t.lossyScale().y, 0.0f));
}

// A data folder whose saves hold `level` and a grid of `soldiers` of `grade`
// (none: the new game's one recruit), last started now: no time away, so no
// passive-income window over the picture.
void PrepareSave(const fs::path& data, int level, int grade, int soldiers) {
    namespace GameKit = Oskvane::GameKit;
    app::ResetStartupForTests();
    Platform::SetPersistentDataPath(data.string());
    GameKit::SaveLoad::Init();
    GameKit::SaveLoad::SaveProgress(GameKit::ProgressData(level, 0, 0, 0, Platform::LocalNowTicks(), false));
    GameKit::InventoryData grid = GameKit::SaveLoad::InventoryData();
    for (int cell = 0; cell < soldiers; ++cell) grid.data[cell] = Inventory::SoldierId(grade);
    GameKit::SaveLoad::SaveInventory(grid);
    GameKit::SaveLoad::Flush();
    app::ResetStartupForTests();
    Platform::SetPersistentDataPath("");
}

// The game scene on that folder, the bot at the stick, `frames` frames.
void PlayHeadless(const fs::path& data, int frames, const std::function<void(World&)>& read) {
    app::ResetStartupForTests();
    // The bot's last play may have left a finger down, which this one would start with.
    Input::Reset();
    Input::SetScreenSize({static_cast<float>(kWidth), static_cast<float>(kHeight)});
    {
        World world;
        app::AppOptions options;
        options.headless = true;
        options.dataDir = data.string();
        options.autoplay = true;
        std::string error;
        ASSERT_TRUE(app::RunStartup(world, options, error)) << error;
        // The window's run boots without the bot too.
        app::FinishBoot(world, kDt);
        app::Autoplay bot(1, kDt);
        for (auto f = world.time().frameCount; f < frames; ++f) {
            bot.BeforeFrame(world);
            world.Frame(kDt);
            bot.AfterFrame();
        }
        read(world);
        world.Quit();
    }
    app::ResetStartupForTests();
    Platform::SetPersistentDataPath("");
}

void ReadScene(World& world, Scene& s) {
    const Camera& cam = *Camera::main();
    s.fight = LevelController::FightStage();
    const float squadZ = LevelController::SoldierAveragePos().z;
    if (const Generator* generator = world.FindObjectOfType<Generator>())
        for (const auto& b : generator->Barriers())
            if (const Barrier* barrier = b.Get())
                for (const auto& w : barrier->walls) {
                    const Wall* wall = w.Get();
                    if (!wall || wall->Dead() || wall->Invincible() || !wall->gameObject().activeInHierarchy()) continue;
                    const TextMesh* text = wall->hpText.Get();
                    // Further on, the fog greys the numbers.
                    const float ahead = wall->transform().position().z - squadZ;
                    if (!text || ahead < 4.0f || ahead > kClearAhead) continue;
                    const Vector3 c = text->transform().position();
                    const Vector2 at = Screen(cam, c);
                    const float h = std::abs(Screen(cam, c + Vector3(0.0f, 0.5f, 0.0f)).y - at.y) * 2.0f;
                    const bool machine = dynamic_cast<const MovingWall*>(wall) ||
                                         wall->gameObject().GetComponentInParent<RotatingWall>();
                    s.numbers.push_back({at, h, machine});
                }
    for (const Zombie* z : Zombie::Zombies()) {
        if (z->Dead() || z->IsBoss()) continue;
        (z->LevelZombie() ? s.trackZombies : s.arenaZombies).push_back(Torso(cam, *z));
    }
    for (const Soldier* b : Soldier::Soldiers())
        if (!b->Taken() && !b->Dead() && b->transform().position().z > squadZ) s.bonusSoldiers.push_back(Torso(cam, *b));
    const Gate* gate = world.FindObjectOfType<Gate>();
    if (gate) {
        // On the door's face between two of its bars, above its band.
        const Vector3 door = gate->transform().position();
        s.doorOpen = gate->transform().localPosition().x < Gate::OpenX + 0.1f;
        s.door = Screen(cam, door + Vector3(s.doorOpen ? 2.1f : 0.7f, 1.0f, -0.16f));
        s.doorway = Screen(cam, Vector3(0.7f, 1.0f, door.z));
    }
    s.road = Screen(cam, {0.0f, 0.0f, squadZ + (s.fight ? 9.0f : 8.0f)});
}

// One picture: the level, the frame it is taken at, the file, and what the
// headless run of the same frames says is in it.
struct Shot {
    Shot(int l, int g, int n, int f, const char* name) : level(l), grade(g), soldiers(n), frames(f), file(name) {}
    int level, grade, soldiers, frames;
    const char* file;
    int exitCode = -1;
    Picture picture;
    Scene scene;
};

// Takes its picture and plays its run once for the suite; the picture tests
// take the X server one at a time, so each picture has a suite of its own.
void Take(Shot& shot) {
    const fs::path dir = fs::temp_directory_path() / ("harrowmere-level-shot-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    fs::create_directories(HARROWMERE_SHOT_DIR);
    const std::string png = (fs::path(HARROWMERE_SHOT_DIR) / shot.file).string();
    fs::remove(png);
    PrepareSave(dir / "shot", shot.level, shot.grade, shot.soldiers);
    PrepareSave(dir / "headless", shot.level, shot.grade, shot.soldiers);
    shot.exitCode = RunUnderXvfb(HARROWMERE_EXE,
                                 "--autoplay --frames " + std::to_string(shot.frames) + " --width " + std::to_string(kWidth) +
                                     " --height " + std::to_string(kHeight) + " --data-dir '" + (dir / "shot").string() +
                                     "' --screenshot '" + png + "'",
                                 dir / "log.txt");
    shot.picture = Picture::Load(png);
    PlayHeadless(dir / "headless", shot.frames, [&shot](World& world) { ReadScene(world, shot.scene); });
    fs::remove_all(dir);
}

template <class Moment>
class PictureOf : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (HasXvfbRun()) Take(shot_);
    }
    void SetUp() override {
        if (!HasXvfbRun()) GTEST_SKIP() << "xvfb-run is not installed (package xvfb); the picture test needs it";
        ASSERT_EQ(shot_.exitCode, 0) << "harrowmere --screenshot " << shot_.file << " failed";
        ASSERT_EQ(shot_.picture.w, kWidth);
        ASSERT_EQ(shot_.picture.h, kHeight);
    }
    static inline Shot shot_ = Moment::Make();
};

// Level 17 near the end of its track, from three grade-6 soldiers (the bot
// plays a grade 7 and a grade 6 in the middle column).
struct NearTheGate {
    static Shot Make() { return {17, 6, 3, 890, "level-run.png"}; }
};
// Level 0 with the new game's recruit, just into its fight stage (the run
// starts half a second in, once play takes a press).
struct IntoTheFight {
    static Shot Make() { return {0, 1, 0, 650, "level-fight.png"}; }
};
using LevelRunScreenshot = PictureOf<NearTheGate>;
using LevelFightScreenshot = PictureOf<IntoTheFight>;

// The numbers' white, or the pale grey-blue the fog makes of it further on:
// brighter and greyer than any wall colour, the road or the grass.
bool WhiteOrFogged(const Color& c) {
    const float lo = std::min({c.r, c.g, c.b}), hi = std::max({c.r, c.g, c.b});
    return lo > 0.8f && hi - lo < 0.15f;
}

// Pixels of the numbers' white fill in a box of the number's height around its centre.
int WhiteAround(const Picture& p, const Number& n) {
    int white = 0;
    const float r = std::max(n.height * 0.5f, 6.0f);
    for (float y = n.at.y - r; y <= n.at.y + r; y += 1.0f)
        for (float x = n.at.x - 2.0f * r; x <= n.at.x + 2.0f * r; x += 1.0f)
            if (p.Inside({x, y}) && WhiteOrFogged(p.At(x, y))) ++white;
    return white;
}

// Units in view that do not wear the floor's colour.
int Shown(const Picture& p, const std::vector<Vector2>& torsos, const Color& floor, int& inView) {
    int shown = 0;
    inView = 0;
    for (const Vector2& t : torsos) {
        if (!p.Inside(t, 4.0f)) continue;
        ++inView;
        if (Distance(p.Around(t), floor) > 0.12f) ++shown;
    }
    return shown;
}

}  // namespace

// Near the end of the track: every wall close ahead shows its number, a
// spinning one among them; zombies and a bonus soldier stand out from the road; the
// closed gate shows in its own grey at the end of the track.
TEST_F(LevelRunScreenshot, ARunShowsTheWallsNumbersASpinningWallZombiesABonusSoldierAndTheGate) {
    const Picture& p = shot_.picture;
    const Scene& s = shot_.scene;
    ASSERT_FALSE(s.fight);
    int numbers = 0, machines = 0;
    for (const Number& n : s.numbers) {
        if (!p.Inside(n.at, 10.0f)) continue;
        const int white = WhiteAround(p, n);
        EXPECT_GE(white, 20) << "a number at (" << n.at.x << ", " << n.at.y << ") does not show";
        if (white >= 20) {
            ++numbers;
            machines += n.machine ? 1 : 0;
        }
    }
    EXPECT_GE(numbers, 2);
    EXPECT_GE(machines, 1) << "no spinning or sliding wall's number shows";

    const Color road = p.Around(s.road);
    int inView = 0;
    EXPECT_GE(Shown(p, s.trackZombies, road, inView), 1);
    EXPECT_EQ(Shown(p, s.bonusSoldiers, road, inView), inView);
    EXPECT_GE(inView, 1) << "no bonus soldier in view";

    ASSERT_FALSE(s.doorOpen);
    ASSERT_TRUE(p.Inside(s.door));
    EXPECT_GT(Distance(p.Around(s.door), road), 0.1f) << "the gate reads as road " << Describe(p.Around(s.door));
}

// The fight stage: the door stands aside in its grey, the opening shows the
// arena beyond it, and the arena's zombies stand out from its floor.
TEST_F(LevelFightScreenshot, TheFightStageShowsTheOpenGateAndTheArenasZombies) {
    const Picture& p = shot_.picture;
    const Scene& s = shot_.scene;
    ASSERT_TRUE(s.fight);
    ASSERT_TRUE(s.doorOpen);
    ASSERT_TRUE(p.Inside(s.door));
    ASSERT_TRUE(p.Inside(s.doorway));
    const Color door = p.Around(s.door);
    EXPECT_LT(std::max({door.r, door.g, door.b}), 0.45f) << "the door is not where it slid to " << Describe(door);
    EXPECT_GT(Distance(p.Around(s.doorway), door), 0.1f) << "the opening still shows the door";

    const Color floor = p.Around(s.road);
    int inView = 0;
    const int shown = Shown(p, s.arenaZombies, floor, inView);
    EXPECT_GE(inView, 8);
    EXPECT_GE(shown, inView * 7 / 10) << shown << " of " << inView << " arena zombies show";
}
