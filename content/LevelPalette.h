#pragma once
// The authored colours and sizes of the level content (walls, barriers,
// arena, scenery), in one place so the templates, the scene and the tests
// read the same values. docs/level.md gives the reason for each.
#include <array>

#include "engine/core/Math.h"

namespace Harrowmere::Content::LevelPalette {

using engine::Color;

// --- walls ------------------------------------------------------------------
// Wall colour by hp / 50: pale green, yellow, orange, deep red. Hue and
// lightness both change (relative luminance 0.90, 0.87, 0.61, 0.20), so the
// order still reads without colour vision.
struct GradientKey {
    Color color;
    float time;
};
inline constexpr std::array<GradientKey, 4> kWallKeys{{
    {{0.78f, 0.96f, 0.70f, 1.0f}, 0.0f},
    {{1.00f, 0.88f, 0.35f, 1.0f}, 0.35f},
    {{0.97f, 0.55f, 0.18f, 1.0f}, 0.65f},
    {{0.68f, 0.07f, 0.09f, 1.0f}, 1.0f},
}};
inline constexpr Color kNumber{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr Color kNumberOutline{0.08f, 0.06f, 0.10f, 1.0f};
// Light concrete chunks; the wall tints them when it breaks.
inline constexpr Color kDebris{0.92f, 0.92f, 0.90f, 1.0f};
inline constexpr Color kMarker{0.52f, 0.53f, 0.55f, 1.0f};  // the bonus soldiers' grey
inline constexpr Color kMarkerRing{1.0f, 0.84f, 0.25f, 1.0f};
inline constexpr Color kHazardYellow{1.0f, 0.80f, 0.10f, 1.0f};
inline constexpr Color kHazardBlack{0.10f, 0.10f, 0.12f, 1.0f};
inline constexpr Color kRail{0.30f, 0.32f, 0.36f, 1.0f};
// A wall's side edges: dark against every wall colour and the road.
inline constexpr Color kWallEdge{0.08f, 0.08f, 0.11f, 1.0f};
inline constexpr Color kHub{0.55f, 0.58f, 0.62f, 1.0f};

// Wall geometry: four slots 2 units apart cover the track (x -3.95 .. 3.95),
// a fused pair exactly covers its two slots.
inline constexpr std::array<float, 4> kSlotX{-3.0f, -1.0f, 1.0f, 3.0f};
inline constexpr engine::Vector3 kWallSize{1.9f, 2.0f, 0.5f};
// A standing wall's face stands kWallFace ahead of (towards the squad from)
// its object: the soldiers' wall rule reads the object's z and harms only a
// soldier with the object more than 1 unit ahead. A soldier (radius 0.3 and
// more) against the face has it 1.2 or more ahead and dies; one scraping
// the wall's side has it at most 0.9 ahead and is spared. kWallSetBack is
// where the body's centre sits. Spinning walls turn about their centre and
// stand back that distance as a whole instead.
inline constexpr float kWallFace = 0.9f;
inline constexpr float kWallSetBack = kWallFace - kWallSize.z * 0.5f;
inline constexpr float kNumberSize = 1.1f;         // line height, local units
inline constexpr float kNumberHeight = 1.05f;      // centre of the number above the ground
inline constexpr float kOutline = 0.06f;           // outline offset, local units
inline constexpr float kSweeperZ = -3.5f;          // the sideways slider runs ahead of its row
inline constexpr float kSpinSpeed = 60.0f;         // degrees per second
inline constexpr int kSlideChance = 50;            // percent starting at the minus end

// --- arena and track ends ---------------------------------------------------
// Local to the helicopter, which stands at z = LevelLength.
inline constexpr float kGateZ = 5.0f;
inline constexpr float kGateWidth = 7.0f;
inline constexpr float kSpawnerZ = 8.0f;
inline constexpr float kArenaStart = 5.0f, kArenaEnd = 35.0f, kArenaHalfWidth = 7.0f;
inline constexpr float kHelicopterZ = 30.0f;
// The track's walkable ground runs from here to the gate of the longest
// track (90 + 5), in world z.
inline constexpr float kTrackNavStart = -5.0f;
inline constexpr float kTrackHalfWidth = 4.0f;
// The road runs this far back from the helicopter: behind the start of the
// longest track (90) by 10, past anything the camera shows.
inline constexpr float kRoadLength = 100.0f;
// The arena's walkable floor is narrower than its fence: room for the
// spawner's 6-unit spread and the crowd, and a smaller mesh to build.
inline constexpr float kArenaNavHalfWidth = 5.0f;
// Navigation cells of 0.3 units: the mesh of a level builds inside the load
// budget, and the narrowest gap a zombie must find (an open wall slot, 2.1
// units) stays open after the 0.6-unit erosion on each side.
inline constexpr float kNavCellSize = 0.3f;

inline constexpr Color kGate{0.32f, 0.34f, 0.38f, 1.0f};
inline constexpr Color kGateFrame{0.22f, 0.22f, 0.25f, 1.0f};
inline constexpr Color kArenaFloor{0.66f, 0.60f, 0.50f, 1.0f};
inline constexpr Color kFence{0.45f, 0.33f, 0.22f, 1.0f};
inline constexpr Color kHelipad{0.25f, 0.26f, 0.28f, 1.0f};
inline constexpr Color kHeliBody{0.36f, 0.45f, 0.28f, 1.0f};
inline constexpr Color kHeliGlass{0.60f, 0.82f, 0.95f, 1.0f};
inline constexpr Color kHeliDark{0.15f, 0.16f, 0.17f, 1.0f};

// --- scenery ----------------------------------------------------------------
inline constexpr int kSceneryPieces = 4;  // 160 units: the ring's front stays beyond the fog
inline constexpr Color kRoad{0.62f, 0.60f, 0.58f, 1.0f};
inline constexpr Color kGrass{0.35f, 0.62f, 0.30f, 1.0f};
inline constexpr Color kKerbRed{0.85f, 0.20f, 0.20f, 1.0f};
inline constexpr Color kKerbWhite{0.95f, 0.95f, 0.95f, 1.0f};
inline constexpr Color kTrunk{0.45f, 0.30f, 0.18f, 1.0f};
inline constexpr Color kCrown{0.20f, 0.52f, 0.22f, 1.0f};
inline constexpr Color kWaterDeep{0.16f, 0.45f, 0.70f, 1.0f};
inline constexpr Color kWaterLight{0.40f, 0.70f, 0.90f, 1.0f};
inline constexpr engine::Vector2 kWaterScroll{0.0f, -0.12f};  // texture units per second, flowing towards the squad
inline constexpr float kRiverX = 12.5f, kRiverHalfWidth = 3.0f;

}  // namespace Harrowmere::Content::LevelPalette
