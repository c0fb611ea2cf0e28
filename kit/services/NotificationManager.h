#pragma once
// Schedules the queued local notifications with the platform's service each
// time the application goes to the background, and cancels every scheduled
// and shown one when it comes back (focus) and at start. The queue survives,
// so each departure schedules the same reminders again.
//
// One instance lives for the whole run: it detaches its object and keeps it
// across scene loads; a later copy destroys its own object at once. The
// channel id is the `id` field, set where the object is built; left empty,
// the manager logs "ID field is empty!" and never schedules. The static
// operations act on the live instance and do nothing without one.
#include <string>
#include <vector>

#include "engine/core/ClassState.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/platform/notifications/NotificationService.h"
#include "kit/services/Notification.h"

namespace Oskvane::GameKit {

class NotificationManager : public engine::Component {
public:
    std::string id;  // the channel id
    bool cancelled = false;
    bool initialized = false;
    engine::Notifications::Channel androidChannel;
    std::vector<Notification> notifications;

    static const engine::Handle<NotificationManager>& instance() { return instance_; }

    // Replaces any queued record with the same id_string and id.
    static void QueueNotification(Notification notification);
    static void RemoveNotification(const std::string& id_string, int id);
    static void CancelAllNotifications();
    static void CancelFurtherNotifications();
    static void AllowFurtherNotification();

    void Awake() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationFocus(bool focused) override;

    // Forgets the instance (tests).
    static void ResetForTests() { instance_.Reset(); }
    static inline const bool resetRegistered = engine::RegisterClassReset(&ResetForTests);

private:
    void Initialise();
    void CancelAll();
    void Schedule(const Notification& notification);

    static inline engine::Handle<NotificationManager> instance_;
};

}  // namespace Oskvane::GameKit
