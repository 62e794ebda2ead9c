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

TEST (AudioInputWatch, NoDeviceOrNoInputsRefusesRecordAndMonitorUntilOneAppears)
{
    struct Case
    {
        const char* label;
        std::optional<AudioInputWatch::Device> device;
        bool problem;
    };
    const Case cases[] = {
        { "cannot tell yet", std::nullopt, false },
        { "no device", AudioInputWatch::Device {}, true },
        { "closed", AudioInputWatch::Device { false, 2 }, true },
        { "no input channels", AudioInputWatch::Device { true, 0 }, true },
        { "two inputs", AudioInputWatch::Device { true, 2 }, false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.label);
        ProcessorHarness h;
        FakeDevice device { c.device };
        auto& session = h.processor.session();
        session.audioInput().setProbe (device.probe());
        h.run (std::vector<float> (64, 0.0f));

        EXPECT_EQ (session.audioInputProblem(), c.problem ? "NO AUDIO INPUT: SEE OPTIONS" : "");
        if (c.problem)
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
    EXPECT_EQ (session.audioInputProblem(), "NO AUDIO INPUT: SEE OPTIONS");
    EXPECT_EQ (session.toggleRecording(), TransportSession::RecordOutcome::noAudioInput);

    h.run (std::vector<float> (64, 0.0f));
    EXPECT_TRUE (session.audioInputProblem().isEmpty());
    EXPECT_EQ (session.toggleRecording(), TransportSession::RecordOutcome::started);
}
