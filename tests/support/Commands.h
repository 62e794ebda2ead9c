#pragma once

#include <juce_core/juce_core.h>

/** What a command printed (standard output and error together) and its exit status. */
struct CommandRun
{
    int exitCode = -1;
    juce::String output;
};

/** Runs a program with its arguments and waits for it (at most the given time); exit status -1
    when it could not be started. */
inline CommandRun runCommand (const juce::StringArray& command, int timeoutMs = 120000)
{
    juce::ChildProcess process;
    CommandRun run;
    if (! process.start (command, juce::ChildProcess::wantStdOut | juce::ChildProcess::wantStdErr))
        return run;
    run.output = process.readAllProcessOutput();
#if JUCE_WINDOWS
    run.output = run.output.replace ("\r\n", "\n"); // a Windows program's text lines end in CR LF
#endif
    process.waitForProcessToFinish (timeoutMs);
    run.exitCode = (int) process.getExitCode();
    return run;
}
