/*
 * Saves takes as IFF 8SVX, RAW and WAV files through the processor and checks what is then on the
 * disk, byte by byte for IFF and RAW. Known takes go into a ProcessorHarness, are written into a
 * temporary folder and are read back. Note and clock have to be set before a take is installed,
 * because the take keeps those it was recorded with; start point and loop belong to the take and
 * are moved afterwards. The failure tests check that a refused save leaves no partial file and
 * keeps what stood in its place.
 */
#include "files/IffImage.h"
#include "support/IffReader.h"
#include "support/ProcessorHarness.h"
#include "support/TempFiles.h"
#include "support/WrittenTakeCase.h"

#include <gtest/gtest.h>


namespace
{
std::vector<uint8_t> concat (std::initializer_list<std::vector<uint8_t>> parts)
{
    std::vector<uint8_t> all;
    for (const auto& part : parts)
        all.insert (all.end(), part.begin(), part.end());
    return all;
}

// strlen leaves the closing zero out, so "FORM" gives four bytes and "SMPL_C2" seven; a padding
// zero has to be listed by hand.
std::vector<uint8_t> ascii (const char* text) { return { text, text + std::strlen (text) }; }

// 37 and 255 share no factor, so the values run through all 255 numbers from -127 to 127 before
// they repeat: -127, -90, -53 and so on. Data shifted by a few bytes therefore cannot match. -128
// does not occur and is tested on its own further down.
std::vector<int8_t> patternBytes (int count)
{
    std::vector<int8_t> bytes ((size_t) count);
    for (int i = 0; i < count; ++i)
        bytes[(size_t) i] = (int8_t) ((i * 37) % 255 - 127);
    return bytes;
}
} // namespace

TEST (IffFile, WorkedExampleOf1000SamplesAtC2Pal)
{
    // The harness stays at its defaults, note 12 on the PAL clock, which give the name SMPL_C2 and
    // the rate 8287.
    ProcessorHarness h;
    const auto bytes = patternBytes (1000);
    h.installRecording (bytes);
    TempFolder temp;
    const auto file = temp / "take.iff";
    ASSERT_TRUE (h.processor.writeIffFile (file));

    const auto image = readFileBytes (file);
    ASSERT_EQ (image.size(), 1064u);
    // Numbers are big-endian. FORM holds 0x420 = 1056, the 1064 bytes less its own 8. VHDR has
    // 0x14 = 20 bytes: 0x3E8 = 1000 samples played once, none repeated, and the rate 0x205F =
    // 8287. The BODY length ends the 64 bytes, so the samples start at 64.
    const auto header = concat ({ ascii ("FORM"), { 0, 0, 0x04, 0x20 }, ascii ("8SVX"), ascii ("VHDR"),
                                  { 0, 0, 0, 0x14 }, { 0, 0, 0x03, 0xE8 }, { 0, 0, 0, 0, 0, 0, 0, 0 },
                                  { 0x20, 0x5F }, { 1 }, { 0 }, { 0, 1, 0, 0 }, ascii ("NAME"),
                                  // the seven characters, zero-padded inside the chunk to 8
                                  { 0, 0, 0, 8 }, ascii ("SMPL_C2"), { 0 },
                                  ascii ("BODY"), { 0, 0, 0x03, 0xE8 } });
    ASSERT_EQ (std::vector<uint8_t> (image.begin(), image.begin() + 64), header);
    for (int i = 0; i < 1000; ++i)
        ASSERT_EQ ((int8_t) image[64 + (size_t) i], bytes[(size_t) i]) << i;
}

