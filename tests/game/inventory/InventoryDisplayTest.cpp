// The grid view and its drag-and-drop, driven by the finger through the
// engine's pointer path on a small headless scene.
#include <gtest/gtest.h>

#include "GridScene.h"
#include "game/combat/Soldier.h"
#include "game/inventory/Inventory.h"
#include "kit/progress/GameController.h"

namespace grid_test {

using Oskvane::GameKit::GameController;

// Needs no scene. Positions are 1.5 apart, so a coordinate divided by 1.5 is rounded, halves to
// even, then held to -1..1 in x and 0..2 in z. For 2.25 that is 1.5, rounded to 2: z becomes 3,
// while x is held at 1 and becomes 1.5.
TEST(CellSnap, HalvesGoToTheEvenPositionAndFarPointsStayOnTheGrid) {
    struct Case {
        Vector3 point, snapped;
    };
    const Case cases[] = {
        {{0.75f, 2.0f, 0.75f}, {0.0f, 2.0f, 0.0f}},      // 0.5 spacings: to 0
        {{2.25f, 2.0f, 2.25f}, {1.5f, 2.0f, 3.0f}},      // 1.5 spacings: to 2, x clamped
        {{-0.75f, 2.0f, 3.75f}, {0.0f, 2.0f, 3.0f}},     // -0.5 to 0; 2.5 to 2
        {{-2.25f, 2.5f, 1.2f}, {-1.5f, 2.5f, 1.5f}},     // the height stays
        {{1.2f, 2.0f, -0.74f}, {1.5f, 2.0f, 0.0f}},
        {{-400.0f, 2.0f, 900.0f}, {-1.5f, 2.0f, 3.0f}},  // far away: the corner
        {{55.0f, 2.0f, -80.0f}, {1.5f, 2.0f, 0.0f}},
    };
    for (const Case& c : cases) {
        // Exact comparison works because multiples of 1.5 have exact float values.
        const Vector3 s = Cell::Snap(c.point);
        EXPECT_EQ(s, c.snapped) << c.point.x << ", " << c.point.z;
    }
}

// One press followed by several moves and no release, so each case starts from where the last one
// left the finger.
TEST_F(GridScene, DraggingFarOutsideTheGridKeepsTheSoldierOnTheNinePositions) {
    SetGrid({"Soldier_1"});
    Build();
    GameObject* soldier = display->Cells()[0]->Soldier();
    ASSERT_NE(soldier, nullptr);
    struct Case {
        Vector3 ground;  // where the finger points on the floor
        float x, z;      // the grid position the soldier stands over
    };
    // For example, (3.2, 4.7) is 2.13 and 3.13 spacings, rounded to 2 and 3 and held at 1 and 2,
    // which gives (1.5, 3).
    const Case cases[] = {
        {{-20.0f, 0.0f, 1.5f}, -1.5f, 1.5f}, {{20.0f, 0.0f, -3.0f}, 1.5f, 0.0f}, {{0.0f, 0.0f, 25.0f}, 0.0f, 3.0f},
        {{-9.0f, 0.0f, 20.0f}, -1.5f, 3.0f}, {{3.2f, 0.0f, 4.7f}, 1.5f, 3.0f},   {{0.1f, 0.0f, 1.6f}, 0.0f, 1.5f},
    };
    Press(Screen(kCells[0] + Vector3(0.0f, 1.2f, 0.0f)));
    for (const Case& c : cases) {
        MoveTo(Screen(c.ground));
        const Vector3 at = soldier->transform().position();
        EXPECT_EQ(at.x, c.x) << c.ground.x << ", " << c.ground.z;
        EXPECT_EQ(at.z, c.z) << c.ground.x << ", " << c.ground.z;
        // A tile's top is 0.01 above the floor, so the height is 2 or 2.01 and the tolerance
        // covers both.
        EXPECT_NEAR(at.y, 2.0f, 0.02f);  // 2 above the floor or a tile's top
        EXPECT_TRUE(display->MergeCursor()->activeSelf());
        // 1.9 below a soldier held 2 up leaves the cursor about 0.1 above the ground.
        EXPECT_EQ(display->MergeCursor()->transform().position(), at - Vector3(0.0f, 1.9f, 0.0f));
    }
    // The drag began on cell 0. The last move ends over cell 3, yet no drop is recorded while the
    // finger is still down.
    EXPECT_EQ(Inventory::DragId(), 0);
    EXPECT_EQ(Inventory::DropId(), -1);
}

TEST_F(GridScene, ADragGraysOtherGradesLightsSameGradeCellsAndAReleaseOffTheGridPutsEverythingBack) {
    SetGrid({"Soldier_9", "Soldier_9", "Soldier_5", "Soldier_5"});
    Build();
    const std::vector<std::string> before = Record();
    EXPECT_EQ(MarkerCells(), (std::vector<int>{2, 3}));  // the grade-9 pair has none
    const auto cell = [&](int id) { return display->Cells()[static_cast<size_t>(id)].Get(); };

    Press(Screen(kCells[0] + Vector3(0.0f, 1.2f, 0.0f)));
    // Outside the tiles, which end at x 2.25 and z 3.75. Snapping would still put the soldier over
    // cell 8 at (1.5, 3), so the unchanged record below shows that the finger decides the drop,
    // not the soldier's snapped position.
    MoveTo(Screen({6.0f, 0.0f, 9.0f}));
    EXPECT_TRUE(display->Dragging());
    // One click when the drag starts; the release adds the second.
    EXPECT_EQ(Clicks(), 1);
    EXPECT_TRUE(MarkerCells().empty());
    EXPECT_FALSE(Gray(*cell(0)->Soldier()));
    EXPECT_FALSE(Gray(*cell(1)->Soldier()));  // same id keeps its colours...
    EXPECT_TRUE(Gray(*cell(2)->Soldier()));
    EXPECT_TRUE(Gray(*cell(3)->Soldier()));
    // The renderer on the cell object itself is its tile, apart from the soldier's own renderer.
    const auto material = [&](int id) { return cell(id)->GetComponent<MeshRenderer>()->sharedMaterial(); };
    EXPECT_EQ(material(1), merge);  // ...and its cell lights, grade 9 too
    EXPECT_EQ(material(0), tile);
    EXPECT_EQ(material(2), tile);

    Release();
    EXPECT_EQ(Record(), before);
    // Putting the soldier back must not raise a change event, not even one with the same contents.
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(MergeEffects(), 0);
    EXPECT_FALSE(display->Dragging());
    EXPECT_FALSE(display->MergeCursor()->activeSelf());
    EXPECT_EQ(Clicks(), 2);
    EXPECT_EQ(cell(0)->Soldier()->transform().position(), kCells[0]);
    for (int id = 0; id < 4; ++id) {
        EXPECT_FALSE(Gray(*cell(id)->Soldier())) << id;
        EXPECT_EQ(material(id), tile) << id;
    }
    EXPECT_EQ(MarkerCells(), (std::vector<int>{2, 3}));
}

// The starting grid may be short, since SetGrid empties the rest. The expected record must list
// all nine cells: it is compared with Record() as a whole and indexed by cell id.
struct DropCase {
    const char* name;
    std::vector<std::string> grid;
    int from, to;
    std::vector<std::string> after;  // the record afterwards
    bool merged;
};

// GridScene is already a gtest Test, so just the parameter interface is added; TestWithParam would
// bring in a second Test base.
class GridDrop : public GridScene, public ::testing::WithParamInterface<DropCase> {};

TEST_P(GridDrop, AMergePlaysTheEffectOnTheDropCellAndAMoveOrSwapPlaysNone) {
    const DropCase& c = GetParam();
    SetGrid(c.grid);
    Build();
    // Taken before the drag, while Record() still holds the starting grid. A merge, move or swap
    // touches two cells but must raise one event; a drop that changes nothing raises none.
    const int changesExpected = c.after == Record() ? 0 : 1;
    DragSoldier(c.from, kCells[static_cast<size_t>(c.to)]);
    EXPECT_EQ(Record(), c.after);
    EXPECT_EQ(changes, changesExpected);
    EXPECT_EQ(MergeEffectsAt(c.to), c.merged ? 1 : 0);
    // Together with the line above, this shows that no effect plays on another cell.
    EXPECT_EQ(MergeEffects(), c.merged ? 1 : 0);
    // The view follows the record, cell by cell.
    for (int id = 0; id < 9; ++id) {
        // Null for an empty cell, which the next check turns into an empty name to match the
        // record.
        const GameObject* standing = display->Cells()[static_cast<size_t>(id)]->Soldier();
        const std::string& want = c.after[static_cast<size_t>(id)];
        EXPECT_EQ(standing ? standing->name() : "", want) << id;
        if (standing) {
            EXPECT_EQ(standing->transform().position(), kCells[static_cast<size_t>(id)]) << id;
        }
    }
}

const std::string E;  // an empty cell

// In Merge, two of grade 3 become one of grade 4 on the drop cell and the source empties. Two of
// grade 9 have no higher grade to become and stay as they are, as does a soldier dropped on its
// own cell beside an equal one. The case names become part of the test names, so they must be
// unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Drops, GridDrop,
    ::testing::Values(
        DropCase{"Merge", {"Soldier_3", E, E, E, "Soldier_3"}, 0, 4, {E, E, E, E, "Soldier_4", E, E, E, E}, true},
        DropCase{"Swap", {"Soldier_1", E, E, E, "Soldier_2"}, 0, 4, {"Soldier_2", E, E, E, "Soldier_1", E, E, E, E}, false},
        DropCase{"Move", {"Soldier_1"}, 0, 8, {E, E, E, E, E, E, E, E, "Soldier_1"}, false},
        DropCase{"GradeNinePair", {"Soldier_9", E, "Soldier_9"}, 0, 2, {"Soldier_9", E, "Soldier_9", E, E, E, E, E, E}, false},
        DropCase{"OwnCell", {"Soldier_3", "Soldier_3"}, 1, 1, {"Soldier_3", "Soldier_3", E, E, E, E, E, E, E}, false},
        DropCase{"FromTheFrontRow", {E, E, E, E, E, E, "Soldier_2", "Soldier_2"}, 6, 7, {E, E, E, E, E, E, E, "Soldier_3", E}, true}),
    [](const ::testing::TestParamInfo<DropCase>& info) { return std::string(info.param.name); });

