#pragma once
// A local reminder the game queues with NotificationManager. It is scheduled
// `timeSpan` after each departure to the background; (id_string, id)
// identifies it in the queue, and `id` on the device, where a later
// notification with the same id replaces an earlier one.
#include <string>
#include <utility>

#include "kit/util/Ticks.h"

namespace Oskvane::GameKit {

class Notification {
public:
    // The delay must stay below one day: only its hours, minutes and
    // seconds count when it is scheduled.
    Notification(TimeSpanTicks timeSpan, int id, std::string id_string, std::string title, std::string body)
        : timeSpan_(timeSpan), id_(id), id_string_(std::move(id_string)), title_(std::move(title)), body_(std::move(body)) {}

    TimeSpanTicks timeSpan() const { return timeSpan_; }
    int id() const { return id_; }
    const std::string& id_string() const { return id_string_; }
    int number() const { return number_; }
    const std::string& title() const { return title_; }
    const std::string& body() const { return body_; }

    // Local fire time for a departure at `nowTicks`: the delay's hours, then
    // its minutes, then its seconds are added; days and fractions are not.
    DateTimeTicks FireTime(DateTimeTicks nowTicks) const;

private:
    TimeSpanTicks timeSpan_;
    int id_;
    std::string id_string_;
    int number_ = 1;
    std::string title_;
    std::string body_;
};

}  // namespace Oskvane::GameKit
