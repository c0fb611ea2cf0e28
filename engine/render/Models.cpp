/*
 * Builds figures out of coloured primitives as trees of game objects. BuildHumanoid hangs
 * everything under one Model child of the root and returns pointers to the parts; Part makes the
 * visible shapes, Pivot the bare joints.
 */
#include "engine/render/Models.h"

#include "engine/render/Renderer.h"

namespace engine {

namespace {
// Has no mesh and sets no scale, so turning it swings the limb hung below about the hip or
// shoulder without skewing it.
GameObject& Pivot(GameObject& parent, const char* name, const Vector3& pos) {
    GameObject& go = parent.CreateChild(name);
    go.transform().SetLocalPosition(pos);
    return go;
}
}  // namespace

MaterialPtr MakeColorMaterial(const Color& c, const char* name) {
    auto m = std::make_shared<Material>(name);
    m->SetColor(c);
    return m;
}

GameObject& Part(GameObject& parent, const char* name, PrimitiveType type, const Vector3& pos, const Vector3& scale,
                 const Color& c) {
    GameObject& go = parent.CreateChild(name);
    go.transform().SetLocalPosition(pos);
    go.transform().SetLocalScale(scale);
    // Each part gets a material of its own, so recolouring one leaves the others alone.
    go.AddComponent<MeshRenderer>(type, MakeColorMaterial(c, name));
    return go;
}

HumanoidParts BuildHumanoid(GameObject& root, const HumanoidLook& look) {
    HumanoidParts p;
    GameObject& model = root.CreateChild("Model");
    p.model = &model;
    // The capsule mesh is 2 high, so 0.33 makes it 0.66: it spans y 0.77 to 1.43, where the head
    // (radius 0.17) begins.
    p.body = &Part(model, "Body", PrimitiveType::Capsule, {0.0f, 1.1f, 0.0f}, {0.5f, 0.33f, 0.32f}, look.body);
    p.head = &Part(model, "Head", PrimitiveType::Sphere, {0.0f, 1.6f, 0.0f}, Vector3(0.34f), look.skin);
    p.legL = &Pivot(model, "LegL", {-0.12f, 0.75f, 0.0f});
    p.legR = &Pivot(model, "LegR", {0.12f, 0.75f, 0.0f});
    // The sole lands at 0.75 - 0.37 - 0.375 = 0.005, just above the model's origin.
    Part(*p.legL, "Leg", PrimitiveType::Box, {0.0f, -0.37f, 0.0f}, {0.17f, 0.75f, 0.2f}, look.legs);
    Part(*p.legR, "Leg", PrimitiveType::Box, {0.0f, -0.37f, 0.0f}, {0.17f, 0.75f, 0.2f}, look.legs);
    p.armL = &Pivot(model, "ArmL", {-0.32f, 1.35f, 0.0f});
    p.armR = &Pivot(model, "ArmR", {0.32f, 1.35f, 0.0f});
    Part(*p.armL, "Arm", PrimitiveType::Box, {0.0f, -0.28f, 0.0f}, {0.13f, 0.58f, 0.14f}, look.body);
    Part(*p.armR, "Arm", PrimitiveType::Box, {0.0f, -0.28f, 0.0f}, {0.13f, 0.58f, 0.14f}, look.body);
    if (look.gun) Part(model, "Gun", PrimitiveType::Box, {0.18f, 1.05f, 0.35f}, {0.1f, 0.12f, 0.6f}, look.gunColor);
    return p;
}

}  // namespace engine
