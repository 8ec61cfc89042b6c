/*
 * Start records the daytime values, update turns elapsed time into one progress value, and apply
 * blends everything from that value.
 */
#include "world/NightFall.h"

#include "platform/render/components/Camera.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Time.h"

namespace miasto {

void NightFall::start() {
    m_startTime = time().time;
    if (Light* s = sun.get()) m_daySun = s->intensity;
    if (RenderSettings* r = settings.get()) m_dayAmbient = r->ambientIntensity;
    // One camera's colour serves as the day sky for all cameras, which apply then overwrites.
    if (Camera* c = scene().findObjectOfType<Camera>()) m_daySky = c->clearColor;
    apply();
}

void NightFall::update() {
    if (progress >= 1 && lampsOn) return;  // night has fallen
    float t = float(time().time - m_startTime) - startAfter;
    // With startAfter 20 and duration 8, 24 s after the start t is 4 and progress 0.5, just when
    // the lamps light.
    float now = duration > 0 ? mathf::clamp(t / duration, 0.0f, 1.0f) : (t >= 0 ? 1.0f : 0.0f);
    // Spares the camera search while nothing changes.
    if (now == progress) return;
    progress = now;
    apply();
}

void NightFall::apply() {
    auto mix = [this](float day, float night) { return day + (night - day) * progress; };
    if (Light* s = sun.get()) s->intensity = mix(m_daySun, nightSunIntensity);
    if (RenderSettings* r = settings.get()) r->ambientIntensity = mix(m_dayAmbient, nightAmbientIntensity);
    Color sky = Color::lerp(m_daySky, nightSky, progress);
    for (Camera* c : scene().findObjectsOfType<Camera>()) c->clearColor = sky;
    if (!lampsOn && progress >= 0.5f && lamps) {
        lampsOn = true;
        for (Light* l : lamps->getComponentsInChildren<Light>(true)) l->setEnabled(true);
    }
}

}  // namespace miasto
