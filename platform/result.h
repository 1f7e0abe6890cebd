// What a call that can fail gives back: its value, or the reason it has none,
// one line in words a player can read ("Permission denied", "not a regular
// file"). The little of C++23's std::expected the program needs. A call with
// nothing to give back returns Result<void>.
#pragma once

#include <optional>
#include <string>
#include <utility>

namespace quorblix {

// Why a call failed; converts to the Result of any call.
struct Failure {
  std::string reason;
};

// Made from the value or from a Failure as they are returned.
template <typename T>
class [[nodiscard]] Result {
 public:
  Result(T value) : value_(std::move(value)) {}
  Result(Failure failure) : reason_(std::move(failure.reason)) {}

  explicit operator bool() const { return value_.has_value(); }
  T& operator*() { return *value_; }
  const T& operator*() const { return *value_; }
  T* operator->() { return &*value_; }
  const T* operator->() const { return &*value_; }
  // Empty when the call worked.
  [[nodiscard]] const std::string& reason() const { return reason_; }

 private:
  std::optional<T> value_;
  std::string reason_;
};

template <>
class [[nodiscard]] Result<void> {
 public:
  Result() = default;
  Result(Failure failure) : failed_(true), reason_(std::move(failure.reason)) {}

  explicit operator bool() const { return !failed_; }
  [[nodiscard]] const std::string& reason() const { return reason_; }

 private:
  bool failed_ = false;
  std::string reason_;
};

}  // namespace quorblix
