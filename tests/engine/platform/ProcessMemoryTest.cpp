#include <gtest/gtest.h>

#include <sys/mman.h>

#include <cstring>

#include "engine/platform/ProcessMemory.h"

namespace {

using namespace engine;

constexpr size_t kBlock = 64u << 20;
constexpr long kBlockKb = static_cast<long>(kBlock >> 10);
// The kernel's counts lag by the pages each thread has not reported yet.
constexpr long kSlackKb = 2048;

// Pages mapped and touched outside the allocator, so that they are resident
// and go back to the system when unmapped (under the sanitizers too).
struct TouchedBlock {
    void* p = ::mmap(nullptr, kBlock, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    TouchedBlock() { std::memset(p, 1, kBlock); }
    ~TouchedBlock() { ::munmap(p, kBlock); }
};

TEST(ProcessMemory, ResidentAndPeakFollowTheMemoryInUse) {
    const auto before = ProcessMemory::Read();
    ASSERT_TRUE(before);
    EXPECT_GT(before->residentKb, 0);
    EXPECT_GE(before->peakKb, before->residentKb);
    long peakWithBlock = 0;
    {
        const TouchedBlock block;
        const auto with = ProcessMemory::Read();
        ASSERT_TRUE(with);
        EXPECT_GE(with->residentKb, before->residentKb + kBlockKb * 9 / 10);
        peakWithBlock = with->peakKb;
    }
    const auto after = ProcessMemory::Read();
    ASSERT_TRUE(after);
    EXPECT_LT(after->residentKb, peakWithBlock - kBlockKb / 2);
    EXPECT_GE(after->peakKb, peakWithBlock - kSlackKb);  // the peak remembers

    if (!ProcessMemory::ResetPeak()) GTEST_SKIP() << "the kernel does not reset the peak here";
    const auto reset = ProcessMemory::Read();
    ASSERT_TRUE(reset);
    EXPECT_LT(reset->peakKb, peakWithBlock - kBlockKb / 2);
    // The process's peak still counts the block.
    EXPECT_GE(ProcessMemory::ProcessPeakKb(), peakWithBlock - kSlackKb);
}

}  // namespace
