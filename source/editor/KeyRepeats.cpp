#include "editor/KeyRepeats.h"

// On X11, JUCE's display, to set a flag of its connection (the macro does nothing elsewhere).
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include <juce_gui_basics/juce_gui_basics.h>

#if JUCE_LINUX || JUCE_BSD
 #include <dlfcn.h>
#endif

bool askForKeyRepeatsWithoutReleases()
{
#if JUCE_LINUX || JUCE_BSD
    static bool asked = false, pressesAlone = false;
    if (asked)
        return pressesAlone;
    auto* const windows = juce::XWindowSystem::getInstanceWithoutCreating();
    ::Display* const display = windows != nullptr ? windows->getDisplay() : nullptr;
    if (display == nullptr)
        return false; // no display yet: asked again with the next window
    asked = true;

    // JUCE loads libX11 itself rather than linking it; the same library serves XKB's call.
    void* const x11 = dlopen ("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
    if (x11 == nullptr)
        return false;
    using SetDetectableAutoRepeat = Bool (*) (::Display*, Bool, Bool*);
    if (const auto setDetectable = reinterpret_cast<SetDetectableAutoRepeat> (dlsym (x11, "XkbSetDetectableAutoRepeat")))
    {
        const juce::XWindowSystemUtilities::ScopedXLock lock;
        Bool supported = False;
        setDetectable (display, True, &supported);
        pressesAlone = supported == True;
    }
    dlclose (x11);
    return pressesAlone;
#else
    return true;
#endif
}
