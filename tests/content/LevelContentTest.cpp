// The level content as shipped: the barrier templates and their walls, the
// track's end with the arena after every level load, the navigation mesh,
// the scenery ring and the water, and a real level coming out the same.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <set>

#include "game/run/RunState.h"
#include "content/Barriers.h"
#include "content/Content.h"
#include "content/Daylight.h"
#include "content/LevelPalette.h"
#include "content/LevelScenery.h"
#include "content/WallNumber.h"
#include "engine/core/ClassState.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "engine/nav/Navigation.h"
#include "engine/physics/Collider.h"
#include "engine/platform/Platform.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TextMesh.h"
#include "game/combat/Soldier.h"
#include "game/combat/Zombie.h"
#include "game/flow/LevelController.h"
#include "game/level/Background.h"
#include "game/level/Barrier.h"
#include "game/level/Gate.h"
#include "game/level/Generator.h"
#include "game/level/MovingWall.h"
#include "game/level/RotatingWall.h"
#include "game/level/Wall.h"
#include "game/level/Water.h"
#include "game/level/ZombieSpawner.h"
#include "kit/feedback/Haptic.h"
#include "kit/level/LevelControllerBase.h"
#include "kit/progress/GameController.h"
#include "kit/progress/SaveLoad.h"
#include "kit/templates/DataBase.h"
#include "kit/templates/EffectSpawner.h"
#include "kit/util/Helpers.h"
#include "kit/util/Utils.h"
#include "support/DataFolder.h"

namespace {

using namespace engine;
using namespace Harrowmere;
using Oskvane::GameKit::GameController;
using Oskvane::GameKit::LevelControllerBase;

// One simulated frame lasts a sixtieth of a second, so the 600-frame limit in the soldier test
// stands for ten seconds of play.
constexpr float kDt = 1.0f / 60.0f;

// The weights add up to 1, so a grey of 0.5 in all three channels gives 0.5 and white gives 1. The
// colour tests compare these values to say which of two colours is darker.
float Luminance(const Color& c) { return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b; }

// Each test gets a new world over an emptied data folder, with the level's objects built but no
// level loaded. A test that needs a track calls LoadLevel, which leaves the walls and zombies in
// the world and the number of random draws in draws. The template, scenery and edge tests work
// without it.
class LevelContent : public ::testing::Test {
protected:
    void SetUp() override {
        dir = test_support::TestTempPath("levelcontent");
        // Cleared before use as well as after, because a run that stopped before TearDown would
        // leave its saved progress here for the next one to read.
        std::filesystem::remove_all(dir);
        Platform::SetPersistentDataPath(dir.string());
        // Class state is shared by the whole process and outlives a fixture, so it is reset before
        // anything below registers or initialises.
        Reset();
        Content::RegisterResources();
        Oskvane::GameKit::DataBase::Init();
        Oskvane::GameKit::SaveLoad::Init();
        GameController::Init();
        controller = &world.CreateGameObject("LevelController").AddComponent<LevelController>();
        controller->SetEnabled(false);  // the tests load the levels
        level = Content::BuildLevel(world);
        world.Frame(kDt);
    }
    void TearDown() override {
        // The world quits while the class state and the data folder are still there; only then are
        // both taken away. The World member itself is destroyed later, with the fixture.
        world.Quit();
        Reset();
        Platform::SetPersistentDataPath("");
        std::filesystem::remove_all(dir);
    }
    static void Reset() {
        using namespace Oskvane::GameKit;
        engine::ResetClassState();
    }
    // What the run controller's load does: the index, the seed, LevelData,
    // the track, the announcement (the spawner draws there).
    void LoadLevel(int index) {
        using namespace Oskvane::GameKit;
        // The controller's LoadLevel takes no index, so the index goes in through the saved
        // progress. SaveLoad and then GameController are reset and initialised again after the
        // save, in that order, or they would keep the state of the level loaded before.
        SaveLoad::SaveProgress(ProgressData(index, 0, 0, 0, 0, false));
        SaveLoad::ResetForTests();
        SaveLoad::Init();
        GameController::ResetForTests();
        GameController::Init();
        // The spawner is off while the controller loads and on again before the announcement
        // below, so its draws come after the seeding and are counted.
        level.spawner->SetEnabled(false);
        controller->LoadLevel();  // this level's LevelData, which zombies read
        level.spawner->SetEnabled(true);
        // Seeding with the index ties the layout to the level. Nothing may draw between this line
        // and Generate, or the same index would give another track.
        Random::InitState(index);
        const std::uint64_t seeded = Random::DrawCount();
        level.generator->Generate(LevelData(index));
        LevelControllerBase::onLevelChanged.Invoke(controller);
        // Counts the draws of both the generator and whatever answers the announcement, since the
        // starting count was read straight after the seeding.
        draws = Random::DrawCount() - seeded;
    }
    // The zombie list can still hold zombies whose object is already destroyed, for instance from
    // the level before, and counting those would spoil the totals. The pointers are borrowed from
    // the world and should not be kept across a frame.
    static std::vector<Zombie*> Fresh() {
        std::vector<Zombie*> out;
        for (Zombie* z : Zombie::Zombies())
            if (!z->gameObject().IsDestroyed()) out.push_back(z);
        return out;
    }

