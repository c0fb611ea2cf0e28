#pragma once
// A small grid scene for the display tests, run headless frame by frame:
// the game state on a temporary data folder, a level controller created
// before the grid (as the game scene does), the screens' hub with a click
// sound, a main camera over the grid, and the nine cells with their tiles
// on "Ground", grab volumes, a floor under and around them, the holders and
// the cursor. The soldier and effect templates are test-local: boxes with
// a soldier component, one colour per grade, and effects that only count.
//
// The finger reaches the grid through engine::Input and the event system,
// as the player's does: screen points come from the camera.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "engine/core/Camera.h"
#include "engine/core/Input.h"
#include "engine/core/World.h"
#include "engine/platform/android/EmulatedAndroid.h"
#include "engine/render/Material.h"
#include "game/inventory/Cell.h"
#include "game/inventory/InventoryDisplay.h"
#include "kit/feedback/SoundContainer.h"
#include "support/DataFolder.h"

namespace grid_test {

using namespace engine;
using namespace Harrowmere;

inline constexpr float kDt = 0.02f;  // one physics step per frame
inline constexpr int kGridLayer = 13;
inline constexpr const char* kMergeEffect = "TestMerge";

// The grid's nine positions in cell-id order (row by row from the camera).
inline constexpr std::array<Vector3, 9> kCells{{
    {0.0f, 0.0f, 0.0f}, {-1.5f, 0.0f, 0.0f}, {1.5f, 0.0f, 0.0f},
    {0.0f, 0.0f, 1.5f}, {-1.5f, 0.0f, 1.5f}, {1.5f, 0.0f, 1.5f},
    {0.0f, 0.0f, 3.0f}, {-1.5f, 0.0f, 3.0f}, {1.5f, 0.0f, 3.0f},
}};

class GridScene : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The record the display builds from: soldier ids by cell ("" = empty).
    // Call before Build().
    static void SetGrid(const std::vector<std::string>& ids);
    // The scene, and its first frame (the starts).
    void Build();
    void Frame(int n = 1) {
        for (int i = 0; i < n; ++i) world.Frame(kDt);
    }

    // Where a world point shows on the screen.
    Vector2 Screen(const Vector3& world) const;
    // The finger: down at a point, moved in a few steps (a frame each), up.
    void Press(const Vector2& at);
    void MoveTo(const Vector2& to, int steps = 4);
    void Release();
    // A whole drag from a soldier's chest to a ground point.
    void DragSoldier(int fromCell, const Vector3& toGround);

    // The record's soldier ids, by cell.
    static std::vector<std::string> Record();
    // Markers standing (active, not destroyed) and the cells they stand on.
    std::vector<int> MarkerCells() const;
    int MergeEffectsAt(int cell) const;
    int MergeEffects() const;
    bool Gray(const GameObject& soldier) const;
    // Click feedback so far (each vibrates 10 ms on the emulated device).
    int Clicks() const;

    test_support::DataFolder folder{"grid"};
    World world;
    InventoryDisplay* display = nullptr;
    Camera* camera = nullptr;
    Oskvane::GameKit::SoundContainer* sounds = nullptr;
    std::shared_ptr<engine::android::EmulatedAndroid> device = std::make_shared<engine::android::EmulatedAndroid>();
    MaterialPtr gray;
    MaterialPtr tile;
    MaterialPtr merge;
    int changes = 0;  // Inventory::onChanged since Build

private:
    static void ResetStatics();
    void RegisterTemplates();
    Cell& AddCell(GameObject& root, int id);

    Vector2 finger_{0.0f};
    bool held_ = false;
};

}  // namespace grid_test
