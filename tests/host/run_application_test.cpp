/*
 * Runs the program's start-up with single steps replaced, to check its order, its threads and its
 * fatal exits. The context is built on a separate thread, then the window runs on the caller's
 * thread. A failure at any of these steps ends the process with code 101 and a message on stderr,
 * so those cases run in a child process, while the successful one runs in place.
 */
#include "context_thread.hpp"
#include "run_application.hpp"

#include <cstdio>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <thread>

namespace kvx {
namespace {

using ::testing::AllOf;
using ::testing::ExitedWithCode;
using ::testing::HasSubstr;
using ::testing::Not;

// The start-up of the real program with its window replaced by one that only says it was opened.
Startup startupWithoutWindow() {
    return {
        .runOnContextThread = runOnContextThread,
        .buildContext = [] { return buildAppContext(); },
        .runWindow =
            [](const AppContext&) {
                // The death tests match the child's stderr, so this line has to go there for them
                // to prove that the window was or was not reached.
                std::fputs("window opened\n", stderr);
                return Status{Done{}};
            },
    };
}

class RunApplicationDeathTest : public ::testing::Test {
  protected:
    // The threadsafe style starts the test program afresh for the child instead of continuing from
    // a bare fork, which matters because start-up creates threads.
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

TEST_F(RunApplicationDeathTest, ExitsWith101WhenTheContextThreadCannotBeCreated) {
    Startup startup = startupWithoutWindow();
    // A real refusal by the system: a stack larger than any address space (Windows only reserves
    // a stack, and 64 TiB may well fit there).
    startup.runOnContextThread = [](const std::function<void()>& job) {
        // This asks for 2^62 bytes. The expected message still says 8MiB, so that text does not
        // follow the size requested here.
        return runOnThreadWithStack(std::size_t{1} << 62, kContextThreadName, job);
    };
    EXPECT_EXIT(runApplication(startup), ExitedWithCode(101),
                AllOf(HasSubstr("fatal error: unable to create thread with 8MiB stack: "),
                      Not(HasSubstr("window opened"))));
}

TEST_F(RunApplicationDeathTest, ExitsWith101WhenTheContextFailsToBuild) {
    Startup startup = startupWithoutWindow();
    startup.buildContext = [] {
        // The failure is returned as a value on the context thread and must still reach the
        // calling thread, which reports it and leaves without opening the window.
        return Result<AppContext>(Failure{"the resource table has no /index.html"});
    };
    EXPECT_EXIT(runApplication(startup), ExitedWithCode(101),
                AllOf(HasSubstr("the generated application context failed while it was being created: the "
                                "resource table has no /index.html\n"),
                      Not(HasSubstr("window opened"))));
}

TEST_F(RunApplicationDeathTest, ExitsWith101WhenTheWindowCannotRun) {
    Startup startup = startupWithoutWindow();
    startup.runWindow = [](const AppContext&) { return Status{Failure{"cannot open the display"}}; };
    EXPECT_EXIT(runApplication(startup), ExitedWithCode(101),
                HasSubstr("fatal error: error while running the application: cannot open the display\n"));
}

TEST(RunApplication, BuildsTheContextOnTheContextThreadThenRunsTheWindowOnTheCallingThread) {
    Startup startup = startupWithoutWindow();
    // A default id belongs to no running thread, so the check on windowOn fails if the window step
    // was never called.
    std::thread::id builtOn{};
    std::thread::id windowOn{};
    std::string title;
    startup.buildContext = [&] {
        builtOn = std::this_thread::get_id();
        return buildAppContext();
    };
    startup.runWindow = [&](const AppContext& context) {
        windowOn = std::this_thread::get_id();
        // Reading the title here shows that the context built on the other thread is the one
        // handed to the window.
        title = context.mainWindow.title;
        return Status{Done{}};
    };
    runApplication(startup);
    EXPECT_NE(builtOn, std::this_thread::get_id());
    EXPECT_EQ(windowOn, std::this_thread::get_id());
    EXPECT_EQ(title, "Cinderwake Dialogue Creator");
}

} // namespace
} // namespace kvx
