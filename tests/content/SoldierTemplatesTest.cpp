// The nine soldier grades as shipped: the ladder of their numbers, and each
// template's parts, wiring and look, instantiated as the game makes them.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "CombatContentScene.h"
#include "content/CombatEffects.h"
#include "content/Layers.h"
#include "content/Palette.h"
#include "content/Soldiers.h"
#include "content/UnitModels.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Collider.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "game/combat/Projectile.h"
#include "game/combat/Soldier.h"
#include "kit/feedback/SoundContainer.h"
#include "kit/feedback/SoundEmitter.h"
#include "kit/templates/DataBase.h"
#include "kit/templates/Effect.h"

using namespace engine;
using namespace Harrowmere;
using namespace Harrowmere::Content;
using Oskvane::GameKit::DataBase;
using content_test::CombatContent;

namespace {

// How far a grade's bullet flies before it expires.
float Reach(const SoldierGrade& g) { return g.bulletVelocity * Projectile::kLifetime; }

// Searches depth first and compares whole names, so "Pad" does not match a longer name that
// contains it. The root's own name is not compared, just those of its descendants.
bool HasPart(const GameObject& root, std::string_view name) {
    for (const Transform* t : root.transform().children()) {
        if (t->gameObject().name() == name || HasPart(t->gameObject(), name)) return true;
    }
    return false;
}

// An sRGB colour in CIELAB (L*, a*, b*).
Vector3 Lab(const Color& c) {
    // Undoes the sRGB transfer curve, since the matrix below holds for linear light. Channels are
    // expected in 0..1: 0.5 becomes about 0.214.
    const auto linear = [](float u) { return u <= 0.04045f ? u / 12.92f : std::pow((u + 0.055f) / 1.055f, 2.4f); };
    const float r = linear(c.r), g = linear(c.g), bl = linear(c.b);
    // Each sum is divided by the D65 white point, so white gives about 1 on all three axes. Y
    // needs no division because its white is already 1.
    const float x = (0.4124f * r + 0.3576f * g + 0.1805f * bl) / 0.95047f;
    const float y = 0.2126f * r + 0.7152f * g + 0.0722f * bl;
    const float z = (0.0193f * r + 0.1192f * g + 0.9505f * bl) / 1.08883f;
    // The straight piece replaces the cube root near black, where the root's slope grows without
    // bound. Both pieces give about 0.207 at t = 0.008856, so there is no jump; t = 0 gives
    // 16/116, which makes L* of black 0.
    const auto f = [](float t) { return t > 0.008856f ? std::cbrt(t) : 7.787f * t + 16.0f / 116.0f; };
    // L* lands in x, a* in y and b* in z. Hue and the lightness test read the components by that
    // order.
    return Vector3(116.0f * f(y) - 16.0f, 500.0f * (f(x) - f(y)), 200.0f * (f(y) - f(z)));
}

// CIE76 colour difference of two sRGB colours: about 2 is a just noticeable
// difference, 25 and more reads as another colour at a glance.
float DeltaE(const Color& a, const Color& b) { return glm::distance(Lab(a), Lab(b)); }

// The CIELAB hue angle, degrees.
float Hue(const Color& c) {
    const Vector3 lab = Lab(c);
    // The result lies in -180..180, so a difference of two hues has to be wrapped before it is
    // compared. For a near gray both a* and b* are close to 0 and the angle means little.
    return glm::degrees(std::atan2(lab.z, lab.y));
}

}  // namespace

