#pragma once
// The zombie templates in the folder "Zombies": three arena kinds
// ("Walker", "Runner", "Brute"), the track zombie ("Track") and the boss
// ("Boss"), with their gaits as animation controllers in "Animators"
// (each kind draws one of two when it is enabled). Every authored number is
// in kZombieKinds; docs/content-combat.md gives the reason for each.
#include <array>
#include <string>

namespace Harrowmere::Content {

struct ZombieKind {
    const char* name;  // the template's name in "Zombies"
    float scale;       // of the whole unit
    float maxHP;
    float damage;
    float fireDelay;
    float attackDist;
    float speed;  // the agent's, units per second
    float runDist;
    int coins;
    float animationSpeed;
};

inline constexpr std::array<ZombieKind, 5> kZombieKinds{{
    // name     scale  maxHP damage delay reach speed runDist coins pace
    {"Walker", 1.00f, 2.0f, 1.0f, 1.0f, 0.9f, 1.6f, 10.0f, 4, 1.0f},
    {"Runner", 0.88f, 1.5f, 1.0f, 0.8f, 0.8f, 2.6f, 10.0f, 2, 1.2f},
    {"Brute", 1.28f, 6.0f, 3.0f, 1.6f, 1.1f, 1.1f, 10.0f, 10, 0.85f},
    {"Track", 1.00f, 2.0f, 1.0f, 1.0f, 0.9f, 2.0f, 10.0f, 6, 1.0f},
    {"Boss", 2.70f, 60.0f, 6.0f, 1.5f, 1.8f, 1.2f, 10.0f, 100, 0.8f},
}};

const ZombieKind* FindZombieKind(const std::string& name);
std::string ZombieTemplate(const std::string& name);  // "Zombies/<name>"

// The gaits; every controller declares the base parameters of a unit.
namespace Gaits {
inline constexpr const char* kShamble = "Animators/Zombie_Shamble";
inline constexpr const char* kLurch = "Animators/Zombie_Lurch";
inline constexpr const char* kSprint = "Animators/Zombie_Sprint";
inline constexpr const char* kStomp = "Animators/Zombie_Stomp";
inline constexpr const char* kRoar = "Animators/Zombie_Roar";
}  // namespace Gaits

void RegisterZombies();

}  // namespace Harrowmere::Content
