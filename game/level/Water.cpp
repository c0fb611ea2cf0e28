/*
 * Moves the offset on each frame even while no renderer is set to receive it.
 */
#include "game/level/Water.h"

#include "engine/core/Time.h"

namespace Harrowmere {

void Water::Update() {
    offset += scrollSpeed * engine::Time::deltaTime();
    if (engine::MeshRenderer* r = meshRenderer.Get()) r->material().SetMainTextureOffset(offset);
}

}  // namespace Harrowmere
