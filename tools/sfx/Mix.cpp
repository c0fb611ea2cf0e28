#include "tools/sfx/Mix.h"

#include <cmath>
#include <cstdio>

namespace sfx {

namespace {

// Heard loudness per role. The music sits underneath; the shots and blows
// a little over it (the rifle fires up to 6.7 times a second for a whole
// run); what comes many at once (bullet hits, steps, the gate's knock every
// 2 s) under it, as texture; the interface and the pickups over the action,
// the pickups most (they are the reward); the big moments on top.
struct RoleLevel {
    Role role;
    const char* name;
    double lufs;
};
constexpr RoleLevel kLevels[] = {
    {Role::Texture, "texture", -26.0}, {Role::Combat, "combat", -20.0}, {Role::Interface, "interface", -18.0},
    {Role::Pickup, "pickup", -16.0},   {Role::Big, "big", -14.0},       {Role::Music, "music", -22.0},
};

struct FileRole {
    std::string_view stem;
    Role role;
};
constexpr FileRole kFiles[] = {
    {"Hit", Role::Texture},         {"Footstep", Role::Texture},  {"GateKnock", Role::Texture},
    {"Rifle", Role::Combat},        {"HeavyRifle", Role::Combat}, {"Claw", Role::Combat},
    {"ZombieDeath", Role::Combat},  {"Click", Role::Interface},   {"Buy", Role::Interface},
    {"Merge", Role::Interface},     {"Coin", Role::Pickup},       {"Take", Role::Pickup},
    {"WallBonus", Role::Pickup},    {"WallBreak", Role::Big},     {"GateOpen", Role::Big},
    {"BossSlam", Role::Big},        {"BossDeath", Role::Big},     {"Win", Role::Big},
    {"Lose", Role::Big},            {"Forward", Role::Music},     {"Rally", Role::Music},
};

const RoleLevel& LevelOf(Role role) {
    for (const RoleLevel& l : kLevels)
        if (l.role == role) return l;
    return kLevels[0];
}

// A 16-bit file cannot hold less than half a step.
constexpr double kZero = 0.5 / 32767.0;

std::string Format(const char* format, double a, double b = 0.0) {
    char text[160];
    std::snprintf(text, sizeof text, format, a, b);
    return text;
}

}  // namespace

const char* RoleName(Role role) { return LevelOf(role).name; }
double TargetLufs(Role role) { return LevelOf(role).lufs; }

bool RoleOf(std::string_view stem, Role& role) {
    if (const std::size_t take = stem.rfind('_'); take != std::string_view::npos) stem = stem.substr(0, take);
    for (const FileRole& f : kFiles)
        if (f.stem == stem) {
            role = f.role;
            return true;
        }
    return false;
}

void SetLoudness(Samples& interleaved, int channels, double rate, double lufs) {
    const double now = IntegratedLoudness(interleaved, channels, rate);
    if (now <= -120.0) return;
    const double gain = DbToGain(lufs - now);
    for (double& v : interleaved) v *= gain;
}

Checked Measure(const std::string& stem, const Samples& interleaved, int channels, double rate, std::size_t loopFrames) {
    Checked c;
    c.name = stem;
    c.known = RoleOf(stem, c.role);
    c.figures = Analyse(interleaved, channels, rate);
    c.loop = loopFrames > 0;
    if (c.loop) c.join = LoopJoin(interleaved, channels, rate, loopFrames);
    return c;
}

std::vector<std::string> Problems(const Checked& c) {
    std::vector<std::string> out;
    const Figures& f = c.figures;
    if (!c.known) return {"has no role in the mix (tools/sfx/Mix.cpp)"};
    const double target = TargetLufs(c.role);
    if (std::abs(f.lufs - target) > kLoudnessTolerance)
        out.push_back(Format("loudness %.1f LUFS, its role's target is %.1f", f.lufs, target));
    if (f.peakDb > kPeakCeilingDb + 0.01) out.push_back(Format("peak %.2f dBFS, over %.0f", f.peakDb, kPeakCeilingDb));
    if (f.dc > kDcBound) out.push_back(Format("DC %.5f, over %.3f", f.dc, kDcBound));
    if (!c.loop) {
        if (f.first > kZero) out.push_back(Format("first sample %.5f, not zero", f.first));
        if (f.last > kZero) out.push_back(Format("last sample %.5f, not zero", f.last));
        return out;
    }
    // A loop decoded from Vorbis is never exactly zero anywhere: its ends
    // must be no bigger a step out of and into silence than it usually makes.
    const Join& j = c.join;
    if (std::abs(j.levelStepDb) > kJoinLevelStepDb) out.push_back(Format("the loop's level jumps %+.1f dB at its join", j.levelStepDb));
    if (j.step > j.usualStep) out.push_back(Format("the loop jumps %.4f at its join, over its usual %.4f", j.step, j.usualStep));
    if (f.first > j.usualStep) out.push_back(Format("first sample %.4f, over its usual step %.4f", f.first, j.usualStep));
    if (f.last > j.usualStep) out.push_back(Format("last sample %.4f, over its usual step %.4f", f.last, j.usualStep));
    return out;
}

std::string TableHeader() {
    return "file              role        target    LUFS   phone    peak       DC   centre  <200Hz  seconds   join dB  join step";
}

std::string TableRow(const Checked& c) {
    const Figures& f = c.figures;
    char line[256];
    const int n = std::snprintf(line, sizeof line, "%-17s %-10s %7.1f %7.1f %7.1f %7.1f %8.5f %8.0f %7.2f %8.3f", c.name.c_str(),
                                c.known ? RoleName(c.role) : "?", c.known ? TargetLufs(c.role) : 0.0, f.lufs, f.phoneLufs,
                                f.peakDb, f.dc, f.centroidHz, f.low, f.seconds);
    if (c.loop && n > 0 && static_cast<std::size_t>(n) < sizeof line)
        std::snprintf(line + n, sizeof line - static_cast<std::size_t>(n), " %9.1f %6.4f/%.4f", c.join.levelStepDb, c.join.step,
                      c.join.usualStep);
    return line;
}

}  // namespace sfx
