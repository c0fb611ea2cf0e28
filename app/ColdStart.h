#pragma once
// Cold-start figures: how long the process took from its exec to the first
// interactive frame (the first frame of the scene after the boot, drawn and
// shown), and what the time went on. Steps are marked as they end; the
// figure from exec comes from the kernel's record of the process start,
// which counts in clock ticks (10 ms), rounded down: it is an upper bound.
#include <string>
#include <vector>

namespace app {

class ColdStart {
public:
    // The process-wide clock, started by the first call (main calls it first).
    static ColdStart& Get();

    // Ends the step `name` now: its length runs from the previous mark.
    void Mark(const char* name);
    // Milliseconds from the exec to now; negative when the kernel does not say.
    static double SinceExecMs();
    // {"sinceExecMs":..,"sinceMainMs":..,"steps":{"<name>":ms,...}}
    std::string Json() const;

private:
    ColdStart();
    struct Step {
        const char* name;
        double ms;
    };
    double startMs_;
    double lastMs_;
    std::vector<Step> steps_;
};

}  // namespace app
