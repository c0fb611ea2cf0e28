#include "content/WallNumber.h"

#include "engine/core/Transform.h"

namespace Harrowmere::Content {

void WallNumber::LateUpdate() {
    if (upright) transform().SetRotation(engine::IdentityRotation());
    const engine::TextMesh* text = source.Get();
    if (!text) return;
    for (const engine::Handle<engine::TextMesh>& h : outline)
        if (engine::TextMesh* copy = h.Get(); copy && copy->text() != text->text()) copy->SetText(text->text());
}

}  // namespace Harrowmere::Content
