#pragma once
// Text in the 3D world (a wall's hit points). It lies in its object's local
// XY plane and reads correctly from the -Z side, like a quad. Game code
// sets it through the "text" string property or SetText.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class TextMesh : public Component {
public:
    enum class Anchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };
    enum class Alignment { Left, Center, Right };

    const std::string& text() const { return text_; }
    void SetText(std::string t) { text_ = std::move(t); }

    float characterSize = 1.0f;  // height of one line in local units
    Color color{1.0f, 1.0f, 1.0f, 1.0f};
    Anchor anchor = Anchor::MiddleCenter;
    Alignment alignment = Alignment::Center;

    bool SetStringProperty(std::string_view name, const std::string& value) override;
    bool GetStringProperty(std::string_view name, std::string& out) const override;

private:
    std::string text_;
};

}  // namespace engine
