#pragma once
// The component on every effect template. An instance destroys itself
// `destroyTime` seconds after creation (never when 0), is removed on every
// level change, and fires `onDestroy` when it goes unless the application is
// quitting. While enabled, an ordinary (not important) instance counts
// towards EffectSpawner::EffectsCounts, which caps ordinary spawns.
#include <string_view>

#include "engine/core/AuthoredEvent.h"
#include "kit/templates/DBEntryMono.h"

namespace Oskvane::GameKit {

class LevelControllerBase;

class Effect : public DBEntryMono {
public:
    float destroyTime = 0.0f;  // seconds of scaled game time; 0 = lives until removed
    bool important = false;    // ignores the cap and is not counted
    engine::AuthoredEvent<> onDestroy;
    bool quitting = false;

    bool Important() const { return important; }

    // Meant for authored events (another effect's onDestroy): spawns `id` at
    // this effect's world position with no rotation.
    void InstantiateEffect(std::string_view id);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnApplicationQuit() override;

private:
    void LevelChanged(LevelControllerBase* levelController);

    // Whether OnEnable counted this instance, so that the count always
    // returns to where it was even if `important` changes in between.
    bool counted_ = false;
};

}  // namespace Oskvane::GameKit
