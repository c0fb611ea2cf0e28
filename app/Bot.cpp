#include "app/Bot.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "engine/core/Input.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "game/combat/Soldier.h"
#include "game/flow/LevelController.h"
#include "game/level/Barrier.h"
#include "game/level/Generator.h"
#include "game/level/MovingWall.h"
#include "game/level/RotatingWall.h"
#include "game/level/Wall.h"
#include "game/ui/GameUI.h"
#include "kit/input/Joy.h"
#include "kit/progress/GameController.h"

namespace app {

using engine::Vector2;
using engine::Vector3;
using Harrowmere::LevelController;
using Harrowmere::Soldier;
using Oskvane::GameKit::GameController;
using Oskvane::GameKit::GameStates;

namespace {

// The squad's top sideways speed (units per second at full deflection).
constexpr float kSteerSpeed = 0.7f;
// Room kept between a soldier's centre and a wall it passes.
constexpr float kClearance = 0.45f;
// Share of the squad's fire that reaches a wall in its path (aim goes to zombies too).
constexpr float kFireShare = 0.7f;
constexpr float kBlocked = 1000.0f;        // a wall it cannot break
constexpr float kShortfall = 300.0f;       // per unit of sideways reach it lacks
constexpr float kMovingFactor = 3.0f;      // breakable machines still cost more
constexpr float kBonusReward = 200.0f;     // a waiting bonus soldier on the way
constexpr float kBonusWallReward = 15.0f;  // a breakable wall that frees one
constexpr float kStay = 0.3f;              // per unit of steering
constexpr float kGain = 2.0f;              // stick value per unit of lateral error
constexpr float kDeadBand = 0.03f;         // units: close enough
constexpr float kCandidateStep = 0.1f;

struct Member {
    float offset;  // x relative to the squad centre
    float dps;
    float range;   // how far ahead its bullets reach, about
};

struct SquadView {
    float centreX = 0.0f;
    float frontZ = 0.0f;
    float minOffset = 0.0f, maxOffset = 0.0f;
    float speed = 0.0f;
    std::vector<Member> members;
};

// One wall of the row ahead, as the squad meets it.
struct Obstacle {
    float minX, maxX, z;
    float hp;
    bool invincible, moving, bonus;
};

bool ReadSquad(SquadView& out) {
    const std::vector<Soldier*> squad = Soldier::TakenSoldiers();
    if (squad.empty()) return false;
    float sumX = 0.0f, front = -std::numeric_limits<float>::infinity(), speed = 0.0f;
    for (const Soldier* s : squad) {
        const Vector3 p = s->transform().position();
        sumX += p.x;
        front = std::max(front, p.z);
        speed = std::max(speed, s->Speed());
    }
    out.centreX = sumX / static_cast<float>(squad.size());
    out.frontZ = front;
    out.speed = std::max(speed, 1.0f);
    out.members.clear();
    out.minOffset = out.maxOffset = 0.0f;
    for (const Soldier* s : squad) {
        const float offset = s->transform().position().x - out.centreX;
        // Bullets fly about as far as the soldier aims in the fight.
        out.members.push_back({offset, s->fireDelay > 0.0f ? s->damage / s->fireDelay : 0.0f, s->attackDist + 1.0f});
        out.minOffset = std::min(out.minOffset, offset);
        out.maxOffset = std::max(out.maxOffset, offset);
    }
    return true;
}

// The world x and z range of a wall's collider box; a spinning wall covers
// the circle it sweeps, a sideways slider the whole width it travels.
Obstacle Describe(const Harrowmere::Wall& wall) {
    const engine::Transform& t = wall.transform();
    const auto* box = wall.GetComponent<engine::BoxCollider>();
    const Vector3 half = (box ? box->size() : Vector3(1.0f)) * 0.5f;
    const Vector3 centre = t.TransformPoint(box ? box->center() : Vector3(0.0f));
    float minX = centre.x, maxX = centre.x, minZ = centre.z;
    for (const float sx : {-1.0f, 1.0f})
        for (const float sz : {-1.0f, 1.0f}) {
            const Vector3 c = t.TransformPoint((box ? box->center() : Vector3(0.0f)) + Vector3(sx * half.x, 0.0f, sz * half.z));
            minX = std::min(minX, c.x);
            maxX = std::max(maxX, c.x);
            minZ = std::min(minZ, c.z);
        }
    const auto* slider = dynamic_cast<const Harrowmere::MovingWall*>(&wall);
    const bool spins = wall.gameObject().GetComponentInParent<Harrowmere::RotatingWall>() != nullptr;
    if (spins) {
        const float r = glm::length(Vector2((maxX - minX) * 0.5f, half.z * 2.0f));
        minX = centre.x - r;
        maxX = centre.x + r;
    }
    if (slider && slider->axis == Harrowmere::MovingWall::Axis::X) {
        minX = LevelController::XLimits().x;
        maxX = LevelController::XLimits().y;
    }
    if (slider && slider->axis == Harrowmere::MovingWall::Axis::Z) minZ -= Harrowmere::MovingWall::SlideEnd;
    return {minX, maxX, minZ, wall.HP(), wall.Invincible(), slider || spins, wall.CarriesBonus()};
}

// The standing walls of each barrier the squad's front has not passed, nearest row first.
std::vector<std::vector<Obstacle>> RowsAhead(const Harrowmere::Generator& generator, float frontZ) {
    std::vector<std::pair<float, std::vector<Obstacle>>> rows;
    for (const engine::Handle<Harrowmere::Barrier>& b : generator.Barriers()) {
        const Harrowmere::Barrier* barrier = b.Get();
        if (!barrier) continue;
        std::vector<Obstacle> row;
        float rowZ = std::numeric_limits<float>::infinity();
        for (const engine::Handle<Harrowmere::Wall>& w : barrier->walls) {
            const Harrowmere::Wall* wall = w.Get();
            if (!wall || wall->Dead() || !wall->gameObject().activeInHierarchy()) continue;
            const Obstacle o = Describe(*wall);
            if (o.z + 1.0f < frontZ) continue;  // passed
            row.push_back(o);
            rowZ = std::min(rowZ, o.z);
        }
        if (!row.empty()) rows.emplace_back(rowZ, std::move(row));
    }
    std::sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<std::vector<Obstacle>> out;
    for (auto& r : rows) out.push_back(std::move(r.second));
    return out;
}

float RowZ(const std::vector<Obstacle>& row) {
    float z = std::numeric_limits<float>::infinity();
    for (const Obstacle& o : row) z = std::min(z, o.z);
    return z;
}

float TimeTo(float z, const SquadView& squad) { return std::max((z - squad.frontZ) / squad.speed, 0.05f); }

float ObstacleCost(const Obstacle& o, float x, const SquadView& squad) {
    const float lo = x + squad.minOffset - kClearance, hi = x + squad.maxOffset + kClearance;
    if (hi < o.minX || lo > o.maxX) return 0.0f;
    // What the members behind it fire at it while it is in their reach.
    float capacity = 0.0f;
    const float time = TimeTo(o.z, squad);
    for (const Member& m : squad.members) {
        const float mx = x + m.offset;
        if (mx >= o.minX - kClearance && mx <= o.maxX + kClearance)
            capacity += m.dps * std::min(time, m.range / squad.speed) * kFireShare;
    }
    if (o.invincible || o.hp >= capacity) return kBlocked;
    float cost = o.hp / std::max(capacity, 1.0f) * 20.0f * (o.moving ? kMovingFactor : 1.0f);
    if (o.bonus) cost -= kBonusWallReward;
    return cost;
}

float ReachCost(float x, float byZ, const SquadView& squad) {
    const float need = std::abs(x - squad.centreX);
    // The stick's smoothing costs about a tenth of a second.
    const float reach = kSteerSpeed * std::max(TimeTo(byZ, squad) - 0.1f, 0.0f);
    return kStay * need + (need > reach ? kShortfall * (need - reach) : 0.0f);
}

// The bonus soldiers waiting before `beforeZ` that the squad at x would run
// into and can still steer to.
std::vector<const Soldier*> BonusOnTheWay(float x, float beforeZ, const SquadView& squad) {
    std::vector<const Soldier*> out;
    for (const Soldier* s : Soldier::Soldiers()) {
        if (s->Taken() || s->Dead()) continue;
        const Vector3 p = s->transform().position();
        if (p.z < squad.frontZ || p.z > beforeZ) continue;
        const bool covered = p.x >= x + squad.minOffset - 0.3f && p.x <= x + squad.maxOffset + 0.3f;
        if (covered && std::abs(x - squad.centreX) <= kSteerSpeed * TimeTo(p.z, squad)) out.push_back(s);
    }
    return out;
}

// The squad at x once it has taken the bonus soldiers it meets before `beforeZ`.
SquadView WithBonus(const SquadView& squad, float x, float beforeZ) {
    SquadView grown = squad;
    for (const Soldier* s : BonusOnTheWay(x, beforeZ, squad)) {
        const float offset = s->transform().position().x - x;
        grown.members.push_back({offset, s->fireDelay > 0.0f ? s->damage / s->fireDelay : 0.0f, s->attackDist + 1.0f});
        grown.minOffset = std::min(grown.minOffset, offset);
        grown.maxOffset = std::max(grown.maxOffset, offset);
    }
    return grown;
}

// The lateral squad-centre position through the row ahead that costs least,
// counting the bonus soldiers up to the row after it.
float ChooseTarget(const engine::World& world, const SquadView& squad) {
    const Harrowmere::Generator* generator = world.FindObjectOfType<Harrowmere::Generator>();
    const std::vector<std::vector<Obstacle>> rows =
        generator ? RowsAhead(*generator, squad.frontZ) : std::vector<std::vector<Obstacle>>{};
    static const std::vector<Obstacle> kNone;
    const std::vector<Obstacle>& row = rows.empty() ? kNone : rows.front();
    // Without a row ahead, bonus soldiers within a row's spacing count.
    const float rowZ = rows.empty() ? squad.frontZ + 20.0f : RowZ(row);
    const float bonusZ = rows.size() > 1 ? RowZ(rows[1]) : rowZ + 20.0f;
    const Vector2 limits = LevelController::XLimits();
    const float lo = limits.x - squad.minOffset + kClearance, hi = limits.y - squad.maxOffset - kClearance;
    float best = squad.centreX, bestCost = std::numeric_limits<float>::infinity();
    for (float x = lo; x <= hi + 1e-4f; x += kCandidateStep) {
        const SquadView atRow = WithBonus(squad, x, rowZ);
        float cost = ReachCost(x, rowZ, squad) - kBonusReward * static_cast<float>(BonusOnTheWay(x, bonusZ, squad).size());
        for (const Obstacle& o : row) cost += ObstacleCost(o, x, atRow);
        if (cost < bestCost) {
            bestCost = cost;
            best = x;
        }
    }
    return best;
}

const Oskvane::GameKit::Joy* Stick() {
    const Harrowmere::GameUI* ui = Harrowmere::GameUI::Instance().Get();
    return ui ? ui->Joy() : nullptr;
}

}  // namespace

void Bot::Step(engine::World& world) {
    if (GameController::GameState() != GameStates::Game) {
        Release();
        return;
    }
    switch (finger_) {
        case Finger::Up:
            Press();
            break;
        case Finger::Down:
            // The first movement past the threshold begins the drag: the centre.
            centre_ = at_ + Vector2(0.0f, kDragStartPixels);
            at_ = centre_;
            engine::Input::FeedPointerMove(at_);
            finger_ = Finger::Dragging;
            break;
        case Finger::Dragging:
            Steer(world);
            break;
    }
}

void Bot::Press() {
    const Vector2 screen = engine::Input::screenSize();
    at_ = Vector2(screen.x * 0.5f, screen.y * 0.25f);
    engine::Input::FeedPointer(at_, true);
    finger_ = Finger::Down;
}

void Bot::Release() {
    if (finger_ == Finger::Up) return;
    engine::Input::FeedPointer(at_, false);
    finger_ = Finger::Up;
}

void Bot::Steer(engine::World& world) {
    SquadView squad;
    const Oskvane::GameKit::Joy* stick = Stick();
    if (LevelController::FightStage() || !stick || !ReadSquad(squad)) return;
    targetX_ = ChooseTarget(world, squad);
    const float error = targetX_ - squad.centreX;
    const float value = std::abs(error) < kDeadBand ? 0.0f : std::clamp(error * kGain, -1.0f, 1.0f);
    // The stick squares its deflection: the root gives the value asked for.
    const float pixels = std::copysign(std::sqrt(std::abs(value)), value) * stick->maxDist;
    const Vector2 next = centre_ + Vector2(pixels, 0.0f);
    if (next == at_) return;
    at_ = next;
    engine::Input::FeedPointerMove(at_);
}

}  // namespace app
