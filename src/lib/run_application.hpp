#pragma once

#include "app_context.hpp"
#include "result.hpp"

#include <functional>

namespace kvx {

// The steps of start-up. The defaults run the real program; tests swap single steps to see how a
// failure ends the process.
struct Startup {
    // Runs the job on the context thread and waits for it.
    std::function<Status(const std::function<void()>& job)> runOnContextThread;
    std::function<Result<AppContext>()> buildContext;
    // Opens the window and runs the event loop until it is closed.
    std::function<Status(const AppContext&)> runWindow;
};

inline constexpr int kStartFailureExitCode = 101;

// Builds the context on its own thread, then runs the window. On a failure it writes one line to
// stderr and ends the process with exit code 101; it returns once the window has been closed.
void runApplication(const Startup& startup);

// The program's own start-up (defined beside the window backend).
void runApplication();

} // namespace kvx
