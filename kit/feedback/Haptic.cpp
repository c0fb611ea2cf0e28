/*
 * Turns vibration requests into Java calls on Android's vibrator service. Each request passes the
 * user's setting, then Initialize, then HasVibrator, before the API level decides which call is
 * made. Initialize fills the file-level state once (API level, vibrator, effect class, effect
 * ids), and the later calls read it without checking it again. Failures go through Fail, which
 * logs them and gives the caller its false result.
 */
#include "kit/feedback/Haptic.h"

#include <algorithm>
#include <set>
#include <string>

#include "engine/core/Log.h"
#include "kit/progress/Settings.h"

namespace Oskvane::GameKit {

namespace {

using engine::android::Bridge;
using engine::android::JavaArg;
using engine::android::JavaClass;
using engine::android::JavaObject;

constexpr const char* kVersionClass = "android.os.Build$VERSION";
constexpr const char* kEffectClass = "android.os.VibrationEffect";

// Below both thresholds until the real level is read, so SupportVibration and SupportPredefined
// answer false before initialisation.
int apiLevel = 1;
// Held from initialisation until ReleaseHeld. It can stay empty after a successful initialisation,
// which HasVibrator reports as no vibrator.
JavaObject vibrator;
JavaClass vibrationEffectClass;
bool initialized = false;
int defaultAmplitude = 255;
// Each distinct bridge failure is logged once per process.
std::set<std::string> reportedFailures;

// Always false, so callers can `return Fail(...)`.
bool Fail(const std::string& what) {
    // insert().second is true only for a text not yet in the set, so a repeated failure stays
    // silent.
    if (reportedFailures.insert(what).second) engine::Log::Error("Haptic: Java call failed: " + what);
    return false;
}

// Emptying the variables after the release keeps later null checks, and a second call of this,
// from seeing references already given back.
void ReleaseHeld() {
    Bridge().Release(vibrator);
    Bridge().Release(vibrationEffectClass);
    vibrator = {};
    vibrationEffectClass = {};
}

// Stores the level only when both the class and the field were read; a failure leaves the previous
// value.
bool ReadApiLevel() {
    const JavaClass version = Bridge().FindClass(kVersionClass);
    if (!version) return Fail(std::string("class ") + kVersionClass);
    std::int32_t level = 0;
    const bool ok = Bridge().GetStaticIntField(version, "SDK_INT", level);
    Bridge().Release(version);
    if (!ok) return Fail(std::string(kVersionClass) + ".SDK_INT");
    apiLevel = level;
    return true;
}

// Follows the current activity to its "vibrator" service. A read that succeeds but yields no
// activity is not a failure: the result is true and `vibrator` stays empty. The activity and its
// class are needed only here, so they are released on the failing path as well.
bool FindVibrator() {
    const JavaClass activityClass = Bridge().FindClass(engine::android::kActivityClass);
    if (!activityClass) return Fail(std::string("class ") + engine::android::kActivityClass);
    JavaObject activity;
    bool ok = Bridge().GetStaticObjectField(activityClass, "currentActivity", activity);
    if (!ok) Fail(std::string(engine::android::kActivityClass) + ".currentActivity");
    if (ok && activity) {
        const JavaArg args[] = {std::string("vibrator")};
        ok = Bridge().CallObjectMethod(activity, "getSystemService", args, vibrator);
        if (!ok) Fail("getSystemService(\"vibrator\")");
    }
    Bridge().Release(activity);
    Bridge().Release(activityClass);
    return ok;
}

// Failing on the field leaves the class reference held; Initialize then drops it through
// ReleaseHeld.
bool ReadEffectClass() {
    vibrationEffectClass = Bridge().FindClass(kEffectClass);
    if (!vibrationEffectClass) return Fail(std::string("class ") + kEffectClass);
    std::int32_t amplitude = 0;
    if (!Bridge().GetStaticIntField(vibrationEffectClass, "DEFAULT_AMPLITUDE", amplitude))
        return Fail(std::string(kEffectClass) + ".DEFAULT_AMPLITUDE");
    defaultAmplitude = std::clamp(amplitude, 1, 255);
    return true;
}

// Needs vibrationEffectClass, so ReadEffectClass must have run. A failure part way leaves the ids
// read so far in place; the next successful attempt overwrites them all.
bool ReadPredefinedIds() {
    using E = Haptic::PredefinedEffect;
    const std::pair<const char*, int*> fields[] = {{"EFFECT_CLICK", &E::EFFECT_CLICK},
                                                   {"EFFECT_DOUBLE_CLICK", &E::EFFECT_DOUBLE_CLICK},
                                                   {"EFFECT_HEAVY_CLICK", &E::EFFECT_HEAVY_CLICK},
                                                   {"EFFECT_TICK", &E::EFFECT_TICK}};
    for (const auto& [name, target] : fields) {
        std::int32_t v = 0;
        if (!Bridge().GetStaticIntField(vibrationEffectClass, name, v))
            return Fail(std::string(kEffectClass) + "." + name);
        *target = v;
    }
    return true;
}

// Hands a created effect to the vibrator and releases it whatever happens.
void PlayEffect(JavaObject effect) {
    const JavaArg args[] = {effect};
    if (!Bridge().CallVoidMethod(vibrator, "vibrate", args)) Fail("android.os.Vibrator.vibrate(VibrationEffect)");
    Bridge().Release(effect);
}

}  // namespace

int Haptic::PredefinedEffect::GetEffect(Effects effect) {
    switch (effect) {
        case Effects::Click: return EFFECT_CLICK;
        case Effects::DoubleClick: return EFFECT_DOUBLE_CLICK;
        case Effects::HeavyClick: return EFFECT_HEAVY_CLICK;
        default: return EFFECT_TICK;
    }
}

bool Haptic::SupportVibration() { return apiLevel > 25; }
bool Haptic::SupportPredefined() { return apiLevel > 28; }
bool Haptic::Initialized() { return initialized; }
int Haptic::ApiLevel() { return apiLevel; }
int Haptic::DefaultAmplitude() { return defaultAmplitude; }

bool Haptic::Initialize() {
    if (initialized) return true;
    // The order matters: the Support checks read the level that ReadApiLevel stores, and the ids
    // need the effect class. Level 23 stops after the vibrator, 27 also reads the effect class,
    // and 30 reads the ids too.
    const bool ok = ReadApiLevel() && FindVibrator() && (!SupportVibration() || ReadEffectClass()) &&
                    (!SupportPredefined() || ReadPredefinedIds());
    if (!ok) {
        // Not initialised: the next request starts over from a clean slate.
        ReleaseHeld();
        return false;
    }
    initialized = true;
    return true;
}

// Asks the device on every call; a failed call counts as no vibrator.
bool Haptic::HasVibrator() {
    if (!vibrator) return false;
    bool has = false;
    if (!Bridge().CallBooleanMethod(vibrator, "hasVibrator", {}, has)) return Fail("android.os.Vibrator.hasVibrator");
    return has;
}

// hasAmplitudeControl exists only from API 26, so the level is checked before the call is made.
bool Haptic::HasAmplitudeEffect() {
    if (!HasVibrator() || !SupportVibration()) return false;
    bool has = false;
    if (!Bridge().CallBooleanMethod(vibrator, "hasAmplitudeControl", {}, has))
        return Fail("android.os.Vibrator.hasAmplitudeControl");
    return has;
}

void Haptic::Vibrate(std::int64_t ms, int amplitude, IosFeedback /*iosFeedback: Android ignores it*/) {
    if (!Settings::Vibration()) return;
    if (!Initialize() || !HasVibrator()) return;
    if (!SupportVibration()) {
        // Passed as a 64-bit value because Java's vibrate takes a long here.
        const JavaArg args[] = {ms};
        if (!Bridge().CallVoidMethod(vibrator, "vibrate", args)) Fail("android.os.Vibrator.vibrate(long)");
        return;
    }
    // A device without amplitude control gets full strength, whatever was asked for.
    int send = 255;
    if (HasAmplitudeEffect()) {
        const int clamped = std::clamp(amplitude, -1, 255);
        // Out-of-range values are pulled in first: -7 becomes -1 and is sent as 255, 300 becomes
        // 255, and 80 stays 80.
        send = clamped == -1 ? 255 : clamped == 0 ? defaultAmplitude : clamped;
    }
    // The types match Java's createOneShot(long, int): 64 bits for the duration, 32 for the
    // amplitude.
    const JavaArg args[] = {ms, static_cast<std::int32_t>(send)};
    JavaObject effect;
    // A call that succeeds but returns no object is treated as a failure too, so PlayEffect gets a
    // real effect.
    if (!Bridge().CallStaticObjectMethod(vibrationEffectClass, "createOneShot", args, effect) || !effect) {
        Fail(std::string(kEffectClass) + ".createOneShot");
        return;
    }
    PlayEffect(effect);
}

// `notSupported` runs before this returns, and only once the setting, initialisation and the
// vibrator check have passed. At API 28 it runs; at 29 the predefined effect plays.
void Haptic::VibratePredefined(PredefinedEffect::Effects effect, const std::function<void()>& notSupported) {
    if (!Settings::Vibration()) return;
    if (!Initialize() || !HasVibrator()) return;
    if (!SupportPredefined()) {
        if (notSupported) notSupported();
        return;
    }
    // The id is looked up after Initialize, since before it the ids are still 0.
    const JavaArg args[] = {static_cast<std::int32_t>(PredefinedEffect::GetEffect(effect))};
    JavaObject created;
    if (!Bridge().CallStaticObjectMethod(vibrationEffectClass, "createPredefined", args, created) || !created) {
        Fail(std::string(kEffectClass) + ".createPredefined");
        return;
    }
    PlayEffect(created);
}

// The references go back first, while the variables still hold them. Clearing the reported set
// lets a failure seen earlier be logged again.
void Haptic::ResetForTests() {
    ReleaseHeld();
    apiLevel = 1;
    initialized = false;
    defaultAmplitude = 255;
    PredefinedEffect::EFFECT_CLICK = PredefinedEffect::EFFECT_DOUBLE_CLICK = 0;
    PredefinedEffect::EFFECT_HEAVY_CLICK = PredefinedEffect::EFFECT_TICK = 0;
    reportedFailures.clear();
}

}  // namespace Oskvane::GameKit
