#include "platform/audio/backend/AudioDevice.h"
#include "platform/core/Log.h"

#include <SDL2/SDL.h>
#include <fmt/format.h>

#include "platform/audio/backend/Mixer.h"

namespace miasto {

struct AudioDevice::Impl {
    SDL_AudioDeviceID device = 0;
    bool subsystem = false;
    Mixer* mixer = nullptr;

    static void callback(void* user, Uint8* stream, int bytes) {
        auto* self = static_cast<Impl*>(user);
        self->mixer->mix(reinterpret_cast<float*>(stream), bytes / int(2 * sizeof(float)));
    }
};

AudioDevice::AudioDevice() : m_impl(std::make_unique<Impl>()) {}

AudioDevice::~AudioDevice() { close(); }

bool AudioDevice::open(Mixer& mixer) {
    close();
    Impl& d = *m_impl;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        logging::warning(fmt::format("audio: no sound ({}); playing on in silence", SDL_GetError()));
        return false;
    }
    d.subsystem = true;
    d.mixer = &mixer;
    SDL_AudioSpec want{}, have{};
    want.freq = mixer.sampleRate();
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 512;  // about 11 ms at 48 kHz: short enough for shots to feel immediate
    want.callback = &Impl::callback;
    want.userdata = &d;
    // SDL converts for us when the card wants another rate or format.
    d.device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (!d.device) {
        logging::warning(fmt::format("audio: no output device ({}); playing on in silence", SDL_GetError()));
        close();
        return false;
    }
    SDL_PauseAudioDevice(d.device, 0);
    logging::info(fmt::format("audio: {} Hz stereo on '{}'", have.freq, driver()));
    return true;
}

void AudioDevice::close() {
    Impl& d = *m_impl;
    if (d.device) SDL_CloseAudioDevice(d.device);  // waits for a callback in progress
    d.device = 0;
    if (d.subsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    d.subsystem = false;
    // The last one out lets SDL release what it holds for the whole process (its D-Bus link).
    if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
    d.mixer = nullptr;
}

bool AudioDevice::isOpen() const { return m_impl->device != 0; }

std::string AudioDevice::driver() const {
    const char* name = isOpen() ? SDL_GetCurrentAudioDriver() : nullptr;
    return name ? name : "";
}

void AudioDevice::pause(bool paused) {
    if (isOpen()) SDL_PauseAudioDevice(m_impl->device, paused ? 1 : 0);
}

}  // namespace miasto
