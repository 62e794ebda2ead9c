// The take played at other notes, as a tracker's one voice plays a sample: MIDI notes and the
// computer keyboard's, both played on the audio thread (the keyboard's at the start of a block,
// MIDI's between the pieces of a block), so the voice has one writer.

#include "engine/AmigaEngine.h"
#include "engine/MidiNotes.h"

float AmigaEngine::rateOfNote (int noteIndex) const noexcept
{
    return AmigaRate::rateFor ((float) AmigaRate::clampNote (noteIndex), recordedPal.load() ? 1.0f : 0.0f,
                               (float) recordedFineTune.load());
}

void AmigaEngine::playNote (int noteIndex, float velocity) noexcept
{
    // While recording the take is being replaced; without one there is nothing to play.
    if (noteIndex < 0 || noteIndex >= AmigaRate::numNotes || transportMode.load() == TransportMode::recording
        || recordedSample.empty())
        return;

    startPlaybackAt (rateOfNote (noteIndex), juce::jlimit (0.0f, 1.0f, velocity), noteIndex);
    noteStarts.fetch_add (1, std::memory_order_relaxed);
}

void AmigaEngine::releaseNote (int noteIndex) noexcept
{
    if (noteIndex < 0 || getPlayingNote() != noteIndex || ! playbackRunning.load())
        return;
    if (TakeLoop::unpacked (playbackLoop.load (std::memory_order_relaxed)).isOn())
        stopPlayback();
}

bool AmigaEngine::queueKeyNote (int noteIndex) noexcept
{
    return keyNotes.push ({ MidiNotes::Kind::noteOn, noteIndex, 1.0f });
}

bool AmigaEngine::queueKeyRelease (int noteIndex) noexcept
{
    return keyNotes.push ({ MidiNotes::Kind::noteOff, noteIndex });
}

void AmigaEngine::handleMidiEvent (const uint8_t* data, int size) noexcept
{
    handleNote (MidiNotes::read (data, size, settings.integer (Setting::midiBaseNote, std::memory_order_relaxed)));
}

void AmigaEngine::handleNote (const MidiNotes::Message& message) noexcept
{
    switch (message.kind)
    {
        case MidiNotes::Kind::noteOn:
            playNote (message.note, message.velocity);
            break;
        case MidiNotes::Kind::noteOff:
            releaseNote (message.note);
            break;
        case MidiNotes::Kind::allOff:
            // Only a note stops here; a PLAY the user started goes on.
            if (getPlayingNote() >= 0)
                stopPlayback();
            break;
        case MidiNotes::Kind::other:
            break;
    }
}