TEST_F(GridScene, MarkersStandOnEveryPairButNeverOnGradeNine) {
    Build();
    struct Case {
        std::vector<std::string> grid;
        std::vector<int> markers;
    };
    // Equal soldiers need not be neighbours, as with cells 2 and 8, and three alike get three
    // markers. The grids differ in length (5, 3, 4, 9, 1), so the size printed on failure tells
    // which case it was.
    const Case cases[] = {
        {{"Soldier_1", "Soldier_1", "Soldier_9", "Soldier_9", "Soldier_2"}, {0, 1}},
        {{"Soldier_9", "Soldier_9", "Soldier_9"}, {}},
        {{"Soldier_3", E, "Soldier_3", "Soldier_3"}, {0, 2, 3}},
        {{"Soldier_1", "Soldier_2", "Soldier_8", E, E, E, E, E, "Soldier_8"}, {2, 8}},
        {{"Soldier_4"}, {}},
    };
    for (const Case& c : cases) {
        SetGrid(c.grid);
        // SetGrid raises no event, so without this call the view would still show the previous
        // case.
        display->UpdateView();  // as the model's change event does
        EXPECT_EQ(MarkerCells(), c.markers) << c.grid.size();
        // Lets objects destroyed by the update leave the world before the next case.
        Frame();
    }
}

