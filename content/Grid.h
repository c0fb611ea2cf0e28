#pragma once
// The squad grid as the game scene holds it: nine cells at the positions
// the drag snapping assumes, their tile and merge materials, the holders of
// the soldiers and the merge markers, the merge cursor, an invisible
// "Ground" floor under and around the grid that the drag ray hits off the
// grid too, and the grid's three effects ("PossibleMergeEffect",
// "MergeEffect", "BuyEffect"). docs/level-loop-and-inventory.md gives the
// reason for each number.
//
// Layers: the tiles and the floor are on "Ground" (the drag ray's layer);
// each cell's grab volume, where its soldier stands, is on "Grid", which
// collides with nothing. BuildGrid points the scene's pointer raycast at
// these two layers only: the soldiers' own colliders, bullets and zombies
// never take a touch.
#include <array>
#include <string_view>

#include "engine/core/Math.h"

namespace engine {
class World;
}

namespace Harrowmere {
class InventoryDisplay;
}

namespace Harrowmere::Content {

namespace Grid {
inline constexpr int kLayer = 13;
inline constexpr const char* kLayerName = "Grid";

inline constexpr std::string_view kPossibleMergeEffect = "PossibleMergeEffect";
inline constexpr std::string_view kMergeEffect = "MergeEffect";
inline constexpr std::string_view kBuyEffect = "BuyEffect";

// Cell positions in id order: the back row first (nearest the camera), each
// row centre, left, right, so that a small squad stands centred.
inline constexpr std::array<engine::Vector3, 9> kCellPositions{{
    {0.0f, 0.0f, 0.0f}, {-1.5f, 0.0f, 0.0f}, {1.5f, 0.0f, 0.0f},
    {0.0f, 0.0f, 1.5f}, {-1.5f, 0.0f, 1.5f}, {1.5f, 0.0f, 1.5f},
    {0.0f, 0.0f, 3.0f}, {-1.5f, 0.0f, 3.0f}, {1.5f, 0.0f, 3.0f},
}};

// A tile is drawn 1.4 across (a gap of 0.1 between neighbours) but takes
// the pointer over the full 1.5, so the tile under the pointer is always
// the one the cursor snaps to.
inline constexpr float kTileSize = 1.4f;
inline constexpr float kTileHeight = 0.02f;
inline constexpr engine::Vector3 kTileCollider{1.5f, 0.1f, 1.5f};
inline constexpr engine::Vector3 kTileColliderCentre{0.0f, -0.04f, 0.0f};  // top at 0.01
// The grab volume: a grade-9 soldier (2.4 tall) standing on the cell.
inline constexpr engine::Vector3 kGrabVolume{1.0f, 2.4f, 1.0f};
// The floor: far wider than any drag can reach on screen; top at y = 0.
inline constexpr engine::Vector3 kFloorSize{60.0f, 0.2f, 60.0f};
inline constexpr float kCursorSize = 1.3f;
inline constexpr float kMarkerSize = 1.2f;

inline constexpr engine::Color kTile{1.0f, 1.0f, 1.0f, 0.85f};
inline constexpr engine::Color kMerge{0.55f, 1.0f, 0.35f, 1.0f};
inline constexpr engine::Color kCursor{1.0f, 0.84f, 0.2f, 0.95f};
inline constexpr engine::Color kMarker{0.55f, 1.0f, 0.35f, 0.9f};
inline constexpr engine::Color kGold{1.0f, 0.84f, 0.3f, 1.0f};
inline constexpr engine::Color kPuff{0.82f, 0.9f, 1.0f, 0.7f};
}  // namespace Grid

// The "Grid" layer, the tile and ring textures and the grid's effect
// templates. Idempotent; runs with the other content before the template
// database loads.
void RegisterGridResources();

// Builds the grid into the scene at the origin and returns its display.
// The scene's level controller must be created before it (see
// InventoryDisplay).
InventoryDisplay& BuildGrid(engine::World& world);

}  // namespace Harrowmere::Content
