// Haptics on an emulated Android device: the paths by API level, the
// amplitude rules, predefined effects and fallbacks, and bridge failures.
#include <gtest/gtest.h>

#include <memory>

#include "kit/feedback/SoundTestSupport.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/android/EmulatedAndroid.h"
#include "kit/feedback/Haptic.h"
#include "kit/feedback/HapticAnchor.h"

using namespace Oskvane::GameKit;
using engine::android::EmulatedAndroid;
using Kind = EmulatedAndroid::Vibration::Kind;
using Effects = Haptic::PredefinedEffect::Effects;
using kit_sound_tests::FreshSettings;

namespace {

// Drives Haptic and HapticAnchor against an emulated device and checks what reaches it: the bridge
// calls in order, the vibrations played, the Java references still held and the lines logged.
// Haptic initialises itself on the first vibration and keeps the result in static state. A test
// that changes the API level or swaps the device therefore calls Haptic::ResetForTests before the
// next vibration, and ClearRecord where earlier calls must not count. The fixture puts a new
// device behind the bridge for each test and undoes this in the reverse order.
struct RecordingRumble : engine::android::RumbleSink {
    std::vector<std::pair<float, std::uint32_t>> rumbles;
    void Rumble(float strength, std::uint32_t ms) override { rumbles.emplace_back(strength, ms); }
};

class HapticTest : public FreshSettings {
protected:
    void SetUp() override {
        FreshSettings::SetUp();
        engine::android::SetBridge(device);
    }
    // Haptic holds references obtained through the bridge, so it is reset while the bridge is
    // still set, and the settings of the base class go last.
    void TearDown() override {
        Haptic::ResetForTests();
        engine::android::SetBridge(nullptr);
        FreshSettings::TearDown();
    }
    // Changes the device only. Haptic picks the level up when it next initialises, so a reset has
    // to come between an earlier vibration and the next one, before or after this call.
    void Api(int level, bool amplitudeControl = true) {
        device->device().apiLevel = level;
        device->device().hasAmplitudeControl = amplitudeControl;
    }
    const std::vector<EmulatedAndroid::Vibration>& Played() const { return device->Vibrations(); }

    // Shared with the bridge. A test that replaces this pointer must call SetBridge again, or
    // Haptic would go on talking to the old device while Played() reads the new one.
    std::shared_ptr<EmulatedAndroid> device = std::make_shared<EmulatedAndroid>();
    engine::LogCapture log;
};

}  // namespace

// The setting is checked ahead of everything else: no initialisation, no bridge call, and no
// fallback either, since a fallback would usually vibrate too.
TEST_F(HapticTest, VibrationSwitchedOffMakesNoPlatformCallAtAll) {
    Settings::SetVibration(false);
    bool fallback = false;
    Haptic::Vibrate(20, 20, Haptic::IosFeedback::Light);
    Haptic::VibratePredefined(Effects::DoubleClick, [&] { fallback = true; });
    engine::World world;
    HapticAnchor& anchor = world.CreateGameObject("a").AddComponent<HapticAnchor>();
    // One default effect makes index 0 valid, so the silence below comes from the setting and not
    // from the range check.
    anchor.effects.push_back({});
    anchor.ActivateEffect(0);
    EXPECT_TRUE(device->Calls().empty());
    EXPECT_FALSE(fallback);
    EXPECT_FALSE(Haptic::Initialized());
}

