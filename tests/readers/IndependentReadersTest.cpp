// Files written by the real processor, read back by sox, libsndfile and ffmpeg: each must see
// mono 8-bit at the header rate with the right length and decode exactly the bytes we wrote.

#include "support/Commands.h"
#include "support/ProcessorHarness.h"
#include "support/TempFiles.h"
#include "support/WrittenTakeCase.h"

#include <gtest/gtest.h>

namespace
{
/** The value after "key" and a colon on the line that starts with key, trimmed. */
juce::String field (const juce::String& report, const juce::String& key)
{
    // The first matching line wins, and only its first colon separates: "Duration : 00:00:00.12 =
    // 1000 samples" keeps the colons of the time. A missing key gives an empty string, which fails
    // the comparison in the calling test.
    for (const auto& line : juce::StringArray::fromLines (report))
        if (line.trimStart().startsWith (key))
            return line.fromFirstOccurrenceOf (":", false, false).trim();
    return {};
}

// The columns run: label, byte count, start point, note index, PAL, sample name, header rate, loop
// start, loop end, PT SAFE. Loop positions count from the take's first byte, not from the start
// point, and a loop end of 0 means no loop. Rates drop the fraction: the lowest PAL note is
// 3546895 / 856 = 4143.57, expected as 4143.
const WrittenTakeCase readerCases[] = {
    { "even length, natural note, PAL", 1000, 0, 12, true, "SMPL_C2", 8287 },
    { "odd length, natural note, PAL", 1001, 0, 12, true, "SMPL_C2", 8287 },
    { "even length, sharp note, NTSC", 2048, 0, 13, false, "SMPL_CS2", 8860 },
    { "odd length, sharp note, NTSC, highest note", 777, 0, 34, false, "SMPL_AS3", 29829 },
    { "start point, lowest note", 5000, 1234, 0, true, "SMPL_C1", 4143 },
    { "start point leaving an odd count, B3 NTSC", 3000, 1, 35, false, "SMPL_B3", 31677 },
    { "loop in the middle", 3000, 0, 12, true, "SMPL_C2", 8287, 1000, 2000 },
    { "loop from the start point", 3001, 1, 24, true, "SMPL_C3", 16574, 1, 3001 },
    { "PT SAFE, odd count", 1001, 0, 12, true, "SMPL_C2", 8287, 0, 0, true },
    { "PT SAFE with a loop after the start point", 5000, 100, 12, true, "SMPL_C2", 8287, 600, 4100, true },
};

// Writes each case's take once as IFF and once as WAV into a folder of its own, and works out
// separately which bytes the readers must find there. The processor is gone when SetUp returns, so
// the tests have only the files and these expectations to go by.
class IndependentReaders : public testing::TestWithParam<WrittenTakeCase>
{
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running, so a missing tool is reported
        // by name instead of as a failed decode. The lookup goes through sh because "command" is a
        // shell builtin.
        for (const char* tool : { "sox", "sndfile-info", "sndfile-convert", "ffprobe", "ffmpeg" })
            ASSERT_EQ (runCommand ({ "sh", "-c", juce::String ("command -v ") + tool }).exitCode, 0)
                << tool << " is missing: run tools/install-deps.sh";

        const auto& c = GetParam();
        folder = createUniqueTempFolder ("quillbeck-readers");
        ASSERT_TRUE (folder.isDirectory());

        ProcessorHarness h;
        h.setParameter ("noteIdx", c.note);
        h.setParameter ("palMode", c.pal ? 1.0f : 0.0f);
        std::vector<int8_t> take ((size_t) c.count);
        // The XOR changes only the two lowest bits, so values stay within -128..127 while
        // neighbouring bytes lose the sine's smoothness: i = 1 gives 9 ^ 1 = 8, i = 2 gives 18 ^ 2
        // = 16. A reader that alters low bits or shifts the data by a byte then shows up in the
        // comparison.
        for (int i = 0; i < c.count; ++i)
            take[(size_t) i] = (int8_t) (std::lround (127.0 * std::sin (i * 0.07)) ^ (i % 3));
        h.installRecording (take);
        h.processor.session().moveStartPoint (c.startPoint);
        h.processor.session().moveLoop ({ c.loopStart, c.loopEnd });
        // The expectations below are built from the case's numbers, so the session must have taken
        // the loop's end unchanged.
        ASSERT_EQ (h.processor.session().take().loop().end, c.loopEnd);
        // Set for false as well, so that no row depends on the setting's default.
        h.processor.settings().set (Setting::ptSafe, c.ptSafe);

