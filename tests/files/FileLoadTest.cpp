// A take made from an audio file is the take the processor records when that file is played
// into its input at the file's rate, RECORD pressed at its first sample and again at its last.
// Files are written here with libsndfile, in several formats, rates and channel counts.

#include "files/AudioFileReader.h"
#include "support/EngineProbe.h"
#include "support/LinuxOnly.h"
#include "support/ProcessorHarness.h"
#include "support/SoundFileOpen.h"
#include "support/TempFiles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#if ! JUCE_WINDOWS
    #include <sys/stat.h>
#endif

namespace
{
struct FileCase
{
    // The pointer is borrowed, so the text must outlive the case. Spaces become underscores in
    // both the file name and the test name, so apart from them the table's labels may hold only
    // letters, digits and underscores, and no two may be alike.
    const char* label;
    int format;          // libsndfile's major | subtype
    int sampleRate;
    int channels;
    double seconds;
    int note;            // note index
    int recordLimit;
    bool trigger;
    Sampling sampling = Sampling::hold;
    bool dither = false;
};

/** A test signal per channel: a tone that rises in level, a little noise, and (for the trigger)
    silence for the first quarter second. */
std::vector<float> makeSignal (const FileCase& c)
{
    // Frames, not floats: 1.5 s at 44100 Hz is 66150 frames, which for two channels makes 132300
    // interleaved values.
    const auto frames = (size_t) std::lround (c.seconds * c.sampleRate);
    std::vector<float> interleaved (frames * (size_t) c.channels);
    // The fixed seed gives a case the same samples on every run, so a failure can be repeated.
    std::mt19937 random (7);
    std::uniform_real_distribution<float> noise (-0.02f, 0.02f);
    for (size_t i = 0; i < frames; ++i)
    {
        const double t = (double) i / c.sampleRate;
        const bool silent = c.trigger && t < 0.25;
        for (int ch = 0; ch < c.channels; ++ch)
        {
            // Channels carry different tones (220, 330, 440 and 550 Hz for four), so dropping a
            // channel or mixing it differently changes the take.
            const double tone = std::sin (2.0 * juce::MathConstants<double>::pi * (220.0 + 110.0 * ch) * t);
            // The level climbs from 0.16 at t = 0 to 0.8 at t = 0.8 s. With the noise the peak
            // stays at or below 0.82, so the integer formats do not clip. The noise belongs to the
            // second branch only: the silent stretch is exact zeros.
            interleaved[i * (size_t) c.channels + (size_t) ch]
                = silent ? 0.0f : (float) (juce::jmin (1.0, 0.2 + t) * 0.8 * tone) + noise (random);
        }
    }
    return interleaved;
}

juce::File writeFile (const juce::File& folder, const FileCase& c, const std::vector<float>& interleaved)
{
    // The format combines container and subtype bits; the mask leaves the container alone, so 16
    // and 24 bit FLAC both get the right extension.
    const bool flac = (c.format & SF_FORMAT_TYPEMASK) == SF_FORMAT_FLAC;
    const auto file = folder.getChildFile (juce::String (c.label).replaceCharacter (' ', '_') + (flac ? ".flac" : ".wav"));
    SF_INFO info {};
    info.samplerate = c.sampleRate;
    info.channels = c.channels;
    info.format = c.format;
    SNDFILE* out = openSoundFile (file, SFM_WRITE, &info);
    // ASSERT_NE cannot be used in a function that returns a value, so the failure is recorded here
    // and the null handle is kept from the writer by the test below.
    EXPECT_NE (out, nullptr) << sf_strerror (nullptr);
    if (out != nullptr)
    {
        // This call counts frames, so the float count is divided by the channels: 132300 values in
        // stereo are 66150 frames. Passing the float count would read past the vector.
        sf_writef_float (out, interleaved.data(), (sf_count_t) (interleaved.size() / (size_t) c.channels));
        // Closing completes the file on disk; it has to happen before anything opens the file for
        // reading.
        sf_close (out);
    }
    return file;
}

// Both the live and the loading harness go through here. A setting made on only one of them would
// make their takes differ for a reason other than the loader.
void applySettings (ProcessorHarness& h, const FileCase& c)
{
    h.setParameter ("noteIdx", (float) c.note);
    h.setParameter ("micGain", 3.0f);
    h.processor.settings().set (Setting::recordLimit, c.recordLimit);
    h.processor.settings().set (Setting::trigger, c.trigger);
    h.processor.settings().set (Setting::triggerLevel, -20.0);
    h.processor.settings().set (Setting::preRollMs, 30);
    h.processor.settings().set (Setting::sampling, (int) c.sampling);
    h.processor.settings().set (Setting::dither, c.dither);
}

/** The live recording of the file: what the file decodes to, fed to the processor in blocks of
    the host's size, RECORD at the first sample, again at the last (the limit may come first). */
std::vector<int8_t> recordLive (const FileCase& c, const juce::File& file, std::vector<float>& levels)
{
    // The harness runs at the file's own rate, so one decoded frame is one input sample and no
    // resampling comes between them.
    ProcessorHarness h (c.sampleRate, 512);
    applySettings (h, c);
    juce::String whyNot;
    auto reader = AudioFileReader::open (file, whyNot);
    EXPECT_NE (reader, nullptr) << whyNot;
    if (reader == nullptr)
        return {};

    // Pressed before the first block is processed, which puts the start of the recording at the
    // file's first sample.
    h.processor.session().toggleRecording();
    juce::AudioBuffer<float> buffer (2, 512);
    juce::MidiBuffer midi;
    for (;;)
    {
        // The previous pass may have shrunk the buffer, so it is brought back to 512 before the
        // reader is offered room for 512 frames.
        buffer.setSize (2, 512);
        const int got = reader->read (buffer.getWritePointer (0), buffer.getWritePointer (1), 512);
        if (got == 0)
            break;
        // Shrinks the block to what was read, keeping the samples and the allocation. For 66150
        // frames, 129 full blocks leave a last one of 102; without this, stale samples after those
        // 102 would be recorded too.
        buffer.setSize (2, got, true, false, true);
        h.processor.processBlock (buffer, midi);
        h.processor.session().update(); // the limit, as the session's timer finishes it
    }
    // If the limit has already ended the recording, another toggle would start a new one instead
    // of stopping it.
    if (h.processor.engine().getMode() == TransportMode::recording)
        h.processor.session().toggleRecording();
    levels = takeLevelsOf (h.processor);
    // Copies the bytes out, because the take belongs to the harness, which is destroyed on return.
    return { h.processor.engine().getTake().begin(), h.processor.engine().getTake().end() };
}

/** LOAD of the file, checked byte for byte and level for level against its live recording;
    size is the take's length once every check passed. */
void expectLoadedAsRecordedLive (const FileCase& c, const juce::File& file, std::vector<float>& liveLevels, int& size)
{
    // An unreadable file gives an empty result here, which the next check turns into a stop before
    // anything is compared.
    const auto live = recordLive (c, file, liveLevels);
    ASSERT_FALSE (live.empty());

    ProcessorHarness h (44100.0, 512); // the device rate does not matter to a file
    applySettings (h, c);
    // True means only that the load was taken on; unreadable files get true as well. The result is
    // known after finishLoading, in lastLoad().problem.
    ASSERT_TRUE (h.processor.loadAudioFile (file));
    h.processor.session().finishLoading();
    ASSERT_TRUE (h.processor.session().lastLoad().problem.isEmpty()) << h.processor.session().lastLoad().problem;

    const auto& take = h.processor.engine().getTake();
    // This must stop the function on a mismatch: std::equal below walks the whole take and would
    // run past the end of a shorter live recording.
    ASSERT_EQ (take.size(), (int) live.size());
    EXPECT_TRUE (std::equal (take.begin(), take.end(), live.begin()));
    EXPECT_EQ (takeLevelsOf (h.processor), liveLevels);
    EXPECT_EQ (h.processor.session().takeCount(), 1);
    // The next two checks dereference this pointer, so a null has to end the function here.
    ASSERT_NE (h.processor.session().take().recording(), nullptr);
    EXPECT_EQ (h.processor.session().take().recording()->sampling, c.sampling);
    // Compares two booleans: a nonzero seed marks a dithered take, zero an undithered one. The
    // seed's value itself is not checked.
    EXPECT_EQ (h.processor.session().take().recording()->ditherSeed != 0, c.dither);
    size = take.size();
}

class FileLoad : public testing::TestWithParam<FileCase>
{
};
} // namespace

