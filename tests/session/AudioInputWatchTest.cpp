// Without an audio input the app's RECORD and MONITOR would do nothing a musician can hear: the
// session refuses them and says why. The device is the only thing the tests answer for; the
// engine, the session and the block counting are the real ones.

#include "support/ProcessorHarness.h"

#include <gtest/gtest.h>

#include <thread>

namespace
{
struct FakeDevice
{
    std::optional<AudioInputWatch::Device> now;
    AudioInputWatch::Probe probe()
    {
        return [this] { return now; };
    }
};
} // namespace

TEST (AudioInputWatch, APlugInNeverHasAProblem)
{
    ProcessorHarness h; // no probe: the host provides the audio
    EXPECT_TRUE (h.processor.session().audioInputProblem().isEmpty());
    EXPECT_EQ (h.processor.session().toggleRecording(), TransportSession::RecordOutcome::started);
}

TEST (AudioInputWatch, NoDeviceNoInputsOrAMutedInputRefusesRecordAndMonitorUntilMended)
{
    struct Case
    {
        const char* label;
        std::optional<AudioInputWatch::Device> device;
        juce::String problem;
    };
    const juce::String none, noInput = AudioInputWatch::noInputText, muted = AudioInputWatch::mutedText;
    const Case cases[] = {
        { "cannot tell yet", std::nullopt, none },
        { "no device", AudioInputWatch::Device {}, noInput },
        { "closed", AudioInputWatch::Device { false, 2 }, noInput },
        { "no input channels", AudioInputWatch::Device { true, 0 }, noInput },
        { "closed and muted: the device first", AudioInputWatch::Device { false, 2, true }, noInput },
        { "muted", AudioInputWatch::Device { true, 2, true }, muted },
        { "two inputs", AudioInputWatch::Device { true, 2 }, none },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.label);
        ProcessorHarness h;
        FakeDevice device { c.device };
        auto& session = h.processor.session();
        session.audioInput().setProbe (device.probe());
        h.run (std::vector<float> (64, 0.0f));

        EXPECT_EQ (session.audioInputProblem(), c.problem);
        if (c.problem.isNotEmpty())
        {
            EXPECT_EQ (session.toggleRecording(), TransportSession::RecordOutcome::noAudioInput);
            EXPECT_EQ (session.toggleMonitoring(), TransportSession::MonitorOutcome::noAudioInput);
            EXPECT_EQ (h.processor.engine().getMode(), TransportMode::idle);

            // A device with inputs appears: both work at once.
            device.now = AudioInputWatch::Device { true, 1 };
        }
        EXPECT_EQ (session.toggleMonitoring(), TransportSession::MonitorOutcome::started);
        EXPECT_EQ (session.toggleRecording(), TransportSession::RecordOutcome::started);
    }
}

TEST (AudioInputWatch, AudioThatStopsArrivingIsAProblemAndComesBackWithTheBlocks)
{
    ProcessorHarness h;
    FakeDevice device { AudioInputWatch::Device { true, 2 } };
    auto& session = h.processor.session();
    session.audioInput().setProbe (device.probe());

    h.run (std::vector<float> (64, 0.0f));
    EXPECT_TRUE (session.audioInputProblem().isEmpty());

    // The device stays open, but its server is gone: no block for a second.
    std::this_thread::sleep_for (std::chrono::milliseconds ((int) (AudioInputWatch::silenceSeconds * 1000) + 50));
    EXPECT_EQ (session.audioInputProblem(), AudioInputWatch::noInputText);
    EXPECT_EQ (session.toggleRecording(), TransportSession::RecordOutcome::noAudioInput);

    h.run (std::vector<float> (64, 0.0f));
    EXPECT_TRUE (session.audioInputProblem().isEmpty());
    EXPECT_EQ (session.toggleRecording(), TransportSession::RecordOutcome::started);
}

// A device that closed (its JACK server went away) is opened again, every rejoinSeconds while it
// stays closed; an open one, or one the app cannot see yet, is left alone.
TEST (AudioInputWatch, AClosedDeviceIsOpenedAgainEverySoOften)
{
    ProcessorHarness h;
    FakeDevice device { AudioInputWatch::Device { true, 2 } };
    auto& watch = h.processor.session().audioInput();
    watch.setProbe (device.probe());
    int rejoins = 0;
    watch.setRejoin ([&] { ++rejoins; });

    watch.rejoinWhileClosed();
    device.now = std::nullopt;
    watch.rejoinWhileClosed();
    EXPECT_EQ (rejoins, 0) << "open, or not known yet";

    device.now = AudioInputWatch::Device { false, 2 };
    watch.rejoinWhileClosed();
    EXPECT_EQ (rejoins, 1) << "at once";
    watch.rejoinWhileClosed();
    EXPECT_EQ (rejoins, 1) << "not at every tick";
    std::this_thread::sleep_for (std::chrono::milliseconds ((int) (AudioInputWatch::rejoinSeconds * 1000) + 50));
    watch.rejoinWhileClosed();
    EXPECT_EQ (rejoins, 2);

    // The session asks on every tick.
    std::this_thread::sleep_for (std::chrono::milliseconds ((int) (AudioInputWatch::rejoinSeconds * 1000) + 50));
    h.processor.session().update();
    EXPECT_EQ (rejoins, 3);
}
