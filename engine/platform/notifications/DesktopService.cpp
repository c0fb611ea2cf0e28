/*
 * Keeps the scheduled notifications in a map by id and mirrors them to a text file: a header line,
 * then one tab-separated line per entry. The constructor loads that file; sending, cancelling and
 * showing change the map first and then rewrite the file whole through Write. Update hands due
 * entries to the presenter and marks them shown, and the mark is saved so that a later run does
 * not show them again. Channels live in memory only, so each run has to register a channel before
 * sending on it.
 */
#include "engine/platform/notifications/DesktopService.h"

#include <charconv>
#include <string_view>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/Files.h"
#include "engine/platform/Platform.h"

namespace engine::Notifications {
namespace {

constexpr std::string_view kHeader = "harrowmere-notifications 1";
constexpr std::uint64_t kMaxFileBytes = 4u << 20;
// ParseEntry refuses a line with any other count, so a new field has to be added here, in
// ParseEntry and in Write together.
constexpr size_t kFields = 9;

// Tab and newline separate fields and entries, so neither may appear raw inside a text. The
// backslash is doubled because it starts an escape: a title of a, tab, b is stored as the four
// characters a\tb.
void Escape(std::string& out, std::string_view s) {
    for (char c : s) {
        switch (c) {
            case '\\': out += "\\\\"; break;
            case '\t': out += "\\t"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            default: out.push_back(c);
        }
    }
}

bool Unescape(std::string_view s, std::string& out) {
    out.clear();
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '\\') {
            out.push_back(s[i]);
            continue;
        }
        // Steps onto the character that names the escape; a backslash that ends the field has
        // none, which marks the line as damaged.
        if (++i == s.size()) return false;
        switch (s[i]) {
            case '\\': out.push_back('\\'); break;
            case 't': out.push_back('\t'); break;
            case 'n': out.push_back('\n'); break;
            case 'r': out.push_back('\r'); break;
            default: return false;
        }
    }
    return true;
}

template <class T>
bool Number(std::string_view s, T& out) {
    // from_chars stops at the first character it cannot use, so the end check is what turns down
    // "12x". A value too large for T comes back as an error in ec.
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && end == s.data() + s.size() && !s.empty();
}

// Yields one part more than there are separators, empty ones included: "a,,b" split at the comma
// gives "a", "" and "b". The parts point into the line's own storage, which has to outlive them.
std::vector<std::string_view> Split(std::string_view line, char sep) {
    std::vector<std::string_view> parts;
    size_t from = 0;
    for (size_t at; (at = line.find(sep, from)) != std::string_view::npos; from = at + 1)
        parts.push_back(line.substr(from, at - from));
    parts.push_back(line.substr(from));
    return parts;
}

// id, fire time, number, shown, channel, small icon, large icon, title, text
bool ParseEntry(std::string_view line, int& id, DesktopService::Entry& e) {
    // On failure id and e may be partly filled, so the caller must drop both.
    const std::vector<std::string_view> f = Split(line, '\t');
    if (f.size() != kFields) return false;
    int shown = 0;
    if (!Number(f[0], id) || !Number(f[1], e.request.fireTime) || !Number(f[2], e.request.number) ||
        !Number(f[3], shown) || (shown != 0 && shown != 1))
        return false;
    e.shown = shown == 1;
    return Unescape(f[4], e.channelId) && Unescape(f[5], e.request.smallIcon) && Unescape(f[6], e.request.largeIcon) &&
           Unescape(f[7], e.request.title) && Unescape(f[8], e.request.text);
}

}  // namespace

std::string DesktopService::DefaultPath() { return Platform::PersistentDataPath() + "/notifications/scheduled.txt"; }

DesktopService::DesktopService(std::string path, std::unique_ptr<Presenter> presenter)
    : path_(std::move(path)), presenter_(std::move(presenter)) {
    Read();
}

