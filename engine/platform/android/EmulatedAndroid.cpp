/*
 * Answers Java-style lookups and calls from an in-memory table of entries, keyed by the numeric id
 * inside each reference. An entry is either a class or an object, and an effect object also
 * carries the vibration it describes. A caller finds a class, reads its fields or builds an effect
 * from it, gets the activity and from that the vibrator, and then vibrates, which ends in Play.
 * The field and method calls look up their reference, record the call and only then validate, so
 * refused calls appear in the record too.
 */
#include "engine/platform/android/EmulatedAndroid.h"

#include <algorithm>

namespace engine::android {

namespace {

constexpr const char* kVersion = "android.os.Build$VERSION";
constexpr const char* kActivity = "android.app.Activity";
constexpr const char* kVibrator = "android.os.Vibrator";
constexpr const char* kEffect = "android.os.VibrationEffect";

// Builds the dotted key under which members are taken away: "android.os.Vibrator" and "vibrate"
// give "android.os.Vibrator.vibrate". Has depends on this spelling matching what Remove was given.
std::string Join(std::string_view a, std::string_view b) {
    std::string s(a);
    s += '.';
    s += b;
    return s;
}

// Signature-like shapes of the arguments, so overloads are told apart.
bool Shape(JavaArgs args, std::initializer_list<std::size_t> kinds) {
    // The size check must come first, since the loop below indexes args without a bound of its
    // own.
    if (args.size() != kinds.size()) return false;
    std::size_t i = 0;
    for (std::size_t k : kinds)
        if (args[i++].index() != k) return false;
    return true;
}
// These are the positions of the alternatives in JavaArg, with bool at 0. Reordering that variant
// means renumbering them, or overloads would be matched wrongly.
constexpr std::size_t kInt = 1, kLong = 2, kString = 3, kObject = 4;

}  // namespace

EmulatedAndroid::EmulatedAndroid(EmulatedDevice device) : device_(device) {}

// An empty member asks about the class alone, and taking away a class hides its members as well.
// At API level 28, for example, createOneShot exists but createPredefined does not. An unknown
// name answers true, so callers still have to compare the member name themselves.
bool EmulatedAndroid::Has(const std::string& className, std::string_view member) const {
    if (removed_.count(className)) return false;
    if (!member.empty() && removed_.count(Join(className, member))) return false;
    if (className == kEffect) {
        if (device_.apiLevel < 26) return false;
        const bool predefined = member == "createPredefined" || member.starts_with("EFFECT_");
        if (predefined && device_.apiLevel < 29) return false;
    }
    if (className == kVibrator && member == "hasAmplitudeControl" && device_.apiLevel < 26) return false;
    return true;
}

// Ids start at 1 and count upwards without reuse. That keeps 0 free for the none reference and
// stops a released reference from reaching a newer object.
std::uint64_t EmulatedAndroid::New(Entry e) {
    const std::uint64_t id = nextId_++;
    objects_.emplace(id, std::move(e));
    return id;
}

// The pointer stays valid while other entries are added, because std::map does not move its nodes.
// It ends when Release erases the entry.
const EmulatedAndroid::Entry* EmulatedAndroid::Lookup(JavaRef ref) const {
    auto it = objects_.find(ref.id);
    return it == objects_.end() ? nullptr : &it->second;
}

namespace {
// Objects are printed by class name rather than id, which keeps the record independent of how many
// references came before. An id without an entry in types, including 0, prints as null. A 64-bit
// 40 gives "(40L)" and a 32-bit 40 gives "(40)".
std::string Describe(JavaArgs args, const std::map<std::uint64_t, std::string>& types) {
    std::string s = "(";
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (i) s += ", ";
        const JavaArg& a = args[i];
        if (auto b = std::get_if<bool>(&a)) s += *b ? "true" : "false";
        if (auto n = std::get_if<std::int32_t>(&a)) s += std::to_string(*n);
        if (auto l = std::get_if<std::int64_t>(&a)) s += std::to_string(*l) + "L";
        if (auto str = std::get_if<std::string>(&a)) s += "\"" + *str + "\"";
        if (auto o = std::get_if<JavaObject>(&a)) {
            auto it = types.find(o->id);
            s += it == types.end() ? "null" : it->second;
        }
    }
    return s + ")";
}
}  // namespace

JavaClass EmulatedAndroid::FindClass(std::string_view name) {
    Record("FindClass " + std::string(name));
    const std::string n(name);
    const bool known = n == kVersion || n == kActivityClass || n == kEffect || n == kVibrator || n == kActivity;
    if (!known || !Has(n)) return {};
    JavaClass cls;
    // Each successful lookup makes a new entry, so finding the same class twice gives two
    // references that must both be released.
    cls.id = New({n, true, {}});
    return cls;
}