TEST_F(HapticTest, InitialisationUsesTheExactJavaNamesAndReleasesWhatItDoesNotKeep) {
    Haptic::Vibrate(20, 51, Haptic::IosFeedback::Light);
    // Compared whole and in order, so an extra, missing or moved call fails. The version class,
    // the activity class and the activity are released as soon as they have been used. The
    // VibrationEffect class is kept, so the one release of that name at the end is the one-shot
    // object, dropped after it has been played.
    const std::vector<std::string> expected = {
        "FindClass android.os.Build$VERSION",
        "GetStaticIntField android.os.Build$VERSION.SDK_INT",
        "Release android.os.Build$VERSION",
        "FindClass org.harrowmere.engine.EngineActivity",
        "GetStaticObjectField org.harrowmere.engine.EngineActivity.currentActivity",
        "CallObjectMethod android.app.Activity.getSystemService(\"vibrator\")",
        "Release android.app.Activity",
        "Release org.harrowmere.engine.EngineActivity",
        "FindClass android.os.VibrationEffect",
        "GetStaticIntField android.os.VibrationEffect.DEFAULT_AMPLITUDE",
        "GetStaticIntField android.os.VibrationEffect.EFFECT_CLICK",
        "GetStaticIntField android.os.VibrationEffect.EFFECT_DOUBLE_CLICK",
        "GetStaticIntField android.os.VibrationEffect.EFFECT_HEAVY_CLICK",
        "GetStaticIntField android.os.VibrationEffect.EFFECT_TICK",
        "CallBooleanMethod android.os.Vibrator.hasVibrator()",
        "CallBooleanMethod android.os.Vibrator.hasVibrator()",
        "CallBooleanMethod android.os.Vibrator.hasAmplitudeControl()",
        "CallStaticObjectMethod android.os.VibrationEffect.createOneShot(20L, 51)",
        "CallVoidMethod android.os.Vibrator.vibrate(android.os.VibrationEffect)",
        "Release android.os.VibrationEffect",
    };
    EXPECT_EQ(device->Calls(), expected);
    EXPECT_EQ(Played(), (std::vector<EmulatedAndroid::Vibration>{{Kind::OneShot, 20, 51, 0}}));
    EXPECT_EQ(Haptic::ApiLevel(), 30);
    EXPECT_EQ(Haptic::DefaultAmplitude(), 1);  // the published -1, clamped
    EXPECT_EQ(Haptic::PredefinedEffect::EFFECT_HEAVY_CLICK, EmulatedAndroid::kEffectHeavyClick);
    EXPECT_EQ(device->LiveReferences(), 2);  // the vibrator and the effect class
    // Empties the record so that front() is the first call made by the second vibration.
    device->ClearRecord();
    Haptic::Vibrate(10, 10, Haptic::IosFeedback::Light);
    EXPECT_EQ(device->Calls().front(), "CallBooleanMethod android.os.Vibrator.hasVibrator()");  // no second initialisation
}

