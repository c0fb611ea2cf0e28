#include "app/Bot.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>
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

// The run screen's stick reads a swipe: the squad moves sideways at
// kSteerPerPixel units per second for every pixel the finger moved in the
// last frame. The bot swipes at most kSteerSpeed, as a calm thumb does.
constexpr float kSteerPerPixel = 0.7f;
constexpr float kSteerSpeed = 5.0f;
// The stick's smoothing and the squad's reaction lag the steering by about this.
constexpr float kSteerLag = 0.15f;
// The finger stays this far inside the screen's edges; it lifts and presses again there.
constexpr float kEdgePixels = 24.0f;
// Room kept between a soldier's body and a wall it passes.
constexpr float kClearance = 0.12f;
// How far to the side of a soldier's centre its take volume picks a bonus soldier up.
constexpr float kPickUpReach = 0.8f;
// Share of the squad's fire that reaches a wall in its path (aim goes to zombies too).
constexpr float kFireShare = 0.85f;
constexpr float kMemberLost = 1000.0f;      // a member that runs into a wall it cannot break
constexpr float kWipedOut = 10000.0f;       // and the whole squad
constexpr float kShortOfFire = 20.0f;       // per hit point beyond the fire it meets: the nearest miss is the best hope
constexpr float kShortfall = 3000.0f;       // per unit of sideways reach the squad lacks
constexpr float kBreak = 20.0f;             // a breakable wall, at the squad's whole fire
constexpr float kMovingFactor = 3.0f;       // breakable machines still cost more
constexpr float kBonusReward = 400.0f;      // a waiting bonus soldier picked up
constexpr float kBonusWallReward = 100.0f;  // a breakable wall that frees one
constexpr float kInvincibleHP = 1000.0f;    // what an invincible wall counts as
// The shortfall only ranks the misses: capped below a member's loss, so a
// member lost to an invincible wall never weighs more than the whole squad
// lost to a strong one.
constexpr float kMaxShortOfFire = 500.0f;
constexpr float kStay = 0.3f;               // per unit of steering on the first leg
constexpr float kLaterLeg = 0.2f;           // each later leg's steering costs this much more
constexpr float kGain = 3.0f;               // sideways speed per unit of lateral error
constexpr float kDeadBand = 0.03f;          // units: close enough
constexpr float kCandidateStep = 0.1f;
constexpr int kPlanEveryFrames = 3;

struct Member {
    float offset;  // x relative to the squad centre
    float radius;
    float dps;
    float range;   // how far ahead of it a wall is under its fire, about
};

struct SquadView {
    float centreX = 0.0f;
    float frontZ = 0.0f, backZ = 0.0f;
    float minOffset = 0.0f, maxOffset = 0.0f;
    float speed = 0.0f;     // the running speed it keeps
    float lateMetres = 0.0f;  // how far it falls behind that speed while it accelerates
    std::vector<Member> members;
};

// One wall of a row ahead, as the squad meets it.
struct Obstacle {
    float minX, maxX, z;
    float hp;
    bool invincible, moving, bonus;
};

// What the squad meets at one z ahead: a row of walls or a waiting bonus soldier.
struct Layer {
    float z;  // where the squad's front meets it
    bool walls;
    std::vector<Obstacle> obstacles;
    float bonusX = 0.0f;
    float bonusDps = 0.0f;  // the fire the bonus soldier adds once taken
};

Member Describe(const Soldier& s, float centreX) {
    const auto* body = s.GetComponent<engine::CapsuleCollider>();
    const float radius = (body ? body->radius() : 0.3f) * s.transform().lossyScale().x;
    // Bullets fly about a unit beyond the soldier's fight range, and hit a wall's face half a unit early.
    return {s.transform().position().x - centreX, radius, s.fireDelay > 0.0f ? s.damage / s.fireDelay : 0.0f,
            s.attackDist + 1.5f};
}

