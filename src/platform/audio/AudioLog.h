// Every sound the game starts, in order: the dump's "sounds" and the windowed mixer's queue.
#pragma once

#include <string>
#include <vector>

#include "platform/core/Math.h"

namespace miasto {

struct SoundEvent {
    std::string clip;
    float volume = 1;
    float pitch = 1;
    bool loop = false;
    std::string object;  // the playing object's id or path
    Vec3 position;
    uint64_t source = 0;  // stable id of the playing source, for stop and pitch changes
    enum class Kind { Play, OneShot, Stop, Pitch } kind = Kind::Play;
};

class AudioLog {
public:
    void record(SoundEvent e) {
        if (m_events.size() < kMax) m_events.push_back(e);
        m_pending.push_back(std::move(e));
    }
    const std::vector<SoundEvent>& events() const { return m_events; }
    // The windowed mixer takes what arrived since its last call.
    std::vector<SoundEvent> takePending() {
        std::vector<SoundEvent> out;
        out.swap(m_pending);
        return out;
    }
    void dropPending() { m_pending.clear(); }

private:
    static constexpr size_t kMax = 100000;
    std::vector<SoundEvent> m_events, m_pending;
};

}  // namespace miasto
