#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"

using namespace engine;

TEST(Material, DefaultsAndNamedProperties) {
    Material m;
    EXPECT_EQ(m.color(), Color(1, 1, 1, 1));
    EXPECT_EQ(m.GetColor("_EmissionColor"), Color(0, 0, 0, 1));
    EXPECT_FALSE(m.HasProperty("_StencilComp"));
    m.SetInt("_StencilComp", static_cast<int>(StencilCompare::NotEqual));
    EXPECT_EQ(m.GetInt("_StencilComp"), 6);
    m.SetMainTextureOffset({0.25f, 1.5f});
    EXPECT_EQ(m.GetTextureOffset("_MainTex"), Vector2(0.25f, 1.5f));
    EXPECT_EQ(m.GetTextureScale("_MainTex"), Vector2(1.0f, 1.0f));
    EXPECT_FALSE(m.transparent());
    m.SetBlend(Material::Blend::Alpha);
    EXPECT_TRUE(m.transparent());
}

TEST(Renderer, MaterialMakesOneOwnCopyAndLeavesTheSharedOneAlone) {
    World world;
    auto shared = std::make_shared<Material>("Wall");
    shared->SetColor({0.5f, 0.5f, 0.5f, 1.0f});
    MeshRenderer& a = world.CreateGameObject("a").AddComponent<MeshRenderer>(PrimitiveType::Box, shared);
    MeshRenderer& b = world.CreateGameObject("b").AddComponent<MeshRenderer>(PrimitiveType::Box, shared);

    a.material().SetColor("_Color", {1, 0, 0, 1});
    Material* first = &a.material();
    EXPECT_EQ(&a.material(), first);  // kept, not copied again
    EXPECT_EQ(a.drawnMaterial().color(), Color(1, 0, 0, 1));
    EXPECT_EQ(shared->color(), Color(0.5f, 0.5f, 0.5f, 1.0f));
    EXPECT_EQ(&b.drawnMaterial(), shared.get());
}

// The grey-out of a bonus soldier: swap in a shared material, then give the
// renderer its own copy back; the copy keeps its colour and is not copied again.
TEST(Renderer, SwappingSharedMaterialsKeepsTheOwnCopy) {
    World world;
    MeshRenderer& r = world.CreateGameObject("s").AddComponent<MeshRenderer>(PrimitiveType::Capsule, std::make_shared<Material>());
    r.material().SetColor({0, 0, 1, 1});
    const MaterialPtr own = r.materialInstance();
    auto gray = std::make_shared<Material>("GrayMaterial");
    gray->SetColor({0.3f, 0.3f, 0.3f, 1});

    r.SetSharedMaterial(gray);
    EXPECT_EQ(r.drawnMaterial().color(), Color(0.3f, 0.3f, 0.3f, 1));
    r.SetSharedMaterial(own);
    EXPECT_EQ(&r.material(), own.get());
    EXPECT_EQ(r.material().color(), Color(0, 0, 1, 1));

    // Asking for material() while the gray one is on copies the gray one, never edits it.
    r.SetSharedMaterial(gray);
    r.material().SetColor({1, 1, 0, 1});
    EXPECT_EQ(gray->color(), Color(0.3f, 0.3f, 0.3f, 1));
}

TEST(Renderer, NoMaterialDrawsDefaultWhite) {
    World world;
    MeshRenderer& r = world.CreateGameObject("m").AddComponent<MeshRenderer>();
    EXPECT_EQ(r.drawnMaterial().color(), Color(1, 1, 1, 1));
    r.material().SetColor({0, 1, 0, 1});  // makes a fresh material
    EXPECT_EQ(r.drawnMaterial().color(), Color(0, 1, 0, 1));
}
