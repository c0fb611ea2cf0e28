// The browser's notification service. A page can show a notification only
// while it is open, and the game's one reminder is for when it is closed:
// without a push server nothing could fire it. So the channel's
// registration fails, the reminders' manager keeps scheduling off (and says
// so once, in the log), and cancelling has nothing to remove.
#include "engine/platform/notifications/NotificationService.h"

namespace engine::Notifications {
namespace {

constexpr const char* kReason = "a web page cannot fire a reminder while it is closed";

class WebService final : public Service {
public:
    IoStatus RegisterChannel(const Channel&) override { return IoError{IoErrorKind::Failed, kReason}; }
    IoStatus SendNotification(const Request&, const std::string&, int) override {
        return IoError{IoErrorKind::Failed, kReason};
    }
    IoStatus CancelAllNotifications() override { return {}; }
};

}  // namespace

std::unique_ptr<Service> MakePlatformService() { return std::make_unique<WebService>(); }

}  // namespace engine::Notifications