        iff = folder.getChildFile ("take.iff");
        ASSERT_TRUE (h.processor.writeIffFile (iff));
        wav = folder.getChildFile ("take.wav");
        ASSERT_TRUE (h.processor.writeWavFile (wav));

        // The saved part up to the loop's end; ProTracker-safe: even, with a zero first word
        // unless the loop begins there.
        expected.assign (take.begin() + c.startPoint, c.loopEnd > 0 ? take.begin() + c.loopEnd : take.end());
        if (c.ptSafe)
        {
            // This zero belongs to the sample data, so readers must count it: 1001 bytes become
            // 1002. Padding first also guarantees that a one-byte part has the second byte cleared
            // below.
            if (expected.size() & 1)
                expected.push_back (0);
            // A loop beginning at the start point would repeat the cleared word on each pass, so
            // there the bytes stay as recorded.
            if (c.loopEnd == 0 || c.loopStart != c.startPoint)
                expected[0] = expected[1] = 0;
        }
        // Counted from the start point and after padding: start 100 with loop 600..4100 gives 500
        // of 4000 bytes, a loop from the start point gives 0, and an unlooped take counts whole.
        oneShot = c.loopEnd > 0 ? c.loopStart - c.startPoint : (int) expected.size();
    }

    void TearDown() override { folder.deleteRecursively(); }

    juce::File folder, iff, wav;
    // What both files must decode to, as signed bytes; the IFF pad byte after an odd count is not
    // included.
    std::vector<int8_t> expected;
    int oneShot = 0; // the voice header's part played once
};
} // namespace

TEST_P (IndependentReaders, Sox)
{
    const auto& c = GetParam();
    const auto info = runCommand ({ "sox", "--i", iff.getFullPathName() });
    ASSERT_EQ (info.exitCode, 0) << info.output;
    EXPECT_EQ (field (info.output, "Channels"), "1");
    EXPECT_EQ (field (info.output, "Sample Rate"), juce::String (c.rate));
    EXPECT_EQ (field (info.output, "Precision"), "8-bit");
    EXPECT_EQ (field (info.output, "Sample Encoding"), "8-bit Signed Integer PCM");
    // The leading "= " pins the whole number, so 1000 cannot match inside 11000.
    EXPECT_TRUE (field (info.output, "Duration").contains ("= " + juce::String ((int) expected.size()) + " samples"))
        << info.output;

    const auto raw = folder.getChildFile ("sox.raw");
    // Raw output has no header, so encoding and width are given here; signed bytes can be compared
    // directly with the take.
    const auto decode = runCommand ({ "sox", iff.getFullPathName(), "-t", "raw", "-e", "signed-integer", "-b", "8",
                                   raw.getFullPathName() });
    ASSERT_EQ (decode.exitCode, 0) << decode.output;
    EXPECT_EQ (readFileBytes<int8_t> (raw), expected);
}