// Starts at grade 2 because each grade is compared with the one below. The steps compound: eight
// of them at about 2 put grade 9 near 256 times the fire of grade 1.
TEST(SoldierGrades, EachGradeDoublesTheFireOfTheOneBelowAndOutlastsAndOutreachesIt) {
    for (int g = 2; g <= 9; ++g) {
        SCOPED_TRACE("grade " + std::to_string(g));
        const SoldierGrade& lo = Grade(g - 1);
        const SoldierGrade& hi = Grade(g);
        const float ratio = hi.DamagePerSecond() / lo.DamagePerSecond();
        EXPECT_GT(ratio, 1.9f);
        EXPECT_LT(ratio, 2.1f);
        // Health must grow by more than half a step, but need not double as the fire does.
        EXPECT_GT(hi.maxHP, lo.maxHP * 1.5f);
        EXPECT_GT(hi.damage, lo.damage);
        EXPECT_LT(hi.fireDelay, lo.fireDelay);
        EXPECT_GT(hi.attackDist, lo.attackDist);
        EXPECT_GT(hi.acceleration, lo.acceleration);
        EXPECT_GT(hi.bulletVelocity, lo.bulletVelocity);
        EXPECT_LT(hi.spread, lo.spread);
        EXPECT_GT(SoldierScale(g), SoldierScale(g - 1));
        // Squad members keep their places only while they all run alike.
        EXPECT_EQ(hi.maxSpeed, Grade(1).maxSpeed);
    }
}

// The margin is 0.9 world units beyond attackDist: a grade that attacks from 6 units needs bullets
// that fly at least 6.9. Changing a grade's bullet velocity or attack distance, or the shared
// lifetime, can break this.
TEST(SoldierGrades, EveryBulletFliesPastItsSoldiersAttackDistance) {
    // A soldier that fires at a target its bullets cannot reach wastes every shot.
    for (int g = 1; g <= 9; ++g) EXPECT_GE(Reach(Grade(g)), Grade(g).attackDist + 0.9f) << "grade " << g;
}

// Colours are indexed from 0 and grades from 1, hence the + 1 in the messages. The limit of 25 is
// the one given at DeltaE for colours told apart at a glance.
TEST(SoldierGrades, GradeColoursStayApartFromEachOtherTheGrayAndTheZombies) {
    const Color others[] = {Palette::kGray,         Palette::kWalker.shirt, Palette::kWalker.skin,
                            Palette::kRunner.shirt, Palette::kRunner.skin,  Palette::kBrute.shirt,
                            Palette::kBrute.skin,   Palette::kTrackZombie.shirt, Palette::kBoss.skin,
                            Palette::kBoss.shirt};
    for (size_t i = 0; i < Palette::kGradeBody.size(); ++i) {
        // Starting at i + 1 takes each pair once and never compares a colour with itself, which
        // would give a difference of 0.
        for (size_t j = i + 1; j < Palette::kGradeBody.size(); ++j)
            EXPECT_GT(DeltaE(Palette::kGradeBody[i], Palette::kGradeBody[j]), 25.0f) << i + 1 << " vs " << j + 1;
        for (const Color& c : others) EXPECT_GT(DeltaE(Palette::kGradeBody[i], c), 25.0f) << "grade " << i + 1;
    }
}

TEST(SoldierGrades, EachGradeIsLighterThanTheOneBelowAndNoTwoShareAHue) {
    // Readable without colour vision: the lightness alone orders the grades.
    for (size_t i = 0; i < Palette::kGradeBody.size(); ++i)
        for (size_t j = i + 1; j < Palette::kGradeBody.size(); ++j) {
            const Color& lo = Palette::kGradeBody[i];
            const Color& hi = Palette::kGradeBody[j];
            SCOPED_TRACE("grade " + std::to_string(i + 1) + " vs " + std::to_string(j + 1));
            // The required gap grows with the distance on the ladder: grades 1 and 4 must differ
            // by at least 18 in L*. Since j > i, the unsigned subtraction cannot wrap.
            EXPECT_GE(Lab(hi).x - Lab(lo).x, 6.0f * static_cast<float>(j - i));
            // Takes the short way round the hue circle. Hues of 170 and -175 differ by -345, which
            // the remainder turns into 15, too close to pass; the plain difference would have
            // passed as 345.
            const float dh = std::abs(std::remainder(Hue(hi) - Hue(lo), 360.0f));
            EXPECT_GE(dh, 20.0f);
        }
}