bool ReadSquad(SquadView& out) {
    const std::vector<Soldier*> squad = Soldier::TakenSoldiers();
    if (squad.empty()) return false;
    float sumX = 0.0f;
    out.frontZ = -std::numeric_limits<float>::infinity();
    out.backZ = std::numeric_limits<float>::infinity();
    out.speed = 1.0f;
    out.lateMetres = 0.0f;
    for (const Soldier* s : squad) {
        const Vector3 p = s->transform().position();
        sumX += p.x;
        out.frontZ = std::max(out.frontZ, p.z);
        out.backZ = std::min(out.backZ, p.z);
        out.speed = std::max(out.speed, s->maxSpeed);
        // Speed closes on its top exponentially at `acceleration`: the distance lost is the gap over that rate.
        if (s->acceleration > 0.0f) out.lateMetres = std::max(out.lateMetres, (s->maxSpeed - s->Speed()) / s->acceleration);
    }
    out.centreX = sumX / static_cast<float>(squad.size());
    out.members.clear();
    out.minOffset = out.maxOffset = 0.0f;
    for (const Soldier* s : squad) {
        out.members.push_back(Describe(*s, out.centreX));
        out.minOffset = std::min(out.minOffset, out.members.back().offset - out.members.back().radius);
        out.maxOffset = std::max(out.maxOffset, out.members.back().offset + out.members.back().radius);
    }
    return true;
}

// The world x and z range of a wall's collider box; a spinning wall covers
// the circle it sweeps, a slider along the track the length it travels (a
// sideways slider's sweep is PredictSlider's).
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
        // The box turns about its own centre: its far corner's reach, whatever the angle now
        // (the extent at this moment had an edge-on wall shrink to a sliver, and the plan
        // swung towards it and back as it turned).
        const Vector3 scale = t.lossyScale();
        const float r = glm::length(Vector2(half.x * scale.x, half.z * scale.z));
        minX = centre.x - r;
        maxX = centre.x + r;
    }
    if (slider && slider->axis == Harrowmere::MovingWall::Axis::Z) minZ -= Harrowmere::MovingWall::SlideEnd;
    return {minX, maxX, minZ, wall.HP(), wall.Invincible(), slider || spins, wall.CarriesBonus()};
}

// A row stays ahead until the squad's last member is past its walls.
constexpr float kRowDepth = 1.0f;
// Room kept either side of a sideways slider's predicted sweep.
constexpr float kSliderMargin = 0.3f;
constexpr float kPredictStep = 0.05f;  // seconds between the predicted positions

// Seconds until the squad's front has run `metres` further.
float TimeFor(float metres, const SquadView& squad, bool fromNow) {
    return std::max((metres + (fromNow ? squad.lateMetres : 0.0f)) / squad.speed, 0.0f);
}

// A sideways slider goes back and forth between its ends at a steady speed:
// where it will be is known from where it is and which way it went since the
// last plan. The obstacle then covers only what it sweeps while the squad
// passes its row (front to back), with a margin; the whole width while its
// way is not known yet. Either way the plan never counts on breaking it.
Obstacle PredictSlider(const Harrowmere::Wall& wall, Obstacle o, const SquadView& squad, SliderMemory& memory) {
    const float now = (o.minX + o.maxX) * 0.5f;
    const float half = (o.maxX - o.minX) * 0.5f;
    const auto seen = memory.find(&wall);
    const float before = seen != memory.end() ? seen->second : now;
    memory[&wall] = now;
    o.minX = LevelController::XLimits().x;
    o.maxX = LevelController::XLimits().y;
    if (now == before) return o;
    const engine::Transform* row = wall.transform().parent();
    const float mid = row ? row->position().x : 0.0f;
    const float a = mid - Harrowmere::MovingWall::SlideEnd, span = 2.0f * Harrowmere::MovingWall::SlideEnd;
    const float speed = (now > before ? 1.0f : -1.0f) * span / Harrowmere::MovingWall::MovementTime;
    const float from = TimeFor(o.z - squad.frontZ, squad, true);
    const float to = TimeFor(o.z + kRowDepth - squad.backZ, squad, true);
    float lo = std::numeric_limits<float>::infinity(), hi = -lo;
    for (float t = std::max(from - kSliderMargin, 0.0f); t <= to + kSliderMargin; t += kPredictStep) {
        const float u = std::fmod(std::fmod(now - a + speed * t, 2.0f * span) + 2.0f * span, 2.0f * span);
        const float x = a + (u <= span ? u : 2.0f * span - u);
        lo = std::min(lo, x);
        hi = std::max(hi, x);
    }
    o.minX = std::max(o.minX, lo - half - kSliderMargin);
    o.maxX = std::min(o.maxX, hi + half + kSliderMargin);
    // Fire cannot be counted on to break it: it is in front of the squad only
    // for moments, and a touch kills. The plan goes round it.
    o.invincible = true;
    return o;
}

