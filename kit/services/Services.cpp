/*
 * Forwards static report calls straight to the platform clients, while the one persistent instance
 * handles timed work: Awake starts the social SDK and the repeating flush, and pause callbacks
 * flush again and re-activate the SDK on return.
 */
#include "kit/services/Services.h"

#include "engine/core/World.h"
#include "kit/services/PersistentInstance.h"

namespace Oskvane::GameKit {

namespace svc = engine::services;

void Services::InitClass() { disabled = true; }

bool Services::IsEnabled() {
    InitClass();
    return !disabled;
}

void Services::AnalyticsEvent(const std::string& name, const svc::AnalyticsParams& parameters) {
    InitClass();
    svc::Analytics().ReportEvent(name, parameters);
}

void Services::AttributionEvent(const std::string& name, const svc::AttributionParams& parameters) {
    InitClass();
    svc::Attribution().SendEvent(name, parameters);
}

void Services::Awake() {
    InitClass();
    if (!ClaimPersistentInstance(instance, *this)) return;
    InitSocialSdk();
    InvokeRepeating([this] { SendAnalyticsBuffer(); }, FlushPeriod, FlushPeriod);
}

void Services::OnApplicationPause(bool paused) {
    // Runs on pausing and on resuming, in addition to the timer.
    SendAnalyticsBuffer();
    if (!paused) InitSocialSdk();
}

void Services::SendAnalyticsBuffer() { svc::Analytics().SendBufferedEvents(); }

void Services::InitSocialSdk() {
    svc::SocialSdk& sdk = svc::Social();
    if (!sdk.IsInitialized()) {
        // The callback holds a handle instead of `this`: if the component is gone when it runs,
        // the app is still activated but `launched` is not written.
        const engine::Handle<Services> self(this);
        sdk.Init([self] {
            svc::Social().ActivateApp();
            if (Services* s = self.Get()) s->launched = true;
        });
        // Activation is left to the callback here, since the SDK is not initialized yet.
        return;
    }
    sdk.ActivateApp();
    launched = true;
}

void Services::ResetForTests() {
    instance.Reset();
    disabled = false;
}

}  // namespace Oskvane::GameKit
