/*
 * Builds template prototypes on first request and files assets in one program-wide table under
 * their full path, each asset named by the path's last part.
 */
#include "engine/core/Resources.h"

#include "engine/core/World.h"

namespace engine {

Template::Template(std::string name, Builder build) : name_(std::move(name)), build_(std::move(build)) {}

Template::~Template() {
    if (GameObject* proto = prototype_.Get()) World::PrototypeWorld().DestroyImmediate(*proto);
}

const GameObject& Template::Prototype() const {
    // The handle reads as empty before the first call, or once the object is gone, and then the
    // build runs again.
    if (!prototype_) {
        World& dormant = World::PrototypeWorld();
        GameObject& root = dormant.CreateGameObject(name_);
        build_(root);
        prototype_ = &root;
    }
    return *prototype_.Get();
}

std::map<std::string, Resources::Entry, std::less<>>& Resources::Table() {
    // Local static: the table is constructed on first use, so registration from another file's
    // static initialisers finds it ready.
    static std::map<std::string, Entry, std::less<>> table;
    return table;
}

void Resources::Clear() { Table().clear(); }

void Resources::RegisterTemplate(const std::string& path, Template::Builder build) {
    // "Soldiers/Soldier_3" gives the name "Soldier_3"; a path without a slash is its own name.
    const size_t slash = path.rfind('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    Register<Template>(path, std::make_shared<Template>(std::move(name), std::move(build)));
}

void Resources::RegisterText(const std::string& path, std::string text) {
    const size_t slash = path.rfind('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    Register<TextAsset>(path, std::make_shared<TextAsset>(TextAsset{std::move(name), std::move(text)}));
}

}  // namespace engine
