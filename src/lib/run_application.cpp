/*
 * Runs the start-up steps in order: the context is built on its own thread, then the window runs
 * with it. A failed step ends the process through failStart, so later code can rely on the earlier
 * steps.
 */
#include "run_application.hpp"

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

namespace kvx {
namespace {

[[noreturn]] void failStart(const std::string& line) {
    std::fprintf(stderr, "%s\n", line.c_str());
    std::fflush(stderr);
    std::exit(kStartFailureExitCode);
}

} // namespace

void runApplication(const Startup& startup) {
    std::optional<Result<AppContext>> built;
    const Status threadRan = startup.runOnContextThread([&] { built.emplace(startup.buildContext()); });
    // Checked before the context, since a thread that never ran leaves it empty.
    if (!threadRan)
        failStart("fatal error: unable to create thread with 8MiB stack: " + threadRan.failure().description);
    if (!built || !*built)
        failStart("error: the generated application context failed while it was being created: " +
                  (built ? built->failure().description : std::string("it returned nothing")));

    const Status ran = startup.runWindow(built->value());
    if (!ran)
        failStart("fatal error: error while running the application: " + ran.failure().description);
}

} // namespace kvx
