// Finding the id of the System V segment mapped at an address, from the
// kernel's list of the process's mappings.
#include "platform/desktop/sysv_segment.h"

#include <gtest/gtest.h>
#include <sys/shm.h>

#include <cstdlib>

namespace {

TEST(SysvSegment, FindsTheSegmentMappedAtItsStartOnly) {
    int id = shmget(IPC_PRIVATE, 3 * 4096 + 100, IPC_CREAT | 0600);
    ASSERT_GE(id, 0);
    char* mapped = (char*)shmat(id, nullptr, 0);
    ASSERT_NE(mapped, (char*)-1);
    // Marked for removal at once, as SDL does: it stays mapped and listed.
    shmctl(id, IPC_RMID, nullptr);
    EXPECT_EQ(sysvSegmentAt(mapped), id);
    EXPECT_EQ(sysvSegmentAt(mapped + 4096), -1);

    // Two segments: each address finds its own.
    int other = shmget(IPC_PRIVATE, 4096, IPC_CREAT | 0600);
    ASSERT_GE(other, 0);
    char* otherMapped = (char*)shmat(other, nullptr, 0);
    shmctl(other, IPC_RMID, nullptr);
    EXPECT_EQ(sysvSegmentAt(otherMapped), other);
    EXPECT_EQ(sysvSegmentAt(mapped), id);
    shmdt(otherMapped);
    shmdt(mapped);
    EXPECT_EQ(sysvSegmentAt(mapped), -1);
}

TEST(SysvSegment, PlainMemoryIsNoSegment) {
    const size_t bytes = 8 << 20;  // large enough to be a mapping of its own
    void* block = malloc(bytes);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(sysvSegmentAt(block), -1);
    EXPECT_EQ(sysvSegmentAt((char*)block - 16), -1);  // the mapping's own start
    free(block);
    EXPECT_EQ(sysvSegmentAt(nullptr), -1);
}

}  // namespace
