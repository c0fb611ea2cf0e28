#pragma once
// Named resources by folder path ("Soldiers/Soldier_3", "languages"): any
// type, registered by the content at start-up and looked up by path.
// LoadAll returns a folder's direct entries ordered by path (ordinal byte
// order), so the order never depends on registration order.
#include <any>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/core/Handle.h"

namespace engine {

class GameObject;
class World;

// A text resource (CSV tables and the like).
struct TextAsset {
    std::string name;
    std::string text;
};

// A named, read-only prototype. Instantiating it runs `build` on a fresh root
// object, so every copy is independent. The prototype (built once, into a
// dormant world where no hook ever runs) lets callers read a template's
// authored fields without making a copy.
class Template {
public:
    using Builder = std::function<void(GameObject& root)>;
    Template(std::string name, Builder build);
    ~Template();

    const std::string& name() const { return name_; }
    void Build(GameObject& root) const { build_(root); }
    // The read-only prototype object.
    const GameObject& Prototype() const;
    template <class T>
    const T* PrototypeComponent() const;

private:
    std::string name_;
    Builder build_;
    mutable Handle<GameObject> prototype_;
};

class Resources {
public:
    template <class T>
    static void Register(const std::string& path, std::shared_ptr<T> asset) {
        Table()[path][std::type_index(typeid(T))] = std::shared_ptr<void>(std::move(asset));
    }
    template <class T>
    static std::shared_ptr<T> Load(std::string_view path) {
        auto& table = Table();
        auto it = table.find(std::string(path));
        if (it == table.end()) return nullptr;
        auto typed = it->second.find(std::type_index(typeid(T)));
        return typed == it->second.end() ? nullptr : std::static_pointer_cast<T>(typed->second);
    }
    // Direct entries of `folder` ("Effects" lists "Effects/Hit", not "Effects/a/b").
    template <class T>
    static std::vector<std::shared_ptr<T>> LoadAll(std::string_view folder) {
        std::vector<std::shared_ptr<T>> out;
        const std::string prefix = folder.empty() ? std::string() : std::string(folder) + "/";
        for (auto& [path, byType] : Table()) {
            if (path.compare(0, prefix.size(), prefix) != 0) continue;
            if (path.find('/', prefix.size()) != std::string::npos) continue;
            auto typed = byType.find(std::type_index(typeid(T)));
            if (typed != byType.end()) out.push_back(std::static_pointer_cast<T>(typed->second));
        }
        return out;
    }
    static void Unregister(const std::string& path) { Table().erase(path); }
    static void Clear();

    // Convenience for the two common kinds.
    static void RegisterTemplate(const std::string& path, Template::Builder build);
    static std::shared_ptr<Template> LoadTemplate(std::string_view path) { return Load<Template>(path); }
    static void RegisterText(const std::string& path, std::string text);
    static std::shared_ptr<TextAsset> LoadText(std::string_view path) { return Load<TextAsset>(path); }

private:
    using Entry = std::map<std::type_index, std::shared_ptr<void>>;
    static std::map<std::string, Entry, std::less<>>& Table();
};

}  // namespace engine

#include "engine/core/GameObject.h"

namespace engine {
template <class T>
const T* Template::PrototypeComponent() const {
    return Prototype().GetComponent<T>();
}
}  // namespace engine
