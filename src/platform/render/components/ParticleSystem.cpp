#include "platform/render/components/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "platform/core/Log.h"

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
    const int room = std::max(liveLimit() - int(m_particles.size()), 0);
    for (int i = 0; i < std::min(count, room); ++i) spawn();
}

// Rates and counts past what a frame can draw are clamped, with one warning per system, so a
// frame always ends; the fields keep the values as written.
int ParticleSystem::liveLimit() {
    if (maxParticles > kMaxLiveParticles) {
        warnClamped("maxParticles", float(maxParticles), float(kMaxLiveParticles));
        return kMaxLiveParticles;
    }
    return std::max(maxParticles, 0);
}

float ParticleSystem::rateLimit() {
    if (!(emissionRate <= kMaxEmissionRate)) {  // NaN as well
        warnClamped("emissionRate", emissionRate, kMaxEmissionRate);
        return std::isnan(emissionRate) ? 0.0f : kMaxEmissionRate;
    }
    return std::max(emissionRate, 0.0f);
}

void ParticleSystem::warnClamped(const char* field, float value, float limit) {
    if (m_warnedClamp) return;
    m_warnedClamp = true;
    logging::warning(describe() + ": " + field + " " + std::to_string(value) + " is more than a frame can show; " +
                     "using " + std::to_string(limit));
}

void ParticleSystem::spawn() {
    if (int(m_particles.size()) >= liveLimit()) return;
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
    m_particles.erase(
        std::remove_if(m_particles.begin(), m_particles.end(), [](const Particle& p) { return p.age >= p.lifetime; }),
        m_particles.end());

    if (m_emitting) {
        float emitTime = dt;
        m_cycleTime += dt;
        if (!looping && m_cycleTime >= duration) {
            emitTime -= m_cycleTime - duration;  // only the part of the step inside the cycle emits
            m_emitting = false;
        }
        m_owed += rateLimit() * std::max(emitTime, 0.0f);
        // A hair of slack, so float steps do not lose a particle; what cannot live is not owed.
        const float whole = std::floor(m_owed + 1e-4f);
        const int room = std::max(liveLimit() - int(m_particles.size()), 0);
        const int born = whole >= float(room) ? room : int(whole);
        for (int i = 0; i < born; ++i) spawn();
        m_owed = born < int(whole) ? 0.0f : m_owed - whole;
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
