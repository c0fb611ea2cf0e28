#pragma once
// The end of a track and its arena for headless fights (the balance tests
// and bench/combat): a main camera behind the squad, navigable ground of the
// track's last stretch and a 30 x 30 arena, the squad standing on its 3 x 3
// grid at z 0, and arena zombies as the spawner places them — a random kind
// of {Walker, Walker, Runner, Brute}, dx in [-3, 3), dz in [0, 12) from the
// spawner 10 units beyond the squad — with the boss 15 beyond the spawner.
// Units are the shipped templates; draws come from the global generator.
#include <memory>
#include <string>
#include <vector>

#include "content/Soldiers.h"
#include "content/Zombies.h"
#include "engine/core/Camera.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "engine/nav/Navigation.h"
#include "game/combat/Soldier.h"
#include "game/flow/LevelController.h"

namespace arena_stage {

inline const engine::Vector3 kSpawner{0.0f, 0.0f, 10.0f};
inline const engine::Vector3 kBossOffset{0.0f, 0.0f, 15.0f};

// Stands in for the run controller, which switches the fight stage on.
struct StageDriver : Harrowmere::LevelController {
    using LevelController::SetFightStage;
};

inline engine::GameObject* Place(engine::World& world, const std::string& path, const engine::Vector3& at) {
    const std::shared_ptr<engine::Template> tpl = engine::Resources::LoadTemplate(path);
    return tpl ? world.Instantiate(*tpl, at, engine::IdentityRotation()) : nullptr;
}

inline void BuildGround(engine::World& world) {
    engine::GameObject& cam = world.CreateGameObject("Main Camera");
    cam.SetTag("MainCamera");
    cam.transform().SetPosition({0.0f, 9.0f, -10.0f});
    cam.AddComponent<engine::Camera>();
    engine::Navigation& nav = world.GetSystem<engine::Navigation>();
    nav.AddGroundRectangle({0.0f, 0.0f, -5.0f}, {8.0f, 20.0f});
    nav.AddGroundRectangle({0.0f, 0.0f, 15.0f}, {30.0f, 30.0f});
    nav.Build();
}

// Squad members of the given grades, in grid order.
inline void PlaceSquad(engine::World& world, const std::vector<int>& grades) {
    for (size_t i = 0; i < grades.size(); ++i) {
        const engine::Vector3 at{-1.2f + 1.2f * static_cast<float>(i % 3), 0.0f, 1.2f * static_cast<float>(i / 3)};
        if (engine::GameObject* go = Place(world, Harrowmere::Content::SoldierTemplate(grades[i]), at))
            go->GetComponent<Harrowmere::Soldier>()->SetTaken(true);
    }
}

inline void SpawnZombie(engine::World& world) {
    static const char* const kinds[] = {"Walker", "Walker", "Runner", "Brute"};
    const char* kind = kinds[engine::Random::Range(0, 4)];
    const float dx = static_cast<float>(engine::Random::Range(-3, 3));
    const float dz = static_cast<float>(engine::Random::Range(0, 12));
    Place(world, Harrowmere::Content::ZombieTemplate(kind), kSpawner + engine::Vector3(dx, 0.0f, dz));
}

inline void SpawnBoss(engine::World& world) { Place(world, Harrowmere::Content::ZombieTemplate("Boss"), kSpawner + kBossOffset); }

}  // namespace arena_stage
