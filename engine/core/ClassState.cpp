#include "engine/core/ClassState.h"

#include <algorithm>
#include <vector>

namespace engine {

namespace {

// A function's own static: registrations run during static initialisation,
// in any order of translation units.
std::vector<void (*)()>& Resets() {
    static std::vector<void (*)()> resets;
    return resets;
}

}  // namespace

bool RegisterClassReset(void (*reset)()) {
    std::vector<void (*)()>& resets = Resets();
    if (std::find(resets.begin(), resets.end(), reset) == resets.end()) resets.push_back(reset);
    return true;
}

void ResetClassState() {
    for (void (*reset)() : Resets()) reset();
}

}  // namespace engine