TEST (IffFile, LayoutForEvenAndOddLengthsNamesClocksAndStartPoints)
{
    // The rates are the Amiga's audio clock divided by the note's period and cut to a whole
    // number: PAL 3546895 / 428 = 8287.1 for note 12, NTSC 3579545 / 113 = 31677.4 for note 35.
    // Note 27 shows the cut: 3546895 / 180 = 19704.97 is stored as 19704.
    const WrittenTakeCase cases[] = {
        { "odd count gets a pad byte", 1001, 0, 12, true, "SMPL_C2", 8287 },
        { "sharp note, 8 characters", 1000, 0, 13, true, "SMPL_CS2", 8779 },
        { "NTSC B3", 999, 0, 35, false, "SMPL_B3", 31677 },
        { "PAL C1", 2, 0, 0, true, "SMPL_C1", 4143 },
        { "start point 100 of 1000", 1000, 100, 12, true, "SMPL_C2", 8287 },
        { "single byte", 1, 0, 27, true, "SMPL_DS3", 19704 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.label);
        ProcessorHarness h;
        h.setParameter ("noteIdx", c.note);
        h.setParameter ("palMode", c.pal ? 1.0f : 0.0f);
        const auto bytes = patternBytes (c.count);
        h.installRecording (bytes);
        EXPECT_EQ ((int) h.processor.engine().getTakeRate(), c.rate);
        h.setParameter ("noteIdx", 5.0f); // the name follows the note of the recording
        h.processor.session().moveStartPoint (c.startPoint);

        TempFolder temp;
        const auto file = temp / "x.iff";
        ASSERT_TRUE (h.processor.writeIffFile (file));
        const auto image = readFileBytes (file);

        const int count = c.count - c.startPoint;
        const int n = (int) std::strlen (c.name);
        const int m = n + (n & 1);
        // The 48 are 4 bytes for 8SVX, 28 for the VHDR chunk and 8 each for the heads of NAME and
        // BODY. The name counts with its padding, the samples with their pad byte: 1001 of them
        // give 48 + 8 + 1001 + 1 = 1058, so the file has 1066 bytes.
        const size_t formSize = (size_t) (48 + m + count + (count & 1));
        ASSERT_EQ (image.size(), formSize + 8);

        // The top byte is widened before the shift, because a byte becomes a signed int by itself
        // and a value of 128 or more would not fit after 24 places.
        auto u32 = [&] (size_t at) { return (uint32_t) image[at] << 24 | (uint32_t) image[at + 1] << 16 | (uint32_t) image[at + 2] << 8 | image[at + 3]; };
        EXPECT_EQ (u32 (4), formSize);
        EXPECT_EQ (u32 (20), (uint32_t) count);
        // The rate stays that of the recording as well, although the note parameter is 5 by now.
        EXPECT_EQ ((int) (image[32] << 8 | image[33]), c.rate);
        EXPECT_EQ (u32 (44), (uint32_t) m);
        EXPECT_EQ (std::string ((const char*) image.data() + 48, (size_t) n), c.name);
        for (int i = n; i < m; ++i)
            EXPECT_EQ (image[48 + (size_t) i], 0);
        // Everything after the name moves with its padded length: the BODY tag is at 48 + m, its
        // size at 52 + m and the samples at 56 + m.
        EXPECT_EQ (std::string ((const char*) image.data() + 48 + m, 4), "BODY");
        EXPECT_EQ (u32 (52 + (size_t) m), (uint32_t) count);
        for (int i = 0; i < count; ++i)
            ASSERT_EQ ((int8_t) image[56 + (size_t) (m + i)], bytes[(size_t) (c.startPoint + i)]) << i;
        if (count & 1)
        {
            // The pad byte is counted in the FORM size but not in the BODY size, so a loader still
            // gets the odd number of samples.
            EXPECT_EQ (image.back(), 0);
        }
    }
}

TEST (IffFile, NegativeSamplesAreTwosComplement)
{
    ProcessorHarness h;
    // Five samples, an odd count, so a pad byte follows them at offset 69.
    h.installRecording ({ -128, -1, -127, 0, 127 });
    TempFolder temp;
    ASSERT_TRUE (h.processor.writeIffFile (temp / "neg.iff"));
    const auto image = readFileBytes (temp / "neg.iff");
    EXPECT_EQ (image[64], 0x80);
    EXPECT_EQ (image[65], 0xFF);
    EXPECT_EQ (image[66], 0x81);
    EXPECT_EQ (image[67], 0x00);
    EXPECT_EQ (image[68], 0x7F);
    EXPECT_EQ (image[69], 0x00); // pad
}