// The rows the squad has not left behind and the bonus soldiers it has not
// passed, nearest first.
std::vector<Layer> LayersAhead(const Harrowmere::Generator* generator, const SquadView& squad, SliderMemory& sliders) {
    std::vector<Layer> layers;
    if (generator)
        for (const engine::Handle<Harrowmere::Barrier>& b : generator->Barriers()) {
            const Harrowmere::Barrier* barrier = b.Get();
            if (!barrier) continue;
            Layer row{std::numeric_limits<float>::infinity(), true, {}};
            for (const engine::Handle<Harrowmere::Wall>& w : barrier->walls) {
                const Harrowmere::Wall* wall = w.Get();
                if (!wall || wall->Dead() || !wall->gameObject().activeInHierarchy()) continue;
                Obstacle o = Describe(*wall);
                if (o.z + kRowDepth < squad.backZ) continue;
                if (const auto* slider = dynamic_cast<const Harrowmere::MovingWall*>(wall);
                    slider && slider->axis == Harrowmere::MovingWall::Axis::X)
                    o = PredictSlider(*wall, o, squad, sliders);
                row.obstacles.push_back(o);
                row.z = std::min(row.z, o.z);
            }
            if (!row.obstacles.empty()) layers.push_back(std::move(row));
        }
    for (const Soldier* s : Soldier::Soldiers()) {
        if (s->Taken() || s->Dead()) continue;
        const Vector3 p = s->transform().position();
        if (p.z >= squad.frontZ) layers.push_back({p.z, false, {}, p.x, Describe(*s, 0.0f).dps});
    }
    std::stable_sort(layers.begin(), layers.end(), [](const Layer& a, const Layer& b) { return a.z < b.z; });
    return layers;
}


// The squad as a plan sees it: the members now, and bonus soldiers it has
// picked up on the way (counted for their fire, standing at the centre).
struct Joined {
    float dps, z;  // its fire, and where it was taken
};
struct PlannedSquad {
    const SquadView* now;
    std::vector<Joined> joined;
};

// What the squad centred at x pays at a row of walls met `time` seconds from now:
// its members that run into a wall they cannot break are lost.
float RowCost(const Layer& row, float x, float time, const PlannedSquad& plan) {
    const std::vector<Member>& members = plan.now->members;
    const float speed = plan.now->speed;
    const auto meets = [x](const Member& m, const Obstacle& o) {
        const float mx = x + m.offset;
        return mx + m.radius + kClearance >= o.minX && mx - m.radius - kClearance <= o.maxX;
    };
    float cost = 0.0f;
    std::vector<bool> doomed(members.size(), false);
    bool joinedDoomed = false;
    for (const Obstacle& o : row.obstacles) {
        // What the members behind it fire at it while it is in their reach.
        float capacity = 0.0f;
        bool met = false;
        for (const Member& m : members) {
            if (!meets(m, o)) continue;
            met = true;
            if (const float mx = x + m.offset; mx >= o.minX && mx <= o.maxX)
                capacity += m.dps * std::min(time, m.range / speed) * kFireShare;
        }
        const bool centreMeets = x >= o.minX && x <= o.maxX;
        if (!plan.joined.empty() && centreMeets) {
            met = true;
            for (const Joined& j : plan.joined)
                capacity += j.dps * std::clamp((row.z - j.z) / speed, 0.0f, members.front().range / speed) * kFireShare;
        }
        if (!met) continue;
        if (!o.invincible && o.hp < capacity) {
            cost += o.hp / capacity * kBreak * (o.moving ? kMovingFactor : 1.0f) - (o.bonus ? kBonusWallReward : 0.0f);
            continue;
        }
        cost += std::min(kShortOfFire * (o.invincible ? kInvincibleHP : o.hp - capacity), kMaxShortOfFire);
        for (size_t i = 0; i < members.size(); ++i) doomed[i] = doomed[i] || meets(members[i], o);
        joinedDoomed = joinedDoomed || centreMeets;
    }
    int lost = static_cast<int>(std::count(doomed.begin(), doomed.end(), true));
    const int joined = static_cast<int>(plan.joined.size());
    if (joinedDoomed) lost += joined;
    cost += kMemberLost * static_cast<float>(lost);
    if (lost == static_cast<int>(members.size()) + joined) cost += kWipedOut;
    return cost;
}

