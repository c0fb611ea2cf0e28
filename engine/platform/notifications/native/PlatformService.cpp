/*
 * Makes DesktopService the notification service that callers of MakePlatformService receive and
 * own.
 */
#include "engine/platform/notifications/DesktopService.h"

namespace engine::Notifications {

std::unique_ptr<Service> MakePlatformService() { return std::make_unique<DesktopService>(); }

}  // namespace engine::Notifications
