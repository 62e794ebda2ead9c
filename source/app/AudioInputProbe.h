#pragma once

/** Lets every session of this program ask the stand-alone app's audio device whether it has an
    input (AudioInputWatch). Call once, before the application starts. */
void installAudioInputProbe();
