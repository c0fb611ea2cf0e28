#pragma once
// The desktop's notification service. Desktops have no scheduler that fires
// a notification for a program that has quit, so the service keeps the
// scheduled notifications in a file of the data folder (written atomically
// after every change) and shows each one through a Presenter once it is due,
// from Update, while the game still runs in the background. Because the
// file outlives the process, the cancel-all of the next start really removes
// the reminders the previous run left.
//
// The file is read defensively: a missing, foreign or damaged file, a damaged
// line, or something in its place that is not a regular file (which is never
// waited on), costs at most those entries and never stops the game.
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "engine/platform/notifications/NotificationService.h"

namespace engine::Notifications {

// Puts a notification on the screen.
class Presenter {
public:
    virtual ~Presenter() = default;
    virtual IoStatus Show(int id, const Request& request) = 0;
    // Removes everything this presenter showed that is still on the screen.
    virtual void CloseAll() = 0;
};

// Through libnotify. Without a D-Bus session bus, or once showing failed, it
// logs one line and shows nothing more, so the game goes on unhindered.
std::unique_ptr<Presenter> MakeLibnotifyPresenter();

class DesktopService : public Service {
public:
    struct Entry {
        std::string channelId;
        Request request;
        bool shown = false;
        bool operator==(const Entry&) const = default;
    };
    // Entries beyond this many in a file are ignored.
    static constexpr size_t kMaxEntries = 1000;

    // <persistent data folder>/notifications/scheduled.txt
    static std::string DefaultPath();

    explicit DesktopService(std::string path = DefaultPath(), std::unique_ptr<Presenter> presenter = MakeLibnotifyPresenter());

    IoStatus RegisterChannel(const Channel& channel) override;
    IoStatus SendNotification(const Request& request, const std::string& channelId, int id) override;
    IoStatus CancelAllNotifications() override;
    void Update(std::int64_t nowTicks) override;

    const std::map<int, Entry>& Entries() const { return entries_; }
    const std::string& Path() const { return path_; }

private:
    void Read();
    IoStatus Write() const;

    std::string path_;
    std::unique_ptr<Presenter> presenter_;
    std::map<std::string, Channel> channels_;
    std::map<int, Entry> entries_;
};

}  // namespace engine::Notifications
