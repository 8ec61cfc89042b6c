// The game's sounds, synthesised in code so the game ships no sound files. Each generator is
// deterministic: the same clip comes out on every run and machine.
#pragma once

#include "platform/audio/backend/AudioClip.h"

namespace miasto::synth {

constexpr int kSampleRate = 44100;

AudioClip engineLoop();  // a one-second engine hum that loops seamlessly; pitch it with speed
AudioClip doorOpen();    // a latch and a short creak
AudioClip doorClose();   // a thud
AudioClip click();       // a short interface tick
AudioClip coin();        // a bright two-note pickup chime
AudioClip wrongBuzz();   // a low double buzz: not allowed, not enough money
AudioClip shot();        // a gunshot crack
AudioClip explosion();   // a long rumbling blast
AudioClip musicLoop();   // eight seconds of drums, bass and arpeggio that loop seamlessly
AudioClip musicNight();  // the radio's second and third tracks, made the same way
AudioClip musicDrive();

}  // namespace miasto::synth
