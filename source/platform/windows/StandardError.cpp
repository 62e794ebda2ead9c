/*
 * Keeps a private duplicate of descriptor 2 for this object's own messages, while whatever else
 * writes to descriptor 2 goes to NUL until the destructor restores it.
 */
#include "platform/StandardError.h"

#include <cerrno>
#include <fcntl.h>
#include <io.h>

namespace Platform
{
namespace
{
constexpr int standardError = 2;
}

OwnStandardError::OwnStandardError() : own (::_dup (standardError)), terminal (::_isatty (standardError) != 0)
{
    // Without a duplicate in own the redirect is skipped, since print would then have only
    // descriptor 2 to write to.
    if (const int nothing = ::_open ("NUL", _O_WRONLY | _O_BINARY | _O_NOINHERIT); nothing >= 0 && own >= 0)
    {
        saved = ::_dup (standardError);
        ::_dup2 (nothing, standardError);
        ::_close (nothing);
    }
}

OwnStandardError::~OwnStandardError()
{
    if (saved >= 0)
    {
        ::_dup2 (saved, standardError);
        ::_close (saved);
    }
    if (own >= 0)
        ::_close (own);
}

void OwnStandardError::print (const std::string& text) const
{
    const int to = own >= 0 ? own : standardError;
    for (size_t written = 0; written < text.size();)
    {
        const int n = ::_write (to, text.data() + written, (unsigned) (text.size() - written));
        if (n <= 0 && errno != EINTR)
            return;
        written += n > 0 ? (size_t) n : 0;
    }
}
} // namespace Platform
