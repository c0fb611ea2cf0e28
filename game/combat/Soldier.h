#pragma once
// The player's unit. A soldier is either a squad member (Taken) or a bonus
// soldier waiting on the track, gray, with a trigger collider, facing the
// oncoming squad, until a squad member's take volume (a collider tagged
// "Take") touches it during a run.
//
// Squad members run along world +z at maxSpeed (reached at `acceleration`
// per second) and all share one sideways speed, `steer`: the main soldier
// (the first taken one in Soldiers order) turns the joystick's smoothed x
// into 0.7 units per second per unit of x, and cuts it to zero when the
// outermost member on that side would leave XLimits or when any member has
// a collider on layer "Default" within 0.4 units beside it (rays 1 unit
// above its position). Members fire while the joystick is pressed, turn
// towards their targets (or forward) and lean into the steering. In the
// fight stage they stand, aim and fire at their own targets by themselves,
// and strike the victory pose once no zombie is left. Each member keeps the
// place it joined at; x is clamped to XLimits per soldier.
//
// Motion happens only in physics steps, by explicit moves of the body along
// the world axes (contacts are reported); facing and steering in the frame
// update. A member touching a "WallMoving" object, or a "Wall" more than 1
// unit ahead, takes 500 damage from the enemy side in each physics step that
// the contact stays (from the step after it began).
//
// The squad makes at most one rifle sound per 9 frames. Bullets come from
// fireEffect (an effect carrying a Projectile); a refused effect fires none.
// The damage aura shows while the damage upgrade is above 0, coloured by
// damageGradient at level / 15 (capped at 1).
//
// Authored for the soldier's animator: the base parameters plus bool
// "Taken" and trigger "Victory"; the animator must sit on the soldier's own
// object for the left-hand goal (leftHandIK) to be placed.
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/ClassState.h"
#include "engine/core/Gradient.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "game/combat/Actor.h"
#include "kit/feedback/SoundContainer.h"
#include "kit/feedback/SoundEmitter.h"

namespace Harrowmere {

class Soldier : public Actor, public engine::AnimatorIKReceiver {
public:
    // --- authored ------------------------------------------------------------
    engine::Handle<engine::Rigidbody> rigid;
    float acceleration = 1.0f;  // per second
    engine::AudioClipPtr takeSound;
    engine::Handle<engine::GameObject> takeColl;    // child with the take volume, tagged "Take"
    engine::Handle<engine::GameObject> leftHandIK;  // the weapon's front grip; may be none
    engine::Handle<Oskvane::GameKit::SoundContainer> soundContainer;  // holds "footstep"
    engine::Handle<Oskvane::GameKit::SoundEmitter> rifleSound;
    engine::Gradient damageGradient;
    engine::Handle<engine::ParticleSystem> damageEffect;  // the aura

    // Joining (true) or leaving (false) the squad. A join during a run plays
    // the take sound, vibrates and punches the take volume.
    bool Taken() const { return taken; }
    void SetTaken(bool value);
    // The renderers' own materials back, or the shared gray one.
    void Show();
    void Hide();
    // Bound to the run animation's foot plants: the main soldier's step sound
    // while running at half speed or more, outside the fight stage.
    void Footstep();

    bool VictoryState() const { return victoryState; }
    float Speed() const { return speed; }
    float Steer() const { return steer; }

    // Every enabled soldier (squad and bonus), in the order they were enabled.
    static const std::vector<Soldier*>& Soldiers() { return soldiers; }
    // A new list of the taken soldiers, in Soldiers order.
    static std::vector<Soldier*> TakenSoldiers();
    // The first taken soldier, or nullptr.
    static Soldier* Main();

    void Die() override;
    ~Soldier() override;

    // --- engine hooks ----------------------------------------------------------
    void FixedUpdate() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnCollisionStay(engine::Collider& other) override;
    void OnAnimatorIK(int layerIndex) override;

    // The registry, the shared gray material and the rifle-sound frame of a new process (tests).
    static void ResetForTests();
    static inline const bool resetRegistered = engine::RegisterClassReset(&ResetForTests);

protected:
    float SpeedCoeff() const override { return speed / maxSpeed; }
    float TargetCheckTime() override { return 0.1f; }
    void Init() override;
    void Enable() override;
    void Disable() override;
    void SearchForTarget() override;
    void Tick() override;
    void Attack() override;
    bool TargetCondition(const Actor& candidate) const override;

    // Where a shot starts: the muzzle, or for a target in front that stands
    // nearer than the muzzle, on the line of fire just short of its body.
    engine::Vector3 ShotOrigin() const;

    // --- runtime ---------------------------------------------------------------
    float speed = 0.0f;  // forward, units per second
    float steer = 0.0f;  // sideways, units per second, + towards +x
    bool taken = false;
    bool victoryState = false;

private:
    void SetVictoryState(bool value);
    void OnDamageChanged();
    void PlayTakeFeedback();
    void FightTick();
    void RunTick();
    void SteerSquad();
    bool SideBlocked(float direction) const;
    void TurnTowards(const engine::Vector3& direction);
    void SpawnShot();
    static const engine::MaterialPtr& GrayMaterial();

    static inline engine::MaterialPtr grayMaterial;
    static inline std::vector<Soldier*> soldiers;
    static inline int fireTime = 0;  // frame of the last rifle sound
};

}  // namespace Harrowmere