    std::filesystem::path dir;
    World world;
    // Owned by the world, which creates it in SetUp; the fixture only borrows it.
    LevelController* controller = nullptr;
    Content::LevelObjects level;
    std::uint64_t draws = 0;
};

}  // namespace

// Each template is placed, checked wall by wall and destroyed again. The flags and the set of
// types gather over all templates, so sliding and spinning need to appear somewhere, not in every
// barrier.
TEST_F(LevelContent, SixBarrierTemplatesCoverEveryTypeWithSlidersBothWaysAndASpinner) {
    const auto templates = Content::BarrierTemplates();
    ASSERT_GE(templates.size(), 6u);
    ASSERT_EQ(level.generator->barriers.size(), templates.size());
    std::set<Barrier::BarrierType> types;
    bool slidesX = false, slidesZ = false, spins = false;
    for (size_t t = 0; t < templates.size(); ++t) {
        SCOPED_TRACE(templates[t]->name());
        GameObject* go = world.Instantiate(*templates[t], {0.0f, 0.0f, 200.0f}, IdentityRotation());
        const Barrier& b = *go->GetComponent<Barrier>();
        types.insert(b.Type());
        ASSERT_LE(b.walls.size(), 4u);
        if (t == 0) {
            EXPECT_EQ(b.Type(), Barrier::BarrierType::Walls);
            EXPECT_EQ(b.walls.size(), 4u);
        }
        for (const auto& h : b.walls) {
            const Wall& w = *h;
            // Sliding is a kind of Wall and is found by a cast, while spinning is a separate
            // component on the same object, hence the two different lookups.
            const auto* moving = dynamic_cast<const MovingWall*>(&w);
            const bool spinning = w.GetComponent<RotatingWall>() != nullptr;
            slidesX |= moving && moving->axis == MovingWall::Axis::X;
            slidesZ |= moving && moving->axis == MovingWall::Axis::Z;
            spins |= spinning;
            EXPECT_EQ(w.gameObject().tag(), moving || spinning ? "WallMoving" : "Wall");
            EXPECT_EQ(w.gameObject().layer(), 0);
            const auto* box = w.GetComponent<BoxCollider>();
            ASSERT_NE(box, nullptr) << "the bullet finds the wall on its collider's object";
            // The soldiers' wall rule reads the object's z: a soldier (radius
            // 0.3) against a standing wall's face must have the object more
            // than 1 unit ahead, one beside the wall at most 1.
            if (!moving && !spinning) {
                // This is the distance from the object's origin to the face turned towards the
                // squad. The two checks keep it above 0.7 and at most 1: a box centred at 0 and
                // 1.6 deep gives 0.8, so a soldier touching it stands 1.1 away and one beside it
                // is within 1.
                const float face = -(box->center().z - box->size().z * 0.5f);
                EXPECT_GT(face + 0.3f, 1.0f);
                EXPECT_LE(face, 1.0f);
            }
            ASSERT_TRUE(w.hpText);
            EXPECT_EQ(&w.hpText->transform(), w.transform().GetChild(1)) << "child 1 is the number";
            EXPECT_EQ(w.hpText->color, Content::LevelPalette::kNumber);
            EXPECT_NE(w.Renderer(), nullptr);
            ASSERT_TRUE(w.bonusEffect);
            EXPECT_FALSE(w.bonusEffect->activeSelf());
            EXPECT_EQ(w.bonusThreshold, 50);
            EXPECT_NE(Oskvane::GameKit::DataBase::GetEffect(w.destructionEffect), nullptr);
            ASSERT_TRUE(w.bonus);
            // The bonus is a template and not a placed object, so the soldier is looked up on its
            // prototype.
            EXPECT_NE(w.bonus->PrototypeComponent<Soldier>(), nullptr);
            EXPECT_TRUE(w.bonusSound);
            // The outline: dark copies of the number; a spinning wall's back
            // face carries the number too.
            const auto* keeper = w.hpText->GetComponent<Content::WallNumber>();
            ASSERT_NE(keeper, nullptr);
            int dark = 0, white = 0;
            // Copies split at a luminance of 0.1 into outline and number. One face needs four dark
            // copies; a spinning wall needs eight for its two faces plus one white copy for the
            // back, as the front number is hpText itself and not a copy.
            for (const auto& copy : keeper->copies) (Luminance(copy->color) < 0.1f ? dark : white) += 1;
            EXPECT_EQ(dark, spinning ? 8 : 4);
            EXPECT_EQ(white, spinning ? 1 : 0);
        }
        world.Destroy(*go);
    }
    // Comparing whole sets fails on a missing type as well as on an unexpected one.
    EXPECT_EQ(types, (std::set<Barrier::BarrierType>{Barrier::BarrierType::Walls, Barrier::BarrierType::Left,
                                                    Barrier::BarrierType::Right, Barrier::BarrierType::Center}));
    EXPECT_TRUE(slidesX);
    EXPECT_TRUE(slidesZ);
    EXPECT_TRUE(spins);
}

