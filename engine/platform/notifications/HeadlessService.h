#pragma once
// A notification service without a desktop: it records every call, keeps
// the scheduled notifications the way a device would (one per id), and
// "shows" them in Update once due. Tests can make the next call fail.
#include <map>
#include <string>
#include <vector>

#include "engine/platform/notifications/NotificationService.h"

namespace engine::Notifications {

class HeadlessService : public Service {
public:
    enum class CallKind { RegisterChannel, Send, CancelAll };
    struct Call {
        CallKind kind;
        Channel channel;        // RegisterChannel
        Request request;        // Send
        std::string channelId;  // Send
        int id = 0;             // Send
    };
    struct Entry {
        std::string channelId;
        Request request;
    };

    IoStatus RegisterChannel(const Channel& channel) override;
    IoStatus SendNotification(const Request& request, const std::string& channelId, int id) override;
    IoStatus CancelAllNotifications() override;
    void Update(std::int64_t nowTicks) override;

    const std::vector<Call>& Calls() const { return calls_; }
    int CountOf(CallKind kind) const;
    // Scheduled and not yet due, by id.
    const std::map<int, Entry>& Scheduled() const { return scheduled_; }
    // Fired and still in the tray, by id.
    const std::map<int, Entry>& Shown() const { return shown_; }
    const std::map<std::string, Channel>& Channels() const { return channels_; }

    // The next call of `kind` fails with `reason` (and changes nothing).
    void FailNext(CallKind kind, std::string reason);

private:
    // The failure set for the next call of `kind`, if any (taken once).
    IoStatus TakeFailure(CallKind kind);

    std::vector<Call> calls_;
    std::map<std::string, Channel> channels_;
    std::map<int, Entry> scheduled_;
    std::map<int, Entry> shown_;
    std::map<CallKind, std::string> failures_;
};

}  // namespace engine::Notifications
