/*
 * Holds the reminder queue in the live instance and hands it to the platform's service when the
 * application pauses. Awake claims the instance, then Initialise registers the channel; Schedule
 * sends nothing unless that succeeded. The queue and the service are changed separately: removing
 * a queued reminder does not withdraw one already scheduled, and cancelling at the service leaves
 * the queue as it was.
 */
#include "kit/services/NotificationManager.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/platform/Platform.h"
#include "kit/services/PersistentInstance.h"

namespace Oskvane::GameKit {

namespace Notifications = engine::Notifications;

void NotificationManager::QueueNotification(Notification notification) {
    NotificationManager* m = instance_.Get();
    if (!m) return;
    // Removing first keeps at most one entry per (id_string, id) pair and moves a queued-again
    // reminder to the end. Entries ("a", 1) and ("b", 1) both stay, and both are later sent with
    // device id 1.
    RemoveNotification(notification.id_string(), notification.id());
    m->notifications.push_back(std::move(notification));
}

void NotificationManager::RemoveNotification(const std::string& id_string, int id) {
    NotificationManager* m = instance_.Get();
    if (!m) return;
    auto& queue = m->notifications;
    const auto it = std::find_if(queue.begin(), queue.end(),
                                 [&](const Notification& n) { return n.id_string() == id_string && n.id() == id; });
    if (it != queue.end()) queue.erase(it);
}

void NotificationManager::CancelAllNotifications() {
    if (NotificationManager* m = instance_.Get()) m->CancelAll();
}

// Sets the flag only. Reminders already scheduled stay until the next pause or focus callback
// cancels them.
void NotificationManager::CancelFurtherNotifications() {
    if (NotificationManager* m = instance_.Get()) m->cancelled = true;
}

void NotificationManager::AllowFurtherNotification() {
    if (NotificationManager* m = instance_.Get()) m->cancelled = false;
}

void NotificationManager::Awake() {
    // A false result means this object is already destroyed, so no member may be touched after it.
    if (!ClaimPersistentInstance(instance_, *this)) return;
    Initialise();
}

void NotificationManager::Initialise() {
    if (id.empty()) {
        engine::Log::Error("ID field is empty!");
        return;
    }
    androidChannel = Notifications::Channel{};
    androidChannel.id = id;
    androidChannel.name = engine::Platform::kProductName;
    androidChannel.description = std::string(engine::Platform::kProductName) + " channel";
    if (const engine::IoStatus registered = Notifications::Current().RegisterChannel(androidChannel); !registered) {
        engine::Log::Error("Notification channel '" + id + "' could not be registered: " + registered.error().message);
        return;
    }
    // Set only once the channel is registered; a failed cancel below takes it back, and nothing is
    // scheduled in that run.
    initialized = true;
    // Reminders left by the previous run go when the game starts.
    if (const engine::IoStatus cancel = Notifications::Current().CancelAllNotifications(); !cancel) {
        engine::Log::Error("Notifications could not be cancelled: " + cancel.error().message);
        initialized = false;
    }
}

void NotificationManager::Update() { Notifications::Current().Update(engine::Platform::LocalNowTicks()); }

void NotificationManager::OnApplicationPause(bool paused) {
    // Tested before `paused`, so the flag cancels on leaving and on returning alike. The queue is
    // kept, so after AllowFurtherNotification the next pause schedules it again.
    if (cancelled) {
        CancelAll();
        return;
    }
    if (!paused) return;
    for (const Notification& n : notifications) Schedule(n);
}

void NotificationManager::OnApplicationFocus(bool focused) {
    if (focused) CancelAll();
}

void NotificationManager::CancelAll() {
    if (const engine::IoStatus cancel = Notifications::Current().CancelAllNotifications(); !cancel)
        engine::Log::Warning("Notifications could not be cancelled: " + cancel.error().message);
}

void NotificationManager::Schedule(const Notification& n) {
    if (!initialized) return;
    Notifications::Request request;
    request.title = n.title();
    request.text = n.body();
    request.smallIcon = "small";
    request.largeIcon = "large";
    // The clock is read here, so the delay counts from the departure and not from the moment the
    // reminder was queued.
    request.fireTime = n.FireTime(engine::Platform::LocalNowTicks());
    request.number = n.number();
    if (const engine::IoStatus sent = Notifications::Current().SendNotification(request, id, n.id()); !sent)
        engine::Log::Warning("Notification " + std::to_string(n.id()) + " could not be scheduled: " +
                             sent.error().message);
}

}  // namespace Oskvane::GameKit