bool EmulatedAndroid::GetStaticIntField(JavaClass cls, std::string_view field, std::int32_t& value) {
    const Entry* e = Lookup(cls);
    Record("GetStaticIntField " + Join(e ? e->type : "null", field));
    if (!e || !e->isClass || !Has(e->type, field)) return false;
    if (e->type == kVersion && field == "SDK_INT") {
        // Read from device_ at the time of the call, so a level changed through device() is seen
        // by the next query.
        value = device_.apiLevel;
        return true;
    }
    if (e->type != kEffect) return false;
    // Has has already filtered the name by API level. At level 28 EFFECT_CLICK therefore fails
    // before this table is reached, while DEFAULT_AMPLITUDE still reads -1.
    static const std::pair<std::string_view, std::int32_t> kFields[] = {
        {"DEFAULT_AMPLITUDE", kDefaultAmplitude}, {"EFFECT_CLICK", kEffectClick},
        {"EFFECT_DOUBLE_CLICK", kEffectDoubleClick}, {"EFFECT_HEAVY_CLICK", kEffectHeavyClick},
        {"EFFECT_TICK", kEffectTick}};
    for (const auto& [name, v] : kFields)
        if (name == field) {
            value = v;
            return true;
        }
    return false;
}

bool EmulatedAndroid::GetStaticObjectField(JavaClass cls, std::string_view field, JavaObject& value) {
    const Entry* e = Lookup(cls);
    Record("GetStaticObjectField " + Join(e ? e->type : "null", field));
    if (!e || !e->isClass || e->type != kActivityClass || field != "currentActivity" || !Has(e->type, field))
        return false;
    // Cleared first so that a device without an activity yields none instead of whatever the
    // caller had in value.
    value = {};
    if (device_.hasActivity) value.id = New({kActivity, false, {}});
    return true;
}

bool EmulatedAndroid::CallObjectMethod(JavaObject target, std::string_view method, JavaArgs args, JavaObject& result) {
    const Entry* e = Lookup(target);
    std::map<std::uint64_t, std::string> types;
    for (auto& [id, entry] : objects_) types[id] = entry.type;
    Record("CallObjectMethod " + Join(e ? e->type : "null", method) + Describe(args, types));
    if (!e || e->isClass || e->type != kActivity || method != "getSystemService" || !Shape(args, {kString}) ||
        !Has(e->type, method))
        return false;
    // A service name other than "vibrator", or a device without the service, still counts as a
    // successful call that returned null. False is kept for a bad target, a missing method or the
    // wrong arguments.
    result = {};
    if (std::get<std::string>(args[0]) == "vibrator" && device_.hasVibratorService)
        result.id = New({kVibrator, false, {}});
    return true;
}

bool EmulatedAndroid::CallBooleanMethod(JavaObject target, std::string_view method, JavaArgs args, bool& result) {
    const Entry* e = Lookup(target);
    Record("CallBooleanMethod " + Join(e ? e->type : "null", method) + Describe(args, {}));
    if (!e || e->isClass || e->type != kVibrator || !args.empty() || !Has(e->type, method)) return false;
    if (method == "hasVibrator") {
        result = device_.hasVibrator;
        return true;
    }
    if (method == "hasAmplitudeControl") {
        // Without a motor the answer is false even if the amplitude flag is set in the
        // configuration.
        result = device_.hasVibrator && device_.hasAmplitudeControl;
        return true;
    }
    return false;
}

bool EmulatedAndroid::CallVoidMethod(JavaObject target, std::string_view method, JavaArgs args) {
    const Entry* e = Lookup(target);
    std::map<std::uint64_t, std::string> types;
    for (auto& [id, entry] : objects_) types[id] = entry.type;
    Record("CallVoidMethod " + Join(e ? e->type : "null", method) + Describe(args, types));
    if (!e || e->isClass || e->type != kVibrator || method != "vibrate" || !Has(e->type, method)) return false;
    // The argument type alone picks the overload. A duration passed as a 32-bit integer matches
    // neither one and the call fails.
    if (Shape(args, {kLong})) {
        Play({Vibration::Kind::Legacy, std::get<std::int64_t>(args[0]), 0, 0});
        return true;
    }
    if (Shape(args, {kObject}) && device_.apiLevel >= 26) {
        const Entry* effect = Lookup(std::get<JavaObject>(args[0]));
        // Besides null, this refuses an effect that was already released and a reference to the
        // effect class itself.
        if (!effect || effect->type != kEffect || effect->isClass) return false;  // NullPointerException
        // Play copies the vibration into its record, so the caller may release the effect as soon
        // as this call returns.
        Play(effect->effect);
        return true;
    }
    return false;
}

