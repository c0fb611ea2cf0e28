#include "content/Content.h"

#include "content/Boot.h"
#include "content/CombatEffects.h"
#include "content/Grid.h"
#include "content/Languages.h"
#include "content/Layers.h"
#include "content/LevelPreview.h"
#include "content/LevelScenery.h"
#include "content/Lineup.h"
#include "content/Range.h"
#include "content/Scenes.h"
#include "content/Showcase.h"
#include "content/Sounds.h"
#include "content/Soldiers.h"
#include "content/Zombies.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"

namespace Harrowmere::Content {

namespace {

// The game's mixer: music and effects share the master group, whose volume
// the sound switch drives through the exposed "volume" parameter.
void RegisterMixer() {
    if (engine::Resources::Load<engine::AudioMixer>("Mixer")) return;
    auto mixer = engine::AudioMixer::Create("Mixer");
    mixer->ExposeVolume("volume", mixer->master());
    engine::Resources::Register<engine::AudioMixer>("Mixer", mixer);
}

}  // namespace

void RegisterResources() {
    RegisterLanguages();
    RegisterMixer();
    RegisterSounds();  // before everything that holds clips
    RegisterLayers();
    RegisterCombatEffects();
    RegisterSoldiers();
    RegisterZombies();
    RegisterGridResources();
    RegisterLevelResources();
}

void RegisterScenes(engine::World& world) {
    world.RegisterScene(kBootScene, BuildBootScene);
    world.RegisterScene(kGameScene, BuildGameScene);
    RegisterShowcase(world);
    RegisterRange(world);
    RegisterLineup(world);
    RegisterLevelPreviews(world);
}

}  // namespace Harrowmere::Content
