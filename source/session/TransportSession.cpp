#include "session/TransportSession.h"

#include "engine/AmigaEngine.h"
#include "settings/Settings.h"

TransportSession::TransportSession (AmigaEngine& engineToControl, Settings& storedSettings)
    : engine (engineToControl), settings (storedSettings)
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
    if (engine.takeStopAtLimit())
    {
        engine.finishRecording();
        ++finishedAtTheLimit;
    }

    // Monitoring paused for a recording or a playback comes back once both are over.
    if (resumeMonitoring && ! engine.isPlaying() && engine.getMode() != TransportMode::recording)
        resumeMonitoringIfPaused();
}

void TransportSession::restoreMonitoring()
{
    if (settings.isOn (Setting::monitor) && engine.getMode() == TransportMode::idle
        && ! engine.isPlaying())
        engine.startMonitoring();
}

TransportSession::MonitorOutcome TransportSession::toggleMonitoring()
{
    switch (engine.getMode())
    {
        case TransportMode::monitoring:
            engine.stopTransport();
            settings.set (Setting::monitor, false);
            return MonitorOutcome::stopped;
        case TransportMode::idle:
            engine.startMonitoring();
            settings.set (Setting::monitor, true);
            return MonitorOutcome::started;
        default: // recording: the monitor switch waits
            return MonitorOutcome::unchanged;
    }
}

TransportSession::RecordOutcome TransportSession::toggleRecording()
{
    if (engine.getMode() == TransportMode::recording)
    {
        if (engine.disarmRecording())
        {
            // The recorder never heard its trigger: the previous take keeps its start point.
            if (! engine.getTake().empty())
                engine.setStartPoint (startPointBeforeRecording);
            resumeMonitoringIfPaused();
            return RecordOutcome::disarmed;
        }
        engine.finishRecording();
        resumeMonitoringIfPaused();
        return RecordOutcome::finished;
    }

    pauseMonitoring();
    startPointBeforeRecording = engine.getStartPoint();
    engine.setStartPoint (0);
    engine.startRecording();
    return engine.isWaitingForTrigger() ? RecordOutcome::waitingForSignal : RecordOutcome::started;
}

void TransportSession::togglePlayback()
{
    if (engine.isPlaying())
    {
        engine.stopPlayback();
        resumeMonitoringIfPaused();
        return;
    }

    if (engine.getTake().empty())
        return;

    pauseMonitoring();
    engine.startPlayback();
}

void TransportSession::clearTake()
{
    engine.clearRecording();
}

void TransportSession::pauseMonitoring()
{
    if (engine.getMode() == TransportMode::monitoring)
    {
        resumeMonitoring = true;
        engine.stopTransport();
    }
}

void TransportSession::resumeMonitoringIfPaused()
{
    if (resumeMonitoring)
    {
        engine.startMonitoring();
        resumeMonitoring = false;
    }
}

TakeLoop TransportSession::toggleLoop()
{
    if (engine.getTakeLoop().isOn())
        engine.setTakeLoop ({});
    else
        engine.setTakeLoop ({ engine.getStartPoint(), engine.getTake().size() }); // everything saved
    return engine.getTakeLoop();
}

TakeLoop TransportSession::moveLoop (TakeLoop requested)
{
    engine.setTakeLoop (requested);
    return engine.getTakeLoop();
}

TransportSession::NormaliseResult TransportSession::toggleNormalise()
{
    if (engine.isTakeNormalised())
    {
        engine.restoreTakeAsRecorded();
        return { NormaliseOutcome::restored };
    }
    if (const auto gain = engine.normaliseTake())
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
    const int n = engine.getTake().size();
    const int start = n > 0 ? startPointFor (juce::jlimit (0, n - 1, position)) : 0;
    engine.setStartPoint (start);
    engine.keepTakeLoopInsideSavedPart();
    return start;
}
