#pragma once

#include "takes/TakeHistory.h"

#include <cstdint>
#include <optional>
#include <vector>

/** Somewhere the session's takes are kept beyond the life of the instance (the stand-alone
    app's takes folder). Called on the message thread, under the session's lock, the moment a
    take is finished or edited: implementations hand the work to a thread of their own. */
class TakeKeeper
{
public:
    virtual ~TakeKeeper() = default;
    /** A new take, or new edits of a kept one. */
    virtual void keep (const TakeHistory::Entry&) = 0;
    /** Which take is the take now (none after CLEAR). */
    virtual void keepCurrent (std::optional<uint64_t> number) = 0;
    /** The set's take numbers, slot 1 first. */
    virtual void keepSet (const std::vector<uint64_t>& numbers) = 0;
};
