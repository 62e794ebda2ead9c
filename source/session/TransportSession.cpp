#include "session/TransportSession.h"

#include "engine/QuillbeckAudioProcessor.h"

TransportSession::TransportSession (QuillbeckAudioProcessor& processorToControl) : processor (processorToControl)
{
    startTimer (tickMilliseconds);
}

TransportSession::~TransportSession()
{
    stopTimer();
}

void TransportSession::update()
{
    // A recording the engine stopped by itself at the tracker limit.
    if (processor.recordingFinished.exchange (false))
    {
        processor.finishRecording();
        ++finishedAtTheLimit;
    }

    // Monitoring paused for a recording or a playback comes back once both are over.
    if (resumeMonitoring && ! processor.isPlaying.load() && processor.transportMode.load() != TransportMode::recording)
        resumeMonitoringIfPaused();
}

void TransportSession::restoreMonitoring()
{
    if (processor.settings().isOn (Setting::monitor) && processor.transportMode.load() == TransportMode::idle
        && ! processor.isPlaying.load())
        processor.startMonitoring();
}

TransportSession::MonitorOutcome TransportSession::toggleMonitoring()
{
    switch (processor.transportMode.load())
    {
        case TransportMode::monitoring:
            processor.stopTransport();
            processor.settings().set (Setting::monitor, false);
            return MonitorOutcome::stopped;
        case TransportMode::idle:
            processor.startMonitoring();
            processor.settings().set (Setting::monitor, true);
            return MonitorOutcome::started;
        default: // recording: the monitor switch waits
            return MonitorOutcome::unchanged;
    }
}

TransportSession::RecordOutcome TransportSession::toggleRecording()
{
    if (processor.transportMode.load() == TransportMode::recording)
    {
        if (processor.disarmRecording())
        {
            // The recorder never heard its trigger: the previous take keeps its start point.
            if (! processor.recordedSample.empty())
                processor.startPoint.exchange (startPointBeforeRecording);
            resumeMonitoringIfPaused();
            return RecordOutcome::disarmed;
        }
        processor.finishRecording();
        resumeMonitoringIfPaused();
        return RecordOutcome::finished;
    }

    pauseMonitoring();
    startPointBeforeRecording = processor.startPoint.load();
    processor.startPoint.exchange (0);
    processor.startRecording();
    return processor.isWaitingForTrigger() ? RecordOutcome::waitingForSignal : RecordOutcome::started;
}

void TransportSession::togglePlayback()
{
    if (processor.isPlaying.load())
    {
        processor.stopPlayback();
        resumeMonitoringIfPaused();
        return;
    }

    if (processor.recordedSample.empty())
        return;

    pauseMonitoring();
    processor.startPlayback();
}

void TransportSession::clearTake()
{
    processor.clearRecording();
}

void TransportSession::pauseMonitoring()
{
    if (processor.transportMode.load() == TransportMode::monitoring)
    {
        resumeMonitoring = true;
        processor.stopTransport();
    }
}

void TransportSession::resumeMonitoringIfPaused()
{
    if (resumeMonitoring)
    {
        processor.startMonitoring();
        resumeMonitoring = false;
    }
}

TakeLoop TransportSession::toggleLoop()
{
    if (processor.getTakeLoop().isOn())
        processor.setTakeLoop ({});
    else
        processor.setTakeLoop ({ processor.startPoint.load(), processor.recordedSample.size() }); // everything saved
    return processor.getTakeLoop();
}

TakeLoop TransportSession::moveLoop (TakeLoop requested)
{
    processor.setTakeLoop (requested);
    return processor.getTakeLoop();
}

TransportSession::NormaliseResult TransportSession::toggleNormalise()
{
    if (processor.isTakeNormalised())
    {
        processor.restoreTakeAsRecorded();
        return { NormaliseOutcome::restored };
    }
    if (const auto gain = processor.normaliseTake())
        return { NormaliseOutcome::normalised, *gain };
    return { NormaliseOutcome::silent };
}

void TransportSession::setSnapToSteps (bool shouldSnap)
{
    snapToSteps = shouldSnap;
}

int TransportSession::startPointFor (int position) const noexcept
{
    return snapToSteps ? position - position % snapStepBytes : position;
}

int TransportSession::moveStartPoint (int position)
{
    const int n = processor.recordedSample.size();
    const int start = n > 0 ? startPointFor (juce::jlimit (0, n - 1, position)) : 0;
    processor.startPoint.exchange (start);
    processor.keepTakeLoopInsideSavedPart();
    return start;
}