TEST_F(GridScene, APressOnASoldiersBodyTakesThatSoldierNotTheCellBehindIt) {
    // The chest of the soldier on cell 0 shows over cell 3's tile.
    SetGrid({"Soldier_1", E, E, "Soldier_2"});
    Build();
    // The line from the camera through the chest meets the ground at about z 0.9, on cell 3's
    // tile, which begins at 0.75. It enters cell 0's grab volume first, so soldier 1 must move and
    // soldier 2 must stay.
    DragSoldier(0, kCells[8]);
    EXPECT_EQ(Record(), (std::vector<std::string>{E, E, E, "Soldier_2", E, E, E, E, "Soldier_1"}));
}

TEST_F(GridScene, ADragFromAnEmptyCellDoesNothing) {
    SetGrid({"Soldier_1", "Soldier_1"});
    Build();
    // On its way the line also passes through cell 2's grab volume, near x 1.29 and height 1.21.
    // Cell 2 must therefore stay empty in this grid too.
    Press(Screen(kCells[5]));  // nothing stands in front of it
    MoveTo(Screen(kCells[0]));
    EXPECT_FALSE(display->Dragging());
    EXPECT_FALSE(display->MergeCursor()->activeSelf());
    Release();
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(Clicks(), 0);
    // The markers still stand; a drag that had started would have hidden them.
    EXPECT_EQ(MarkerCells(), (std::vector<int>{0, 1}));
}

