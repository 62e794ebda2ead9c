#include "app/DisplayCheck.h"

#if defined(_WIN32)

bool canOpenDisplay (std::string&)
{
    return true; // Windows always has its desktop
}

#else

#include <chrono>
#include <cstdlib>
#include <thread>
#include <dlfcn.h>

bool canOpenDisplay (std::string& whyNot)
{
    const char* name = std::getenv ("DISPLAY");
    if (name == nullptr || *name == 0)
    {
        whyNot = "no display: DISPLAY is not set";
        return false;
    }

    // libX11 is loaded as JUCE loads it, at run time (the app does not link it).
    void* x11 = dlopen ("libX11.so.6", RTLD_LAZY | RTLD_LOCAL);
    if (x11 == nullptr)
    {
        whyNot = "libX11 is not installed";
        return false;
    }
    using OpenDisplay = void* (*) (const char*);
    using CloseDisplay = int (*) (void*);
    const auto open = reinterpret_cast<OpenDisplay> (dlsym (x11, "XOpenDisplay"));
    const auto close = reinterpret_cast<CloseDisplay> (dlsym (x11, "XCloseDisplay"));
    // A display can refuse a connection now and then and take the next one (JUCE tries twice
    // for the same reason); three tries over half a second.
    void* display = nullptr;
    for (int attempt = 0; attempt < 3 && display == nullptr && open != nullptr && close != nullptr; ++attempt)
    {
        if (attempt > 0)
            std::this_thread::sleep_for (std::chrono::milliseconds (250));
        display = open (nullptr);
    }
    if (display != nullptr)
        close (display);
    dlclose (x11);
    if (display == nullptr)
        whyNot = std::string ("cannot open the display ") + name;
    return display != nullptr;
}

#endif
