#pragma once
// A texture drawn in its rect through a uv rectangle (no sprite atlas).
#include <string>

#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

class RawImage : public Graphic {
public:
    const std::string& texture() const { return texture_; }  // resource name
    void SetTexture(std::string name) { texture_ = std::move(name); }
    const Rect& uvRect() const { return uvRect_; }
    void SetUvRect(const Rect& r) { uvRect_ = r; }

    void PopulateMesh(std::vector<UIVertex>& out) const override;

private:
    std::string texture_;
    Rect uvRect_{0.0f, 0.0f, 1.0f, 1.0f};
};

}  // namespace engine::ui
