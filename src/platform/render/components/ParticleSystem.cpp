#include "platform/render/components/ParticleSystem.h"

#include <algorithm>
#include <functional>

#include "platform/scene/Scene.h"

namespace miasto {

void ParticleSystem::awake() {
    // Seeded by the object's place in the scene: the same effect looks the same on every run.
    m_random.seed(std::hash<std::string>{}(gameObject().path()));
    if (playOnAwake) Play();
}

void ParticleSystem::update() { simulate(time().deltaTime); }

void ParticleSystem::Play() {
    if (m_playing) return;
    m_playing = true;
    m_emitting = true;
    m_cycleTime = 0;
    m_owed = 0;
}

void ParticleSystem::Stop() {
    m_playing = false;
    m_emitting = false;
}

void ParticleSystem::Clear() { m_particles.clear(); }

void ParticleSystem::Emit(int count) {
    for (int i = 0; i < count; ++i) spawn();
}

void ParticleSystem::spawn() {
    if (int(m_particles.size()) >= std::max(maxParticles, 0)) return;
    // A direction in the cone: cosine of the angle off forward drawn evenly, then a turn around it.
    const float cosSpread = std::cos(std::clamp(spread, 0.0f, 180.0f) * kDeg2Rad);
    const float c = m_random.range(cosSpread, 1.0f);
    const float s = std::sqrt(std::max(0.0f, 1 - c * c));
    const float turn = m_random.range(0.0f, 2 * kPi);
    const Vec3 local{s * std::cos(turn), s * std::sin(turn), c};
    Particle p;
    p.position = transform().position();
    p.velocity = transform().rotation() * local * startSpeed;
    p.lifetime = std::max(startLifetime, 1e-3f);
    m_particles.push_back(p);
}

void ParticleSystem::simulate(float dt) {
    if (dt <= 0) return;
    const Vec3 gravity = scene().physics().gravity * gravityModifier;
    for (Particle& p : m_particles) {
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
        p.age += dt;
    }
    m_particles.erase(std::remove_if(m_particles.begin(), m_particles.end(),
                                     [](const Particle& p) { return p.age >= p.lifetime; }),
                      m_particles.end());

    if (m_emitting) {
        float emitTime = dt;
        m_cycleTime += dt;
        if (!looping && m_cycleTime >= duration) {
            emitTime -= m_cycleTime - duration;  // only the part of the step inside the cycle emits
            m_emitting = false;
        }
        m_owed += std::max(emissionRate, 0.0f) * std::max(emitTime, 0.0f);
        while (m_owed >= 1 - 1e-4f) {  // a hair of slack, so float steps do not lose a particle
            spawn();
            m_owed -= 1;
        }
        if (looping && duration > 0) m_cycleTime = std::fmod(m_cycleTime, duration);
    }
    // A finished one-shot effect stops playing once its last particle is gone.
    if (m_playing && !m_emitting && m_particles.empty()) {
        m_playing = false;
        if (destroyWhenDone) scene().destroy(&gameObject());
    }
}

Color ParticleSystem::colorOf(const Particle& p) const {
    Color c = startColor;
    if (fadeOut) c.a *= std::clamp(1 - p.age / p.lifetime, 0.0f, 1.0f);
    return c;
}

float ParticleSystem::sizeOf(const Particle& p) const {
    const float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
    return startSize * (1 + (endSizeScale - 1) * t);
}

}  // namespace miasto