TEST_P (FileLoad, TheTakeIsTheLiveRecordingOfTheFile)
{
    const auto& c = GetParam();
    TempFolder temp;
    const auto file = writeFile (temp.folder, c, makeSignal (c));

    std::vector<float> liveLevels;
    // An ASSERT that fails inside the helper returns from the helper only, so the test goes on and
    // -1 is what remains of the size.
    int size = -1;
    expectLoadedAsRecordedLive (c, file, liveLevels, size);
    std::cout << "[ file     ] " << c.label << ": " << size << " bytes\n";
}

// The rows past a limit are long enough to meet it: at note 35 (period 113, about 31388 bytes a
// second) six seconds would make some 188,000 bytes, and a ProTracker sample holds 131,070. There
// the limit, not the second press of RECORD, ends the live recording.
INSTANTIATE_TEST_SUITE_P (
    Files, FileLoad,
    testing::Values (
        FileCase { "wav 16 bit stereo 44100", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 44100, 2, 1.5, 12, 1, false },
        FileCase { "wav 16 bit mono 8000", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 8000, 1, 2.0, 0, 1, false },
        FileCase { "wav float four channels 48000", SF_FORMAT_WAV | SF_FORMAT_FLOAT, 48000, 4, 1.0, 20, 1, false },
        FileCase { "flac 24 bit stereo 96000", SF_FORMAT_FLAC | SF_FORMAT_PCM_24, 96000, 2, 1.0, 30, 1, false },
        FileCase { "wav 24 bit stereo 192000", SF_FORMAT_WAV | SF_FORMAT_PCM_24, 192000, 2, 0.5, 35, 1, false },
        FileCase { "wav past the protracker limit", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 22050, 1, 6.0, 35, 0, false },
        FileCase { "wav past the octamed capture", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 44100, 2, 32.0, 35, 2, false },
        FileCase { "wav triggered", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 44100, 2, 1.0, 12, 1, true },
        FileCase { "flac triggered mono 22050", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 22050, 1, 1.0, 24, 1, true },
        // CLEAN: the band-limited values at the same instants, the last ones reaching past the
        // file's end into silence, as past a live recording's stop.
        FileCase { "clean wav 16 bit stereo 44100", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 44100, 2, 1.5, 12, 1, false, Sampling::clean },
        FileCase { "clean wav 16 bit mono 8000", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 8000, 1, 2.0, 0, 1, false, Sampling::clean },
        FileCase { "clean flac 24 bit stereo 96000", SF_FORMAT_FLAC | SF_FORMAT_PCM_24, 96000, 2, 1.0, 30, 1, false, Sampling::clean },
        FileCase { "clean wav past the protracker limit", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 22050, 1, 6.0, 35, 0, false, Sampling::clean },
        FileCase { "clean wav triggered", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 44100, 2, 1.0, 12, 1, true, Sampling::clean },
        FileCase { "clean flac triggered mono 22050", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 22050, 1, 1.0, 24, 1, true, Sampling::clean },
        // Dithered: each byte's noise belongs to its place in the take, so it is the same however made.
        FileCase { "dither wav 16 bit stereo 44100", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 44100, 2, 1.5, 12, 1, false, Sampling::hold, true },
        FileCase { "dither wav triggered", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 44100, 2, 1.0, 12, 1, true, Sampling::hold, true },
        FileCase { "dither clean wav mono 8000", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 8000, 1, 2.0, 0, 1, false, Sampling::clean, true },
        FileCase { "dither clean wav past the protracker limit", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 22050, 1, 6.0, 35, 0, false, Sampling::clean, true }),
    [] (const testing::TestParamInfo<FileCase>& param) {
        // GoogleTest accepts only letters, digits and underscores in a parameter's name, and needs
        // each name in the suite to be different.
        return juce::String (param.param.label).replaceCharacter (' ', '_').toStdString();
    });

