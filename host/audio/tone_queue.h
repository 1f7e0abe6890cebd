// Hands tone requests from the program's thread to the audio thread without
// a lock: one writer, one reader, a fixed ring. A full ring drops the
// request rather than wait.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>

#include "host/audio/tone_synth.h"

namespace quorblix {

class ToneQueue {
 public:
  static constexpr std::uint32_t Capacity = 256;

  // Program's thread. False when the ring is full and the request was dropped.
  bool Push(const ToneRequest& request) {
    const std::uint32_t tail = tail_.load(std::memory_order_relaxed);
    if (tail - head_.load(std::memory_order_acquire) == Capacity) return false;
    ring_[tail % Capacity] = request;
    tail_.store(tail + 1, std::memory_order_release);
    return true;
  }

  // Audio thread.
  bool Pop(ToneRequest& request) {
    const std::uint32_t head = head_.load(std::memory_order_relaxed);
    if (head == tail_.load(std::memory_order_acquire)) return false;
    request = ring_[head % Capacity];
    head_.store(head + 1, std::memory_order_release);
    return true;
  }

 private:
  std::array<ToneRequest, Capacity> ring_{};
  alignas(64) std::atomic<std::uint32_t> head_{0};
  alignas(64) std::atomic<std::uint32_t> tail_{0};
};

}  // namespace quorblix
