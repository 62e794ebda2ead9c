// A file dropped on the panel becomes a take as a recording would: the sample view opens on it
// and the status bar names it; a file that cannot be read is named in red and the take stays.

#include "editor/EditorFixture.h"
#include "support/TempFiles.h"

#include <sndfile.h>

namespace
{
void writeSine (const juce::File& file, int frames)
{
    SF_INFO info {};
    info.samplerate = 48000;
    info.channels = 2;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE* out = sf_open (file.getFullPathName().toRawUTF8(), SFM_WRITE, &info);
    ASSERT_NE (out, nullptr);
    std::vector<float> samples ((size_t) frames * 2);
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = 0.5f * (float) std::sin ((double) (i / 2) * 0.05);
    sf_writef_float (out, samples.data(), frames);
    sf_close (out);
}
} // namespace

class FileLoadingTest : public EditorFixture
{
protected:
    void dropAndWait (const juce::File& file)
    {
        ASSERT_TRUE (editor->isInterestedInFileDrag ({ file.getFullPathName() }));
        editor->filesDropped ({ file.getFullPathName() }, 300, 100);
        h.processor.session().finishLoading();
        tick();
    }
};

TEST_F (FileLoadingTest, ADroppedFileOpensTheSampleViewOnItsTake)
{
    TempFolder temp;
    writeSine (temp / "pad.wav", 48000);
    tick();
    dropAndWait (temp / "pad.wav");
    EXPECT_EQ (editor->statusLine(), "LOADED pad.wav");
    EXPECT_FALSE (editor->statusIsAlert());
    EXPECT_EQ (editor->getHeight(), QuillbeckAudioProcessorEditor::sampleViewHeight);
    EXPECT_EQ (h.processor.engine().getTake().size(), 8287); // one second at C2
    EXPECT_EQ (control (*editor, "take_number").caption, "TAKE 1/1");
    EXPECT_TRUE (control (*editor, "save_iff").isActive);
}

TEST_F (FileLoadingTest, AFileThatCannotBeReadIsNamedInRedAndTheTakeStays)
{
    TempFolder temp;
    (temp / "notes.wav").replaceWithText ("not sound");
    h.makeRecording (500);
    tick();
    dropAndWait (temp / "notes.wav");
    EXPECT_EQ (editor->statusLine(), "CANNOT READ notes.wav: NOT AN AUDIO FILE");
    EXPECT_TRUE (editor->statusIsAlert());
    EXPECT_EQ (h.processor.engine().getTake().size(), 500);
    EXPECT_FALSE (editor->isInterestedInFileDrag ({ "a.wav", "b.wav" })); // one file at a time
}

TEST_F (FileLoadingTest, LoadingIsRefusedWhileRecording)
{
    TempFolder temp;
    writeSine (temp / "pad.wav", 4800);
    press (control (*editor, "record"));
    editor->filesDropped ({ (temp / "pad.wav").getFullPathName() }, 0, 0);
    EXPECT_EQ (editor->statusLine(), "STOP THE RECORDING TO LOAD A FILE");
    press (control (*editor, "record"));
}
