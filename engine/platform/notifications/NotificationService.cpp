/*
 * Keeps the notification service in use in a function-local static that always holds an object, so
 * Current() can dereference it without a null check.
 */
#include "engine/platform/notifications/NotificationService.h"

#include "engine/platform/notifications/HeadlessService.h"

namespace engine::Notifications {
namespace {

std::unique_ptr<Service>& Slot() {
    static std::unique_ptr<Service> service = std::make_unique<HeadlessService>();
    return service;
}

}  // namespace

Service& Current() { return *Slot(); }

void SetService(std::unique_ptr<Service> service) {
    Slot() = service ? std::move(service) : std::make_unique<HeadlessService>();
}

}  // namespace engine::Notifications