TEST (IffFile, HeaderFieldsClampAndName)
{
    EXPECT_EQ (IffImage::rateField (-5.0f), 0);
    // The header field has 16 bits: a rate is cut, not rounded, and held within 0 to 65535.
    EXPECT_EQ (IffImage::rateField (8287.99f), 8287);
    EXPECT_EQ (IffImage::rateField (70000.0f), 65535);
    // Notes outside 0 to 35 take the nearest end. 34 is two octaves and ten semitones above note
    // 0, so A sharp in octave 3, with S for sharp.
    EXPECT_EQ (IffImage::sampleName (-3), "SMPL_C1");
    EXPECT_EQ (IffImage::sampleName (99), "SMPL_B3");
    EXPECT_EQ (IffImage::sampleName (34), "SMPL_AS3");
}

TEST (SampleFiles, RawIsTheBytesFromTheStartPoint)
{
    ProcessorHarness h;
    const auto bytes = patternBytes (1000);
    h.installRecording (bytes);
    TempFolder temp;

    ASSERT_TRUE (h.processor.writeRawFile (temp / "a.raw"));
    auto raw = readFileBytes (temp / "a.raw");
    ASSERT_EQ (raw.size(), 1000u);
    EXPECT_EQ (0, std::memcmp (raw.data(), bytes.data(), 1000));

    h.processor.session().moveStartPoint (250);
    ASSERT_TRUE (h.processor.writeRawFile (temp / "a.raw")); // replaces the first
    raw = readFileBytes (temp / "a.raw");
    ASSERT_EQ (raw.size(), 750u);
    EXPECT_EQ (0, std::memcmp (raw.data(), bytes.data() + 250, 750));

    ASSERT_TRUE (h.processor.writeIffFile (temp / "a.iff"));
    // The samples start at 64 because SMPL_C2 takes 8 bytes. Both formats must begin at the same
    // start point.
    const auto iff = readFileBytes (temp / "a.iff");
    EXPECT_EQ (0, std::memcmp (iff.data() + 64, raw.data(), 750));
}

TEST (SampleFiles, NothingIsWrittenForAnEmptyTakeOrAnUnwritablePlace)
{
    ProcessorHarness h;
    TempFolder temp;
    EXPECT_FALSE (h.processor.writeIffFile (temp / "e.iff"));
    EXPECT_FALSE (h.processor.writeRawFile (temp / "e.raw"));
    EXPECT_FALSE ((temp / "e.iff").exists());
    EXPECT_FALSE ((temp / "e.raw").exists());

    // From here on there is a take, so the failures below come from the place alone.
    h.makeRecording (10);
    // A folder that does not exist, and a folder with content in place of the file.
    EXPECT_FALSE (h.processor.writeIffFile (temp.folder.getChildFile ("missing/x.iff")));
    EXPECT_FALSE (h.processor.writeRawFile (temp.folder.getChildFile ("missing/x.raw")));
    (temp / "dir.iff").getChildFile ("keep").create();
    // The folder has content, so no file can be renamed over it; a save that cleared the way first
    // would lose what is inside.
    EXPECT_FALSE (h.processor.writeIffFile (temp / "dir.iff"));
    EXPECT_FALSE (h.processor.writeRawFile (temp / "dir.iff"));
    EXPECT_TRUE ((temp / "dir.iff").getChildFile ("keep").existsAsFile());
}

TEST (SampleFiles, AStartPointOutsideTheTakeNeverReadsOutsideIt)
{
    ProcessorHarness h;
    const auto bytes = patternBytes (100);
    h.installRecording (bytes);
    TempFolder temp;

    // 5000 is held to the last sample, index 99, so one byte is saved. -20 further down is held to
    // 0 and saves all 100.
    h.processor.session().moveStartPoint (5000);
    ASSERT_TRUE (h.processor.writeRawFile (temp / "late.raw"));
    EXPECT_EQ (readFileBytes (temp / "late.raw"), std::vector<uint8_t> { (uint8_t) bytes[99] });

    h.processor.session().moveStartPoint (-20);
    ASSERT_TRUE (h.processor.writeRawFile (temp / "early.raw"));
    EXPECT_EQ (readFileBytes (temp / "early.raw").size(), 100u);
}