namespace
{
/** The pitch of a take's levels played at rate: rising zero crossings (after the level was
    clearly below zero, so noise near zero counts none), each placed between its two bytes. */
double measuredPitch (const std::vector<float>& levels, double rate)
{
    // Positions are never negative, so -1 can mean that no crossing has been found yet.
    double first = -1.0, last = -1.0;
    int crossings = 0;
    bool below = false;
    for (size_t i = 1; i < levels.size(); ++i)
    {
        // Stays set until a crossing is counted. A wobble between -0.01 and 0.01 right after one
        // is ignored until the level has been under -0.05 again.
        below = below || levels[i] < -0.05f;
        if (below && levels[i - 1] < 0.0f && levels[i] >= 0.0f)
        {
            // Linear interpolation: levels of -0.1 and then 0.3 place the crossing a quarter of
            // the way, at i - 0.75. The divisor is positive, as the left level is below zero and
            // the right one is not.
            const double at = (double) (i - 1) + (double) -levels[i - 1] / (double) (levels[i] - levels[i - 1]);
            first = first < 0.0 ? at : first;
            last = at;
            ++crossings;
            below = false;
        }
    }
    // N crossings span N - 1 periods: 220 of them enclose 219. Fewer than two enclose none, and
    // returning 0 also avoids dividing by a zero span.
    return crossings < 2 ? 0.0 : (crossings - 1) / ((last - first) / rate);
}

struct SlowInputCase
{
    int sampleRate;
    int note;
    Sampling sampling = Sampling::hold;
};

class SlowInput : public testing::TestWithParam<SlowInputCase>
{
};
} // namespace

