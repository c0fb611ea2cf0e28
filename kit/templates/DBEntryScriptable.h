#pragma once
// The database entry as a data asset instead of a component: registered with
// engine::Resources under "<folder>/<name>" as its own type. No table of this
// game uses it; the DataBase loader supports it for the kit's other users.
#include <string>
#include <utility>

#include "kit/templates/IEntry.h"

namespace Oskvane::GameKit {

class DBEntryScriptable : public IEntry {
public:
    explicit DBEntryScriptable(std::string name) : name_(std::move(name)) {}

    bool count = true;

    bool Count() const override { return count; }
    // The asset's name, which is its id.
    const std::string& name() const { return name_; }

private:
    std::string name_;
};

}  // namespace Oskvane::GameKit
