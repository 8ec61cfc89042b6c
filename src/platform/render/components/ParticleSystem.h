// A simple particle emitter: particles leave the object's position in a cone around its forward,
// fly, fall with gravity, grow or shrink and fade, and are drawn as soft camera-facing discs.
// It simulates in its per-frame step, so it runs (and can be checked) without a window too.
#pragma once

#include <vector>

#include "platform/core/Random.h"
#include "platform/scene/Component.h"
#include "platform/scene/Reflection.h"

namespace miasto {

struct Particle {
    Vec3 position;
    Vec3 velocity;
    float age = 0;
    float lifetime = 1;
};

class ParticleSystem : public Component {
public:
    bool playOnAwake = true;
    bool looping = true;
    float duration = 5;       // seconds of one emission cycle
    float emissionRate = 10;  // particles per second while emitting
    float startLifetime = 2;  // seconds
    float startSpeed = 3;     // world units per second
    float startSize = 0.5f;   // world units
    float endSizeScale = 1;   // size at the end of life, as a share of startSize
    Color startColor = Color::white();
    bool fadeOut = true;        // alpha falls to 0 over each particle's life
    float spread = 25;          // half-angle of the cone around forward, degrees
    float gravityModifier = 0;  // share of the scene's gravity
    int maxParticles = 1000;
    bool destroyWhenDone = false;  // a finished one-shot removes its object (explosions, flashes)

    void Play();           // a no-op while playing: it never restarts the system
    void Stop();           // emission ends; live particles fly on
    void Clear();          // removes every live particle
    void Emit(int count);  // count particles at once, playing or not
    bool isPlaying() const { return m_playing; }
    bool isEmitting() const { return m_playing && m_emitting; }
    int particleCount() const { return int(m_particles.size()); }
    const std::vector<Particle>& particles() const { return m_particles; }
    Color colorOf(const Particle& p) const;
    float sizeOf(const Particle& p) const;

    void simulate(float dt);  // the per-frame step's work, for a given time step
    void awake() override;
    void update() override;

    static void reflect(Reflector<ParticleSystem>& r) {
        r.field(FIELD(playOnAwake))
            .field(FIELD(looping))
            .field(FIELD(duration))
            .field(FIELD(emissionRate))
            .field(FIELD(startLifetime))
            .field(FIELD(startSpeed))
            .field(FIELD(startSize))
            .field(FIELD(endSizeScale))
            .field(FIELD(startColor))
            .field(FIELD(fadeOut))
            .field(FIELD(spread))
            .field(FIELD(gravityModifier))
            .field(FIELD(maxParticles))
            .field(FIELD(destroyWhenDone))
            .op(OP(Play))
            .op(OP(Stop))
            .op(OP(Clear))
            .op(OP(Emit));
    }

    static constexpr int kMaxLiveParticles = 100000;
    static constexpr float kMaxEmissionRate = 1000000;  // particles per second

private:
    void spawn();
    int liveLimit();
    float rateLimit();
    void warnClamped(const char* field, float value, float limit);

    std::vector<Particle> m_particles;
    bool m_playing = false;
    bool m_emitting = false;
    float m_cycleTime = 0;
    float m_owed = 0;  // fractional particles carried to the next step
    bool m_warnedClamp = false;
    Random m_random;  // its own, so effects never shift the game's random draws
};

}  // namespace miasto
