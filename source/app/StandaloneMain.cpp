// The stand-alone app's entry point: `quillbeck convert ...` runs the converter in this process
// without opening a window (nor needing a display); anything else starts the app as JUCE's
// stand-alone wrapper does.

#include "convert/Converter.h"

#include <juce_events/juce_events.h>

#include <cstring>

juce::JUCEApplicationBase* juce_CreateApplication(); // JUCE's stand-alone application

int main (int argc, char* argv[])
{
    if (argc > 1 && std::strcmp (argv[1], "convert") == 0)
    {
        juce::StringArray arguments;
        for (int i = 2; i < argc; ++i)
            arguments.add (juce::String::fromUTF8 (argv[i]));
        return Converter::run (arguments);
    }

    juce::JUCEApplicationBase::createInstance = &juce_CreateApplication;
    return juce::JUCEApplicationBase::main (argc, (const char**) argv);
}
