#pragma once
// The mix: what every file is for, how loud that role is heard, and the
// checks a file must pass before the tool writes it and while it is kept.
// Levels are set by loudness (LUFS, Analysis.h), not by peak, so a sustained
// sound and a short one of the same role are heard alike; every clip plays
// at volume 1, so the file's loudness is what the player hears.
#include <string>
#include <string_view>
#include <vector>

#include "tools/sfx/Analysis.h"

namespace sfx {

enum class Role { Texture, Combat, Interface, Pickup, Big, Music };

inline constexpr double kLoudnessTolerance = 0.5;  // LU either side of the role's target
inline constexpr double kPeakCeilingDb = -3.0;     // the mixer's soft limit starts here
inline constexpr double kDcBound = 0.001;          // -60 dBFS of offset at most
inline constexpr double kJoinLevelStepDb = 3.0;    // a loop's level either side of its join

const char* RoleName(Role role);
double TargetLufs(Role role);
// The role of a file by its stem ("Rifle_2" is a "Rifle"); false for a
// file the mix does not know.
bool RoleOf(std::string_view stem, Role& role);

// One gain that puts the clip's integrated loudness at `lufs`.
void SetLoudness(Samples& interleaved, int channels, double rate, double lufs);

// A file as the mix sees it: its figures and, for music, its loop's join.
struct Checked {
    std::string name;
    Role role = Role::Texture;
    bool known = false;
    Figures figures;
    bool loop = false;
    Join join;
};
Checked Measure(const std::string& stem, const Samples& interleaved, int channels, double rate, std::size_t loopFrames = 0);

// What is wrong with the file; empty when it passes: a known role, its
// loudness within the tolerance of the target, the peak at or under the
// ceiling, DC under the bound; an effect starts and ends on zero; a music
// loop meets its start in level and with no bigger a step than it usually
// makes, and starts and ends no bigger a step from silence.
std::vector<std::string> Problems(const Checked& c);

std::string TableHeader();
std::string TableRow(const Checked& c);

}  // namespace sfx
