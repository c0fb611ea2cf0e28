#pragma once
// The nine soldier templates "Soldiers/Soldier_1" … "Soldiers/Soldier_9",
// their fire effects "Effects/Shot_1" … "Effects/Shot_9" (muzzle flash and
// bullet) and the shared "GrayMaterial". Every authored number of a grade
// is in kSoldierGrades; docs/content-combat.md gives the reason for each.
//
// The ladder: damage per second doubles with each grade (a merge of two
// soldiers keeps their fire in one body), hit points grow by about 1.65,
// reach and bullet speed grow by steps, and every grade runs at the same
// speed, because squad members keep their places only while they all run
// alike.
#include <array>
#include <string>

namespace Harrowmere::Content {

struct SoldierGrade {
    float maxHP;
    float damage;      // of one bullet, before the POWER factor
    float fireDelay;   // seconds between shots
    float attackDist;  // fight-stage range, world units
    float maxSpeed;    // units per second
    float acceleration;
    float bulletVelocity;  // units per second; reach = velocity x 0.4 s
    float spread;
    float DamagePerSecond() const { return damage / fireDelay; }
};

inline constexpr std::array<SoldierGrade, 9> kSoldierGrades{{
    // maxHP damage fireDelay attackDist maxSpeed accel  velocity spread
    {18.0f, 2.4f, 0.50f, 7.00f, 4.5f, 3.00f, 20.0f, 0.050f},
    {30.0f, 4.32f, 0.46f, 7.75f, 4.5f, 3.25f, 22.0f, 0.046f},
    {48.0f, 8.16f, 0.42f, 8.50f, 4.5f, 3.50f, 24.0f, 0.042f},
    {80.0f, 14.4f, 0.38f, 9.25f, 4.5f, 3.75f, 26.0f, 0.038f},
    {130.0f, 26.4f, 0.34f, 10.00f, 4.5f, 4.00f, 28.0f, 0.034f},
    {215.0f, 45.6f, 0.30f, 10.75f, 4.5f, 4.25f, 30.0f, 0.030f},
    {350.0f, 79.2f, 0.26f, 11.50f, 4.5f, 4.50f, 32.0f, 0.026f},
    {580.0f, 134.4f, 0.22f, 12.25f, 4.5f, 4.75f, 34.0f, 0.022f},
    {950.0f, 220.8f, 0.18f, 13.00f, 4.5f, 5.00f, 36.0f, 0.018f},
}};

const SoldierGrade& Grade(int grade);  // 1..9, clamped
// The whole unit grows a little per grade: 1.0 at grade 1, 1.32 at grade 9.
float SoldierScale(int grade);
std::string SoldierTemplate(int grade);  // "Soldiers/Soldier_<grade>"

inline constexpr const char* kGrayMaterial = "GrayMaterial";
inline constexpr const char* kSoldierAnimator = "Animators/Soldier";

void RegisterSoldiers();

}  // namespace Harrowmere::Content
