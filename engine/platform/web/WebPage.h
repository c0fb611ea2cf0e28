#pragma once
// What the browser's page gives the game beyond SDL: the data folder's
// durability in IndexedDB and the phone's vibrator. The page (web/) mounts
// the data folder on IndexedDB and loads it before the game starts; the
// game's files are written atomically into memory, and ScheduleSync makes
// them durable with one coalesced FS.syncfs between frames (a sync asked
// for while one runs starts again after it, once). IndexedDB commits a
// sync as one transaction, so a tab killed at any moment keeps the last
// completed sync whole.
#include <memory>

#include "engine/platform/android/EmulatedAndroid.h"

namespace engine::web {

// After a save reached the in-memory file system; returns at once.
void ScheduleSync();
// Pushes everything to IndexedDB now (page hidden or closing); the browser
// finishes it after the page's last frame.
void SyncNow();
// True when the page could not open IndexedDB (private mode, quota, none):
// the game plays on a memory folder and keeps nothing.
bool StorageRefused();

// navigator.vibrate for the vibrator's pulses; silent where the browser has
// none. Forwards each pulse to `next` too (a gamepad's rumble), if given.
std::shared_ptr<android::RumbleSink> MakeVibrator(std::shared_ptr<android::RumbleSink> next);

}  // namespace engine::web
