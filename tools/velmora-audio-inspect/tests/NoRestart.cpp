// Preloaded into the program: a handler of SIGUSR1 installed without SA_RESTART, as a test
// harness may install one, so that the signal interrupts a blocked read with EINTR.
#include <csignal>

namespace {

void ignore(int) {}

__attribute__((constructor)) void installHandler() {
    struct sigaction action = {};
    action.sa_handler = ignore;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;
    sigaction(SIGUSR1, &action, nullptr);
}

}  // namespace