// A note whose Amiga rate is above the input's rate (old 8, 11 and 22 kHz samples, a host at
// 22.05 or 32 kHz at the top notes): each input sample makes as many bytes as the note's rate
// asks for, so the take has the note's length and pitch, live and from a file alike.
TEST_P (SlowInput, TheTakeHasTheNotesRateAndLength)
{
    const auto& p = GetParam();
    const auto label = "rate " + std::to_string (p.sampleRate) + " note " + std::to_string (p.note);
    // The case borrows label's characters, so label must stay alive and unchanged as long as c is
    // used. One channel means that 220 Hz is the only tone, which the pitch check relies on.
    const FileCase c { label.c_str(), SF_FORMAT_WAV | SF_FORMAT_PCM_16, p.sampleRate, 1, 1.0, p.note, RecordLimit::octamed, false, p.sampling };
    TempFolder temp;
    const auto file = writeFile (temp.folder, c, makeSignal (c));

    std::vector<float> liveLevels;
    int size = -1;
    expectLoadedAsRecordedLive (c, file, liveLevels, size);
    // Ends the test if the helper stopped early, when liveLevels may be empty and size is still
    // -1.
    ASSERT_GE (size, 0);

    const double amigaRate = AmigaRate::rateFor ((float) p.note, 1.0f);
    // One second has sampleRate frames, and each makes amigaRate / sampleRate bytes. At 8000 Hz
    // and note 35 that is 8000 times about 3.92, or about 31388 bytes, give or take one.
    EXPECT_NEAR ((double) size, (double) p.sampleRate * amigaRate / p.sampleRate, 1.0);
    const double pitch = measuredPitch (liveLevels, amigaRate);
    // The tolerance is a tenth of a percent of 220 Hz.
    EXPECT_NEAR (pitch, 220.0, 0.22) << "played at the note's rate, the tone is the file's";
}

// Note 0 asks for about 4144 bytes a second, fewer than any input rate here, and note 35 for about
// 31388, more than 22050. The rows therefore cover inputs both faster and slower than the note.
INSTANTIATE_TEST_SUITE_P (Files, SlowInput,
                          testing::Values (SlowInputCase { 8000, 0 }, SlowInputCase { 8000, 24 }, SlowInputCase { 8000, 35 },
                                           SlowInputCase { 11025, 0 }, SlowInputCase { 11025, 24 }, SlowInputCase { 11025, 35 },
                                           SlowInputCase { 22050, 0 }, SlowInputCase { 22050, 24 }, SlowInputCase { 22050, 35 },
                                           SlowInputCase { 32000, 0 }, SlowInputCase { 32000, 24 }, SlowInputCase { 32000, 35 },
                                           SlowInputCase { 8000, 35, Sampling::clean }, SlowInputCase { 22050, 35, Sampling::clean }),
                          [] (const testing::TestParamInfo<SlowInputCase>& param) {
                              // The suffix keeps names unique: 8000 Hz at note 35 occurs both with
                              // hold and with clean.
                              return "Rate" + std::to_string (param.param.sampleRate) + "Note" + std::to_string (param.param.note)
                                   + (param.param.sampling == Sampling::clean ? "Clean" : "");
                          });