TEST_F(LevelContent, WallColoursDarkenAsTheyHarden) {
    const Gradient g = Content::WallGradient();
    // Starts above any luminance the gradient should reach, so the first sample passes and each
    // later one must be strictly darker than the one before.
    float last = 2.0f;
    for (int hp = 0; hp <= 50; hp += 5) {
        const float l = Luminance(g.Evaluate(static_cast<float>(hp) / 50.0f));
        EXPECT_LT(l, last) << hp;
        last = l;
    }
    EXPECT_GT(Luminance(g.Evaluate(0.0f)) - Luminance(g.Evaluate(1.0f)), 0.6f);
    // The invincible grey is darker than any wall a player can break.
    EXPECT_LT(Luminance(Wall::InvincibleColor), Luminance(g.Evaluate(1.0f)));
}

TEST_F(LevelContent, TheArenaFollowsTheTrackEndOnEveryLevel) {
    Navigation& nav = world.GetSystem<Navigation>();
    // The levels load one after another in the same world, so the arena has to move to each new
    // length, and zombies left from the previous level must not be counted.
    for (const int index : {0, 4, 9, 35}) {
        SCOPED_TRACE("level " + std::to_string(index));
        LoadLevel(index);
        const float length = LevelData(index).LevelLength();
        EXPECT_FLOAT_EQ(level.helicopter->transform().position().z, length);
        EXPECT_TRUE(level.spawner->transform().IsChildOf(level.helicopter->transform()));
        EXPECT_TRUE(level.gate->transform().IsChildOf(level.helicopter->transform()));
        EXPECT_GE(level.spawner->transform().position().z, length);
        int arena = 0, track = 0, bosses = 0;
        for (const Zombie* z : Fresh()) {
            const float zz = z->transform().position().z;
            // Track zombies must stand strictly before the track's end and arena zombies at or
            // beyond it, so the flag and the position have to agree.
            if (z->LevelZombie()) {
                ++track;
                EXPECT_LT(zz, length);
            } else {
                ++arena;
                // A boss counts as an arena zombie too, which is why a boss level expects one more
                // than ZombieCount.
                bosses += z->IsBoss();
                EXPECT_GE(zz, length);
            }
            EXPECT_TRUE(z->agent->isOnNavMesh()) << "at " << z->transform().position().x << ", " << zz;
        }
        EXPECT_EQ(arena, ZombieSpawner::ZombieCount(index) + (ZombieSpawner::IsBossLevel(index) ? 1 : 0));
        EXPECT_EQ(bosses, ZombieSpawner::IsBossLevel(index) ? 1 : 0);
        EXPECT_GT(track, 0);
        // The squad's way from the start, the gate and the arena are walkable.
        Vector3 hit;
        // With a length of 100 the points are 12, 102.5 and 120. The middle one is where the range
        // test expects the squad's centre to start the fight stage.
        for (const float z : {12.0f, length + 2.5f, length + 20.0f}) EXPECT_TRUE(nav.SamplePosition({0.0f, 0.0f, z}, hit, 0.3f)) << z;
        world.Frame(kDt);
    }
}