TEST_P (IndependentReaders, Libsndfile)
{
    const auto& c = GetParam();
    const auto info = runCommand ({ "sndfile-info", iff.getFullPathName() });
    ASSERT_EQ (info.exitCode, 0) << info.output;
    // The log is searched besides the exit code, so an error that is only printed fails too.
    ASSERT_FALSE (info.output.contains ("Error")) << info.output;
    EXPECT_EQ (field (info.output, "Sample Rate"), juce::String (c.rate));
    EXPECT_EQ (field (info.output, "Channels"), "1");
    EXPECT_EQ (field (info.output, "OneShotHiSamples"), juce::String (oneShot));
    // The two parts must add up to the data without its pad byte: 500 + 3500 for the PT SAFE loop,
    // 1000 + 0 for the first row.
    EXPECT_EQ (field (info.output, "RepeatHiSamples"), juce::String ((int) expected.size() - oneShot));
    // The same 8 is expected for SMPL_C2 and for the longer SMPL_CS2; the name's text is checked
    // through ffprobe's title tag.
    EXPECT_EQ (field (info.output, "NAME"), "8");
    EXPECT_EQ (field (info.output, "Format"), "0x00060001"); // IFF 8SVX, signed 8-bit PCM

    // libsndfile reads up to the end of the file, so an odd count shows the pad byte as one more
    // zero frame; the frames we wrote must all be there and exact.
    const int padding = (int) expected.size() & 1;
    // Start point 1 of 3000 leaves 2999 bytes, read as 3000 frames; the PT SAFE rows are already
    // even and gain none.
    EXPECT_EQ (field (info.output, "Frames"), juce::String ((int) expected.size() + padding));

    const auto raw = folder.getChildFile ("sndfile.raw");
    const auto decode = runCommand ({ "sndfile-convert", "-pcms8", iff.getFullPathName(), raw.getFullPathName() });
    ASSERT_EQ (decode.exitCode, 0) << decode.output;
    auto bytes = readFileBytes<int8_t> (raw);
    // Fatal, because back() and the resize below rely on this size; a shorter file must not be
    // filled up with zeros by resize.
    ASSERT_EQ (bytes.size(), expected.size() + (size_t) padding);
    if (padding)
    {
        EXPECT_EQ (bytes.back(), 0);
    }
    bytes.resize (expected.size());
    EXPECT_EQ (bytes, expected);
}

TEST_P (IndependentReaders, Ffmpeg)
{
    const auto& c = GetParam();
    // Without wrappers the report is bare key=value lines. StringArray::contains compares whole
    // lines, so "channels=1" does not accept "channels=16".
    const auto probe = runCommand ({ "ffprobe", "-v", "error", "-show_entries",
                                  "stream=codec_name,sample_rate,channels,bits_per_sample:format_tags=title",
                                  "-of", "default=noprint_wrappers=1", iff.getFullPathName() });
    ASSERT_EQ (probe.exitCode, 0) << probe.output;
    const auto lines = juce::StringArray::fromLines (probe.output.trim());
    EXPECT_TRUE (lines.contains ("codec_name=pcm_s8_planar")) << probe.output;
    EXPECT_TRUE (lines.contains ("sample_rate=" + juce::String (c.rate))) << probe.output;
    EXPECT_TRUE (lines.contains ("channels=1")) << probe.output;
    EXPECT_TRUE (lines.contains ("bits_per_sample=8")) << probe.output;
    EXPECT_TRUE (lines.contains (juce::String ("TAG:title=") + c.name)) << probe.output;

    const auto frames = runCommand ({ "ffprobe", "-v", "error", "-select_streams", "a", "-show_entries",
                                   "frame=nb_samples", "-of", "csv=p=0", iff.getFullPathName() });
    ASSERT_EQ (frames.exitCode, 0) << frames.output;
    // ffprobe prints one count per decoded frame, so the length is their sum. Here the pad byte
    // must not appear: 1001 bytes have to come to 1001 samples.
    int samples = 0;
    for (const auto& line : juce::StringArray::fromLines (frames.output.trim()))
        samples += line.getIntValue();
    EXPECT_EQ (samples, (int) expected.size());

    const auto raw = folder.getChildFile ("ffmpeg.raw");
    const auto decode = runCommand ({ "ffmpeg", "-v", "error", "-y", "-i", iff.getFullPathName(), "-f", "s8",
                                   "-acodec", "pcm_s8", raw.getFullPathName() });
    ASSERT_EQ (decode.exitCode, 0) << decode.output;
    EXPECT_EQ (readFileBytes<int8_t> (raw), expected);
}

