#pragma once

#include <juce_core/juce_core.h>

#if defined(_WIN32)
    #include <windows.h>
    #define ENABLE_SNDFILE_WINDOWS_PROTOTYPES 1
#endif
#include <sndfile.h>

/** libsndfile's open of a file the tests write or read by name. On Windows its sf_open takes
    the name in the ANSI code page, which cannot hold every name: the wide open can. */
inline SNDFILE* openSoundFile (const juce::File& file, int mode, SF_INFO* info)
{
#if defined(_WIN32)
    return sf_wchar_open (file.getFullPathName().toWideCharPointer(), mode, info);
#else
    return sf_open (file.getFullPathName().toRawUTF8(), mode, info);
#endif
}
