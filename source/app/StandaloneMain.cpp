// The stand-alone app's entry point: `quillbeck convert ...` runs the converter in this process
// without opening a window (nor needing a display); --help and --version answer on the terminal;
// anything else starts the app as JUCE's stand-alone wrapper does, once a display answers.

#include "app/AudioInputProbe.h"
#include "app/DisplayCheck.h"
#include "convert/Converter.h"

#include <juce_events/juce_events.h>

#include <cstring>
#include <iostream>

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
    if (argc > 1 && (std::strcmp (argv[1], "--help") == 0 || std::strcmp (argv[1], "-h") == 0))
    {
        std::cout << "Usage: quillbeck                              open the app\n"
                     "       quillbeck convert [OPTIONS] FILE|FOLDER...\n"
                     "                                              make Amiga samples of audio files\n"
                     "                                              (quillbeck convert --help says how)\n"
                     "       quillbeck --version\n";
        return 0;
    }
    if (argc > 1 && std::strcmp (argv[1], "--version") == 0)
    {
        std::cout << "quillbeck " << JucePlugin_VersionString << "\n";
        return 0;
    }

    std::string whyNot;
    if (! canOpenDisplay (whyNot))
    {
        std::cerr << "quillbeck: " << whyNot << "; the app needs a graphical session "
                     "('quillbeck convert' works without one)\n";
        return 1;
    }

    installAudioInputProbe();
    juce::JUCEApplicationBase::createInstance = &juce_CreateApplication;
    return juce::JUCEApplicationBase::main (argc, (const char**) argv);
}