// A loop cuts the file at the loop's end and splits the voice header into the part played once
// and the part repeated; ProTracker-safe files get an even length and a zero first word. The
// IFF is read back with a loader of its own, and the RAW file holds the same bytes.
TEST (SampleFiles, LoopsAndProtrackerSafeFiles)
{
    struct Case
    {
        const char* label;
        int count, startPoint;
        // Both ends count from the start of the take, not from the start point, and the second is
        // exclusive. With start point 101, { 301, 701 } gives 200 samples played once and 400
        // repeated.
        TakeLoop loop;
        bool ptSafe;
        // The length includes the zero byte that makes an odd length even, and that byte belongs
        // to the part played once: 1001 becomes 1002 in both.
        int expectedLength, expectedOneShot, expectedRepeat;
        bool firstWordZeroed;
    };
    const Case cases[] = {
        { "no loop, as before", 1001, 0, {}, false, 1001, 1001, 0, false },
        { "loop in the middle: the file ends at its end", 3000, 0, { 1000, 2000 }, false, 2000, 1000, 1000, false },
        { "loop counted from the start point", 3000, 101, { 301, 701 }, false, 600, 200, 400, false },
        { "loop over everything saved", 3001, 1, { 1, 3001 }, false, 3000, 0, 3000, false },
        { "PT SAFE, odd length: a zero byte more", 1001, 0, {}, true, 1002, 1002, 0, true },
        { "PT SAFE, even length", 1000, 10, {}, true, 990, 990, 0, true },
        { "PT SAFE with a loop: offsets unchanged", 5000, 100, { 600, 4100 }, true, 4000, 500, 3500, true },
        { "PT SAFE with a loop from the first byte keeps its bytes", 5000, 100, { 100, 4100 }, true, 4000, 0, 4000, false },
        { "PT SAFE, one byte", 1, 0, {}, true, 2, 2, 0, true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.label);
        ProcessorHarness h;
        const auto bytes = patternBytes (c.count);
        h.installRecording (bytes);
        h.processor.session().moveStartPoint (c.startPoint);
        h.processor.session().moveLoop (c.loop);
        // The loop must have been taken over unchanged, or the expected numbers would belong to
        // another loop.
        ASSERT_EQ (h.processor.session().take().loop(), c.loop);
        h.processor.settings().set (Setting::ptSafe, c.ptSafe);

        // Copies no more than the take holds after the start point; the resize below supplies the
        // added zero. The one-byte case copies 1 of its 2 bytes.
        std::vector<int8_t> expected (bytes.begin() + c.startPoint, bytes.begin() + c.startPoint
                                                                  + std::min (c.expectedLength, c.count - c.startPoint));
        expected.resize ((size_t) c.expectedLength, 0);
        // A loop from the first byte repeats the first word too, so that case keeps it.
        if (c.firstWordZeroed)
            std::fill (expected.begin(), expected.begin() + std::min (2, c.expectedLength), (int8_t) 0);

        TempFolder temp;
        ASSERT_TRUE (h.processor.writeIffFile (temp / "t.iff"));
        const auto file = readFileBytes (temp / "t.iff");
        const auto voice = IffVoice::read (file);
        ASSERT_TRUE (voice.ok);
        EXPECT_EQ (voice.oneShotHiSamples, (uint32_t) c.expectedOneShot);
        EXPECT_EQ (voice.repeatHiSamples, (uint32_t) c.expectedRepeat);
        // A loader splits the body by these two numbers, so together they must cover it exactly.
        EXPECT_EQ (voice.oneShotHiSamples + voice.repeatHiSamples, voice.body.size());
        EXPECT_EQ (voice.samplesPerHiCycle, 0u);
        EXPECT_EQ (voice.name, "SMPL_C2");
        EXPECT_EQ (voice.body, expected);
        EXPECT_EQ (file.size(), IffImage::imageSize (c.expectedLength, IffImage::sampleName (12)));

        ASSERT_TRUE (h.processor.writeRawFile (temp / "t.raw"));
        EXPECT_EQ (readFileBytes<int8_t> (temp / "t.raw"), expected);

        // The take itself is untouched.
        EXPECT_EQ (0, std::memcmp (h.processor.engine().getTake().data(), bytes.data(), bytes.size()));
    }
}