TEST_F(LevelContent, ARealLevelComesOutTheSameWithTheSameDraws) {
    // Flattens the level into one list of numbers in a fixed order, with a wall's active flag as 1
    // or 0. Comparing two lists then also catches a different number of walls, zombies or
    // soldiers.
    const auto picture = [this] {
        std::vector<float> out;
        for (const auto& b : level.generator->Barriers())
            for (const auto& w : b->walls) {
                out.push_back(w->HP());
                out.push_back(w->gameObject().activeSelf());
                out.push_back(w->transform().position().x);
            }
        for (const Zombie* z : Fresh()) {
            out.push_back(z->transform().position().x);
            out.push_back(z->transform().position().z);
        }
        for (const auto& s : level.generator->BonusSoldiers()) out.push_back(s->transform().position().x);
        return out;
    };
    // Removes the actors and the track and runs a frame, so that the second load does not start
    // among the objects of the first.
    const auto clear = [this] {
        Actor::Clear();
        Oskvane::GameKit::Utils::ClearChildren(level.generator->transform());
        world.Frame(kDt);
    };
    for (const int index : {12, 35}) {
        LoadLevel(index);
        const auto first = picture();
        // Copied now because the next LoadLevel overwrites draws.
        const auto firstDraws = draws;
        clear();
        LoadLevel(index);
        EXPECT_EQ(picture(), first) << "level " << index;
        // Catches a changed number of draws even when the picture happens to match.
        EXPECT_EQ(draws, firstDraws);
        clear();
    }
}

TEST_F(LevelContent, ABrokenCarrierWallFreesAGreyBonusSoldierAndLeavesDebris) {
    LoadLevel(3);
    world.Frame(kDt);
    Wall* wall = nullptr;
    // Picks the first active wall that does not slide; the !wall test stands in for a break out of
    // both loops.
    for (const auto& b : level.generator->Barriers())
        for (const auto& w : b->walls)
            if (w && w->gameObject().activeSelf() && !dynamic_cast<MovingWall*>(w.Get()) && !wall) wall = w.Get();
    ASSERT_NE(wall, nullptr);
    // 60 lies above the bonus threshold of 50, and the same 60 as damage below breaks the wall in
    // one blow.
    wall->Set(60, false);
    ASSERT_TRUE(wall->CarriesBonus());
    // Soldiers, coins and the initial HP are read before the blow, because the checks after it
    // measure the change against them.
    const size_t soldiers = Soldier::Soldiers().size();
    const int coins = GameController::Coins();
    const int initial = wall->InitialHP();
    wall->Damage(60.0f, Teams::Player);
    ASSERT_TRUE(wall->Dead());
    EXPECT_EQ(Soldier::Soldiers().size(), soldiers + 1);
    EXPECT_FALSE(Soldier::Soldiers().back()->Taken());
    EXPECT_EQ(GameController::Coins(), coins + initial);
    bool debris = false;
    // The particle system may sit below the effect's top object, so the name is compared at the
    // root.
    for (const auto* ps : world.FindObjectsOfType<ParticleSystem>())
        debris |= ps->transform().root()->gameObject().name() == Content::BarrierNames::kDebrisEffect;
    EXPECT_TRUE(debris);
}

TEST_F(LevelContent, ASoldierRunningIntoAStandingWallDiesThere) {
    LoadLevel(0);  // one plain row at z = 20, pattern 0: slots 0 and 3 stand
    const Barrier& row = *level.generator->Barriers().front();
    const Wall& wall = *row.walls[0];
    ASSERT_TRUE(wall.gameObject().activeSelf());
    world.Frame(kDt);
    Soldier* soldier = nullptr;
    const std::shared_ptr<Template> tpl = Resources::LoadTemplate("Soldiers/Soldier_1");
    ASSERT_TRUE(tpl);
    // Placed at the wall's own x and 8 units before a row at z = 20, so running straight ahead
    // leads into the wall.
    soldier = world.Instantiate(*tpl, {wall.transform().position().x, 0.0f, 12.0f}, IdentityRotation())->GetComponent<Soldier>();
    soldier->SetTaken(true);
    // The handle turns empty once the soldier is destroyed, which the loop and the check after it
    // rely on; the raw pointer would dangle.
    const Handle<Soldier> alive(soldier);
    GameController::StartGame();
    float deathZ = 0.0f;
    for (int i = 0; i < 600 && alive && !alive->Dead(); ++i) {
        // Read before the frame runs, because the soldier may be gone after it. The value left at
        // the end is the last position before death.
        deathZ = alive->transform().position().z;
        world.Frame(kDt);
    }
    ASSERT_TRUE(!alive || alive->Dead()) << "the soldier ran through the wall";
    // It dies at the wall's face, not beyond it.
    EXPECT_LT(deathZ, wall.transform().position().z - 0.5f);
    // For a wall at z = 20 the two bounds allow a death between 17 and 19.5, so dying far too
    // early fails as well.
    EXPECT_GT(deathZ, wall.transform().position().z - 3.0f);
}

