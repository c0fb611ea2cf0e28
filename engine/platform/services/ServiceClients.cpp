/*
 * Turns game events into JSON lines and appends them to files, and holds the client in use for
 * analytics, attribution and the social SDK in three function-local statics. Each accessor fills
 * an empty slot with the desktop client on first use, so a client installed earlier means the
 * desktop one is never built. Analytics lines collect in memory until a send or the client's
 * destruction, while attribution lines go to disk at once. Social initialisation is handed to a
 * world system that runs it in a later input pass.
 */
#include "engine/platform/services/ServiceClients.h"

#include <cstdio>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/Files.h"
#include "engine/platform/Platform.h"

namespace engine::services {

namespace {

std::unique_ptr<AnalyticsClient>& AnalyticsSlot() {
    static std::unique_ptr<AnalyticsClient> slot;
    return slot;
}
std::unique_ptr<AttributionClient>& AttributionSlot() {
    static std::unique_ptr<AttributionClient> slot;
    return slot;
}
std::unique_ptr<SocialSdk>& SocialSlot() {
    static std::unique_ptr<SocialSdk> slot;
    return slot;
}

void AppendJsonString(std::string& out, const std::string& s) {
    out += '"';
    // The bytes are read as unsigned so that UTF-8 bytes from 0x80 up fail the test for control
    // characters below and pass through unchanged; as negative chars they would be escaped.
    for (const unsigned char c : s) {
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                if (c < 0x20) {
                    char buf[8];
                    std::snprintf(buf, sizeof buf, "\\u%04x", c);
                    out += buf;
                } else {
                    out += static_cast<char>(c);
                }
        }
    }
    out += '"';
}

void AppendValue(std::string& out, const AnalyticsValue& v) {
    if (const int* i = std::get_if<int>(&v)) {
        out += std::to_string(*i);
    } else if (const bool* b = std::get_if<bool>(&v)) {
        out += *b ? "true" : "false";
    } else if (const double* d = std::get_if<double>(&v)) {
        char buf[32];
        // Seventeen significant digits are enough to read the same double back, at the price of
        // output such as 0.10000000000000001 for 0.1.
        std::snprintf(buf, sizeof buf, "%.17g", *d);
        out += buf;
    } else {
        AppendJsonString(out, std::get<std::string>(v));
    }
}

// Works for both parameter containers: the analytics vector keeps the caller's order and any
// repeated keys, the attribution map comes out sorted by key. `emit` writes the value, so numbers
// and booleans stay unquoted only for analytics.
template <class Params, class Emit>
std::string ToJson(const std::string& name, const Params& params, Emit emit) {
    std::string out = "{\"event\":";
    AppendJsonString(out, name);
    out += ",\"params\":{";
    bool first = true;
    for (const auto& [key, value] : params) {
        if (!first) out += ',';
        first = false;
        AppendJsonString(out, key);
        out += ':';
        emit(out, value);
    }
    out += "}}";
    return out;
}

// Appends whole lines; a failure is logged once per file.
void AppendLines(const std::string& fileName, const std::string& lines, bool& warned) {
    const std::string dir = Platform::PersistentDataPath();
    const std::string path = dir + "/" + fileName;
    IoStatus written = Files::CreateDirectories(dir);
    if (written) written = Files::Append(path, lines);
    // The flag belongs to the calling client and is not cleared after a later success, so each
    // client warns at most once in its lifetime.
    if (!written && !warned) {
        warned = true;
        Log::Warning("Cannot write " + path + " (" + written.error().message + "); events are dropped");
    }
}

class DesktopAnalytics final : public AnalyticsClient {
public:
    // A real client keeps its buffer across runs; ours must not drop the tail.
    ~DesktopAnalytics() override { SendBufferedEvents(); }
    void ReportEvent(const std::string& name, const AnalyticsParams& params) override {
        buffer_ += EventToJson(name, params);
        buffer_ += '\n';
    }
    void SendBufferedEvents() override {
        if (buffer_.empty()) return;
        AppendLines("analytics.jsonl", buffer_, warned_);
        // Cleared whether or not the write succeeded: a failed batch is lost, and is not retried
        // or left to grow in memory.
        buffer_.clear();
    }

private:
    std::string buffer_;
    bool warned_ = false;
};

class DesktopAttribution final : public AttributionClient {
public:
    void SendEvent(const std::string& name, const AttributionParams& params) override {
        AppendLines("attribution.jsonl", EventToJson(name, params) + "\n", warned_);
    }

private:
    bool warned_ = false;
};

// Runs calls queued during one frame at the start of the next.
class NextFrameCalls final : public WorldSystem {
public:
    explicit NextFrameCalls(World&) {}
    void Queue(std::function<void()> fn) { queued_.push_back(std::move(fn)); }
    void OnInput() override {
        // The queue is moved out before anything runs, so a call that queues another one neither
        // disturbs this loop nor runs in the same pass; the new call waits for the next OnInput().
        std::vector<std::function<void()>> due = std::move(queued_);
        queued_.clear();
        for (auto& fn : due) fn();
    }

private:
    std::vector<std::function<void()>> queued_;
};

class DesktopSocial final : public SocialSdk {
public:
    bool IsInitialized() const override { return initialized_; }
    void Init(std::function<void()> onComplete) override {
        // The completion runs a frame later; a client replaced or dropped by
        // then completes nothing.
        auto finish = [this, alive = std::weak_ptr<bool>(alive_), cb = std::move(onComplete)] {
            // This test has to come before any member is touched, because `this` dangles once the
            // client is gone. The callback itself lives in the closure, not in the client.
            if (alive.expired()) return;
            // Set before the callback, which may itself ask IsInitialized().
            initialized_ = true;
            if (cb) cb();
        };
        // Without a current world there is no frame to wait for, so the callback runs before
        // Init() returns.
        if (World::HasCurrent())
            World::Current().GetSystem<NextFrameCalls>().Queue(std::move(finish));
        else
            finish();
    }
    void ActivateApp() override {}

private:
    bool initialized_ = false;
    // The client holds the only strong reference, so destroying it expires the weak pointers in
    // the queued completions.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace

std::string EventToJson(const std::string& name, const AnalyticsParams& params) {
    return ToJson(name, params, AppendValue);
}

std::string EventToJson(const std::string& name, const AttributionParams& params) {
    return ToJson(name, params, AppendJsonString);
}

// The reference is good only until the next InstallAnalytics(), which destroys the client behind
// it; fetch it anew rather than storing it.
AnalyticsClient& Analytics() {
    auto& slot = AnalyticsSlot();
    if (!slot) slot = MakeDesktopAnalytics();
    return *slot;
}
AttributionClient& Attribution() {
    auto& slot = AttributionSlot();
    if (!slot) slot = MakeDesktopAttribution();
    return *slot;
}
SocialSdk& Social() {
    auto& slot = SocialSlot();
    if (!slot) slot = MakeDesktopSocial();
    return *slot;
}
// Replacing a desktop client runs its destructor, which writes out the events it still buffers.
// Installing nullptr empties the slot, and the next Analytics() call makes a new desktop client.
void InstallAnalytics(std::unique_ptr<AnalyticsClient> client) { AnalyticsSlot() = std::move(client); }
void InstallAttribution(std::unique_ptr<AttributionClient> client) { AttributionSlot() = std::move(client); }
void InstallSocial(std::unique_ptr<SocialSdk> sdk) { SocialSlot() = std::move(sdk); }

std::unique_ptr<AnalyticsClient> MakeDesktopAnalytics() { return std::make_unique<DesktopAnalytics>(); }
std::unique_ptr<AttributionClient> MakeDesktopAttribution() { return std::make_unique<DesktopAttribution>(); }
std::unique_ptr<SocialSdk> MakeDesktopSocial() { return std::make_unique<DesktopSocial>(); }

}  // namespace engine::services
