#pragma once

#include "result.hpp"

#include <cstddef>
#include <functional>
#include <string>

namespace kvx {

// The stack of the thread that builds the application context.
inline constexpr std::size_t kContextStackBytes = 8 * 1024 * 1024;
inline constexpr const char* kContextThreadName = "gen-app-context";

// Runs `job` on a new thread whose stack is `stackBytes`, named `name` (at most 15 characters),
// and waits for it to end. Fails with the system's description when the thread cannot be made.
Status runOnThreadWithStack(std::size_t stackBytes, const std::string& name,
                            const std::function<void()>& job);

// Runs the job on the thread that builds the application context: 8 MiB stack, named after its job.
Status runOnContextThread(const std::function<void()>& job);

} // namespace kvx