TEST_F(CombatContent, EachSoldierTemplateCarriesItsGradesNumbersShotSoundsAndParts) {
    for (int g = 1; g <= 9; ++g) {
        SCOPED_TRACE("grade " + std::to_string(g));
        const std::string id = "Soldier_" + std::to_string(g);
        ASSERT_NE(DataBase::GetSoldier(id), nullptr);
        // Earlier soldiers stay in the world while the loop runs, so each stands 3 units from the
        // last, from x = 3 to x = 27.
        GameObject& go = Spawn(SoldierTemplate(g), {3.0f * g, 0.0f, 0.0f});
        const Soldier* s = go.GetComponent<Soldier>();
        ASSERT_NE(s, nullptr);
        const SoldierGrade& grade = Grade(g);
        EXPECT_EQ(go.name(), id);
        // Exact comparison is meant: the template should carry the grade's numbers unchanged, not
        // recomputed.
        EXPECT_EQ(s->maxHP, grade.maxHP);
        EXPECT_EQ(s->damage, grade.damage);
        EXPECT_EQ(s->fireDelay, grade.fireDelay);
        EXPECT_EQ(s->attackDist, grade.attackDist);
        EXPECT_EQ(s->maxSpeed, grade.maxSpeed);
        EXPECT_EQ(s->acceleration, grade.acceleration);
        EXPECT_EQ(s->Team(), Teams::Player);
        EXPECT_FLOAT_EQ(go.transform().localScale().x, SoldierScale(g));
        EXPECT_EQ(go.layer(), Layers::Soldier);

        // Body, take volume and animator where the soldier looks for them.
        ASSERT_TRUE(s->rigid && s->coll && s->animator);
        // The body collides as a solid while the take volume, checked below, is a trigger on a
        // separate object with its own tag.
        EXPECT_FALSE(s->coll->isTrigger());
        EXPECT_EQ(&s->rigid->gameObject(), &go);
        EXPECT_EQ(&s->animator->gameObject(), &go);
        const GameObject* take = s->takeColl.Get();
        ASSERT_NE(take, nullptr);
        EXPECT_TRUE(take->CompareTag("Take"));
        EXPECT_EQ(take->layer(), Layers::Soldier);
        ASSERT_NE(take->GetComponent<Collider>(), nullptr);
        EXPECT_TRUE(take->GetComponent<Collider>()->isTrigger());
        const auto& controller = *s->animator->runtimeAnimatorController();
        for (const char* p : {"Offset", "AnimationSpeed", "Speed", "Attack_0", "Attack_1", "Taken", "Victory"})
            EXPECT_NE(controller.FindParameter(p), nullptr) << p;
        ASSERT_FALSE(controller.layers().empty());
        EXPECT_TRUE(controller.layers()[0].ikPass);
        EXPECT_TRUE(s->muzzle && s->leftHandIK);
        EXPECT_FALSE(s->meshRenderers.empty());

        // The shot: a known effect whose bullet has the grade's numbers.
        const Oskvane::GameKit::Effect* shot = DataBase::GetEffect(s->fireEffect);
        ASSERT_NE(shot, nullptr) << s->fireEffect;
        // The bullet is part of the effect's object, so an effect destroyed before the bullet's
        // lifetime ends would cut its flight short of Reach.
        EXPECT_GE(shot->destroyTime, Projectile::kLifetime);
        const Projectile* bullet = shot->gameObject().GetComponentInChildren<Projectile>(true);
        ASSERT_NE(bullet, nullptr);
        EXPECT_EQ(bullet->velocity, grade.bulletVelocity);
        EXPECT_EQ(bullet->spread, grade.spread);
        EXPECT_EQ(bullet->team, Teams::Player);
        // The mask must be exactly these two layers. The Soldier layer is left out, so squad
        // members are not among the layers a bullet looks for.
        EXPECT_EQ(bullet->layerMask.value, LayerBit(Layers::Default) | LayerBit(Layers::Zombie));
        EXPECT_EQ(bullet->gameObject().layer(), Layers::Bullet);
        // Effects are referred to by id strings, so a misspelt one still compiles; looking it up
        // here is what catches it.
        EXPECT_NE(DataBase::GetEffect(bullet->hitEffect), nullptr) << bullet->hitEffect;
        EXPECT_NE(DataBase::GetEffect(s->deathEffect), nullptr) << s->deathEffect;

        // Sounds: a rifle, a pick-up and steps, through the game's mixer.
        ASSERT_TRUE(s->rifleSound && s->soundContainer);
        EXPECT_FALSE(s->rifleSound->clips.empty());
        EXPECT_TRUE(s->takeSound);
        ASSERT_EQ(s->soundContainer->Sounds().size(), 1u);
        EXPECT_EQ(s->soundContainer->Sounds()[0].id, "footstep");
        EXPECT_FALSE(s->soundContainer->Sounds()[0].clips.empty());
        EXPECT_NE(s->rifleSound->Source()->outputAudioMixerGroup(), nullptr);

        // Kit at the thresholds of the ladder.
        EXPECT_EQ(HasPart(go, "Helmet"), g >= kHelmetGrade);
        EXPECT_EQ(HasPart(go, "Drum"), g >= kHeavyGunGrade);
        EXPECT_EQ(HasPart(go, "Pad"), g >= kPadsGrade);
        EXPECT_EQ(HasPart(go, "Cape"), g >= kCapeGrade);
        // A freshly spawned soldier has its aura switched off; the aura test below covers when it
        // comes on.
        ASSERT_TRUE(s->damageEffect);
        EXPECT_FALSE(s->damageEffect->gameObject().activeSelf());
    }
    EXPECT_NE(Resources::Load<Material>(kGrayMaterial), nullptr);
}

