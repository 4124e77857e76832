#pragma once

#include <string>
#include <utility>
#include <variant>

namespace kvx {

// What went wrong, in words fit for the one stderr line at the edge.
struct Failure {
    std::string description;
};

// A value or the failure that prevented it. Errors travel as values inside the host and are only
// turned into a stderr line and an exit code by runApplication.
template <typename T> class Result {
  public:
    Result(T value) : state_(std::move(value)) {}
    Result(Failure failure) : state_(std::move(failure)) {}

    bool ok() const { return std::holds_alternative<T>(state_); }
    explicit operator bool() const { return ok(); }

    const T& value() const& { return std::get<T>(state_); }
    T&& value() && { return std::get<T>(std::move(state_)); }
    const T* operator->() const { return &value(); }
    const Failure& failure() const { return std::get<Failure>(state_); }

  private:
    std::variant<T, Failure> state_;
};

struct Done {};
// The result of a step that produces nothing but can fail.
using Status = Result<Done>;

} // namespace kvx
