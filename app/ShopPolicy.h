#pragma once
// Between runs the bot shops as a plain player would, through the start
// screen's controls and the grid, one gesture at a time, each chosen from
// the screen and the grid as they stand:
//   1. a window in front (the passive income's, the tutorial's) is closed
//      with its button;
//   2. a soldier is bought whenever the soldier button takes a press;
//   3. two soldiers of the same grade below the top merge, the lowest such
//      grade first, onto the middle column where one of them stands there
//      (else the later cell's onto the earlier's);
//   4. the strongest soldier outside the middle column moves into its
//      first free cell, back to front: a squad in one column passes any gap
//      in a row of walls, where one as wide as two cells loses a member to
//      every row with a single gap (the squad keeps its grid's shape);
//   5. POWER is bought while it can be paid and costs at most half the
//      next soldier (a soldier adds a recruit's fire, a POWER level 4 % of
//      the squad's), and INCOME likewise while its level is below half of
//      POWER's (it pays for the time away from the game; POWER wins runs).
// When none of these applies there is nothing left to do. On the first
// level (no shop and no play button; the stick lies over the screen and a
// touch would start the run) it only closes windows.
#include <map>
#include <optional>

#include "app/Gesture.h"
#include "engine/core/Math.h"

namespace engine {
class World;
}

namespace app {

class ShopPolicy {
public:
    // The next gesture on the start screen, or none.
    static std::optional<Gesture> Next(const engine::World& world);
    // The saved grid's soldiers: grade by cell, locked cells left out.
    static std::map<int, int> Grades();
    // Where on screen (pixels, y up) a press takes the soldier of the cell:
    // just inside the top of its grab volume on the camera's side, so the
    // ray passes over the grab volume of the cell in front; and where its
    // tile is, to drop on. None without the grid or a camera.
    static std::optional<engine::Vector2> GrabPoint(int cell);
    static std::optional<engine::Vector2> TilePoint(int cell);
};

}  // namespace app
