/*
 * Stores a world text and exposes it to generic property access, where false tells the caller the
 * name is unknown.
 */
#include "engine/render/TextMesh.h"

namespace engine {

bool TextMesh::SetStringProperty(std::string_view name, const std::string& value) {
    if (name != "text") return false;
    text_ = value;
    return true;
}

bool TextMesh::GetStringProperty(std::string_view name, std::string& out) const {
    if (name != "text") return false;
    out = text_;
    return true;
}

}  // namespace engine
