/*
 * Runs jobs on threads made by the code under test and has each job report on the thread it finds
 * itself in. factsOfThisThread gathers stack size, name and id through the platform's own calls,
 * and the tests compare these with what was asked for. Other cases ask for stack sizes the system
 * refuses or rounds up.
 */
#include "context_thread.hpp"

#include <gtest/gtest.h>
#include <thread>

#ifdef _WIN32
#include "windows_text.hpp"

#include <windows.h>
#else
#include <pthread.h>
#endif

namespace kvx {
namespace {

struct ThreadFacts {
    std::size_t stackBytes = 0;
    std::string name;
    std::thread::id id{};
};

ThreadFacts factsOfThisThread() {
    ThreadFacts facts;
#ifdef _WIN32
    // The reserved range of the stack: what CreateThread was asked for, rounded to 64 KiB.
    ULONG_PTR low = 0;
    ULONG_PTR high = 0;
    GetCurrentThreadStackLimits(&low, &high);
    facts.stackBytes = high - low;
    using GetDescription = HRESULT(WINAPI*)(HANDLE, PWSTR*);
    // Looked up at run time because older Windows versions lack GetThreadDescription; the name
    // then stays empty.
    const auto get = reinterpret_cast<GetDescription>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "GetThreadDescription")));
    wchar_t* name = nullptr;
    if (get != nullptr && SUCCEEDED(get(GetCurrentThread(), &name))) {
        // The system allocated this text, so it is copied before LocalFree releases it.
        facts.name = utf8FromWide(name);
        LocalFree(name);
    }
#else
    pthread_attr_t attributes;
    if (pthread_getattr_np(pthread_self(), &attributes) == 0) {
        pthread_attr_getstacksize(&attributes, &facts.stackBytes);
        pthread_attr_destroy(&attributes);
    }
    // Linux limits a thread name to 16 bytes with its terminating zero; "gen-app-context" has 15
    // characters and just fits.
    char name[16] = {};
    pthread_getname_np(pthread_self(), name, sizeof name);
    facts.name = name;
#endif
    facts.id = std::this_thread::get_id();
    return facts;
}

TEST(ContextThread, RunsTheJobOnAThreadOfItsOwnWithAn8MiBStackAndWaits) {
    ThreadFacts seen;
    // The job writes to seen without a lock, so reading it below relies on the call returning only
    // after the job has ended.
    const Status ran = runOnContextThread([&] { seen = factsOfThisThread(); });
    ASSERT_TRUE(ran) << ran.failure().description;
    EXPECT_EQ(seen.stackBytes, 8u * 1024 * 1024);
    EXPECT_EQ(seen.name, "gen-app-context");
    EXPECT_NE(seen.id, std::this_thread::get_id());
}

TEST(ContextThread, ReportsTheSystemsReasonWhenTheThreadCannotBeMade) {
    bool ran = false;
    // Far more than any address space (x86-64 gives a process 47 bits): the system refuses.
    const Status status = runOnThreadWithStack(std::size_t{1} << 62, "too-big", [&] { ran = true; });
    ASSERT_FALSE(status);
    // A refused thread must not lead to the job being run some other way, such as on the caller's
    // thread.
    EXPECT_FALSE(ran);
    EXPECT_FALSE(status.failure().description.empty());
}

#ifdef _WIN32
TEST(ContextThread, RoundsAStackSmallerThanTheSystemMinimumUp) {
    // Windows takes any size and reserves at least its allocation granularity.
    ThreadFacts seen;
    const Status status = runOnThreadWithStack(16, "tiny", [&] { seen = factsOfThisThread(); });
    ASSERT_TRUE(status) << status.failure().description;
    EXPECT_GE(seen.stackBytes, 64u * 1024);
}
#else
TEST(ContextThread, RefusesAStackSmallerThanTheSystemMinimum) {
    const Status status = runOnThreadWithStack(16, "tiny", [] {});
    ASSERT_FALSE(status);
    // This is the system's text for EINVAL, which pthreads gives for a stack below its minimum.
    EXPECT_EQ(status.failure().description, "Invalid argument");
}
#endif

} // namespace
} // namespace kvx