void DesktopService::Read() {
    const IoResult<Files::Bytes> bytes = Files::ReadAll(path_, kMaxFileBytes);
    if (!bytes) {
        if (bytes.kind() != IoErrorKind::NotFound)
            Log::Warning("notifications: cannot read " + path_ + " (" + bytes.error().message +
                         "); starting with none scheduled");
        return;
    }
    // The lines are views into bytes; the entries are safe to keep because Unescape copies the
    // text out.
    const std::string_view text(reinterpret_cast<const char*>(bytes->data()), bytes->size());
    const std::vector<std::string_view> lines = Split(text, '\n');
    if (lines.empty() || lines[0] != kHeader) {
        Log::Warning("notifications: " + path_ + " is not a notification list; ignored");
        return;
    }
    int damaged = 0;
    // Starts after the header. The newline that ends the last entry leaves an empty final part,
    // which is skipped and not counted as damage.
    for (size_t i = 1; i < lines.size() && entries_.size() < kMaxEntries; ++i) {
        if (lines[i].empty()) continue;
        int id = 0;
        Entry e;
        // When an id occurs twice, the later line wins.
        if (ParseEntry(lines[i], id, e)) entries_[id] = std::move(e);
        else ++damaged;
    }
    if (damaged) Log::Warning("notifications: skipped " + std::to_string(damaged) + " damaged lines of " + path_);
}

IoStatus DesktopService::Write() const {
    std::string out(kHeader);
    out.push_back('\n');
    for (const auto& [id, e] : entries_) {
        out += std::to_string(id) + '\t' + std::to_string(e.request.fireTime) + '\t' + std::to_string(e.request.number) +
               '\t' + (e.shown ? '1' : '0') + '\t';
        Escape(out, e.channelId);
        out.push_back('\t');
        Escape(out, e.request.smallIcon);
        out.push_back('\t');
        Escape(out, e.request.largeIcon);
        out.push_back('\t');
        Escape(out, e.request.title);
        out.push_back('\t');
        Escape(out, e.request.text);
        out.push_back('\n');
    }
    // With a path of "/data/n/list.txt" this creates "/data/n". A bare file name, or a file
    // directly under the root, has no directory to create.
    const size_t slash = path_.rfind('/');
    if (slash != std::string::npos && slash > 0)
        if (IoStatus made = Files::CreateDirectories(path_.substr(0, slash)); !made) return made;
    // A pipe, a device or a broken link in the list's place holds no list: a
    // file takes its place (WriteAtomic itself writes over none of them).
    if (!Files::WriteTarget(path_) && !Files::IsDirectory(path_)) (void)Files::Remove(path_);
    return Files::WriteAtomic(path_, Files::Bytes(out.begin(), out.end()));
}

IoStatus DesktopService::RegisterChannel(const Channel& channel) {
    if (channel.id.empty()) return IoError{IoErrorKind::Failed, "a channel needs an id"};
    channels_[channel.id] = channel;
    return {};
}

IoStatus DesktopService::SendNotification(const Request& request, const std::string& channelId, int id) {
    if (!channels_.count(channelId)) return IoError{IoErrorKind::NotFound, "no channel '" + channelId + "'"};
    // Replaces any entry with this id and clears its shown mark, so a reused id fires again. The
    // entry stays in the map even when the write fails, so it can still fire in this run.
    entries_[id] = Entry{channelId, request, false};
    return Write();
}

IoStatus DesktopService::CancelAllNotifications() {
    if (presenter_) presenter_->CloseAll();
    entries_.clear();
    // Nothing written yet means nothing to cancel on disk either.
    if (!Files::Exists(path_)) return {};
    return Write();
}

void DesktopService::Update(std::int64_t nowTicks) {
    bool changed = false;
    for (auto& [id, e] : entries_) {
        // The fire time itself counts as due: an entry for tick 500 is passed over at 499 and
        // shown at 500. One that came due while the game was not running is shown by the first
        // Update after loading.
        if (e.shown || e.request.fireTime > nowTicks) continue;
        // A notification that cannot be shown is not retried every frame
        // (the presenter says why once).
        if (presenter_) static_cast<void>(presenter_->Show(id, e.request));
        e.shown = true;
        changed = true;
    }
    // One write covers all entries shown in this call, and frames in which nothing came due do not
    // touch the disk.
    if (changed)
        if (const IoStatus written = Write(); !written) Log::Warning("notifications: " + written.error().message);
}

}  // namespace engine::Notifications
