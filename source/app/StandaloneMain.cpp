// The stand-alone app's entry point: `quillbeck convert ...` runs the converter in this process
// without opening a window (nor needing a display); --help and --version answer on the terminal;
// anything else starts the app as JUCE's stand-alone wrapper does, once a display answers.

#include "app/AudioInputProbe.h"
#include "app/DisplayCheck.h"
#include "convert/Converter.h"
#include "convert/ShownName.h"
#include "editor/UserGuide.h"
#include "platform/CommandLine.h"

#include <juce_events/juce_events.h>

#include <cstring>
#include <iostream>
#include <string>
#include <vector>

juce::JUCEApplicationBase* juce_CreateApplication(); // JUCE's stand-alone application

int main (int argc, char* argv[])
{
    if (argc > 1)
        Platform::writeToTheStartingConsole(); // what follows may print
    if (argc > 1 && std::strcmp (argv[1], "convert") == 0)
    {
        auto arguments = Platform::argumentsAfterName (argc, argv); // names as the system gave them
        arguments.erase (arguments.begin());                        // "convert"
        return Converter::run (arguments);
    }
    if (argc > 1 && (std::strcmp (argv[1], "--help") == 0 || std::strcmp (argv[1], "-h") == 0))
    {
        std::cout << "Usage: quillbeck                              open the app\n"
                     "       quillbeck convert [OPTIONS] FILE|FOLDER...\n"
                     "                                              make Amiga samples of audio files\n"
                     "                                              (quillbeck convert --help says how)\n"
                     "       quillbeck --version\n"
#if JUCE_WINDOWS
                  << "See the user guide ("
#else
                  << "See 'man quillbeck' and the user guide ("
#endif
                  << UserGuide::location().getFullPathName() << ", F1 in the app).\n";
        return 0;
    }
    if (argc > 1 && std::strcmp (argv[1], "--version") == 0)
    {
        std::cout << "quillbeck " << JucePlugin_VersionString << "\n";
        return 0;
    }

    // The app takes no arguments: anything else is a mistyped command, said as such (not "no
    // display", which would send the user looking in the wrong place).
    if (argc > 1)
    {
        const std::string word = argv[1];
        if (word.rfind ("-", 0) == 0)
            std::cerr << "quillbeck: unknown option " << shownName (word) << "\n";
        else
            std::cerr << "quillbeck: unknown command '" << shownName (word) << "'"
                      << (word.size() >= 3 && std::string ("convert").rfind (word.substr (0, 3), 0) == 0 ? " (did you mean 'convert'?)" : "")
                      << "\n";
        std::cerr << "Try 'quillbeck --help'.\n";
        return 2;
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
#if defined(_WIN32)
    return juce::JUCEApplicationBase::main(); // JUCE reads Windows' own command line
#else
    return juce::JUCEApplicationBase::main (argc, (const char**) argv);
#endif
}
