#include "engine/platform/web/WebPage.h"

#include <emscripten.h>

#include <cstdint>
#include <utility>

namespace engine::web {
namespace {

// The page's storage object (web/loader.js) does the syncing; without a page
// (the headless build under node) these do nothing.
EM_JS(void, harrowmere_schedule_sync, (), {
    if (Module.harrowmereStorage) Module.harrowmereStorage.schedule();
});
EM_JS(void, harrowmere_sync_now, (), {
    if (Module.harrowmereStorage) Module.harrowmereStorage.syncNow();
});
EM_JS(int, harrowmere_storage_refused, (), {
    return Module.harrowmereStorage && Module.harrowmereStorage.refused ? 1 : 0;
});
EM_JS(void, harrowmere_vibrate, (int milliseconds), {
    if (typeof navigator !== "undefined" && typeof navigator.vibrate === "function") {
        try { navigator.vibrate(milliseconds); } catch (e) {}
    }
});

class Vibrator final : public android::RumbleSink {
public:
    explicit Vibrator(std::shared_ptr<android::RumbleSink> next) : next_(std::move(next)) {}
    // The Vibration API has no strength: a pulse is its length alone.
    void Rumble(float strength, std::uint32_t milliseconds) override {
        harrowmere_vibrate(static_cast<int>(milliseconds));
        if (next_) next_->Rumble(strength, milliseconds);
    }

private:
    std::shared_ptr<android::RumbleSink> next_;
};

}  // namespace

void ScheduleSync() { harrowmere_schedule_sync(); }
void SyncNow() { harrowmere_sync_now(); }
bool StorageRefused() { return harrowmere_storage_refused() != 0; }

std::shared_ptr<android::RumbleSink> MakeVibrator(std::shared_ptr<android::RumbleSink> next) {
    return std::make_shared<Vibrator>(std::move(next));
}

}  // namespace engine::web
