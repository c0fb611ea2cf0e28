// Renders the firing range with the real desktop backend under Xvfb and
// checks the picture where the squad, the zombies, the bullets and the
// boss's bar must be. Where they must be comes from the same run played
// headless here, frame for frame: the range is bit-reproducible, so after
// the same number of frames every unit stands where the picture shows it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "content/CombatContentScene.h"
#include "content/Palette.h"
#include "content/Range.h"
#include "engine/core/Camera.h"
#include "engine/render/screenshot/Screenshot.h"
#include "engine/ui/RectTransform.h"
#include "game/combat/Boss.h"

using namespace engine;
using namespace Harrowmere;
using namespace screenshot_test;
using engine::ui::Rect;
namespace GameKit = Oskvane::GameKit;

namespace {

constexpr int kWidth = 540, kHeight = 960;
constexpr int kFrames = 240;
constexpr int kZombies = 60;

float Distance(const Color& a, const Color& b) {
    return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
}

// What the headless run says is on screen after kFrames frames.
struct Expected {
    std::vector<Vector2> soldiers;  // torso of each squad member
    std::vector<Vector2> zombies;   // torso of each ordinary zombie outside the squad's box
    Vector2 floor{0.0f};            // an empty spot of the arena floor, beside the crowd
    Rect squadBox;                  // screen box around the squad
    bool bossHurt = false;
    Vector2 bossFill{0.0f};  // inside the red part of the bar
    Rect bar;                // the whole bar
};

// The static state of a new process, as the content tests reset it.
struct NewProcess : content_test::CombatContent {
    using CombatContent::Reset;
};

Vector2 Screen(const Camera& cam, const Vector3& world) { return Vector2(cam.WorldToScreenPoint(world)); }

// The unit's torso: its body part stands 1.1 units up, times the unit's scale.
Vector2 Torso(const Camera& cam, const Component& unit) {
    const Transform& t = unit.transform();
    return Screen(cam, t.position() + Vector3(0.0f, 1.1f * t.lossyScale().y, 0.0f));
}

Expected PlayHeadless(const std::filesystem::path& data) {
    Expected e;
    Platform::SetPersistentDataPath(data.string());
    NewProcess::Reset();
    Input::SetScreenSize({static_cast<float>(kWidth), static_cast<float>(kHeight)});
    {
        // The executable's start-up, then the frames of the picture.
        World world;
        Content::RegisterResources();
        Content::RegisterScenes(world);
        Content::Range::SetOptions({kZombies, true});
        GameKit::DataBase::Init();
        GameKit::SaveLoad::Init();
        world.LoadSceneNow(world.SceneIndexByName(Content::kRangeScene));
        GameKit::GameController::Init();
        for (int f = 0; f < kFrames; ++f) world.Frame(1.0f / 60.0f);

        const Camera& cam = *Camera::main();
        float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
        for (const Soldier* s : Soldier::TakenSoldiers()) {
            e.soldiers.push_back(Torso(cam, *s));
            for (const float up : {0.0f, 2.2f}) {
                const Vector2 p = Screen(cam, s->transform().position() + Vector3(0.0f, up, 0.0f));
                x0 = std::min(x0, p.x - 40.0f), x1 = std::max(x1, p.x + 40.0f);
                y0 = std::min(y0, p.y - 10.0f), y1 = std::max(y1, p.y + 10.0f);
            }
        }
        e.squadBox = Rect{x0, y0, x1 - x0, y1 - y0};
        const float trackEnd = LevelController::Current()->LevelData().LevelLength();
        e.floor = Screen(cam, {5.4f, 0.0f, trackEnd + 14.0f});
        for (const Zombie* z : Zombie::Zombies()) {
            if (const auto* boss = dynamic_cast<const Boss*>(z)) {
                e.bossHurt = boss->HP() < boss->maxHP && !boss->Dead();
                if (const ui::Image* fill = boss->hpFill.Get()) {
                    Vector3 c[4];
                    fill->rectTransform()->GetWorldCorners(c);  // bottom-left, top-left, top-right, bottom-right
                    const Vector3 left = (c[0] + c[1]) * 0.5f, right = (c[2] + c[3]) * 0.5f;
                    e.bossFill = Screen(cam, left + (right - left) * (0.25f * fill->fillAmount()));
                    const Vector2 a = Screen(cam, c[0]), b = Screen(cam, c[2]);
                    e.bar = Rect{std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
                }
                continue;
            }
            const Vector2 p = Torso(cam, *z);
            if (!e.squadBox.Contains(p)) e.zombies.push_back(p);
        }
        world.Quit();
    }
    NewProcess::Reset();
    Platform::SetPersistentDataPath("");
    return e;
}

class RangeScreenshot : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (!HasXvfbRun()) return;
        const auto dir = std::filesystem::temp_directory_path() / ("harrowmere-range-shot-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        const std::string png = (dir / "range.png").string();
        exitCode_ = RunUnderXvfb(HARROWMERE_EXE,
                                 "--scene Range --range-zombies " + std::to_string(kZombies) + " --range-boss --frames " +
                                     std::to_string(kFrames) + " --width " + std::to_string(kWidth) + " --height " +
                                     std::to_string(kHeight) + " --data-dir '" + (dir / "shot-data").string() +
                                     "' --screenshot '" + png + "'",
                                 dir / "log.txt");
        picture_ = Picture::Load(png);
        expected_ = PlayHeadless(dir / "headless-data");
        std::filesystem::remove_all(dir);
    }
    void SetUp() override {
        if (!HasXvfbRun()) GTEST_SKIP() << "xvfb-run is not installed (package xvfb); the picture test needs it";
        ASSERT_EQ(exitCode_, 0) << "harrowmere --screenshot failed";
        ASSERT_EQ(picture_.w, kWidth);
        ASSERT_EQ(picture_.h, kHeight);
    }

    static inline int exitCode_ = -1;
    static inline Picture picture_;
    static inline Expected expected_;
};

}  // namespace

