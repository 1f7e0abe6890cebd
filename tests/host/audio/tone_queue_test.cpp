// The hand-over ring: full, and between two threads, as the program's thread
// and the audio thread use it. Built into the ThreadSanitizer run as well
// (scripts/test.sh --thread), which fails on any race in it.
#include "host/audio/tone_queue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <thread>
#include <vector>

namespace quorblix {

namespace {

TEST(ToneQueueTest, AFullQueueDropsRatherThanWaits) {
  ToneQueue queue;
  for (std::uint32_t i = 0; i < ToneQueue::Capacity; ++i)
    ASSERT_TRUE(queue.Push(ToneRequest{static_cast<int>(i), 1, 0}));
  EXPECT_FALSE(queue.Push(ToneRequest{9999, 1, 0}));
  ToneRequest request;
  for (std::uint32_t i = 0; i < ToneQueue::Capacity; ++i) {
    ASSERT_TRUE(queue.Pop(request));
    EXPECT_EQ(request.frequency, static_cast<int>(i));
  }
  EXPECT_FALSE(queue.Pop(request));
  EXPECT_TRUE(queue.Push(ToneRequest{5, 1, 0}));
}

// The writer numbers its requests; the reader, taking them as they come,
// must see every request it gets whole, in the order written, and the
// requests dropped on a full ring are exactly those it never gets.
TEST(ToneQueueThreads, EveryRequestArrivesWholeAndInOrderOrIsDropped) {
  constexpr int Requests = 200000;
  ToneQueue queue;
  std::atomic<bool> written{false};
  std::vector<bool> dropped(Requests, false);
  std::thread writer([&] {
    for (int i = 0; i < Requests; ++i) {
      if (!queue.Push(ToneRequest{i, 2LL * i, 3LL * i})) dropped[static_cast<std::size_t>(i)] = true;
    }
    written.store(true, std::memory_order_release);
  });
  std::vector<int> arrived;
  ToneRequest request;
  for (;;) {
    const bool done = written.load(std::memory_order_acquire);
    while (queue.Pop(request)) {
      ASSERT_EQ(request.durationMicros, 2LL * request.frequency);
      ASSERT_EQ(request.askedAt, 3LL * request.frequency);
      arrived.push_back(request.frequency);
    }
    if (done) break;
    std::this_thread::yield();
  }
  writer.join();
  std::size_t next = 0;
  for (int i = 0; i < Requests; ++i) {
    if (dropped[static_cast<std::size_t>(i)]) continue;
    ASSERT_LT(next, arrived.size()) << "request " << i << " never arrived";
    ASSERT_EQ(arrived[next++], i);
  }
  EXPECT_EQ(next, arrived.size());
}

}  // namespace

}  // namespace quorblix
