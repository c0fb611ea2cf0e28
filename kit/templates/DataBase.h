#pragma once
// The two read-only template tables: soldier templates from the resource
// folder "Soldiers" and effect templates from "Effects". Init loads them
// once, as the first of all start-up steps. A table lists its folder's
// templates in the order engine::Resources::LoadAll returns them (ordinal
// byte order of the paths), skipping those whose entry's Count is false and
// those whose root carries no entry of the table's type.
//
// Ids are template names, compared whole and case-sensitively; a lookup
// returns the first match in table order, or nullptr for none, and never
// logs. Rows point at the templates' prototypes: read their fields freely,
// copy them into the scene with InstantiateEntry.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/ClassState.h"
#include "engine/core/Resources.h"
#include "kit/templates/DBEntryMono.h"
#include "kit/templates/DBEntryScriptable.h"
#include "kit/templates/Effect.h"

namespace Oskvane::GameKit {

class DataBase {
public:
    DataBase() = delete;

    // Start-up: effects first, then soldiers. Calling it again reloads both.
    static void Init();

    static const DBEntryMono* GetSoldier(std::string_view id) { return Find(soldiers, id); }
    static const Effect* GetEffect(std::string_view id) { return Find(effects, id); }

    static const std::vector<const DBEntryMono*>& Soldiers() { return soldiers; }
    static const std::vector<const Effect*>& Effects() { return effects; }

    // Generic loaders for the kit's tables. T is DBEntryMono or derived from
    // it (templates whose root carries a T), or DBEntryScriptable or derived
    // from it (assets registered as T).
    template <class T>
    static void LoadDataMono(std::vector<const T*>& table, std::string_view folder);
    template <class T>
    static void LoadDataScriptable(std::vector<std::shared_ptr<const T>>& table, std::string_view folder);

    // Empty tables, as before Init (tests).
    static void ResetForTests();
    static inline const bool resetRegistered = engine::RegisterClassReset(&ResetForTests);

private:
    template <class T>
    static const T* Find(const std::vector<const T*>& table, std::string_view id) {
        for (const T* entry : table)
            if (entry->Id() == id) return entry;
        return nullptr;
    }

    static inline std::vector<const DBEntryMono*> soldiers;
    static inline std::vector<const Effect*> effects;
    // Keeps every template behind a row alive for as long as the row is.
    static inline std::vector<std::shared_ptr<const engine::Template>> keepAlive;
};

template <class T>
void DataBase::LoadDataMono(std::vector<const T*>& table, std::string_view folder) {
    std::vector<const T*> loaded;
    for (const std::shared_ptr<engine::Template>& tpl : engine::Resources::LoadAll<engine::Template>(folder)) {
        const T* entry = tpl->PrototypeComponent<T>();
        if (!entry || !entry->Count()) continue;
        entry->SetSourceTemplate(tpl);
        keepAlive.push_back(tpl);
        loaded.push_back(entry);
    }
    table = std::move(loaded);
}

template <class T>
void DataBase::LoadDataScriptable(std::vector<std::shared_ptr<const T>>& table, std::string_view folder) {
    std::vector<std::shared_ptr<const T>> loaded;
    for (const std::shared_ptr<T>& asset : engine::Resources::LoadAll<T>(folder))
        if (asset && asset->Count()) loaded.push_back(asset);
    table = std::move(loaded);
}

}  // namespace Oskvane::GameKit
