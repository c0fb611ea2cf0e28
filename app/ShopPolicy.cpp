#include "app/ShopPolicy.h"

#include <algorithm>
#include <array>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "content/Screens.h"
#include "engine/core/Camera.h"
#include "engine/core/World.h"
#include "game/inventory/Cell.h"
#include "game/inventory/Inventory.h"
#include "game/inventory/InventoryDisplay.h"
#include "kit/progress/GameController.h"

namespace app {

using engine::Vector2;
using engine::Vector3;
using Harrowmere::Inventory;
using Oskvane::GameKit::GameController;
namespace Controls = Harrowmere::Content::Controls;

namespace {

// Just inside the top of a grab volume (2.4 high, 1 deep), on the camera's side.
constexpr Vector3 kGrab{0.0f, 2.3f, -0.4f};

std::optional<Gesture> ClickIfPressable(const engine::World& world, const char* control) {
    const auto view = Harrowmere::Content::FindControl(world, control);
    if (!view || !view->pressable) return std::nullopt;
    return Gesture::Click(view->rect.center());
}

std::optional<Vector2> OnScreen(int cellId, const Vector3& offset) {
    const Harrowmere::InventoryDisplay* display = Harrowmere::InventoryDisplay::Instance().Get();
    const Harrowmere::Cell* cell = display ? display->CellById(cellId) : nullptr;
    const engine::Camera* cam = engine::Camera::main();
    if (!cell || !cam) return std::nullopt;
    return Vector2(cam->WorldToScreenPoint(cell->transform().position() + offset));
}

// The cells of the middle column, back to front: a squad standing there is
// one soldier wide and passes any gap in a row of walls.
constexpr std::array<int, 3> kMiddle{0, 3, 6};

bool InMiddle(int cell) { return std::find(kMiddle.begin(), kMiddle.end(), cell) != kMiddle.end(); }

std::optional<Gesture> DragCell(int from, int to) {
    const std::optional<Vector2> body = ShopPolicy::GrabPoint(from);
    const std::optional<Vector2> drop = ShopPolicy::TilePoint(to);
    if (!body || !drop) return std::nullopt;
    return Gesture::Drag(*body, *drop);
}

// The drag that merges the lowest pair of equal grades below the top, if any.
std::optional<Gesture> Merge(const std::map<int, int>& grades) {
    for (int grade = 1; grade < Inventory::TopGrade; ++grade) {
        std::vector<int> cells;
        for (const auto& [cell, g] : grades)
            if (g == grade) cells.push_back(cell);
        if (cells.size() < 2) continue;
        // Onto the middle column where one of them stands there.
        std::stable_partition(cells.begin(), cells.end(), InMiddle);
        return DragCell(cells[1], cells[0]);
    }
    return std::nullopt;
}

// The strongest soldier outside the middle column into its first free cell.
std::optional<Gesture> LineUp(const std::map<int, int>& grades) {
    const auto free = std::find_if(kMiddle.begin(), kMiddle.end(), [&](int c) {
        return c < Inventory::Data().unlockedCells && !grades.contains(c);
    });
    if (free == kMiddle.end()) return std::nullopt;
    std::optional<std::pair<int, int>> best;  // cell, grade
    for (const auto& [cell, grade] : grades)
        if (!InMiddle(cell) && (!best || grade > best->second)) best = {cell, grade};
    if (!best) return std::nullopt;
    return DragCell(best->first, *free);
}

// An upgrade while it can be paid and costs at most half the next soldier
// (a soldier adds a whole recruit's fire, a POWER level 4 % of the squad's:
// the upgrade is the better buy only once the squad is large), POWER first;
// INCOME only while its level is below half of POWER's: it pays for time
// away, where POWER wins runs.
bool Cheap(int price) { return 2 * price <= Inventory::GetSoldierPrice(); }

std::optional<Gesture> Upgrade(const engine::World& world) {
    if (Cheap(GameController::GetUpgradePrice()))
        if (auto power = ClickIfPressable(world, Controls::kUpgrade)) return power;
    if (GameController::Income() * 2 < GameController::Damage() && Cheap(GameController::GetIncomePrice()))
        return ClickIfPressable(world, Controls::kIncome);
    return std::nullopt;
}

}  // namespace

std::optional<Vector2> ShopPolicy::GrabPoint(int cell) { return OnScreen(cell, kGrab); }

std::optional<Vector2> ShopPolicy::TilePoint(int cell) { return OnScreen(cell, Vector3(0.0f)); }

std::map<int, int> ShopPolicy::Grades() {
    std::map<int, int> grades;
    for (const auto& [cell, id] : Inventory::Data().data) {
        int grade = 0;
        if (cell < Inventory::Data().unlockedCells && Inventory::TryParseGrade(id, grade)) grades.emplace(cell, grade);
    }
    return grades;
}

std::optional<Gesture> ShopPolicy::Next(const engine::World& world) {
    for (const char* window : {Controls::kCollect, Controls::kTutorialOk})
        if (auto close = ClickIfPressable(world, window)) return close;
    if (!Harrowmere::Content::FindControl(world, Controls::kPlay)) return std::nullopt;
    if (auto buy = ClickIfPressable(world, Controls::kSoldier)) return buy;
    const std::map<int, int> grades = Grades();
    if (auto merge = Merge(grades)) return merge;
    if (auto line = LineUp(grades)) return line;
    return Upgrade(world);
}

}  // namespace app