TEST_F(HapticTest, VibrateSendsWhatTheApiLevelAndAmplitudeControlAllow) {
    struct Case {
        int api;
        bool amplitudeControl;
        std::int64_t ms;
        int amplitude;
        EmulatedAndroid::Vibration expected;
    };
    // Below API 26 the old call carries only a length, recorded here with amplitude 0. From there
    // on a one-shot takes an amplitude of 1 to 255: 0 is raised to 1, 300 is cut to 255, and -1
    // and -5 both give 255. Without amplitude control the requested 10 is replaced by 255.
    const Case cases[] = {
        {25, true, 20, 20, {Kind::Legacy, 20, 0, 0}},   {27, false, 10, 10, {Kind::OneShot, 10, 255, 0}},
        {27, true, 10, 0, {Kind::OneShot, 10, 1, 0}},    {27, true, 10, -1, {Kind::OneShot, 10, 255, 0}},
        {27, true, 10, -5, {Kind::OneShot, 10, 255, 0}}, {27, true, 10, 300, {Kind::OneShot, 10, 255, 0}},
        {27, true, 10, 10, {Kind::OneShot, 10, 10, 0}},  {29, true, 30, 30, {Kind::OneShot, 30, 30, 0}},
    };
    for (const Case& c : cases) {
        // The API level is kept from the last initialisation; without this reset every case would
        // run at the level of the first.
        Haptic::ResetForTests();
        device->ClearRecord();
        Api(c.api, c.amplitudeControl);
        Haptic::Vibrate(c.ms, c.amplitude, Haptic::IosFeedback::Light);
        EXPECT_EQ(Played(), (std::vector<EmulatedAndroid::Vibration>{c.expected}))
            << "API " << c.api << " amplitude " << c.amplitude;
    }
    // Adjusting an amplitude is normal work and must leave nothing in the log.
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(HapticTest, PredefinedEffectsFromApi29ElseTheFallback) {
    struct Case {
        int api;
        bool fallback;
    };
    // 29 and 28 stand on either side of the limit, and 25 also lacks one-shots. The fallback here
    // only sets a flag, so an empty record shows that Haptic plays nothing of its own beside it.
    for (const Case c : {Case{29, false}, Case{28, true}, Case{25, true}}) {
        Haptic::ResetForTests();
        device->ClearRecord();
        Api(c.api);
        bool ran = false;
        Haptic::VibratePredefined(Effects::HeavyClick, [&] { ran = true; });
        EXPECT_EQ(ran, c.fallback) << c.api;
        if (c.fallback) {
            EXPECT_TRUE(Played().empty());
        } else {
            EXPECT_EQ(Played(), (std::vector<EmulatedAndroid::Vibration>{
                                    {Kind::Predefined, 0, 0, EmulatedAndroid::kEffectHeavyClick}}));
        }
    }
    Api(28);
    Haptic::ResetForTests();
    // At API 28 this takes the fallback path, where a null fallback has to be passed over and not
    // called.
    Haptic::VibratePredefined(Effects::Click, nullptr);  // no fallback given: nothing
    // The 29 case above did read the constants, so the 0 also shows that the reset clears them.
    EXPECT_EQ(Haptic::PredefinedEffect::GetEffect(Effects::Tick), 0);  // not read below API 29
}

TEST_F(HapticTest, WithoutAVibratorNothingPlaysAndNoFallbackRuns) {
    // A vibrator can be missing at three stages: the service exists but reports no hardware, the
    // activity has no such service, or there is no activity to ask.
    const std::function<void(engine::android::EmulatedDevice&)> devices[] = {
        [](auto& d) { d.hasVibrator = false; },
        [](auto& d) { d.hasVibratorService = false; },
        [](auto& d) { d.hasActivity = false; },
    };
    for (const auto& setup : devices) {
        // Reset while the bridge still leads to the old device, because the references Haptic
        // holds belong to that one.
        Haptic::ResetForTests();
        device = std::make_shared<EmulatedAndroid>();
        // Below 29, so on a device with a vibrator the fallback would run. That gives the check
        // that it did not run its meaning.
        Api(28);
        setup(device->device());
        engine::android::SetBridge(device);
        bool ran = false;
        Haptic::VibratePredefined(Effects::Click, [&] { ran = true; });
        Haptic::Vibrate(10, 10, Haptic::IosFeedback::Light);
        EXPECT_FALSE(ran);
        EXPECT_TRUE(Played().empty());
        // A missing vibrator counts as a finished initialisation, not as a failed one, and for the
        // same reason nothing is logged.
        EXPECT_TRUE(Haptic::Initialized());
    }
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(HapticTest, FailedBridgeCallsAreLoggedOnceAndInitialisationIsRetried) {
    // One constant that cannot be read fails the whole initialisation. Both vibrations run into
    // it, yet the message appears once.
    device->Remove("android.os.VibrationEffect.EFFECT_TICK");
    Haptic::Vibrate(10, 10, Haptic::IosFeedback::Light);
    Haptic::Vibrate(10, 10, Haptic::IosFeedback::Light);
    EXPECT_FALSE(Haptic::Initialized());
    EXPECT_TRUE(Played().empty());
    EXPECT_EQ(log.Count("Haptic: Java call failed: android.os.VibrationEffect.EFFECT_TICK"), 1);
    EXPECT_EQ(device->LiveReferences(), 0);  // a failed initialisation keeps nothing

    device->Restore("android.os.VibrationEffect.EFFECT_TICK");
    // Nothing resets Haptic here: the vibration itself tries the initialisation again and then
    // plays.
    Haptic::Vibrate(10, 10, Haptic::IosFeedback::Light);
    EXPECT_TRUE(Haptic::Initialized());
    EXPECT_EQ(Played().size(), 1u);

    // An effect is released even when the vibrator refuses it.
    device->Remove("android.os.Vibrator.vibrate");
    // Two kinds of effect, a predefined one and a one-shot, are created and then refused by the
    // same call. The references stay at the two lasting ones, and the two refusals share one log
    // line.
    Haptic::VibratePredefined(Effects::Tick, nullptr);
    Haptic::Vibrate(10, 10, Haptic::IosFeedback::Light);
    EXPECT_EQ(Played().size(), 1u);
    EXPECT_EQ(device->LiveReferences(), 2);
    EXPECT_EQ(log.Count("Haptic: Java call failed: android.os.Vibrator.vibrate(VibrationEffect)"), 1);

    // The platform refuses a one-shot of no length.
    device->Restore("android.os.Vibrator.vibrate");
    Haptic::Vibrate(0, 10, Haptic::IosFeedback::Light);
    EXPECT_EQ(Played().size(), 1u);
    EXPECT_EQ(log.Count("Haptic: Java call failed: android.os.VibrationEffect.createOneShot"), 1);
}

// Strength is the amplitude over 255, so 51 gives 0.2. The old call at API 25 has no amplitude and
// rumbles at full strength, 1.0, although 51 was asked for.
TEST_F(HapticTest, VibrationsPlayOnTheRumbleSink) {
    auto rumble = std::make_shared<RecordingRumble>();
    device->SetRumbleSink(rumble);
    Haptic::Vibrate(20, 51, Haptic::IosFeedback::Light);
    Api(25);
    Haptic::ResetForTests();
    Haptic::Vibrate(40, 51, Haptic::IosFeedback::Light);
    ASSERT_EQ(rumble->rumbles.size(), 2u);
    EXPECT_FLOAT_EQ(rumble->rumbles[0].first, 0.2f);
    EXPECT_EQ(rumble->rumbles[0].second, 20u);
    EXPECT_FLOAT_EQ(rumble->rumbles[1].first, 1.0f);
    EXPECT_EQ(rumble->rumbles[1].second, 40u);
}

TEST_F(HapticTest, AnchorPlaysItsEffectByIndexOrName) {
    engine::World world;
    HapticAnchor& anchor = world.CreateGameObject("a").AddComponent<HapticAnchor>();
    HapticAnchor::Effect tap;
    tap.name = "tap";
    tap.predefinedEffect = Effects::Click;
    tap.ms = 25.9f;
    tap.amplitude = 40;
    // The name "tap" appears twice on purpose: a single vibration is expected below, so the search
    // must stop at one match.
    anchor.effects = {HapticAnchor::Effect{}, tap, tap};

    // With three effects the valid indices are 0 to 2, so -1 and 3 fall just outside, and "Tap"
    // differs from "tap" only in case. All three are ignored before anything reaches the device,
    // even the initialisation.
    anchor.ActivateEffect(-1);
    anchor.ActivateEffect(3);
    anchor.ActivateEffect("Tap");
    EXPECT_TRUE(device->Calls().empty());

    struct Case {
        int api;
        EmulatedAndroid::Vibration expected;
    };
    // One effect in three forms: predefined from API 29, then a one-shot from its own length and
    // amplitude, then the length alone. The 25.9 ms are cut to 25, not rounded to 26.
    const Case cases[] = {{29, {Kind::Predefined, 0, 0, EmulatedAndroid::kEffectClick}},
                          {27, {Kind::OneShot, 25, 40, 0}},
                          {25, {Kind::Legacy, 25, 0, 0}}};
    for (const Case& c : cases) {
        Haptic::ResetForTests();
        device->ClearRecord();
        Api(c.api);
        anchor.ActivateEffect("tap");
        EXPECT_EQ(Played(), (std::vector<EmulatedAndroid::Vibration>{c.expected})) << c.api;
    }
}

// After 3000 vibrations the newest call is still the last in the record, so it is older entries
// that make room. The unchanged two references show that no vibration leaves its effect object
// behind.
TEST_F(HapticTest, TheEmulatedDeviceRecordStaysBoundedOverALongSession) {
    for (int i = 0; i < 3000; ++i) Haptic::Vibrate(10, 10, Haptic::IosFeedback::Light);
    EXPECT_LE(device->Calls().size(), EmulatedAndroid::kRecordLimit);
    EXPECT_LE(Played().size(), EmulatedAndroid::kRecordLimit);
    EXPECT_EQ(device->Calls().back(), "Release android.os.VibrationEffect");
    EXPECT_EQ(device->LiveReferences(), 2);
}
