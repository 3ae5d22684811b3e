/*
 * Checks that a page's memory limit is half the machine's memory, held between 256 and 3072 MiB,
 * and that the machine's memory reads above zero.
 */
#include <gtest/gtest.h>

#include "platform/backend/gtk/webkit/EngineMemory.h"

TEST(EngineMemory, APageMayUseHalfTheMachineWithinSaneBounds) {
  const struct {
    uint64_t machineMiB;
    unsigned limitMiB;
  } cases[] = {
      {0, 256}, {300, 256}, {512, 256}, {1024, 512}, {2048, 1024}, {4096, 2048}, {6144, 3072}, {65536, 3072},
  };
  for (const auto& c : cases) EXPECT_EQ(PageMemoryLimitMiB(c.machineMiB), c.limitMiB) << c.machineMiB;
  EXPECT_GT(MachineMemoryMiB(), 0u);
}
