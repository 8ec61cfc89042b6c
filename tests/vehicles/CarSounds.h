// What a player hears from a car test world: the world's sound events played on the sound back
// end's mixer, with no sound card. Each hear() mixes a while, so sounds played once end by
// themselves and what is still playing is what keeps on: the loops.
#pragma once

#include <vector>

#include "platform/audio/backend/ClipLibrary.h"
#include "platform/audio/backend/Mixer.h"
#include "platform/audio/backend/SoundPlayer.h"
#include "platform/scene/TestWorld.h"

namespace miasto::test {

class Listener {
public:
    explicit Listener(TestWorld& w) : m_w(w) { m_clips.addBuiltIns(); }

    void hear(float seconds = 3) {
        m_sounds.apply(m_w.engine().audio().takePending());
        std::vector<float> buffer(size_t(2 * seconds * float(kRate)));
        m_mixer.mix(buffer.data(), int(buffer.size() / 2));
    }
    bool playing(const Component* source) const {
        const Handle h = source->handle();
        return m_sounds.sourcePlaying(h.index | (uint64_t(h.generation) << 32));
    }
    int voices() const { return m_mixer.playingCount(); }

private:
    static constexpr int kRate = 48000;
    TestWorld& m_w;
    ClipLibrary m_clips;
    Mixer m_mixer{kRate};
    SoundPlayer m_sounds{m_mixer, m_clips};
};

}  // namespace miasto::test
