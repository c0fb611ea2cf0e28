#include "engine/platform/StopSignal.h"

#include <csignal>
#include <initializer_list>

namespace engine::StopSignal {

namespace {

volatile std::sig_atomic_t received = 0;

extern "C" void OnStopSignal(int signal) { received = signal; }

}  // namespace

void Install() {
    struct sigaction stop {};
    stop.sa_handler = OnStopSignal;
    sigemptyset(&stop.sa_mask);
    // Restarted calls: the save writer's writes are not cut short. Reset to
    // the default once taken: the second signal kills.
    stop.sa_flags = SA_RESTART | SA_RESETHAND;
    for (const int s : {SIGTERM, SIGINT, SIGHUP}) sigaction(s, &stop, nullptr);
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGPIPE, &ignore, nullptr);
}

int Received() { return received; }

const char* Name(int signal) {
    switch (signal) {
        case SIGTERM: return "SIGTERM";
        case SIGINT: return "SIGINT";
        case SIGHUP: return "SIGHUP";
    }
    return "a signal";
}

}  // namespace engine::StopSignal