bool PicksUp(const Layer& bonus, float x, const SquadView& squad) {
    for (const Member& m : squad.members)
        if (std::abs(x + m.offset - bonus.bonusX) <= kPickUpReach) return true;
    return false;
}

// Bonus soldiers whose taking the plan follows through the rows after them; those further on only reward.
constexpr size_t kTrackedBonus = 3;

// The cheapest path through the layers ahead, one layer at a time. A path's
// state is the x at which it meets the layer and which of the nearest bonus
// soldiers it has taken (a bit each), since those add fire at the rows after
// them; each leg must fit the sideways reach that the distance between two
// layers leaves.
class Plan {
public:
    Plan(const SquadView& squad, const std::vector<Layer>& layers) : squad_(squad) {
        const Vector2 limits = LevelController::XLimits();
        const float lo = std::min(limits.x - squad.minOffset, squad.centreX);
        const float hi = std::max(limits.y - squad.maxOffset, squad.centreX);
        for (float x = lo; x <= hi + 1e-4f; x += kCandidateStep) xs_.push_back(x);
        for (const Layer& l : layers)
            if (!l.walls && bonus_.size() < kTrackedBonus) bonus_.push_back({l.bonusDps, l.z});
        const size_t masks = size_t{1} << bonus_.size();
        cost_.assign(masks, std::vector<float>(xs_.size(), kNone));
        first_ = next_ = nextFirst_ = cost_;
        for (size_t k = 0; k < layers.size(); ++k) Meet(layers[k], k);
    }

    // Where to steer the squad centre now: the first step of the cheapest path.
    float FirstStep() const {
        float best = kNone, target = squad_.centreX;
        for (size_t mask = 0; mask < cost_.size(); ++mask)
            for (size_t i = 0; i < xs_.size(); ++i)
                if (cost_[mask][i] < best) {
                    best = cost_[mask][i];
                    target = first_[mask][i];
                }
        return target;
    }

private:
    static constexpr float kNone = std::numeric_limits<float>::infinity();

    // Extends every path to layer k.
    void Meet(const Layer& layer, size_t k) {
        // After a row, the squad steers only once its last member is past the walls.
        const float metres = layer.z - fromZ_ - (fromWalls_ ? squad_.frontZ - squad_.backZ + kRowDepth : 0.0f);
        reach_ = kSteerSpeed * std::max(TimeFor(metres, squad_, k == 0) - kSteerLag, 0.0f);
        stay_ = kStay * (1.0f + kLaterLeg * static_cast<float>(k));
        const float time = TimeFor(layer.z - squad_.frontZ, squad_, true);
        const bool tracks = !layer.walls && bonusIndex_ < bonus_.size();
        const size_t bit = tracks ? size_t{1} << bonusIndex_ : 0;
        for (auto& row : next_) std::fill(row.begin(), row.end(), kNone);
        for (size_t mask = 0; mask < (k == 0 ? 1 : cost_.size()); ++mask) {
            const PlannedSquad plan = Squad(mask);
            for (size_t i = 0; i < xs_.size(); ++i) {
                auto [best, bestFirst] = k == 0 ? std::pair(Leg(squad_.centreX, xs_[i]), xs_[i]) : Arrive(mask, i);
                if (best == kNone) continue;
                size_t to = mask;
                if (layer.walls) {
                    best += RowCost(layer, xs_[i], time, plan);
                } else if (PicksUp(layer, xs_[i], squad_)) {
                    best -= kBonusReward;
                    to |= bit;
                }
                if (best < next_[to][i]) {
                    next_[to][i] = best;
                    nextFirst_[to][i] = bestFirst;
                }
            }
        }
        std::swap(cost_, next_);
        std::swap(first_, nextFirst_);
        fromZ_ = layer.z;
        fromWalls_ = layer.walls;
        if (tracks) ++bonusIndex_;
    }

