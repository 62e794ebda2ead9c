/*
 * Keeps a duplicate of standard error for print and points the descriptor itself at /dev/null
 * until the object goes. The duplicate and the terminal check come before the redirection, as
 * afterwards both would describe /dev/null.
 */
#include "platform/StandardError.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace Platform
{
OwnStandardError::OwnStandardError() : own (::dup (STDERR_FILENO)), terminal (::isatty (STDERR_FILENO) != 0)
{
    if (const int nothing = ::open ("/dev/null", O_WRONLY | O_CLOEXEC); nothing >= 0 && own >= 0)
    {
        saved = ::dup (STDERR_FILENO);
        ::dup2 (nothing, STDERR_FILENO);
        ::close (nothing);
    }
}

OwnStandardError::~OwnStandardError()
{
    // Still -1 when nothing was redirected, and standard error is then left alone.
    if (saved >= 0)
    {
        ::dup2 (saved, STDERR_FILENO);
        ::close (saved);
    }
    if (own >= 0)
        ::close (own);
}

void OwnStandardError::print (const std::string& text) const
{
    const int to = own >= 0 ? own : STDERR_FILENO;
    for (size_t written = 0; written < text.size();)
    {
        const auto n = ::write (to, text.data() + written, text.size() - written);
        if (n <= 0 && errno != EINTR)
            return;
        written += n > 0 ? (size_t) n : 0;
    }
}
} // namespace Platform
