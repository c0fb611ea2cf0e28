/*
 * Imitates notification delivery in memory: a sent request waits in one map by id and moves to
 * another once Update reaches its fire time. Each service call other than Update is logged first,
 * then may consume an injected failure, and only then is validated and applied. Failed calls are
 * therefore counted, but leave channels and notifications as they were.
 */
#include "engine/platform/notifications/HeadlessService.h"

#include <algorithm>

namespace engine::Notifications {

IoStatus HeadlessService::TakeFailure(CallKind kind) {
    const auto it = failures_.find(kind);
    if (it == failures_.end()) return {};
    // The reason is moved out before the erase destroys the map node that holds it.
    IoError error{IoErrorKind::Failed, std::move(it->second)};
    failures_.erase(it);
    return error;
}

// One failure can wait per kind; setting another before it is taken replaces the reason.
void HeadlessService::FailNext(CallKind kind, std::string reason) { failures_[kind] = std::move(reason); }

int HeadlessService::CountOf(CallKind kind) const {
    return static_cast<int>(std::count_if(calls_.begin(), calls_.end(), [kind](const Call& c) { return c.kind == kind; }));
}

IoStatus HeadlessService::RegisterChannel(const Channel& channel) {
    calls_.push_back({CallKind::RegisterChannel, channel, {}, {}, 0});
    if (IoStatus failure = TakeFailure(CallKind::RegisterChannel); !failure) return failure;
    if (channel.id.empty()) return IoError{IoErrorKind::Failed, "a channel needs an id"};
    channels_[channel.id] = channel;
    return {};
}

IoStatus HeadlessService::SendNotification(const Request& request, const std::string& channelId, int id) {
    calls_.push_back({CallKind::Send, {}, request, channelId, id});
    if (IoStatus failure = TakeFailure(CallKind::Send); !failure) return failure;
    if (!channels_.count(channelId)) return IoError{IoErrorKind::NotFound, "no channel '" + channelId + "'"};
    // A re-sent id leaves the tray and waits again, so an id is in only one of the two maps.
    shown_.erase(id);
    scheduled_[id] = {channelId, request};
    return {};
}

IoStatus HeadlessService::CancelAllNotifications() {
    calls_.push_back({CallKind::CancelAll, {}, {}, {}, 0});
    if (IoStatus failure = TakeFailure(CallKind::CancelAll); !failure) return failure;
    scheduled_.clear();
    shown_.clear();
    return {};
}

void HeadlessService::Update(std::int64_t nowTicks) {
    for (auto it = scheduled_.begin(); it != scheduled_.end();) {
        if (it->second.request.fireTime <= nowTicks) {
            shown_[it->first] = std::move(it->second);
            // erase returns the following entry, which lets the loop go on after removing the
            // current one.
            it = scheduled_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace engine::Notifications
