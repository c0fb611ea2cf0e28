#pragma once
// Simple composed models built from primitives, for units that have no
// authored meshes: a humanoid of body, head, arms and legs whose limbs hang
// from pivot objects ("LegL", "LegR", "ArmL", "ArmR") that procedural
// animation can swing.
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace engine {

struct HumanoidLook {
    Color body{0.2f, 0.45f, 0.85f, 1.0f};
    Color skin{0.95f, 0.78f, 0.62f, 1.0f};
    Color legs{0.15f, 0.18f, 0.25f, 1.0f};
    bool gun = true;
    Color gunColor{0.12f, 0.12f, 0.12f, 1.0f};
};

struct HumanoidParts {
    GameObject* model = nullptr;  // the child holding every part
    GameObject* body = nullptr;
    GameObject* head = nullptr;
    GameObject* legL = nullptr;
    GameObject* legR = nullptr;
    GameObject* armL = nullptr;
    GameObject* armR = nullptr;
};

// Builds the model as a child "Model" of `root`, about 1.8 units tall,
// standing on y = 0 and facing +Z. Each part gets its own material.
HumanoidParts BuildHumanoid(GameObject& root, const HumanoidLook& look = {});

// A child of `parent`, placed and scaled, that draws one primitive in one
// colour (a material of its own, named as the part).
GameObject& Part(GameObject& parent, const char* name, PrimitiveType type, const Vector3& pos, const Vector3& scale,
                 const Color& c);

// A lit material of one colour (shared by whoever holds the pointer).
MaterialPtr MakeColorMaterial(const Color& c, const char* name = "Color");

}  // namespace engine
