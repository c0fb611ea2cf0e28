#pragma once
// The outside clients the game reports to: analytics, install attribution and
// a social platform SDK. Game code reaches them only through the kit's
// Services front. Each client is an interface so that a phone build plugs in
// the real SDKs; the desktop clients write JSON lines into the data folder
// and the recording clients serve tests.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace engine::services {

using AnalyticsValue = std::variant<int, bool, double, std::string>;
// Parameters in the order the caller wrote them.
using AnalyticsParams = std::vector<std::pair<std::string, AnalyticsValue>>;
using AttributionParams = std::map<std::string, std::string>;

// Buffers events until asked to send them.
class AnalyticsClient {
public:
    virtual ~AnalyticsClient() = default;
    virtual void ReportEvent(const std::string& name, const AnalyticsParams& params) = 0;
    virtual void SendBufferedEvents() = 0;
};

class AttributionClient {
public:
    virtual ~AttributionClient() = default;
    virtual void SendEvent(const std::string& name, const AttributionParams& params) = 0;
};

class SocialSdk {
public:
    virtual ~SocialSdk() = default;
    virtual bool IsInitialized() const = 0;
    // Starts initialisation; `onComplete` runs once it has finished.
    virtual void Init(std::function<void()> onComplete) = 0;
    virtual void ActivateApp() = 0;
};

// The installed clients (the desktop ones unless replaced).
AnalyticsClient& Analytics();
AttributionClient& Attribution();
SocialSdk& Social();
void InstallAnalytics(std::unique_ptr<AnalyticsClient> client);
void InstallAttribution(std::unique_ptr<AttributionClient> client);
void InstallSocial(std::unique_ptr<SocialSdk> sdk);

// One JSON object per event: {"event":NAME,"params":{...}}.
std::string EventToJson(const std::string& name, const AnalyticsParams& params);
std::string EventToJson(const std::string& name, const AttributionParams& params);

// Desktop clients: analytics.jsonl (appended on send) and attribution.jsonl
// (appended per event) in the persistent data folder; the social SDK
// completes its initialisation at the start of the next frame.
std::unique_ptr<AnalyticsClient> MakeDesktopAnalytics();
std::unique_ptr<AttributionClient> MakeDesktopAttribution();
std::unique_ptr<SocialSdk> MakeDesktopSocial();

// Recording clients for tests.
struct RecordedEvent {
    std::string name;
    std::string json;
};
class RecordingAnalytics final : public AnalyticsClient {
public:
    void ReportEvent(const std::string& name, const AnalyticsParams& params) override {
        buffered.push_back({name, EventToJson(name, params)});
    }
    void SendBufferedEvents() override {
        ++sends;
        sent.insert(sent.end(), buffered.begin(), buffered.end());
        buffered.clear();
    }
    std::vector<RecordedEvent> buffered, sent;
    int sends = 0;
};
class RecordingAttribution final : public AttributionClient {
public:
    void SendEvent(const std::string& name, const AttributionParams& params) override {
        sent.push_back({name, EventToJson(name, params)});
    }
    std::vector<RecordedEvent> sent;
};
class RecordingSocial final : public SocialSdk {
public:
    bool IsInitialized() const override { return initialized; }
    void Init(std::function<void()> onComplete) override {
        ++inits;
        pending = std::move(onComplete);
    }
    void ActivateApp() override { ++activations; }
    // Completes a pending initialisation, as the real SDK would later.
    void Complete() {
        initialized = true;
        if (auto cb = std::exchange(pending, nullptr)) cb();
    }
    bool initialized = false;
    int inits = 0, activations = 0;
    std::function<void()> pending;
};

}  // namespace engine::services
