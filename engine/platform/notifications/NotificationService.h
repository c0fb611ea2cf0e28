#pragma once
// The platform's local-notification service, as the game needs it: register
// a channel, send a notification with an explicit id to fire at a local
// time, cancel every scheduled and shown notification of the application.
// A later notification with the same id replaces the earlier one.
//
// Current() is the service in use: a HeadlessService until the executable
// installs another (the game with a window installs MakePlatformService()'s).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/IoResult.h"

namespace engine::Notifications {

struct Channel {
    std::string id;
    std::string name;
    std::string description;
    int importance = 3;  // the platform's default importance
    bool canBypassDnd = false;
    bool canShowBadge = false;
    bool enableLights = false;
    bool enableVibration = false;
    std::vector<std::int64_t> vibrationPattern;  // empty: none
    int lockScreenVisibility = 0;                // 0: private

    bool operator==(const Channel&) const = default;
};

enum class Style : int { None = 0, BigText = 2 };

// One notification to fire. Every option beyond the first few stays at its
// zero value unless a caller needs it.
struct Request {
    std::string title;
    std::string text;
    std::string smallIcon;
    std::string largeIcon;
    std::int64_t fireTime = 0;  // local time, 100 ns ticks since 0001-01-01
    Style style = Style::None;
    int number = 0;
    bool shouldAutoCancel = false;
    bool usesStopwatch = false;
    bool showTimestamp = false;
    std::string group;
    std::string sortKey;
    std::string intentData;
    std::uint32_t color = 0;  // 0: none
    std::int64_t repeatInterval = 0;

    bool operator==(const Request&) const = default;
};

class Service {
public:
    virtual ~Service() = default;
    // Each says whether it worked, and why not.
    virtual IoStatus RegisterChannel(const Channel& channel) = 0;
    virtual IoStatus SendNotification(const Request& request, const std::string& channelId, int id) = 0;
    virtual IoStatus CancelAllNotifications() = 0;
    // Shows what is due by `nowTicks` on hosts without a system scheduler;
    // called every frame, also while the application is in the background.
    virtual void Update(std::int64_t /*nowTicks*/) {}
};

Service& Current();
// The platform's own service: the desktop's DesktopService; on the web one
// that refuses registration, since a page cannot fire a reminder once it is
// closed without a server to push it.
std::unique_ptr<Service> MakePlatformService();
// Installs `service`; nullptr goes back to a fresh HeadlessService.
void SetService(std::unique_ptr<Service> service);

}  // namespace engine::Notifications
