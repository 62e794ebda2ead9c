#include "engine/TakeHandover.h"

#include <gtest/gtest.h>

#include <vector>

TEST (TakeHandover, ReplaceAndClearKeepTheReservedCapacity)
{
    TakeHandover take (1000);
    EXPECT_TRUE (take.empty());
    EXPECT_EQ (take.capacity(), 1000);

    const std::vector<int8_t> bytes { 1, -2, 3, -128, 127 };
    take.replace (bytes.data(), 5);
    ASSERT_EQ (take.size(), 5);
    EXPECT_EQ (std::vector<int8_t> (take.begin(), take.end()), bytes);

    take.clear();
    EXPECT_TRUE (take.empty());
    EXPECT_EQ (take.capacity(), 1000);

    std::vector<int8_t> tooLong (2000, 9);
    take.replace (tooLong.data(), 2000);
    EXPECT_EQ (take.size(), 1000);
}

TEST (TakeHandover, AClaimedTakeStaysIntactWhileNewOnesArePublished)
{
    TakeHandover take (16);
    const std::vector<int8_t> first (16, 1), second (16, 2), third (16, 3);
    take.replace (first.data(), 16);

    // The audio thread holds the first take for a block; two more takes arrive meanwhile.
    const auto view = take.claimForPlayback();
    take.replace (second.data(), 16);
    take.replace (third.data(), 8);
    take.clear();
    take.replace (second.data(), 4);

    for (int i = 0; i < 16; ++i)
        EXPECT_EQ (view.bytes[i], 1);
    EXPECT_EQ (view.size, 16);
    take.releasePlaybackClaim();

    const auto next = take.claimForPlayback();
    EXPECT_EQ (next.size, 4);
    EXPECT_EQ (next.bytes[0], 2);
    take.releasePlaybackClaim();
}

TEST (TakeHandover, AKeptClaimFollowsEachNewTakeAndNeverSeesOneBeingWritten)
{
    TakeHandover take (16);
    const std::vector<int8_t> first (16, 1), second (16, 2), third (16, 3);
    take.replace (first.data(), 16);

    // Playback claims at every block and never releases between blocks.
    auto view = take.claimForPlayback();
    EXPECT_EQ (view.bytes[0], 1);
    EXPECT_EQ (take.claimForPlayback().bytes, view.bytes); // same take: the same buffer

    // Takes published while the claim stands go to the other two buffers, never the claimed one.
    take.replace (second.data(), 16);
    take.replace (third.data(), 16);
    take.replace (second.data(), 8);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ (view.bytes[i], 1);

    // The next block moves the claim to the newest take.
    view = take.claimForPlayback();
    EXPECT_EQ (view.size, 8);
    EXPECT_EQ (view.bytes[0], 2);
    take.replace (third.data(), 16);
    take.clear();
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ (view.bytes[i], 2);
    EXPECT_EQ (take.claimForPlayback().size, 0);
}
