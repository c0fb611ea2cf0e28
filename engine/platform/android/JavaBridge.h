#pragma once
// A small bridge to Java classes and objects, addressed by the names Java
// uses ("android.os.VibrationEffect", "SDK_INT", "createOneShot"). On a
// device it wraps JNI; on the desktop the installed bridge is an emulated
// Android device (EmulatedAndroid.h).
//
// Every call reports failure instead of throwing: false (or a none
// reference) when the class, field or method does not exist on this device
// or the Java side raised an exception. References returned by the bridge
// are the caller's to Release.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <variant>

namespace engine::android {

// The engine's Android activity class, whose static "currentActivity" holds
// the running activity.
inline constexpr const char* kActivityClass = "org.harrowmere.engine.EngineActivity";

struct JavaRef {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const JavaRef&) const = default;
};
struct JavaClass : JavaRef {};
struct JavaObject : JavaRef {};

// One argument of a method call. The argument types pick the overload:
// vibrate(long) and vibrate(VibrationEffect) are different methods.
using JavaArg = std::variant<bool, std::int32_t, std::int64_t, std::string, JavaObject>;
using JavaArgs = std::span<const JavaArg>;

class JavaBridge {
public:
    virtual ~JavaBridge() = default;

    virtual JavaClass FindClass(std::string_view name) = 0;
    virtual bool GetStaticIntField(JavaClass cls, std::string_view field, std::int32_t& value) = 0;
    // A field that holds null succeeds with a none `value`.
    virtual bool GetStaticObjectField(JavaClass cls, std::string_view field, JavaObject& value) = 0;

    virtual bool CallObjectMethod(JavaObject target, std::string_view method, JavaArgs args, JavaObject& result) = 0;
    virtual bool CallBooleanMethod(JavaObject target, std::string_view method, JavaArgs args, bool& result) = 0;
    virtual bool CallVoidMethod(JavaObject target, std::string_view method, JavaArgs args) = 0;
    virtual bool CallStaticObjectMethod(JavaClass cls, std::string_view method, JavaArgs args, JavaObject& result) = 0;

    // Releasing none or an already released reference does nothing.
    virtual void Release(JavaRef ref) = 0;
};

// The bridge in use: on the desktop an EmulatedAndroid with its defaults
// until another is installed.
JavaBridge& Bridge();
// nullptr restores a fresh default emulation.
void SetBridge(std::shared_ptr<JavaBridge> bridge);

}  // namespace engine::android
