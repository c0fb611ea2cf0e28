// The desktop presenter through libnotify (D-Bus org.freedesktop.Notifications).
#include <libnotify/notify.h>

#include <cstdlib>
#include <map>
#include <string>
#include <sys/stat.h>

#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "engine/platform/notifications/DesktopService.h"

namespace engine::Notifications {
namespace {

bool HasSessionBus() {
    if (const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS"); address && *address) return true;
    // The systemd user bus at its well-known place, used when the variable is absent.
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    // An empty variable is treated like an absent one.
    if (!runtime || !*runtime) return false;
    struct stat st {};
    return ::stat((std::string(runtime) + "/bus").c_str(), &st) == 0 && S_ISSOCK(st.st_mode);
}

// Starts libnotify on the first Show, not on construction. shown_ owns one reference to each
// notification it holds, at most one per id.
class LibnotifyPresenter final : public Presenter {
public:
    // Drops the references without closing the notifications, and does so before libnotify is shut
    // down.
    ~LibnotifyPresenter() override {
        for (auto& [id, n] : shown_) g_object_unref(n);
        if (initialized_) notify_uninit();
    }

    IoStatus Show(int id, const Request& request) override {
        if (IoStatus ready = Ready(); !ready) return ready;
        NotifyNotification* n =
            notify_notification_new(request.title.c_str(), request.text.c_str(), "dialog-information");
        GError* gerror = nullptr;
        if (!notify_notification_show(n, &gerror)) {
            // Copies the message, since it belongs to the error freed on the next line.
            const std::string reason = gerror ? gerror->message : "the notification server refused it";
            if (gerror) g_error_free(gerror);
            g_object_unref(n);
            Disable(reason);
            return IoError{IoErrorKind::Failed, reason};
        }
        // The earlier notification of this id is closed only after the new one is up, so a failed
        // Show leaves it in place and still tracked.
        if (auto it = shown_.find(id); it != shown_.end()) {
            notify_notification_close(it->second, nullptr);
            g_object_unref(it->second);
        }
        shown_[id] = n;
        return {};
    }

    void CloseAll() override {
        for (auto& [id, n] : shown_) {
            notify_notification_close(n, nullptr);
            g_object_unref(n);
        }
        // The references are gone by now; entries left here would be released a second time by the
        // destructor.
        shown_.clear();
    }

private:
    // Both outcomes stick: after a success later calls return at once, after a failure they get
    // the stored reason without another attempt or log line.
    IoStatus Ready() {
        if (disabled_) return IoError{IoErrorKind::Failed, reason_};
        if (initialized_) return {};
        if (!HasSessionBus()) {
            Disable("no D-Bus session bus");
        } else if (!notify_init(Platform::kProductName)) {
            Disable("libnotify could not start");
        } else {
            initialized_ = true;
            return {};
        }
        return IoError{IoErrorKind::Failed, reason_};
    }
    // Leaves initialized_ alone, so when showing fails after a good start the destructor still
    // shuts libnotify down, and CloseAll can still close what was shown before.
    void Disable(const std::string& reason) {
        disabled_ = true;
        reason_ = reason;
        Log::Warning("notifications: desktop notifications are off (" + reason + ")");
    }

    bool initialized_ = false;
    bool disabled_ = false;
    std::string reason_;
    std::map<int, NotifyNotification*> shown_;
};

}  // namespace

std::unique_ptr<Presenter> MakeLibnotifyPresenter() { return std::make_unique<LibnotifyPresenter>(); }

}  // namespace engine::Notifications
