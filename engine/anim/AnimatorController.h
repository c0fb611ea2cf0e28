#pragma once
// The animation controller resource: the parameters an animator offers and
// its layers. Registered with engine::Resources by the content
// ("Animators/Zombie_1") and shared, read-only, by every animator that uses it.
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class AnimatorParameterType { Float, Int, Bool, Trigger };

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Float;
    // Initial value; triggers start unset, bools are set when it is not 0.
    float defaultValue = 0.0f;
};

struct AnimatorControllerLayer {
    std::string name;
    // Whether the layer asks for inverse kinematics: the animator then runs
    // the OnAnimatorIK callbacks of its object once for this layer each frame.
    bool ikPass = false;
};

class AnimatorController {
public:
    AnimatorController() = default;
    AnimatorController(std::string name, std::vector<AnimatorParameter> parameters,
                       std::vector<AnimatorControllerLayer> layers = {{"Base Layer", false}});

    const std::string& name() const { return name_; }
    const std::vector<AnimatorParameter>& parameters() const { return parameters_; }
    const std::vector<AnimatorControllerLayer>& layers() const { return layers_; }
    // The parameter of that name, or nullptr; names are case-sensitive.
    const AnimatorParameter* FindParameter(std::string_view name) const;

private:
    std::string name_;
    std::vector<AnimatorParameter> parameters_;
    std::vector<AnimatorControllerLayer> layers_;
};

}  // namespace engine
