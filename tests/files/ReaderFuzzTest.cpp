// The readers of files from outside, fuzzed for a bounded time with a fixed seed, through the
// path the converter and LOAD take (the reader, then the capture to the end of the file). A
// crash or a hang ends the test run; a damaged take block read as if whole fails it. A longer
// run of the same cases under AddressSanitizer and UBSan is `reader_fuzz_sanitized`.

#include "engine/OfflineCapture.h"
#include "files/AudioFileReader.h"
#include "fuzz/ReaderFuzz.h"
#include "support/TempFiles.h"

#include <gtest/gtest.h>

#include <iostream>

TEST (ReaderFuzz, DamagedFilesNeitherCrashNorHangNorPassForWholeTakes)
{
    TempFolder temp;
    OfflineCapture capture;
    OfflineCapture::Setup setup;
    setup.rawNote = 35.0f; // B-3: the most bytes per input sample
    int files = 0;
    const auto report = ReaderFuzz::run (20261217u, 25.0, 200000, temp.folder.getFullPathName().toStdString(),
                                         [&] (const std::filesystem::path& file) {
                                             juce::String whyNot;
                                             auto reader = AudioFileReader::open (file, whyNot);
                                             if (reader == nullptr)
                                             {
                                                 EXPECT_TRUE (whyNot.isNotEmpty());
                                                 return false;
                                             }
                                             // HOLD, and every other file CLEAN, every third dithered.
                                             setup.sampling = files % 2 == 1 ? Sampling::clean : Sampling::hold;
                                             setup.dither = files % 3 == 2;
                                             ++files;
                                             const auto made = capture.run (*reader, setup);
                                             return ! made.cutShort && ! made.notANumber;
                                         });
    std::cout << "[ fuzz     ] " << report.cases << " damaged files, " << report.audioOpened << " audio files still read, "
              << report.blocksTaken << " take blocks still read\n";
    EXPECT_GT (report.cases, 1000);
    EXPECT_TRUE (report.silentlyAccepted.empty()) << report.silentlyAccepted.size() << " damaged take blocks read, the first: "
                                                  << report.silentlyAccepted.front();
}