TEST_F(GridScene, TheRunKeepsTheSquadAndTheReturnToPreRebuildsItFromTheRecord) {
    SetGrid({"Soldier_2", "Soldier_2"});
    Build();
    // A copy of the handles, not a reference, so the old squad can still be checked after the
    // display has rebuilt its list.
    const std::vector<Handle<GameObject>> squad = display->Soldiers();
    ASSERT_EQ(squad.size(), 2u);

    GameController::StartGame();
    Frame();
    EXPECT_TRUE(MarkerCells().empty());
    for (const Handle<Cell>& cell : display->Cells()) EXPECT_FALSE(cell->gameObject().activeSelf());
    for (const Handle<GameObject>& s : squad) {
        ASSERT_TRUE(s);
        // The soldiers outlive the start of the run and are marked as taken, while their cells are
        // switched off.
        EXPECT_TRUE(s->GetComponent<Soldier>()->Taken());
    }
    // No cell hears the finger during the run.
    Press(Screen(kCells[0] + Vector3(0.0f, 1.2f, 0.0f)));
    MoveTo(Screen(kCells[1]));
    Release();
    EXPECT_FALSE(display->Dragging());

    GameController::GameOver(false);
    GameController::RestartGame();
    Frame();
    // The old handles read as empty, so the two soldiers counted next are new objects, built from
    // the unchanged record.
    for (const Handle<GameObject>& s : squad) EXPECT_FALSE(s);  // removed at the end of the frame
    ASSERT_EQ(display->Soldiers().size(), 2u);
    for (const Handle<Cell>& cell : display->Cells()) EXPECT_TRUE(cell->gameObject().activeSelf());
    EXPECT_EQ(display->Cells()[0]->Soldier()->name(), "Soldier_2");
    EXPECT_EQ(MarkerCells(), (std::vector<int>{0, 1}));
}

// Templates exist for grades 1 to 9, so "Soldier_x" finds none. The soldiers on either side must
// still be built and still be marked as a pair, while the bad id gets no marker.
TEST_F(GridScene, ASoldierIdTheDatabaseLacksLeavesOnlyItsCellEmpty) {
    SetGrid({"Soldier_1", "Soldier_x", "Soldier_1"});
    Build();
    EXPECT_EQ(display->Cells()[1]->Soldier(), nullptr);
    EXPECT_EQ(display->Soldiers().size(), 2u);
    EXPECT_EQ(MarkerCells(), (std::vector<int>{0, 2}));
}

}  // namespace grid_test
