#pragma once

// Takes told apart by their bytes: each is filled with its tag, so a set or a history reads in
// one line.

#include "support/ProcessorHarness.h"

#include <gtest/gtest.h>

#include <vector>

inline void recordTagged (ProcessorHarness& h, int count, int8_t tag)
{
    h.installRecording (std::vector<int8_t> ((size_t) count, tag));
}

/** Each slot's first byte: the set in one line. */
inline std::vector<int> setTags (TransportSession& session)
{
    std::vector<int> tags;
    for (const auto& take : session.setTakes())
        tags.push_back (take.recording->bytes[0]);
    return tags;
}

/** Puts the take tagged `tag` in the set (or out of it): found by stepping the history. */
inline void toggleTagged (ProcessorHarness& h, int8_t tag)
{
    auto& session = h.processor.session();
    for (int i = 0; i < session.takeCount(); ++i)
    {
        ASSERT_TRUE (session.showTake (i));
        if (h.processor.engine().getTake()[0] == tag)
        {
            ASSERT_TRUE (session.toggleSet());
            return;
        }
    }
    FAIL() << "no take tagged " << (int) tag;
}
