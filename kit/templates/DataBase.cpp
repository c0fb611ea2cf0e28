/*
 * Fills and empties the template tables.
 */
#include "kit/templates/DataBase.h"

namespace Oskvane::GameKit {

void DataBase::Init() {
    // Cleared once before both loads, because each appends its templates to it.
    keepAlive.clear();
    LoadDataMono(effects, "Effects");
    LoadDataMono(soldiers, "Soldiers");
}

void DataBase::ResetForTests() {
    soldiers.clear();
    effects.clear();
    keepAlive.clear();
}

}  // namespace Oskvane::GameKit
