/*
 * Holds an animator's parameters and layers as given at construction and finds a parameter by a
 * linear search over the names.
 */
#include "engine/anim/AnimatorController.h"

#include <utility>

namespace engine {

AnimatorController::AnimatorController(std::string name, std::vector<AnimatorParameter> parameters,
                                       std::vector<AnimatorControllerLayer> layers)
    : name_(std::move(name)), parameters_(std::move(parameters)), layers_(std::move(layers)) {}

const AnimatorParameter* AnimatorController::FindParameter(std::string_view name) const {
    // With duplicate names the first one wins.
    for (const AnimatorParameter& p : parameters_)
        if (p.name == name) return &p;
    return nullptr;
}

}  // namespace engine
