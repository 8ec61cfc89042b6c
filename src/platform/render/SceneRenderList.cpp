/*
 * Flattens the live scene into a RenderList for one frame. buildRenderList resets the list,
 * settles the camera first because fading depends on its position, then files the components by
 * kind into the list's arrays. Afterwards it adds a default sun if the scene holds no light, and
 * trims the lights to the limit. MotionWatch is optional state that outlives the frame and needs
 * its calls in order: beginFrame, moving() for shadow casters, endFrame.
 */
#include "platform/render/SceneRenderList.h"

#include <algorithm>
#include "platform/render/OccluderFade.h"

#include "platform/render/components/Camera.h"
#include "platform/render/components/Light.h"
#include "platform/render/components/LineRenderer.h"
#include "platform/render/components/MeshRenderer.h"
#include "platform/render/components/ParticleSystem.h"
#include "platform/render/components/RenderSettings.h"
#include "platform/render/components/SpriteRenderer.h"
#include "platform/scene/Scene.h"

namespace miasto {

namespace {

// The renderer's colour under its first material, and its glow.
void tint(const RenderComponent& r, const MaterialLibrary& materials, Color& color, float& emission) {
    // With no material, or one the library does not find, both values stay as they were. Otherwise
    // colours multiply and the stronger glow wins: red 0.5 under 0.8 gives 0.4, glow 0.2 against
    // 0.6 gives 0.6.
    if (r.materials.empty()) return;
    const Material* m = materials.find(r.materials.front());
    if (!m) return;
    color = {color.r * m->color.r, color.g * m->color.g, color.b * m->color.b, color.a * m->color.a};
    emission = std::max(emission, m->emission);
}

void addEnvironment(const RenderSettings& s, RenderEnvironment& env) {
    env.skyAmbient = s.ambientSky;
    env.groundAmbient = s.ambientGround;
    env.ambientIntensity = s.ambientIntensity;
    env.fog = s.fog;
    env.fogStart = s.fogStart;
    env.fogEnd = s.fogEnd;
    env.vignette = s.vignette;
}

}  // namespace

RenderLight defaultSun() {
    RenderLight sun;
    sun.type = LightType::Directional;
    sun.direction = Vec3{0.35f, -1, 0.25f}.normalized();
    sun.color = {1, 0.97f, 0.9f, 1};
    sun.intensity = 0.9f;
    return sun;
}

// Adds up the transform versions of the object and its ancestors, so a change on a parent also
// marks its children. The first look merely records the sum and answers false. After a change on
// frame 100 the answer stays true until kStillFrames frames have passed.
bool MotionWatch::moving(const GameObject& object) {
    uint64_t writes = 0;
    for (const GameObject* o = &object; o; o = o->parent()) writes += o->transform().version();
    auto [it, added] = m_seen.try_emplace(&object);
    Seen& seen = it->second;
    seen.lookedAt = m_frame;
    if (added) {
        seen.writes = writes;
        return false;
    }
    if (writes != seen.writes) {
        seen.writes = writes;
        seen.changedAt = m_frame;
        seen.everChanged = true;
    }
    // everChanged keeps changedAt from being read before a change has set it.
    return seen.everChanged && m_frame - seen.changedAt < kStillFrames;
}

// Drops objects not looked at this frame. The keys are bare pointers, so a kept entry could
// outlive its object and lend its history to a new one at the same address.
void MotionWatch::endFrame() {
    std::erase_if(m_seen, [&](const auto& entry) { return entry.second.lookedAt != m_frame; });
}

void buildRenderList(const Scene& scene, const MaterialLibrary& materials, RenderList& out, MotionWatch* motion) {
    if (motion) motion->beginFrame();
    out.clear();
    out.camera = RenderCamera{};
    out.environment = RenderEnvironment{};
    if (const Camera* camera = findActiveCamera(scene)) out.camera = camera->renderCamera();
    bool haveSettings = false;
    bool anyLight = false;
    // The sight line from the camera to the player's middle: what stands on it fades.
    const GameObject* target = scene.findWithTag("Player");
    const Vec3 sightFrom = out.camera.position;
    const Vec3 sightTo = target ? target->transform().position() + Vec3{0, 1, 0} : Vec3{};
    const OccluderFade fade;
    // Climbs from the object to its root, so the player's own parts are never faded.
    auto underTarget = [&](const GameObject* o) {
        for (; o; o = o->parent())
            if (o == target) return true;
        return false;
    };

    for (const GameObject* o : scene.objects()) {
        if (o->isDestroyed() || !o->activeInHierarchy()) continue;
        for (const auto& owned : o->components()) {
            const Component* c = owned.get();
            if (c->destroyed()) continue;
            // A light switched off still means the scene has its own lighting.
            if (dynamic_cast<const Light*>(c)) anyLight = true;
            if (!c->isActiveAndEnabled()) continue;
            const Transform& t = o->transform();
            if (auto* m = dynamic_cast<const MeshRenderer*>(c)) {
                // The && chain asks the watch only about shadow casters; without a watch every
                // item counts as still.
                DrawItem item{.shape = m->shape,
                              .meshName = m->mesh,
                              .world = t.localToWorldMatrix(),
                              .color = m->color,
                              .emission = m->emission,
                              .castsShadows = m->castShadows,
                              .moving = motion && m->castShadows && motion->moving(*o)};
                tint(*m, materials, item.color, item.emission);
                // Runs after tint, which multiplies opacity, so the cap applies to the final
                // value; min leaves an item that is already fainter alone. Planes never fade.
                if (target && item.shape != ShapeKind::Plane && !underTarget(o) &&
                    shapeCrossesSegment(item.world, sightFrom, sightTo, fade.radius))
                    item.color.a = std::min(item.color.a, fade.alpha);
                out.items.push_back(std::move(item));
            } else if (auto* s = dynamic_cast<const SpriteRenderer*>(c)) {
                // The size scale stands on the right, so it applies in the sprite's own space
                // before the object's transform.
                out.sprites.push_back({t.localToWorldMatrix() * Mat4::scale({s->size.x, s->size.y, 1}), s->color});
            } else if (auto* l = dynamic_cast<const LineRenderer*>(c)) {
                LineStrip strip{
                    .points = l->worldPositions(), .width = l->startWidth, .color = l->color, .endWidth = l->endWidth};
                float glow = 0;
                tint(*l, materials, strip.color, glow);
                if (strip.points.size() >= 2) out.lines.push_back(std::move(strip));
            } else if (auto* light = dynamic_cast<const Light*>(c)) {
                out.lights.push_back({.type = light->lightType,
                                      .position = t.position(),
                                      .direction = t.forward(),
                                      .color = light->color,
                                      .intensity = light->intensity,
                                      .range = light->range,
                                      .spotAngle = light->spotAngle,
                                      .enabled = true,
                                      .castsShadows = light->castShadows});
            } else if (auto* p = dynamic_cast<const ParticleSystem*>(c)) {
                for (const Particle& particle : p->particles())
                    out.billboards.push_back({particle.position, p->sizeOf(particle), p->colorOf(particle)});
            } else if (auto* settings = dynamic_cast<const RenderSettings*>(c); settings && !haveSettings) {
                // Only the first enabled RenderSettings in object order counts; without one the
                // defaults set above stay.
                addEnvironment(*settings, out.environment);
                haveSettings = true;
            }
        }
    }
    if (motion) motion->endFrame();
    if (!anyLight) out.lights.push_back(defaultSun());
    keepNearestLights(out);
}

void keepNearestLights(RenderList& list) {
    if (list.lights.size() <= size_t(RenderList::kMaxLights)) return;
    // Where the camera looks at the ground (or the camera itself, looking up).
    Vec3 eye = list.camera.position;
    Vec3 fwd = list.camera.rotation * Vec3::forward();
    // Follows the view ray down to height 0: eye height 10 and a forward y of -0.8 give 12.5 units
    // along it. The -0.05 bound keeps near-level views from dividing by almost zero.
    Vec3 focus = fwd.y < -0.05f ? eye + fwd * (-eye.y / fwd.y) : eye;
    auto far = [&](const RenderLight& l) {
        // Squared distances are never negative, so -1 puts directional lights ahead of all others.
        return l.type == LightType::Directional ? -1.0f : (l.position - focus).sqrLength();
    };
    // Stable, so directional lights, and others at equal distance, keep their scene order, and the
    // later ones are cut first.
    std::stable_sort(list.lights.begin(), list.lights.end(),
                     [&](const RenderLight& a, const RenderLight& b) { return far(a) < far(b); });
    list.lights.resize(size_t(RenderList::kMaxLights));
}

}  // namespace miasto