    // The cheapest way from the previous layer to xs[i], and its first step.
    std::pair<float, float> Arrive(size_t mask, size_t i) const {
        float best = kNone, bestFirst = xs_[i];
        for (size_t j = 0; j < xs_.size(); ++j)
            if (const float c = cost_[mask][j] + Leg(xs_[j], xs_[i]); c < best) {
                best = c;
                bestFirst = first_[mask][j];
            }
        return {best, bestFirst};
    }

    float Leg(float fromX, float toX) const {
        const float need = std::abs(toX - fromX);
        return stay_ * need + (need > reach_ ? kShortfall * (need - reach_) : 0.0f);
    }

    PlannedSquad Squad(size_t mask) const {
        PlannedSquad plan{&squad_, {}};
        for (size_t b = 0; b < bonus_.size(); ++b)
            if (mask & (size_t{1} << b)) plan.joined.push_back(bonus_[b]);
        return plan;
    }

    const SquadView& squad_;
    std::vector<float> xs_;      // the candidate centre positions
    std::vector<Joined> bonus_;  // the tracked bonus soldiers, nearest first
    // cost_[mask][i]: the cheapest path meeting the last layer at xs_[i] having taken `mask`; first_: its first step.
    std::vector<std::vector<float>> cost_, first_, next_, nextFirst_;
    float fromZ_ = squad_.frontZ;
    bool fromWalls_ = false;
    size_t bonusIndex_ = 0;
    float reach_ = 0.0f, stay_ = 0.0f;  // of the leg being laid
};

// The lateral squad-centre position to steer to now.
float ChooseTarget(const engine::World& world, const SquadView& squad, SliderMemory& sliders) {
    const std::vector<Layer> layers = LayersAhead(world.FindObjectOfType<Harrowmere::Generator>(), squad, sliders);
    return layers.empty() ? squad.centreX : Plan(squad, layers).FirstStep();
}

const Oskvane::GameKit::Joy* Stick() {
    const Harrowmere::GameUI* ui = Harrowmere::GameUI::Instance().Get();
    return ui ? ui->Joy() : nullptr;
}

}  // namespace

void Bot::Step(engine::World& world) {
    if (GameController::GameState() != GameStates::Game) {
        Release();
        sliders_.clear();  // the next level's walls may take the same places in memory
        return;
    }
    switch (finger_) {
        case Finger::Up:
            Press();
            break;
        case Finger::Down:
            // The first movement past the threshold begins the drag.
            at_ += Vector2(0.0f, kDragStartPixels);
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
    framesToPlan_ = 0;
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
    if (LevelController::FightStage() || !Stick() || !ReadSquad(squad)) return;
    // A plan holds for a few frames, as a player's reaction does, unless the squad changed.
    if (framesToPlan_ <= 0 || squad.members.size() != plannedMembers_) {
        targetX_ = ChooseTarget(world, squad, sliders_);
        framesToPlan_ = kPlanEveryFrames;
        plannedMembers_ = squad.members.size();
    }
    --framesToPlan_;
    const float error = targetX_ - squad.centreX;
    const float speed = std::abs(error) < kDeadBand ? 0.0f : std::clamp(error * kGain, -kSteerSpeed, kSteerSpeed);
    const Vector2 next = at_ + Vector2(speed / kSteerPerPixel, 0.0f);
    const float width = engine::Input::screenSize().x;
    if (next.x < kEdgePixels || next.x > width - kEdgePixels) {
        // Out of room: lift the thumb; it presses again in the middle next frame.
        Release();
        return;
    }
    if (next == at_) return;
    at_ = next;
    engine::Input::FeedPointerMove(at_);
}

}  // namespace app
