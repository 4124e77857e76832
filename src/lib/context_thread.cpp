#include "context_thread.hpp"

#include <cstring>
#include <pthread.h>

namespace kvx {
namespace {

struct ThreadStart {
    std::string name;
    const std::function<void()>* job;
};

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

Status runOnContextThread(const std::function<void()>& job) {
    return runOnThreadWithStack(kContextStackBytes, kContextThreadName, job);
}

} // namespace kvx