struct BadFile
{
    const char* label;
    // UTF-8 bytes, which the test decodes explicitly; some names hold letters beyond ASCII.
    const char* name;
    // Gets the path and puts there whatever the case needs, which may be a folder, a pipe or
    // nothing at all.
    std::function<void (const juce::File&)> make;
    const char* problem; // what the status bar says after the file's name
};

void makeNamedPipe (const juce::File& file)
{
#if JUCE_WINDOWS
    juce::ignoreUnused (file);
    SKIP_WHERE_WINDOWS_HAS_NO ("named pipe in the file system");
#else
    // A failure returns from this function only, and the test body carries on after it.
    ASSERT_EQ (::mkfifo (file.getFullPathName().toRawUTF8(), 0644), 0);
#endif
}

class BadFileLoad : public testing::TestWithParam<BadFile>
{
};

TEST_P (BadFileLoad, IsRefusedByNameAndTheTakeStays)
{
    const auto& c = GetParam();
    TempFolder temp;
    const auto file = temp.folder.getChildFile (juce::CharPointer_UTF8 (c.name));
    c.make (file);
    // A skip raised inside make leaves only make, so the body has to notice it and return by
    // itself.
    if (IsSkipped())
        return;

    ProcessorHarness h;
    // A take of a recognisable length is in place first; finding 1234 bytes afterwards shows that
    // the failed load did not replace it.
    h.makeRecording (1234);
    ASSERT_TRUE (h.processor.loadAudioFile (file));
    h.processor.session().finishLoading();
    const auto& outcome = h.processor.session().lastLoad();
    EXPECT_EQ (outcome.problem, "CANNOT READ " + file.getFileName() + ": " + c.problem);
    EXPECT_EQ (h.processor.engine().getTake().size(), 1234);
    EXPECT_EQ (h.processor.session().takeCount(), 1);
    // A refused load counts as finished too.
    EXPECT_EQ (h.processor.session().loadsFinished(), 1u);
}

namespace
{
// Writes one channel, so the number of samples is also the number of frames. It must return void
// for ASSERT_NE to be usable.
void writeWav (const juce::File& file, const std::vector<float>& samples, int format = SF_FORMAT_WAV | SF_FORMAT_PCM_16)
{
    SF_INFO info {};
    info.samplerate = 44100;
    info.channels = 1;
    info.format = format;
    SNDFILE* out = openSoundFile (file, SFM_WRITE, &info);
    ASSERT_NE (out, nullptr);
    sf_writef_float (out, samples.data(), (sf_count_t) samples.size());
    sf_close (out);
}
} // namespace

INSTANTIATE_TEST_SUITE_P (
    Files, BadFileLoad,
    testing::Values (
        BadFile { "NotAudio", "notes.wav", [] (const juce::File& f) { f.replaceWithText ("kick drum ideas\n"); },
                  "NOT AN AUDIO FILE" },
        BadFile { "ZeroLength", "empty.wav", [] (const juce::File& f) { f.create(); }, "EMPTY FILE" },
        BadFile { "Missing", "gone.wav", [] (const juce::File&) {}, "NO SUCH FILE" },
        BadFile { "AFolder", "drums", [] (const juce::File& f) { f.createDirectory(); }, "A FOLDER, NOT A FILE" },
        // Refused at once, not waited on until something writes into it.
        BadFile { "APipe", "live.wav", makeNamedPipe,
                  "NOT AN AUDIO FILE" },
        BadFile { "Truncated", "cut short.wav",
                  [] (const juce::File& f) {
                      writeWav (f, std::vector<float> (44100, 0.5f));
                      juce::MemoryBlock whole;
                      f.loadFileAsData (whole);
                      // The header at the front survives and still announces 88200 bytes of
                      // samples (44100 of two bytes), while only about half of them are left. The
                      // file therefore opens as audio and proves short only against its own stated
                      // length.
                      f.replaceWithData (whole.getData(), whole.getSize() / 2);
                  },
                  "THE FILE IS CUT SHORT" },
        BadFile { "NotANumber", "n\xc3\xa4n.wav",
                  [] (const juce::File& f) {
                      std::vector<float> samples (20000, 0.25f);
                      // Far into the file, so checking only the opening samples would miss it. The
                      // float subtype is needed because PCM cannot store a NaN.
                      samples[12345] = std::numeric_limits<float>::quiet_NaN();
                      writeWav (f, samples, SF_FORMAT_WAV | SF_FORMAT_FLOAT);
                  },
                  "SAMPLES THAT ARE NOT NUMBERS" },
        BadFile { "Infinite", "sp\xc3\xa4" "ce and inf.wav",
                  [] (const juce::File& f) {
                      std::vector<float> samples (20000, 0.25f);
                      samples[3] = std::numeric_limits<float>::infinity();
                      writeWav (f, samples, SF_FORMAT_WAV | SF_FORMAT_FLOAT);
                  },
                  "SAMPLES THAT ARE NOT NUMBERS" },
        BadFile { "RateTooLow", "low rate.wav",
                  [] (const juce::File& f) {
                      // Written by hand because writeWav always uses 44100 Hz.
                      SF_INFO lowRate {};
                      lowRate.samplerate = 4000;
                      lowRate.channels = 1;
                      lowRate.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
                      SNDFILE* out = openSoundFile (f, SFM_WRITE, &lowRate);
                      std::vector<float> samples (4000, 0.1f);
                      sf_writef_float (out, samples.data(), 4000);
                      sf_close (out);
                  },
                  "SAMPLE RATE 4000 HZ (8 TO 192 KHZ)" }),
    [] (const testing::TestParamInfo<BadFile>& param) { return std::string (param.param.label); });