TEST (SampleFiles, AFullDiskFailsTheSaveAndLeavesTheOldFile)
{
    // JUCE's own replaceWithData renamed a cut-short file over the old one and said it was saved.
    TempFolder temp;
    const SmallDisk smallDisk (temp / "disk", "16k");
    if (! smallDisk.mounted())
        GTEST_SKIP() << "mounting a tmpfs is not permitted here";
    const auto& disk = smallDisk.folder;

    ProcessorHarness h;
    h.makeRecording (6000);
    const auto small = disk.getChildFile ("take.iff");
    ASSERT_TRUE (small.replaceWithText ("the take saved before"));
    h.makeRecording (40000); // more than the disk holds
    const bool iff = h.processor.writeIffFile (small);
    const bool raw = h.processor.writeRawFile (disk.getChildFile ("take.raw"));
    const bool wav = h.processor.writeWavFile (disk.getChildFile ("take.wav"));
    const auto kept = small.loadFileAsString();
    juce::StringArray left;
    // Hidden files are listed too, so a temporary starting with a dot would show up here.
    for (const auto& entry : juce::RangedDirectoryIterator (disk, false, "*", juce::File::findFiles))
        left.add (entry.getFile().getFileName());

    EXPECT_FALSE (iff);
    EXPECT_FALSE (raw);
    EXPECT_FALSE (wav);
    EXPECT_EQ (kept, "the take saved before");
    EXPECT_EQ (left, juce::StringArray ({ "take.iff" })); // no cut-short file, no temporary one
}

TEST (SampleFiles, ThePanelsSavesReplaceALinkNotItsTargetAndClearWhatAKilledSaveLeft)
{
    struct Save
    {
        const char* name;
        // The three writers share this signature, so one loop can run the same checks on each of
        // them.
        bool (QuillbeckAudioProcessor::*write) (const juce::File&, int*) const;
    };
    for (const auto& save : { Save { "take.iff", &QuillbeckAudioProcessor::writeIffFile },
                              Save { "take.raw", &QuillbeckAudioProcessor::writeRawFile },
                              Save { "take.wav", &QuillbeckAudioProcessor::writeWavFile } })
    {
        SCOPED_TRACE (save.name);
        TempFolder temp;
        (temp / "victim").replaceWithText ("someone else's file");
        if (! makeSymbolicLink (temp / "victim", temp / save.name))
            GTEST_SKIP() << "this system allows no symbolic link here";
        (temp / ".quillbeck-999999999-abcdefgh.tmp").replaceWithText ("half a save killed by SIGKILL");

        ProcessorHarness h;
        h.makeRecording (3000);
        // A call through a member pointer gets no default arguments, so the second one is passed
        // here.
        ASSERT_TRUE ((h.processor.*save.write) (temp / save.name, nullptr));

        EXPECT_EQ ((temp / "victim").loadFileAsString(), "someone else's file");
        EXPECT_FALSE ((temp / save.name).isSymbolicLink());
        EXPECT_GE ((temp / save.name).getSize(), 3000);
        juce::StringArray left;
        for (const auto& entry : juce::RangedDirectoryIterator (temp.folder, false, "*", juce::File::findFiles))
            left.add (entry.getFile().getFileName());
        left.sort (true);
        // Two names are left: the save itself removed the dead writer's temporary and left none of
        // its own.
        EXPECT_EQ (left, juce::StringArray ({ save.name, "victim" }));
    }
}