TEST_P (IndependentReaders, EightBitWav)
{
    const auto& c = GetParam();
    const auto n = juce::String ((int) expected.size());

    const auto soxInfo = runCommand ({ "sox", "--i", wav.getFullPathName() });
    ASSERT_EQ (soxInfo.exitCode, 0) << soxInfo.output;
    EXPECT_EQ (field (soxInfo.output, "Sample Rate"), juce::String (c.rate));
    EXPECT_EQ (field (soxInfo.output, "Channels"), "1");
    EXPECT_EQ (field (soxInfo.output, "Precision"), "8-bit");
    EXPECT_TRUE (field (soxInfo.output, "Duration").contains ("= " + n + " samples")) << soxInfo.output;

    // Every reader turns the unsigned bytes back into exactly the signed bytes of the other formats.
    const auto raw = folder.getChildFile ("wav.raw");
    ASSERT_EQ (runCommand ({ "sox", wav.getFullPathName(), "-t", "raw", "-e", "signed-integer", "-b", "8", raw.getFullPathName() }).exitCode, 0);
    EXPECT_EQ (readFileBytes<int8_t> (raw), expected);
    // The output replaces sox's file of the same name, hence -y. The exit code matters here: after
    // a failed run, sox's matching bytes could still be lying there.
    ASSERT_EQ (runCommand ({ "ffmpeg", "-v", "error", "-y", "-i", wav.getFullPathName(), "-f", "s8", raw.getFullPathName() }).exitCode, 0);
    EXPECT_EQ (readFileBytes<int8_t> (raw), expected);

    const auto probe = runCommand ({ "ffprobe", "-v", "error", "-show_entries", "stream=codec_name,sample_rate,channels,duration_ts",
                                  "-of", "default=noprint_wrappers=1", wav.getFullPathName() });
    EXPECT_TRUE (probe.output.contains ("codec_name=pcm_u8")) << probe.output;
    EXPECT_TRUE (probe.output.contains ("sample_rate=" + juce::String (c.rate))) << probe.output;
    // For PCM in a WAV the stream's time base is one sample, so this duration is the byte count.
    EXPECT_TRUE (probe.output.contains ("duration_ts=" + n)) << probe.output;

    // libsndfile: the frames, and the smpl chunk's unity note and loop.
    const auto header = runCommand ({ "sndfile-info", wav.getFullPathName() });
    ASSERT_EQ (header.exitCode, 0) << header.output;
    // No pad frame is allowed for here, unlike in the IFF: an odd count must be reported as it is.
    EXPECT_EQ (field (header.output, "Frames"), n) << header.output;
    // Note index 0 is MIDI note 48, so C-2 at index 12 gives 60 and B-3 at 35 gives 83.
    EXPECT_EQ (field (header.output, "Midi Note"), juce::String (48 + (int) c.note)) << header.output;
    EXPECT_EQ (field (header.output, "Loop Count"), c.loopEnd > 0 ? "1" : "0") << header.output;
    if (c.loopEnd > 0)
    {
        // The chunk keeps the loop's last byte (inclusive); the file ends where the loop ends.
        const auto loopLine = header.output.fromFirstOccurrenceOf ("Cue ID", false, false).upToFirstOccurrenceOf ("\n", false, false);
        auto tokens = juce::StringArray::fromTokens (loopLine, " :", "");
        // Runs of spaces and colons leave empty tokens; once they are gone, each value directly
        // follows its label.
        tokens.removeEmptyStrings();
        // Positions in the file count from the start point: with start 100, loop 600..4100 is
        // stored as 500 to 3999.
        EXPECT_EQ (tokens[tokens.indexOf ("Start") + 1], juce::String (oneShot)) << loopLine;
        EXPECT_EQ (tokens[tokens.indexOf ("End") + 1], juce::String ((int) expected.size() - 1)) << loopLine;
    }
}

INSTANTIATE_TEST_SUITE_P (WrittenTakes, IndependentReaders, testing::ValuesIn (readerCases),
                          [] (const testing::TestParamInfo<WrittenTakeCase>& caseInfo) {
                              // GoogleTest wants unique names without spaces or punctuation.
                              // Spaces survive the first step only to become underscores: "start
                              // point, lowest note" turns into start_point_lowest_note. Labels
                              // must therefore differ in more than their punctuation.
                              return juce::String (caseInfo.param.label).retainCharacters ("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 ")
                                  .replaceCharacter (' ', '_').toStdString();
                          });
