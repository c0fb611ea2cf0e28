#include "engine/platform/notifications/HeadlessService.h"

#include <algorithm>

namespace engine::Notifications {

bool HeadlessService::TakeFailure(CallKind kind, std::string& reason) {
    const auto it = failures_.find(kind);
    if (it == failures_.end()) return false;
    reason = std::move(it->second);
    failures_.erase(it);
    return true;
}

void HeadlessService::FailNext(CallKind kind, std::string reason) { failures_[kind] = std::move(reason); }

int HeadlessService::CountOf(CallKind kind) const {
    return static_cast<int>(std::count_if(calls_.begin(), calls_.end(), [kind](const Call& c) { return c.kind == kind; }));
}

std::string HeadlessService::RegisterChannel(const Channel& channel) {
    calls_.push_back({CallKind::RegisterChannel, channel, {}, {}, 0});
    std::string reason;
    if (TakeFailure(CallKind::RegisterChannel, reason)) return reason;
    if (channel.id.empty()) return "a channel needs an id";
    channels_[channel.id] = channel;
    return {};
}

std::string HeadlessService::SendNotification(const Request& request, const std::string& channelId, int id) {
    calls_.push_back({CallKind::Send, {}, request, channelId, id});
    std::string reason;
    if (TakeFailure(CallKind::Send, reason)) return reason;
    if (!channels_.count(channelId)) return "no channel '" + channelId + "'";
    shown_.erase(id);
    scheduled_[id] = {channelId, request};
    return {};
}

std::string HeadlessService::CancelAllNotifications() {
    calls_.push_back({CallKind::CancelAll, {}, {}, {}, 0});
    std::string reason;
    if (TakeFailure(CallKind::CancelAll, reason)) return reason;
    scheduled_.clear();
    shown_.clear();
    return {};
}

void HeadlessService::Update(std::int64_t nowTicks) {
    for (auto it = scheduled_.begin(); it != scheduled_.end();) {
        if (it->second.request.fireTime <= nowTicks) {
            shown_[it->first] = std::move(it->second);
            it = scheduled_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace engine::Notifications