TEST (FileLoadNames, ANameWithSpacesAndLettersBeyondAsciiLoads)
{
    TempFolder temp;
    // The literal is split after \xbc because a hex escape takes in every hex digit that follows,
    // and the c of "cke" is one.
    const auto file = temp.folder.getChildFile (juce::CharPointer_UTF8 ("Br\xc3\xbc" "cke mit Leerzeichen \xe2\x99\xaa.wav"));
    writeWav (file, std::vector<float> (22050, 0.3f));
    ProcessorHarness h;
    ASSERT_TRUE (h.processor.loadAudioFile (file));
    h.processor.session().finishLoading();
    EXPECT_TRUE (h.processor.session().lastLoad().problem.isEmpty()) << h.processor.session().lastLoad().problem;
    // C2 has period 428, so 3546895 / 428 is about 8287.1 bytes a second; half of that is 4143.6,
    // of which 4143 whole bytes are kept.
    EXPECT_EQ (h.processor.engine().getTake().size(), 4143); // half a second at C2
}

TEST (FileLoadNames, NeverWhileRecording)
{
    TempFolder temp;
    writeWav (temp / "a.wav", std::vector<float> (22050, 0.3f));
    ProcessorHarness h;
    h.processor.session().toggleRecording();
    // Here the refusal is the return value itself, unlike an unreadable file, which is taken on
    // and reported later.
    EXPECT_FALSE (h.processor.loadAudioFile (temp / "a.wav"));
    h.processor.session().toggleRecording();
}

TEST (FileLoadNames, CompressedFormatsLoadThroughLibsndfile)
{
    // The shell's command -v returns nonzero when it finds no such program, and then the test is
    // skipped instead of failing.
    if (std::system ("command -v ffmpeg > /dev/null") != 0)
        GTEST_SKIP() << "ffmpeg (which makes the files) is not installed";
    TempFolder temp;
    for (const char* name : { "tone.mp3", "tone.opus", "tone.ogg", "tone.flac", "tone.aiff" })
    {
        SCOPED_TRACE (name);
        const auto file = temp / name;
        // The extension tells ffmpeg which format to write. The single quotes keep the path one
        // shell word even if it contains spaces.
        const auto command = "ffmpeg -v error -y -f lavfi -i sine=frequency=440:duration=1 -ac 2 '"
                           + file.getFullPathName() + "'";
        ASSERT_EQ (std::system (command.toRawUTF8()), 0);

        // A new harness for each format, so a take left by the previous one cannot pass for this
        // one's.
        ProcessorHarness h;
        ASSERT_TRUE (h.processor.loadAudioFile (file));
        h.processor.session().finishLoading();
        EXPECT_TRUE (h.processor.session().lastLoad().problem.isEmpty()) << h.processor.session().lastLoad().problem;
        // Two bytes at this rate are about a quarter of a millisecond, so even 100 extra samples
        // of codec padding at 44100 Hz, some 19 bytes, would fail.
        EXPECT_NEAR (h.processor.engine().getTake().size(), 8287, 2); // one second at C2
    }
}
