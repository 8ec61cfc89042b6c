// The sound card: an SDL2 audio device pulling stereo samples from a Mixer on its own thread.
// When no device opens (no sound hardware, SDL_AUDIODRIVER=dummy in tests, headless runs) the
// game plays on in silence; the mixer can still be driven by hand.
#pragma once

#include <memory>
#include <string>

namespace miasto {

class Mixer;

class AudioDevice {
public:
    AudioDevice();
    ~AudioDevice();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    // Opens the default output at the mixer's rate and starts playback; the mixer must outlive
    // the device (or close() first). Returns false, and stays silent, when nothing opens.
    bool open(Mixer& mixer);
    void close();
    bool isOpen() const;
    std::string driver() const;  // "pulseaudio", "alsa", "dummy", ...; empty when closed
    void pause(bool paused);

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

}  // namespace miasto
