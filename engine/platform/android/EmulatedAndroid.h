#pragma once
// An emulated Android device behind the Java bridge, for the desktop and for
// tests. It offers the classes and members of the vibrator service as the
// configured API level has them (VibrationEffect from API 26, predefined
// effects from API 29, hasAmplitudeControl from 26), records every bridge
// call, and plays each vibration on the installed rumble sink (a gamepad on
// the desktop). Members can be taken away to emulate a device that lacks them.
//
// The desktop installs one with its sink:
//   auto device = std::make_shared<EmulatedAndroid>();
//   device->SetRumbleSink(gamepadRumble);
//   engine::android::SetBridge(device);
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/platform/android/JavaBridge.h"

namespace engine::android {

// Where the emulated vibrator's motor output goes (the desktop implements it
// with game-controller rumble).
class RumbleSink {
public:
    virtual ~RumbleSink() = default;
    // strength in (0, 1]
    virtual void Rumble(float strength, std::uint32_t milliseconds) = 0;
};

struct EmulatedDevice {
    int apiLevel = 30;
    bool hasActivity = true;
    bool hasVibratorService = true;  // getSystemService("vibrator") answers an object
    bool hasVibrator = true;
    bool hasAmplitudeControl = true;
};

class EmulatedAndroid final : public JavaBridge {
public:
    // The platform's published constants.
    static constexpr std::int32_t kDefaultAmplitude = -1;
    static constexpr std::int32_t kEffectClick = 0;
    static constexpr std::int32_t kEffectDoubleClick = 1;
    static constexpr std::int32_t kEffectTick = 2;
    static constexpr std::int32_t kEffectHeavyClick = 5;

    struct Vibration {
        enum class Kind { Legacy, OneShot, Predefined };
        Kind kind;
        std::int64_t ms = 0;         // Legacy and OneShot
        std::int32_t amplitude = 0;  // OneShot
        std::int32_t effectId = 0;   // Predefined
        bool operator==(const Vibration&) const = default;
    };

    explicit EmulatedAndroid(EmulatedDevice device = {});

    EmulatedDevice& device() { return device_; }
    // Takes away a class ("android.os.VibrationEffect") or a member
    // ("android.os.VibrationEffect.createOneShot", "android.os.Vibrator.vibrate").
    void Remove(std::string name) { removed_.insert(std::move(name)); }
    void Restore(const std::string& name) { removed_.erase(name); }
    void SetRumbleSink(std::shared_ptr<RumbleSink> sink) { sink_ = std::move(sink); }

    // Every bridge call in order, as text: "GetStaticIntField android.os.Build$VERSION.SDK_INT".
    // Both records keep their latest kRecordLimit entries, so a long session stays small.
    static constexpr std::size_t kRecordLimit = 4096;
    const std::vector<std::string>& Calls() const { return calls_; }
    const std::vector<Vibration>& Vibrations() const { return vibrations_; }
    // References handed out and not yet released.
    int LiveReferences() const { return static_cast<int>(objects_.size()); }
    void ClearRecord() {
        calls_.clear();
        vibrations_.clear();
    }

    JavaClass FindClass(std::string_view name) override;
    bool GetStaticIntField(JavaClass cls, std::string_view field, std::int32_t& value) override;
    bool GetStaticObjectField(JavaClass cls, std::string_view field, JavaObject& value) override;
    bool CallObjectMethod(JavaObject target, std::string_view method, JavaArgs args, JavaObject& result) override;
    bool CallBooleanMethod(JavaObject target, std::string_view method, JavaArgs args, bool& result) override;
    bool CallVoidMethod(JavaObject target, std::string_view method, JavaArgs args) override;
    bool CallStaticObjectMethod(JavaClass cls, std::string_view method, JavaArgs args, JavaObject& result) override;
    void Release(JavaRef ref) override;

private:
    struct Entry {
        std::string type;  // the Java class of the object, or the class a class reference names
        bool isClass = false;
        Vibration effect{};  // for VibrationEffect objects
    };
    const Entry* Lookup(JavaRef ref) const;
    bool Has(const std::string& className, std::string_view member = {}) const;
    std::uint64_t New(Entry e);
    void Play(const Vibration& v);
    template <class T>
    static void Append(std::vector<T>& record, T entry) {
        if (record.size() >= kRecordLimit) record.erase(record.begin(), record.begin() + kRecordLimit / 2);
        record.push_back(std::move(entry));
    }
    void Record(std::string line) { Append(calls_, std::move(line)); }

    EmulatedDevice device_;
    std::set<std::string, std::less<>> removed_;
    std::shared_ptr<RumbleSink> sink_;
    std::map<std::uint64_t, Entry> objects_;
    std::uint64_t nextId_ = 1;
    std::vector<std::string> calls_;
    std::vector<Vibration> vibrations_;
};

}  // namespace engine::android
