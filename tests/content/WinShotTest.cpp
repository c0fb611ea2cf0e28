// The shot of a won run, as the game scene plays it headless at 540 x 960:
// a squad that runs the second level down one side and wins. From the win
// on, every frame, nothing stands between the camera and any squad member,
// each member lies whole inside the view and below the title band, and once
// the camera has settled the squad turns to it, lit by the sun from the
// camera's side.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "content/GameSceneRun.h"
#include "engine/core/Camera.h"
#include "engine/core/Time.h"
#include "engine/render/Lighting.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/ui/RectTransform.h"
#include "game/inventory/Inventory.h"

using namespace engine;
using namespace Harrowmere;
using namespace Oskvane::GameKit;
using content_test::kDt;

namespace {

class WinShot : public content_test::GameSceneRun {
protected:
    // Level index 1 with one soldier in the grid's right column.
    void StartOnTheRight(int grade) {
        Progress(1, 0);
        Inventory::Data().boughtSoldiers = 1;
        Inventory::Data().data.clear();
        Inventory::Data().data[2] = Inventory::SoldierId(grade);
        LoadGameScene();
    }

    // Play, steer hard right all the way, and let the fight end: the arena's
    // zombies are felled once the fight camera has settled, so the run is
    // won by the game's own rule 1.5 s later.
    void PlayAndWinOnTheRight() {
        Frames(60);  // play takes a press once the start screen has shown a moment
        Input::FeedKey(Key::Enter, true);
        Frames(1);
        Input::FeedKey(Key::Enter, false);
        Frames(1);
        ASSERT_EQ(GameController::GameState(), GameStates::Game);
        Input::FeedKey(Key::Right, true);
        for (int f = 0; f < 60 * 60 && !LevelController::FightStage(); ++f) Frames(1);
        ASSERT_TRUE(LevelController::FightStage()) << "the squad never reached the arena";
        Frames(90);
        Input::FeedKey(Key::Right, false);
        for (Zombie* z : std::vector<Zombie*>(Zombie::Zombies().begin(), Zombie::Zombies().end())) z->Die();
        for (int f = 0; f < 5 * 60 && GameController::GameState() == GameStates::Game; ++f) Frames(1);
        ASSERT_EQ(GameController::GameState(), GameStates::Won);
        ASSERT_FALSE(Soldier::TakenSoldiers().empty());
    }

    // The screen rectangle (pixels, y up) of the won screen's title band.
    static ui::Rect Band(const World& world) {
        const GameObject* group = world.Find("WinGroup");
        const Transform* band = group ? group->transform().Find("Backing") : nullptr;
        const auto* rt = band ? band->gameObject().GetComponent<ui::RectTransform>() : nullptr;
        return rt ? rt->ScreenRect() : ui::Rect{};
    }
};

// Whether the segment from a to b passes through the renderer's mesh bounds.
bool Crosses(const MeshRenderer& r, const Vector3& a, const Vector3& b) {
    if (!r.mesh()) return false;
    const Transform& t = r.transform();
    const Vector3 p = t.InverseTransformPoint(a), q = t.InverseTransformPoint(b);
    const Vector3 lo = r.mesh()->boundsMin(), hi = r.mesh()->boundsMax(), d = q - p;
    float t0 = 0.0f, t1 = 1.0f;
    for (int i = 0; i < 3; ++i) {
        if (std::abs(d[i]) < 1e-6f) {
            if (p[i] < lo[i] || p[i] > hi[i]) return false;
            continue;
        }
        float u = (lo[i] - p[i]) / d[i], v = (hi[i] - p[i]) / d[i];
        if (u > v) std::swap(u, v);
        t0 = std::max(t0, u), t1 = std::min(t1, v);
        if (t0 > t1) return false;
    }
    return true;
}

bool PartOfASquadMember(const Component& c) {
    const Soldier* s = c.gameObject().GetComponentInParent<Soldier>();
    return s && s->Taken();
}

// What stands between the camera and a point of a squad member, by name.
std::string Blocker(const World& world, const Vector3& from, const Vector3& to) {
    for (const MeshRenderer* r : world.FindObjectsOfType<MeshRenderer>()) {
        if (!r->gameObject().activeInHierarchy() || !r->enabled() || !r->visible() || PartOfASquadMember(*r)) continue;
        if (Crosses(*r, from, to)) return r->gameObject().name();
    }
    return {};
}

// A squad member's outline: its body from the feet to a grade's head height.
std::array<Vector3, 8> Outline(const Soldier& s) {
    const Vector3 at = s.transform().position();
    const float k = s.transform().lossyScale().y;
    std::array<Vector3, 8> corners;
    int i = 0;
    for (const float y : {0.0f, 1.85f * k})
        for (const float dx : {-0.35f * k, 0.35f * k})
            for (const float dz : {-0.35f * k, 0.35f * k}) corners[i++] = at + Vector3(dx, y, dz);
    return corners;
}

}  // namespace

TEST_F(WinShot, FromTheWinOnTheSquadOnOneSideStaysInClearViewBelowTheBandAndTurnsLitToTheCamera) {
    StartOnTheRight(6);
    PlayAndWinOnTheRight();
    ASSERT_GT(LevelController::SoldierAveragePos().x, 2.5f) << "the squad did not finish on the right";
    const Camera& cam = *Camera::main();
    const ui::Rect band = Band(world);
    ASSERT_GT(band.height, 0.0f);
    for (int f = 0; f <= 150; ++f) {
        const float t = static_cast<float>(f) * kDt;
        SCOPED_TRACE("at " + std::to_string(t) + " s after the win");
        const Vector3 eye = cam.transform().position();
        for (const Soldier* s : Soldier::TakenSoldiers()) {
            for (const Vector3& corner : Outline(*s)) {
                const Vector3 p = cam.WorldToScreenPoint(corner);
                ASSERT_GT(p.z, 0.0f);
                EXPECT_GE(p.x, 8.0f);
                EXPECT_LE(p.x, 540.0f - 8.0f);
                EXPECT_GE(p.y, 8.0f);
                EXPECT_LE(p.y, band.y) << "a squad member reaches into the title band";
            }
            const Vector3 at = s->transform().position();
            for (const float y : {0.4f, 1.0f, 1.6f}) {
                const Vector3 point = at + Vector3(0.0f, y * s->transform().lossyScale().y, 0.0f);
                EXPECT_EQ(Blocker(world, eye, point), "") << "between the camera and a squad member";
            }
        }
        if (HasFailure()) return;
        Frames(1);
    }

    // Settled: each member's body faces the camera, and the sun lights that side.
    const Vector3 toLight = -glm::normalize(Light::Main()->direction());
    for (const Soldier* s : Soldier::TakenSoldiers()) {
        const Transform* model = s->transform().Find("Model");
        ASSERT_NE(model, nullptr);
        Vector3 facing = model->forward(), toEye = cam.transform().position() - s->transform().position();
        facing.y = toEye.y = 0.0f;
        EXPECT_GT(glm::dot(glm::normalize(facing), glm::normalize(toEye)), 0.9f) << "a squad member turns away";
        EXPECT_GT(glm::dot(glm::normalize(facing), toLight), 0.3f) << "a squad member is lit from behind";
    }
}
