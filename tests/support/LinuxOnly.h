#pragma once

#include <gtest/gtest.h>

/** Skips, on Windows, a test of something Windows does not have (a POSIX shell or terminal, X11,
    a named pipe in the file system), saying what: reported as skipped, never passed unrun. */
#if defined(_WIN32)
    #define SKIP_WHERE_WINDOWS_HAS_NO(what) GTEST_SKIP() << "Windows has no " << what
#else
    #define SKIP_WHERE_WINDOWS_HAS_NO(what) static_cast<void> (0)
#endif
