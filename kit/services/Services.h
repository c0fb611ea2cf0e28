#pragma once
// The single front to the analytics, attribution and social platform
// clients. The static report operations work with or without an instance;
// the instance (persistent, one per process) keeps the social SDK activated
// and flushes the analytics buffer every 5 seconds and on pause.
#include <string>

#include "engine/core/ClassState.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/platform/services/ServiceClients.h"

namespace Oskvane::GameKit {

class Services : public engine::Component {
public:
    static constexpr float FlushPeriod = 5.0f;

    static Services* Instance() { return instance.Get(); }
    // False from the first use of the class on; nothing consults it.
    static bool IsEnabled();

    static void AnalyticsEvent(const std::string& name, const engine::services::AnalyticsParams& parameters);
    static void AttributionEvent(const std::string& name, const engine::services::AttributionParams& parameters);

    // For binding to an authored event.
    void GameLaunch() { launched = true; }
    bool Launched() const { return launched; }

    void Awake() override;
    void OnApplicationPause(bool paused) override;

    static void ResetForTests();
    static inline const bool resetRegistered = engine::RegisterClassReset(&ResetForTests);

private:
    void SendAnalyticsBuffer();
    void InitSocialSdk();
    static void InitClass();

    bool launched = false;
    static inline engine::Handle<Services> instance;
    static inline bool disabled = false;
};

}  // namespace Oskvane::GameKit
