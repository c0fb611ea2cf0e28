#pragma once
// SIGTERM, SIGINT and SIGHUP as a request to stop: the handler only notes
// the signal (all a handler may safely do), and the frame loops read it and
// end the run as closing the window does: the saves are flushed, a recording
// is written and the final line printed. A second signal of the same kind
// ends the process at once, as it would without a handler, for a run that
// does not get to its next frame. SIGPIPE is ignored: a reader that has gone
// away makes a write fail, it does not kill the game.
namespace engine::StopSignal {

void Install();
// The signal that asked the run to stop, or 0.
int Received();
// "SIGTERM", "SIGINT" or "SIGHUP".
const char* Name(int signal);

}  // namespace engine::StopSignal
