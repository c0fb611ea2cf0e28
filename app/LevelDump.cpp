/*
 * Writes a loaded level out as one JSON document, read from the live scene and from the templates
 * the level is built from. RunLevelDump starts a world on a throwaway folder and passes it to
 * LoadAndDumpLevel, which notes the counters, runs the load and calls DumpLevelJson; that one goes
 * through the templates, barriers, zombies and bonus soldiers in turn. The helpers append to the
 * same Json object, so the order of the calls is the order of the keys. Absent objects are mostly
 * written as defaults, which keeps the document's shape steady.
 */
#include "app/LevelDump.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <vector>

#include <unistd.h>

#include "engine/anim/Animator.h"
#include "app/Json.h"
#include "app/Startup.h"
#include "content/Boot.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "game/combat/Soldier.h"
#include "game/combat/Zombie.h"
#include "game/flow/LevelController.h"
#include "game/level/Barrier.h"
#include "game/level/Generator.h"
#include "game/level/MovingWall.h"
#include "game/level/RotatingWall.h"
#include "game/level/Wall.h"
#include "game/level/ZombieSpawner.h"
#include "kit/progress/GameController.h"

namespace app {

using engine::Vector3;
using Harrowmere::Barrier;
using Harrowmere::Wall;
using Harrowmere::Zombie;
using TemplatePtr = std::shared_ptr<const engine::Template>;

namespace {

const char* TypeName(Barrier::BarrierType type) {
    switch (type) {
        case Barrier::BarrierType::Walls: return "Walls";
        case Barrier::BarrierType::Left: return "Left";
        case Barrier::BarrierType::Right: return "Right";
        case Barrier::BarrierType::Center: return "Center";
    }
    // Reached only by a value outside the enum; it gets the same name that BarrierTemplate gives a
    // template without a Barrier.
    return "Walls";
}

// Slides or spins: a sliding wall, or one carried by a spinning part.
bool Moves(const Wall& wall) {
    return dynamic_cast<const Harrowmere::MovingWall*>(&wall) || wall.gameObject().GetComponentInParent<Harrowmere::RotatingWall>();
}

std::string NameOf(const TemplatePtr& tpl) { return tpl ? tpl->name() : std::string(); }

// --- templates -------------------------------------------------------------------

void BarrierTemplate(Json& j, const TemplatePtr& tpl) {
    // Reads the template's own component, so no copy has to be made in the scene. Without a
    // template or a Barrier in it, `walls` stays empty and each list below comes out as [].
    const Barrier* barrier = tpl ? tpl->PrototypeComponent<Barrier>() : nullptr;
    std::vector<const Wall*> walls;
    if (barrier)
        for (const engine::Handle<Wall>& w : barrier->walls) walls.push_back(w.Get());
    // Writes one array with one value for each slot. Every `field` must write exactly one value, a
    // default for a null wall included, because readers match the arrays by index: slotX[2] and
    // moving[2] describe the same wall.
    auto list = [&](const char* key, auto field) {
        j.Key(key).Open('[');
        for (const Wall* w : walls) field(w);
        j.Close(']');
    };
    j.Open('{').Key("name").Str(NameOf(tpl));
    j.Key("type").Str(TypeName(barrier ? barrier->Type() : Barrier::BarrierType::Walls));
    j.Key("slots").Int(static_cast<long long>(walls.size()));
    list("slotX", [&](const Wall* w) { j.Num(w ? w->transform().localPosition().x : 0.0f); });
    list("slotScale", [&](const Wall* w) { j.Num(w ? w->transform().localScale().x : 0.0f); });
    list("moving", [&](const Wall* w) { j.Bool(w && Moves(*w)); });
    list("bonusThreshold", [&](const Wall* w) { j.Int(w ? w->bonusThreshold : 0); });
    list("hasBonusEffect", [&](const Wall* w) { j.Bool(w && w->bonusEffect.Get()); });
    j.Close('}');
}

void ZombieTemplate(Json& j, const TemplatePtr& tpl) {
    const Zombie* z = tpl ? tpl->PrototypeComponent<Zombie>() : nullptr;
    // A missing template still gives an object, with an empty name and 0 animations, so the
    // "zombie" and "boss" keys never lack a value.
    j.Open('{').Key("name").Str(NameOf(tpl)).Key("animations").Int(z ? static_cast<long long>(z->animations.size()) : 0);
    j.Close('}');
}

// Generator and spawner are looked up separately and either may be null. The keys are written
// regardless, and only the entries inside the lists depend on them.
void Templates(Json& j, const Harrowmere::Generator* generator, const Harrowmere::ZombieSpawner* spawner) {
    j.Key("templates").Open('{');
    j.Key("barriers").Open('[');
    if (generator)
        for (const TemplatePtr& tpl : generator->barriers) BarrierTemplate(j, tpl);
    j.Close(']');
    j.Key("soldiers").Open('[');
    if (generator)
        for (const TemplatePtr& tpl : generator->soldiers) j.Str(NameOf(tpl));
    j.Close(']');
    j.Key("zombie");
    ZombieTemplate(j, generator ? generator->zombiePrefab : nullptr);
    j.Key("arenaZombies").Open('[');
    if (spawner)
        for (const TemplatePtr& tpl : spawner->zombies) ZombieTemplate(j, tpl);
    j.Close(']');
    j.Key("boss");
    ZombieTemplate(j, spawner ? spawner->boss : nullptr);
    j.Close('}');
}

// --- what the load made ------------------------------------------------------------

void Walls(Json& j, const Barrier& barrier) {
    j.Key("walls").Open('[');
    // Goes by slot number rather than over the live walls, so a slot whose wall is gone keeps its
    // place, with active false and zeros.
    for (size_t slot = 0; slot < barrier.walls.size(); ++slot) {
        const Wall* w = barrier.walls[slot].Get();
        j.Open('{').Key("slot").Int(static_cast<long long>(slot));
        j.Key("active").Bool(w && w->gameObject().activeSelf());
        j.Key("hp").Num(w ? w->HP() : 0.0f);
        j.Key("invincible").Bool(w && w->Invincible());
        j.Key("moving").Bool(w && Moves(*w));
        j.Key("bonus").Bool(w && w->CarriesBonus());
        j.Key("x").Num(w ? w->transform().localPosition().x : 0.0f);
        j.Key("scale").Num(w ? w->transform().localScale().x : 0.0f);
        j.Close('}');
    }
    j.Close(']');
}

void Barriers(Json& j, const Harrowmere::Generator* generator) {
    j.Key("barriers").Open('[');
    if (generator) {
        // The two lists run in parallel: templates[i] is the index of the template that made[i]
        // was built from. The size test yields -1 instead of reading past the end should the
        // second list be shorter.
        const auto& made = generator->Barriers();
        const auto& templates = generator->BarrierTemplates();
        for (size_t i = 0; i < made.size(); ++i) {
            const Barrier* b = made[i].Get();
            const int t = i < templates.size() ? templates[i] : -1;
            j.Open('{').Key("template").Int(t);
            j.Key("z").Num(b ? b->transform().position().z : 0.0f);
            j.Key("pattern").Int(b ? b->Pattern() : -1);
            j.Key("weakSlot").Int(b ? b->WeakSlot() : -1);
            j.Key("fused").Int(b ? b->FusedSlot() : -1);
            // A barrier that no longer exists keeps its entry, with z 0 and -1 for pattern and
            // slots, but has no "walls" key at all. Readers have to allow for that.
            if (b) Walls(j, *b);
            j.Close('}');
        }
    }
    j.Close(']');
}

int AnimationIndex(const Zombie& z) {
    const engine::Animator* animator = z.animator.Get();
    if (z.animations.empty() || !animator) return -1;
    // Finds the zombie's current controller in its own list of animations by comparing the entries
    // for equality. The third entry gives 2, a controller listed twice gives the first place, and
    // one that is not listed gives -1, as does a zombie without an animator.
    const auto it = std::find(z.animations.begin(), z.animations.end(), animator->runtimeAnimatorController());
    return it == z.animations.end() ? -1 : static_cast<int>(it - z.animations.begin());
}

void Zombies(Json& j) {
    j.Key("zombies").Open('[');
    for (const Zombie* z : Zombie::Zombies()) {
        // The boss test comes first, so a boss is reported as "boss" whatever LevelZombie says;
        // "arena" is what remains when neither holds.
        j.Open('{').Key("kind").Str(z->IsBoss() ? "boss" : z->LevelZombie() ? "level" : "arena");
        // A copy carries its template's name.
        j.Key("template").Str(z->gameObject().name());
        j.Key("position").Vec(z->transform().position());
        j.Key("animation").Int(AnimationIndex(*z));
        j.Close('}');
    }
    j.Close(']');
}

void BonusSoldiers(Json& j, const Harrowmere::Generator* generator) {
    j.Key("bonusSoldiers").Open('[');
    if (generator) {
        const auto& made = generator->BonusSoldiers();
        const auto& templates = generator->BonusSoldierTemplates();
        for (size_t i = 0; i < made.size(); ++i) {
            const Harrowmere::Soldier* s = made[i].Get();
            const int t = i < templates.size() ? templates[i] : -1;
            // The index is tested for being negative before the cast, since -1 as a size_t would
            // be a huge number. An unknown template is written as an empty name, and the soldier's
            // entry stays in its place.
            const bool known = t >= 0 && static_cast<size_t>(t) < generator->soldiers.size();
            j.Open('{').Key("template").Str(known ? NameOf(generator->soldiers[static_cast<size_t>(t)]) : std::string());
            j.Key("position").Vec(s ? s->transform().position() : Vector3(0.0f));
            j.Close('}');
        }
    }
    j.Close(']');
}

}  // namespace

// Takes the scene as it stands at the call, so it belongs directly after the load, before a frame
// moves anything. Without a run controller there is no generator either: the generator's lists are
// then empty and the length is 0.
std::string DumpLevelJson(const engine::World& world, const BeforeLoad& before) {
    const Harrowmere::LevelController* controller = Harrowmere::LevelController::Current();
    const Harrowmere::Generator* generator = controller ? controller->generator.Get() : nullptr;
    const Harrowmere::ZombieSpawner* spawner = world.FindObjectOfType<Harrowmere::ZombieSpawner>();
    const int level = Oskvane::GameKit::GameController::LevelIndex();
    const engine::GameObject* heli = generator ? generator->helicopter.Get() : nullptr;

    Json j;
    j.Open('{');
    j.Key("level").Int(level);
    j.Key("levelLength").Num(controller ? controller->LevelData().LevelLength() : 0.0f);
    j.Key("multiplier").Num(Barrier::Multiplier(level));
    j.Key("prevPattern").Int(before.prevPattern);
    j.Key("helicopter").Vec(heli ? heli->transform().position() : Vector3(0.0f));
    j.Key("spawner").Vec(spawner ? spawner->transform().position() : Vector3(0.0f));
    Templates(j, generator, spawner);
    Barriers(j, generator);
    Zombies(j);
    BonusSoldiers(j, generator);
    // The load's share of the global count: 1000 draws before and 1250 now give 250. Any draw made
    // between the capture and this line is counted as well.
    j.Key("draws").Int(static_cast<long long>(engine::Random::DrawCount() - before.drawCount));
    j.Close('}');
    return j.text;
}

std::string LoadAndDumpLevel(engine::World& world) {
    Harrowmere::LevelController* controller = Harrowmere::LevelController::Current();
    if (!controller) return {};
    // Both values have to be read ahead of LoadLevel. Taken after it, the draw count would leave
    // out the load's own draws, and the pattern would no longer be the one from before the load.
    const BeforeLoad before{Barrier::PrevPattern(), engine::Random::DrawCount()};
    controller->LoadLevel();
    return DumpLevelJson(world, before);
}

// Returns 0 once the document is printed, 1 when the scene has no run controller and 2 when the
// startup fails. Only the document goes to stdout; messages go to stderr, so the output can be
// piped into a tool.
int RunLevelDump(const AppOptions& options) {
    // A fresh folder: the dump depends on nothing saved but the level index,
    // and the player's own progress stays untouched.
    std::error_code ec;
    // Process id and level make the name, so dumps running side by side do not share a folder:
    // process 4321 at level 7 uses harrowmere-dump-4321-7.
    const std::filesystem::path dir = std::filesystem::temp_directory_path(ec) /
                                      ("harrowmere-dump-" + std::to_string(::getpid()) + "-" + std::to_string(options.dumpLevel));
    // Process ids are reused, so a folder left by an earlier process could bear this name and
    // bring its saves along. Passing `ec` keeps the removal from throwing, for instance when
    // nothing is there.
    std::filesystem::remove_all(dir, ec);
    AppOptions run = options;
    run.dataDir = dir.string();
    // Set on the copied options directly; on the command line --start-level is accepted only
    // together with --autoplay.
    run.startLevel = options.dumpLevel;
    run.scene = Harrowmere::Content::kGameScene;
    std::string json, error;
    {
        // The world lives in a block of its own, so after a dump it has been destroyed by the time
        // the folder is removed below.
        engine::World world;
        if (!RunStartup(world, run, error)) {
            std::fprintf(stderr, "harrowmere: %s\n", error.c_str());
            std::filesystem::remove_all(dir, ec);
            return 2;
        }
        json = LoadAndDumpLevel(world);
        world.Quit();
    }
    std::filesystem::remove_all(dir, ec);
    // A document holds at least its braces, so an empty string can only mean that LoadAndDumpLevel
    // found no controller.
    if (json.empty()) {
        std::fprintf(stderr, "harrowmere: the start scene has no run controller\n");
        return 1;
    }
    std::printf("%s\n", json.c_str());
    return 0;
}

}  // namespace app
