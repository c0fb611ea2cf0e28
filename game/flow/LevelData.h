#pragma once
// The parameters a level's track is built from, computed from the level
// index: the track grows by 9 units a level from 36 and stops at 90 (index 6).
namespace Harrowmere {

class LevelData {
public:
    static constexpr int MinLength = 36;
    static constexpr int MaxLength = 90;

    explicit LevelData(int levelIndex);

    // Track length along the run direction: clamp(9 i + 36, 36, 90).
    float LevelLength() const { return levelLength_; }
    // LevelLength / 15 truncated, plus 1.
    int MaxSoldiers() const { return maxSoldiers_; }
    // LevelLength / 10 truncated.
    int MaxBarriers() const { return maxBarriers_; }

private:
    float levelLength_;
    int maxSoldiers_;
    int maxBarriers_;
};

}  // namespace Harrowmere