bool EmulatedAndroid::CallStaticObjectMethod(JavaClass cls, std::string_view method, JavaArgs args, JavaObject& result) {
    const Entry* e = Lookup(cls);
    Record("CallStaticObjectMethod " + Join(e ? e->type : "null", method) + Describe(args, {}));
    if (!e || !e->isClass || e->type != kEffect || !Has(e->type, method)) return false;
    Entry effect{kEffect, false, {}};
    if (method == "createOneShot" && Shape(args, {kLong, kInt})) {
        const std::int64_t ms = std::get<std::int64_t>(args[0]);
        const std::int32_t amplitude = std::get<std::int32_t>(args[1]);
        // The platform throws IllegalArgumentException for these.
        if (ms <= 0 || (amplitude != kDefaultAmplitude && (amplitude < 1 || amplitude > 255))) return false;
        // Here ms is at least 1 and amplitude is either -1 or within 1 to 255, which keeps the
        // strength computed in Play within (0, 1].
        effect.effect = {Vibration::Kind::OneShot, ms, amplitude, 0};
    } else if (method == "createPredefined" && Shape(args, {kInt})) {
        const std::int32_t id = std::get<std::int32_t>(args[0]);
        // Only these four ids get through, so the default branch of the effect switch in Play
        // stands for the tick effect.
        if (id != kEffectClick && id != kEffectDoubleClick && id != kEffectTick && id != kEffectHeavyClick)
            return false;
        effect.effect = {Vibration::Kind::Predefined, 0, 0, id};
    } else {
        return false;
    }
    result.id = New(std::move(effect));
    return true;
}

// An unknown or already released id leaves no line in the record, so each "Release" line matches
// one entry that really went away.
void EmulatedAndroid::Release(JavaRef ref) {
    auto it = objects_.find(ref.id);
    if (it == objects_.end()) return;
    Record("Release " + it->second.type);
    objects_.erase(it);
}

// Without a motor nothing is recorded or played, although the vibrate call still reports success.
// Without a sink the vibration is recorded only.
void EmulatedAndroid::Play(const Vibration& v) {
    if (!device_.hasVibrator) return;
    Append(vibrations_, v);
    if (!sink_) return;
    // Full strength remains for legacy vibrations, for the default amplitude of -1 and for devices
    // without amplitude control. Otherwise an amplitude of 51 gives 51 / 255 = 0.2.
    float strength = 1.0f;
    std::int64_t ms = v.ms;
    switch (v.kind) {
        case Vibration::Kind::Legacy: break;
        case Vibration::Kind::OneShot:
            if (device_.hasAmplitudeControl && v.amplitude > 0) strength = static_cast<float>(v.amplitude) / 255.0f;
            break;
        case Vibration::Kind::Predefined:
            // Rough motor equivalents of the platform's effects.
            switch (v.effectId) {
                case kEffectClick: ms = 20, strength = 0.7f; break;
                case kEffectDoubleClick: ms = 60, strength = 0.7f; break;
                case kEffectHeavyClick: ms = 30, strength = 1.0f; break;
                default: ms = 10, strength = 0.4f; break;
            }
            break;
    }
    // Only a legacy vibration can arrive here with no positive length, because the effect factory
    // refuses such durations.
    if (ms <= 0) return;
    // The cap is applied before narrowing to 32 bits, so a huge duration cannot wrap round to a
    // short one: 90,000 ms becomes 60,000.
    sink_->Rumble(strength, static_cast<std::uint32_t>(std::min<std::int64_t>(ms, 60'000)));
}

// --- the installed bridge ----------------------------------------------------

namespace {
// A function-local static is built on first use, so the bridge is ready even for code that runs
// during static initialisation.
std::shared_ptr<JavaBridge>& Slot() {
    static std::shared_ptr<JavaBridge> bridge = std::make_shared<EmulatedAndroid>();
    return bridge;
}
}  // namespace

// The reference is good only until SetBridge swaps the bridge, unless someone else shares
// ownership of the old one.
JavaBridge& Bridge() { return *Slot(); }

void SetBridge(std::shared_ptr<JavaBridge> bridge) {
    // Ids belong to the bridge that issued them, so classes and objects obtained before a swap
    // must not be used with the new one.
    Slot() = bridge ? std::move(bridge) : std::make_shared<EmulatedAndroid>();
}

}  // namespace engine::android
