// The authored grid, camera rigs and income window, in the game scene run
// headless at 540 x 960 with the shipped soldier templates, the mouse
// reaching it through the engine's pointer path.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/CameraRigs.h"
#include "content/GameSceneRun.h"
#include "content/Grid.h"
#include "content/Scenes.h"
#include "content/Screens.h"
#include "content/Layers.h"
#include "engine/core/Camera.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Renderer.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/inventory/Cell.h"
#include "game/inventory/Inventory.h"
#include "game/inventory/InventoryDisplay.h"
#include "game/ui/PassiveIncome.h"
#include "kit/services/NotificationManager.h"

using namespace engine;
using namespace Harrowmere;
using namespace Oskvane::GameKit;
namespace grid = Harrowmere::Content::Grid;
namespace rigs = Harrowmere::Content::CameraRigs;
using content_test::kDt;

namespace {

class GridRun : public content_test::GameSceneRun {
protected:
    // Call it after Progress and after any change to the inventory data, because the scene builds
    // its squad and its offer from them while it loads.
    void Start() {
        LoadGameScene();
        display = InventoryDisplay::Instance().Get();
        ASSERT_NE(display, nullptr);
    }
    // In pixels, the unit the pointer is fed in; the depth that comes with the projected point is
    // dropped.
    static Vector2 Screen(const Vector3& p) { return Vector2(Camera::main()->WorldToScreenPoint(p)); }
    // Where a point shows, as a share of the screen's width and height.
    static Vector2 OnScreen(const Vector3& p) { return Screen(p) / Vector2(540.0f, 960.0f); }