// One xvfb run serves every check (the picture tests take the X server one at
// a time); each test case would start it again.

// The five members stand where the run put them, in at least three colours
// that neither the floor nor each other wear; the zombies stand where the
// run put them too.
TEST_F(RangeScreenshot, UnitsStandWhereTheRunPutThemInTheirColours) {
    ASSERT_EQ(expected_.soldiers.size(), 5u);
    const Color floor = picture_.Around(expected_.floor);
    std::vector<Color> seen;
    for (const Vector2& p : expected_.soldiers) {
        ASSERT_TRUE(picture_.Inside(p));
        const Color c = picture_.Around(p);
        EXPECT_GT(Distance(c, floor), 0.15f) << "a soldier shows the floor's colour " << Describe(c);
        seen.push_back(c);
    }
    int distinct = 0;
    for (size_t i = 0; i < seen.size(); ++i) {
        bool unlike = true;
        for (size_t j = 0; j < i; ++j) unlike = unlike && Distance(seen[i], seen[j]) > 0.2f;
        if (unlike) ++distinct;
    }
    EXPECT_GE(distinct, 3);

    int inView = 0, shown = 0;
    for (const Vector2& p : expected_.zombies) {
        if (!picture_.Inside(p)) continue;
        ++inView;
        if (Distance(picture_.Around(p), floor) > 0.12f) ++shown;
    }
    ASSERT_GE(inView, 20);
    EXPECT_GE(shown, inView * 8 / 10) << shown << " of " << inView << " zombies show";
}

// Tracers are drawn unlit in their own warm colour, which nothing lit in the
// scene comes out as (a range without zombies, where nobody fires, shows
// none of it). The boss's bar shows once it is hurt: red fill on a dark frame.
TEST_F(RangeScreenshot, BulletsFlyAndTheBossBarShowsAfterItsFirstHit) {
    int tracer = 0;
    for (int y = 0; y < picture_.h; ++y)
        for (int x = 0; x < picture_.w; ++x)
            if (Distance(picture_.At(static_cast<float>(x), static_cast<float>(y)), Content::Palette::kTracer) < 0.05f) ++tracer;
    EXPECT_GE(tracer, 20);

    ASSERT_TRUE(expected_.bossHurt) << "the boss was not hit by frame " << kFrames << ", or died";
    ASSERT_TRUE(picture_.Inside(expected_.bossFill));
    const Color fill = picture_.Around(expected_.bossFill);
    EXPECT_TRUE(Distance(fill, Content::Palette::kBarFill) < 0.15f) << Describe(fill);
    // Past the fill the dark frame shows: neither red fill nor white lag.
    const Color end = picture_.At(expected_.bar.x + expected_.bar.width - 3.0f, expected_.bar.y + expected_.bar.height * 0.5f);
    EXPECT_LT(std::max({end.r, end.g, end.b}), 0.35f) << Describe(end);
}
