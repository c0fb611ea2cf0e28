// Level parameters from the level index.
#include <gtest/gtest.h>

#include <climits>

#include "game/run/LevelData.h"

using Harrowmere::LevelData;

// Length grows by 9 a level from 36, so index 6 reaches 90 (36 + 6 * 9) and higher indexes stay
// there. Barriers rise by one a level from 3 to 9, while the soldier count can hold for two
// levels, as it does at 1 and 2.
TEST(LevelData, ParametersFollowTheLengthCurve) {
    struct Case {
        int index;
        float length;
        int soldiers;
        int barriers;
    };
    const Case cases[] = {
        {0, 36, 3, 3}, {1, 45, 4, 4}, {2, 54, 4, 5}, {3, 63, 5, 6},   {4, 72, 5, 7},
        {5, 81, 6, 8}, {6, 90, 7, 9}, {7, 90, 7, 9}, {100, 90, 7, 9},
        // Damaged progress files: the curve's ends hold and nothing overflows.
        {-1, 36, 3, 3}, {INT_MIN, 36, 3, 3}, {INT_MAX, 90, 7, 9},
    };
    for (const Case& c : cases) {
        const LevelData data(c.index);
        EXPECT_EQ(data.LevelLength(), c.length) << "index " << c.index;
        EXPECT_EQ(data.MaxSoldiers(), c.soldiers) << "index " << c.index;
        EXPECT_EQ(data.MaxBarriers(), c.barriers) << "index " << c.index;
    }
}