TEST_F(CombatContent, ABonusSoldierIsGrayUntilItJoinsAndThenWearsItsGradesColour) {
    Soldier& s = SpawnUnit<Soldier>(SoldierTemplate(4));
    s.SetTaken(false);  // as the level does with the bonus soldiers it places
    Frames(1);
    const auto gray = Resources::Load<Material>(kGrayMaterial);
    const Renderer* body = nullptr;
    for (const auto& r : s.meshRenderers)
        if (r->gameObject().name() == "Body") body = r.Get();
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->sharedMaterial(), gray);
    s.SetTaken(true);
    // No frame runs after SetTaken(true), so the material has to change within the call itself.
    EXPECT_NE(body->sharedMaterial(), gray);
    // Index 3 is grade 4, the template spawned above.
    EXPECT_EQ(body->drawnMaterial().color(), Palette::kGradeBody[3]);
}

TEST_F(CombatContent, TheAuraRunsFromPaleCyanAtTheFirstPowerLevelToMoltenGoldAtFifteen) {
    struct Case {
        int level;
        bool shown;
        Color colour;
    };
    // The empty colours are placeholders that are not compared: level 0 shows no aura and level 1
    // is judged by distance. Levels 15 and 30 expect the same last key, so the colour must stop
    // changing at the end of the ramp.
    for (const Case& c : {Case{0, false, {}}, Case{1, true, {}}, Case{15, true, Palette::kAuraKeys.back()},
                          Case{30, true, Palette::kAuraKeys.back()}}) {
        SCOPED_TRACE("POWER " + std::to_string(c.level));
        // The progress is loaded before the spawn so that the soldier comes into a world that
        // already has this power level.
        LoadProgress(0, c.level);
        Soldier& s = SpawnUnit<Soldier>(SoldierTemplate(5));
        s.SetTaken(true);
        Frames(1);
        const ParticleSystem& aura = *s.damageEffect;
        EXPECT_EQ(aura.gameObject().activeSelf(), c.shown);
        if (c.level == 1) {
            // Next to the pale end, far from the hot one.
            EXPECT_LT(DeltaE(aura.startColor, Palette::kAuraKeys.front()), 25.0f);
            // More than 50 from the hot end and less than 25 from the pale one also means the two
            // ends themselves lie more than 25 apart.
            EXPECT_GT(DeltaE(aura.startColor, Palette::kAuraKeys.back()), 50.0f);
        } else if (c.shown) {
            EXPECT_EQ(aura.startColor, c.colour);
        }
        // An active object is not enough: the particle system must also be emitting.
        EXPECT_EQ(aura.isEmitting(), c.shown);
        // Removes this soldier and runs a frame before the next case loads its own progress, so
        // the cases do not share a scene with each other's soldiers.
        world.Destroy(s.gameObject());
        Frames(1);
    }
}
