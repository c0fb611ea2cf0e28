#pragma once
// The desktop run loop: window, renderer, input, sound device, then the
// shared start-up and one world frame per displayed frame.
#include "app/Options.h"

namespace app {

// Returns the process exit code. With --frames N the run stops after N
// frames (each with the fixed frame time, so the pictures are reproducible);
// --screenshot FILE writes frame N (60 without --frames) as PNG; --stats
// prints a JSON line with frame-time figures at exit; --exit-after-first-frame
// stops after the first frame of the game scene and prints the cold start.
int RunDesktop(const AppOptions& options);

}  // namespace app