    InventoryDisplay* display = nullptr;
};

// Ties together three things that must agree: the authored cell positions, the rounding in
// Cell::Snap and the colliders the pointer hits. Moving one of them alone breaks dragging.
TEST_F(GridRun, TheCellsStandWhereTheSnappingAssumesAndTakeThePointerOverWholeTiles) {
    Start();
    ASSERT_EQ(display->Cells().size(), 9u);
    for (int id = 0; id < 9; ++id) {
        SCOPED_TRACE(id);
        const Cell& cell = *display->Cells()[static_cast<size_t>(id)];
        const Vector3 at = cell.transform().position();
        EXPECT_EQ(at, grid::kCellPositions[static_cast<size_t>(id)]);
        // A point above a cell's centre must come back unchanged, height included; otherwise a
        // soldier dropped there would settle off its tile.
        EXPECT_EQ(Cell::Snap(at + Vector3(0.0f, 2.0f, 0.0f)), at + Vector3(0.0f, 2.0f, 0.0f));
        EXPECT_EQ(cell.gameObject().layer(), Content::Layers::Ground);
        // As wide and as deep as the spacing, so neighbouring cells meet edge to edge and a
        // pointer between two tiles still finds one of them.
        EXPECT_EQ(cell.GetComponent<BoxCollider>()->size().x, Cell::CellSpacing);
        EXPECT_EQ(cell.GetComponent<BoxCollider>()->size().z, Cell::CellSpacing);
        ASSERT_TRUE(cell.grabVolume);
        EXPECT_EQ(cell.grabVolume->gameObject().layer(), grid::kLayer);
        EXPECT_NE(cell.mergeMaterial, cell.InitMaterial());
    }
    // The grab volumes' layer ignores every layer, its own included, so the volumes serve rays and
    // never push a body.
    for (int layer = 0; layer < LayerMask::kLayerCount; ++layer)
        EXPECT_TRUE(Physics::GetIgnoreLayerCollision(grid::kLayer, layer)) << layer;
    const Effect* marker = DataBase::GetEffect(grid::kPossibleMergeEffect);
    ASSERT_NE(marker, nullptr);
    EXPECT_EQ(marker->destroyTime, 0.0f);  // stays until the grid removes it
    ASSERT_NE(DataBase::GetEffect(grid::kMergeEffect), nullptr);
    EXPECT_TRUE(DataBase::GetEffect(grid::kMergeEffect)->Important());
    ASSERT_NE(DataBase::GetEffect(grid::kBuyEffect), nullptr);
    EXPECT_GT(DataBase::GetEffect(grid::kBuyEffect)->destroyTime, 0.0f);
    EXPECT_EQ(display->MergeEffect(), grid::kMergeEffect);
}

TEST_F(GridRun, TheSceneBuildsTheSavedSquadAndTheMouseMergesTwoSoldiers) {
    Progress(2);  // past the tutorial's level
    // Two equal pairs, but only the 3s may merge: their cells 0 and 4 carry the marker, while cell
    // 2 with its 9 carries none.
    auto& cells = Inventory::Data().data;
    cells[0] = cells[4] = "Soldier_3";
    cells[2] = cells[5] = "Soldier_9";
    Start();
    ASSERT_EQ(display->Soldiers().size(), 4u);
    EXPECT_EQ(Soldier::TakenSoldiers().size(), 4u);
    EXPECT_EQ(LiveEffects(std::string(grid::kPossibleMergeEffect), grid::kCellPositions[0]), 1);
    EXPECT_EQ(LiveEffects(std::string(grid::kPossibleMergeEffect), grid::kCellPositions[4]), 1);
    EXPECT_EQ(LiveEffects(std::string(grid::kPossibleMergeEffect), grid::kCellPositions[2]), 0);
    EXPECT_EQ(Camera::main()->transform().position(), rigs::kPre.Offset());

    // The press aims 1.2 above the tile, at the height of the soldier's body, and the release at
    // the tile of cell 4. Two of Soldier_3 become one Soldier_4 in the target cell, and cell 0 is
    // left empty.
    Drag(Screen(grid::kCellPositions[0] + Vector3(0.0f, 1.2f, 0.0f)), Screen(grid::kCellPositions[4]));
    EXPECT_EQ(Inventory::Data().data[0], "");
    EXPECT_EQ(Inventory::Data().data[4], "Soldier_4");
    EXPECT_EQ(LiveEffects(std::string(grid::kMergeEffect), grid::kCellPositions[4]), 1);
    const GameObject* merged = display->Cells()[4]->Soldier();
    ASSERT_NE(merged, nullptr);
    EXPECT_EQ(merged->name(), "Soldier_4");
    EXPECT_TRUE(merged->GetComponent<Soldier>()->Taken());
    // On disk too.
    SaveLoad::ResetForTests();
    // With the copy in memory dropped, the merged soldier can only come from the file.
    SaveLoad::Init();
    EXPECT_EQ(SaveLoad::InventoryData().data.at(4), "Soldier_4");
}

TEST_F(GridRun, TheStartRigShowsTheWholeGridBetweenTheShopAndTheLabels) {
    struct Case {
        int level;
        float bottom, top;  // the band of the screen's height the grid must stay in
    };
    // Shares of the height, counted from the bottom: on a 960 pixel screen level 1 allows 288 to
    // 768, and level 0 allows 192 to 720. Both cases load the scene into the same world, one after
    // the other.
    for (const Case c : {Case{1, 0.3f, 0.8f}, Case{0, 0.2f, 0.75f}}) {
        SCOPED_TRACE(c.level);
        Progress(c.level);
        Start();
        const float h = grid::kTileSize * 0.5f;
        for (const Vector3& cell : grid::kCellPositions) {
            // The tile's four corners, and a point 2.4 above its centre so that whatever stands on
            // the tile has to fit the band as well.
            for (const Vector3& corner : {cell + Vector3(-h, 0, -h), cell + Vector3(h, 0, -h), cell + Vector3(-h, 0, h),
                                          cell + Vector3(h, 0, h), cell + Vector3(0, 2.4f, 0)}) {
                const Vector2 s = OnScreen(corner);
                EXPECT_GT(s.x, 0.08f);
                EXPECT_LT(s.x, 0.92f);
                EXPECT_GT(s.y, c.bottom);
                EXPECT_LT(s.y, c.top);
            }
        }
    }
}

TEST_F(GridRun, AnOfferOpensTheIncomeWindowAndItsButtonPaysIt) {
    // No coins, income level 3 and a last start three hours before the fixed clock must come to an
    // offer of 86. As the balance starts at 0, it equals the offer once the button has paid.
    Progress(1, 0, 3, 3 * kHour);
    Start();
    GameObject* window = world.Find("IncomeWindow");
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(window->activeInHierarchy());
    EXPECT_EQ(world.FindObjectOfType<PassiveIncome>()->info->text(), PassiveIncome::OfferText(86, 3));
    // The veil keeps the grid from the finger while the offer waits.
    Drag(Screen(grid::kCellPositions[0] + Vector3(0.0f, 1.2f, 0.0f)), Screen(grid::kCellPositions[8]));
    // Had the drag reached the grid, the soldier would have left cell 0 for cell 8.
    EXPECT_EQ(Inventory::Data().data[0], "Soldier_1");

    const GameObject* button = world.Find(Content::Controls::kCollect);
    ASSERT_NE(button, nullptr);
    ClickAt(button->GetComponent<ui::RectTransform>()->ScreenRect().center());
    EXPECT_EQ(GameController::Coins(), 86);
    EXPECT_FALSE(window->activeSelf());
}

}  // namespace
