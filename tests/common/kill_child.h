#pragma once

// A routine run in a child process that is killed part-way, as a power cut
// or a kill would end the program: at a point the routine reaches (the child
// kills itself there), or after a random delay chosen by the parent. The
// parent then looks at what the kill left. The child never returns into the
// test framework: it ends by the kill or by _exit.

#include <sys/wait.h>
#include <unistd.h>
#include <chrono>
#include <csignal>
#include <functional>
#include <random>
#include <thread>

namespace kx::test {

// Called by the child at the point it is to die.
[[noreturn]] inline void killThisProcess() {
    ::kill(::getpid(), SIGKILL);
    for (;;) ::pause();
}

// How the child ended.
struct ChildEnd {
    bool killed = false;  // by SIGKILL (the test's kill)
    int exitCode = -1;    // when it ended by itself
};

// Runs body in a child; kills it after delay unless it ends first (no delay:
// waits for it). Exit code 0 when body returned, 1 when it threw.
inline ChildEnd runKilledChild(const std::function<void()>& body,
                               std::chrono::microseconds delay = std::chrono::microseconds(-1)) {
    const pid_t child = ::fork();
    if (child == 0) {
        int code = 0;
        try {
            body();
        } catch (...) {
            code = 1;
        }
        ::_exit(code);
    }
    ChildEnd end;
    if (child < 0) return end;
    if (delay.count() >= 0) {
        std::this_thread::sleep_for(delay);
        ::kill(child, SIGKILL);
    }
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    end.killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    if (WIFEXITED(status)) end.exitCode = WEXITSTATUS(status);
    return end;
}

// Delays spread over a routine's running time, from a fixed seed so a
// failure repeats.
inline std::vector<std::chrono::microseconds> killDelays(std::chrono::microseconds span, int n,
                                                         unsigned seed = 20261217) {
    std::mt19937 random(seed);
    std::uniform_int_distribution<long long> pick(0, std::max<long long>(span.count(), 1));
    std::vector<std::chrono::microseconds> out;
    for (int i = 0; i < n; ++i) out.emplace_back(pick(random));
    return out;
}

}  // namespace kx::test
