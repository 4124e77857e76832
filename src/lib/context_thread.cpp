#include "context_thread.hpp"

#ifdef _WIN32
#include "windows_text.hpp"

#include <windows.h>
#else
#include <cstring>
#include <pthread.h>
#endif

namespace kvx {
namespace {

struct ThreadStart {
    std::string name;
    const std::function<void()>* job;
};

#ifdef _WIN32

// Windows 10's thread names; mingw-w64's headers do not declare the call yet.
void nameThisThread(const std::string& name) {
    using SetDescription = HRESULT(WINAPI*)(HANDLE, PCWSTR);
    const auto set = reinterpret_cast<SetDescription>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "SetThreadDescription")));
    if (set != nullptr)
        set(GetCurrentThread(), wideFromUtf8(name).c_str());
}

DWORD WINAPI threadMain(void* argument) {
    const auto* start = static_cast<const ThreadStart*>(argument);
    nameThisThread(start->name);
    (*start->job)();
    return 0;
}

} // namespace

Status runOnThreadWithStack(std::size_t stackBytes, const std::string& name,
                            const std::function<void()>& job) {
    ThreadStart start{name.substr(0, 15), &job};
    // CreateThread rather than _beginthreadex, whose stack size is 32 bits. The size is the
    // stack's reservation, as the stack size of a POSIX thread is.
    HANDLE thread =
        CreateThread(nullptr, stackBytes, &threadMain, &start, STACK_SIZE_PARAM_IS_A_RESERVATION, nullptr);
    if (thread == nullptr)
        return Failure{systemMessage(GetLastError())};
    const DWORD waited = WaitForSingleObject(thread, INFINITE);
    const DWORD error = GetLastError();
    CloseHandle(thread);
    if (waited != WAIT_OBJECT_0)
        return Failure{systemMessage(error)};
    return Done{};
}

#else

void* threadMain(void* argument) {
    const auto* start = static_cast<const ThreadStart*>(argument);
    pthread_setname_np(pthread_self(), start->name.c_str());
    (*start->job)();
    return nullptr;
}

Failure systemFailure(int code) {
    return Failure{std::strerror(code)};
}

} // namespace

Status runOnThreadWithStack(std::size_t stackBytes, const std::string& name,
                            const std::function<void()>& job) {
    pthread_attr_t attributes;
    if (const int code = pthread_attr_init(&attributes); code != 0)
        return systemFailure(code);
    struct AttributesGuard {
        pthread_attr_t* attributes;
        ~AttributesGuard() { pthread_attr_destroy(attributes); }
    } guard{&attributes};

    if (const int code = pthread_attr_setstacksize(&attributes, stackBytes); code != 0)
        return systemFailure(code);
    ThreadStart start{name.substr(0, 15), &job};
    pthread_t thread;
    if (const int code = pthread_create(&thread, &attributes, &threadMain, &start); code != 0)
        return systemFailure(code);
    if (const int code = pthread_join(thread, nullptr); code != 0)
        return systemFailure(code);
    return Done{};
}

#endif

Status runOnContextThread(const std::function<void()>& job) {
    return runOnThreadWithStack(kContextStackBytes, kContextThreadName, job);
}

} // namespace kvx
