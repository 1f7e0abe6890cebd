/*
 * Checks that a batch host offers no key, gives a time of day in microseconds below one day, and
 * sleeps until its deadline.
 */
#include "host/batch/batch_host.h"

#include <gtest/gtest.h>

namespace quorblix {

namespace {

TEST(BatchHost, HasClocksNoKeysAndSleepsUntilTheDeadline) {
  BatchHost host;
  EXPECT_EQ(host.TakeKey(), std::nullopt);
  const std::int64_t time = host.TimeOfDay();
  EXPECT_GE(time, 0);
  EXPECT_LT(time, 86400LL * 1000000);
  const std::int64_t deadline = host.Now() + 2000;
  host.Sleep(deadline);
  EXPECT_GE(host.Now(), deadline);
}

}  // namespace

}  // namespace quorblix
