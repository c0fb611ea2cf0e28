#include "content/Layers.h"

#include <initializer_list>
#include <utility>

#include "engine/physics/Layers.h"
#include "engine/physics/Physics.h"

namespace Harrowmere::Content {

void RegisterLayers() {
    engine::LayerMask::SetLayerName(Layers::Soldier, Layers::kSoldierName);
    engine::LayerMask::SetLayerName(Layers::Bullet, Layers::kBulletName);
    engine::LayerMask::SetLayerName(Layers::Zombie, Layers::kZombieName);
    engine::LayerMask::SetLayerName(Layers::Hazard, Layers::kHazardName);

    // Pairs that no rule of the game reads. Zombies with each other matter
    // most: a crowd of a hundred packed around the squad would otherwise be
    // thousands of touching pairs a step, and the crowd keeps them apart.
    using Pair = std::pair<int, int>;
    for (const auto& [a, b] : std::initializer_list<Pair>{{Layers::Bullet, Layers::Bullet},
                                                          {Layers::Bullet, Layers::Soldier},
                                                          {Layers::Bullet, Layers::Ground},
                                                          {Layers::Bullet, Layers::Hazard},
                                                          {Layers::Zombie, Layers::Zombie},
                                                          {Layers::Zombie, Layers::Soldier},
                                                          {Layers::Zombie, Layers::Ground},
                                                          {Layers::Zombie, Layers::Default},
                                                          {Layers::Soldier, Layers::Ground},
                                                          {Layers::Soldier, Layers::Hazard}})
        engine::Physics::IgnoreLayerCollision(a, b);
}

}  // namespace Harrowmere::Content