TEST_F(LevelContent, SceneryIsARingOfFortyUnitPiecesWithScrollingWater) {
    const Background& bg = *level.background;
    ASSERT_GE(bg.objects.size(), 3u);
    for (const auto& piece : bg.objects) {
        const Transform* grass = piece->transform().Find("Grass");
        ASSERT_NE(grass, nullptr);
        // With an ObjectDist of 40 the grass must be scaled by 4, so that neighbouring pieces meet
        // without a gap.
        EXPECT_FLOAT_EQ(grass->localScale().z * 10.0f, Background::ObjectDist);  // a plane is 10 units
        const Water* water = piece->GetComponentInChildren<Water>();
        ASSERT_NE(water, nullptr);
        EXPECT_GT(glm::length(water->scrollSpeed), 0.0f);
        EXPECT_TRUE(water->meshRenderer);
    }
    // A set drops duplicates, so equal sizes mean that no two pieces share a place. Three pieces
    // 40 apart would stand at 0, 40 and 80.
    std::set<float> zs;
    for (const auto& piece : bg.objects) zs.insert(piece->transform().position().z);
    EXPECT_EQ(zs.size(), bg.objects.size());
    EXPECT_EQ(*zs.begin(), 0.0f);
    EXPECT_EQ(*zs.rbegin(), Background::ObjectDist * static_cast<float>(bg.objects.size() - 1));
}

// Linear fog as the renderer draws it: the share of a colour left at `dist`.
TEST(LevelLook, TheNextRowOfWallsStandsClearOfTheFog) {
    const Harrowmere::Content::Daylight day;
    // The run camera (10 up, 8 behind the squad) to a row 20 ahead of the squad.
    const float nextRow = std::sqrt(10.0f * 10.0f + 28.0f * 28.0f);
    // The share is 1 up to fogStart and falls evenly to 0 at fogEnd; the clamp holds it there
    // outside that range.
    const float visible = std::clamp((day.fogEnd - nextRow) / (day.fogEnd - day.fogStart), 0.0f, 1.0f);
    EXPECT_GE(visible, 0.9f) << "the fog washes the pale walls of the next row";
    // The same camera to a row 40 ahead, 48 along the ground and about 49 in all. This upper limit
    // stops the first check from being met by pushing the fog out of sight.
    const float farRow = std::sqrt(10.0f * 10.0f + 48.0f * 48.0f);
    EXPECT_LT((day.fogEnd - farRow) / (day.fogEnd - day.fogStart), 0.8f) << "the distance still fades";
}

// Where two walls of a row meet, each shows a dark side edge along its full
// height, so the seam reads between two pale walls as between two dark ones.
TEST_F(LevelContent, EveryWallHasDarkEdgesOnBothSides) {
    const engine::Color& edge = Content::LevelPalette::kWallEdge;
    // The edge must be clearly darker than every key colour: for a key of luminance 0.5 it has to
    // stay below 0.3.
    for (const auto& key : Content::LevelPalette::kWallKeys) EXPECT_LT(Luminance(edge), Luminance(key.color) * 0.6f);
    for (const std::string_view name : Content::BarrierNames::kAll) {
        SCOPED_TRACE(std::string(name));
        GameObject* row = world.Instantiate(*Resources::LoadTemplate(name), {0.0f, 0.0f, 30.0f}, IdentityRotation());
        ASSERT_NE(row, nullptr);
        for (const Wall* w : row->GetComponentsInChildren<Wall>(true)) {
            int left = 0, right = 0;
            // Only direct children named Edge count, sorted by the sign of their local x; one at
            // exactly 0 would count as right.
            for (const Transform* c : w->transform().children()) {
                if (c->gameObject().name() != "Edge") continue;
                EXPECT_EQ(c->gameObject().GetComponent<MeshRenderer>()->drawnMaterial().color(), edge);
                (c->localPosition().x < 0.0f ? left : right) += 1;
            }
            EXPECT_EQ(left, 1);
            EXPECT_EQ(right, 1);
        }
    }
}
