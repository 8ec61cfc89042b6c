#include "platform/render/Renderer.h"

#include <epoxy/gl.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <unordered_map>
#include <unordered_set>

#include "platform/render/LineRibbon.h"
#include "platform/render/ShadowFit.h"
#include "platform/render/gl/GlMesh.h"
#include "platform/render/gl/GlProgram.h"
#include "platform/render/gl/GlShadowMap.h"
#include "platform/render/gl/Shaders.h"

namespace miasto {

namespace {

constexpr int kBuiltInShapes = int(ShapeKind::Mesh);

gl::Instance makeInstance(const Mat4& world, Color color, float emission = 0) {
    gl::Instance out;
    out.emission = std::max(emission, 0.0f);
    std::memcpy(out.world, world.data(), sizeof out.world);
    out.color[0] = color.r;
    out.color[1] = color.g;
    out.color[2] = color.b;
    out.color[3] = std::clamp(color.a, 0.0f, 1.0f);
    return out;
}

void setMatrix(GLint location, const Mat4& m) { glUniformMatrix4fv(location, 1, GL_FALSE, m.data()); }
void setVec3(GLint location, Vec3 v) { glUniform3f(location, v.x, v.y, v.z); }
void setRgb(GLint location, Color c, float scale = 1) { glUniform3f(location, c.r * scale, c.g * scale, c.b * scale); }

// One mesh's copies this frame; shadow casters first so the shadow pass draws a prefix.
struct Batch {
    gl::GlMesh* mesh = nullptr;
    std::vector<gl::Instance> casters;
    std::vector<gl::Instance> others;
    std::vector<gl::Instance> all;
};

}  // namespace

struct Renderer::Impl {
    gl::GlProgram lit, depth, line, billboard, vignette;
    std::array<gl::GlMesh, kBuiltInShapes> shapes;
    std::unordered_map<std::string, std::unique_ptr<gl::GlMesh>> meshes;
    std::unordered_set<std::string> warnedMeshes;
    gl::GlShadowMap shadowMap;
    GLuint lineVao = 0, lineBuffer = 0, emptyVao = 0;

    std::vector<Batch> batches;
    std::unordered_map<gl::GlMesh*, size_t> batchOf;
    std::vector<std::pair<float, size_t>> blended;  // (distance, item index), drawn far to near
    std::vector<gl::Instance> scratch;
    std::vector<RibbonVertex> ribbons;

    gl::GlMesh* meshFor(const DrawItem& item) {
        if (item.shape != ShapeKind::Mesh) return &shapes[size_t(item.shape)];
        auto it = meshes.find(item.meshName);
        if (it != meshes.end()) return it->second.get();
        if (warnedMeshes.insert(item.meshName).second)
            spdlog::warn("renderer: no mesh named '{}'; drawing a box in its place", item.meshName);
        return &shapes[size_t(ShapeKind::Box)];
    }

    void destroy() {
        lit.destroy();
        depth.destroy();
        line.destroy();
        billboard.destroy();
        vignette.destroy();
        for (auto& s : shapes) s.destroy();
        meshes.clear();
        shadowMap.destroy();
        if (lineVao) glDeleteVertexArrays(1, &lineVao);
        if (lineBuffer) glDeleteBuffers(1, &lineBuffer);
        if (emptyVao) glDeleteVertexArrays(1, &emptyVao);
        lineVao = lineBuffer = emptyVao = 0;
    }
};

Renderer::Renderer() : m_impl(std::make_unique<Impl>()) {}

Renderer::~Renderer() { shutdown(); }

bool Renderer::init(const RendererSettings& settings) {
    shutdown();
    m_error.clear();
    Impl& r = *m_impl;
    std::string error;
    namespace s = gl::shaders;
    if (!r.lit.build(s::kLitVertex, s::kLitFragment, error) || !r.depth.build(s::kDepthVertex, s::kDepthFragment, error) ||
        !r.line.build(s::kLineVertex, s::kLineFragment, error) ||
        !r.billboard.build(s::kBillboardVertex, s::kBillboardFragment, error) ||
        !r.vignette.build(s::kVignetteVertex, s::kVignetteFragment, error)) {
        m_error = "renderer shaders: " + error;
        r.destroy();
        return false;
    }
    for (int i = 0; i < kBuiltInShapes; ++i) r.shapes[size_t(i)].upload(MeshData::forShape(ShapeKind(i)));

    glGenVertexArrays(1, &r.lineVao);
    glGenBuffers(1, &r.lineBuffer);
    glBindVertexArray(r.lineVao);
    glBindBuffer(GL_ARRAY_BUFFER, r.lineBuffer);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(RibbonVertex),
                          reinterpret_cast<void*>(offsetof(RibbonVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(RibbonVertex),
                          reinterpret_cast<void*>(offsetof(RibbonVertex, color)));
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glGenVertexArrays(1, &r.emptyVao);

    setSettings(settings);
    return true;
}

void Renderer::shutdown() {
    if (m_impl) m_impl->destroy();
}

bool Renderer::isReady() const { return m_impl->lit.id() != 0; }

void Renderer::setSettings(const RendererSettings& settings) {
    m_settings = settings;
    m_settings.shadowMapSize = std::clamp(settings.shadowMapSize, 64, 8192);
    if (!isReady()) return;
    if (m_settings.shadows && m_impl->shadowMap.size() != m_settings.shadowMapSize &&
        !m_impl->shadowMap.create(m_settings.shadowMapSize)) {
        spdlog::warn("renderer: shadow map of {} texels refused; drawing without shadows", m_settings.shadowMapSize);
        m_settings.shadows = false;
    }
}

void Renderer::registerMesh(const std::string& name, const MeshData& mesh) {
    auto& slot = m_impl->meshes[name];
    if (!slot) slot = std::make_unique<gl::GlMesh>();
    slot->upload(mesh);
    m_impl->warnedMeshes.erase(name);
}

bool Renderer::hasMesh(const std::string& name) const { return m_impl->meshes.count(name) != 0; }

void Renderer::render(const RenderList& list, int viewportWidth, int viewportHeight) {
    m_stats = {};
    if (!isReady() || viewportWidth <= 0 || viewportHeight <= 0) return;
    Impl& r = *m_impl;
    const RenderCamera& camera = list.camera;
    const RenderEnvironment& env = list.environment;
    const Mat4 viewProjection = camera.projection(float(viewportWidth) / float(viewportHeight)) * camera.view();
    const Vec3 forward = camera.rotation * Vec3::forward();

    // Sort the shapes: opaque ones into one batch per mesh, blended ones by distance.
    for (Batch& b : r.batches) {
        b.casters.clear();
        b.others.clear();
    }
    r.batchOf.clear();
    r.blended.clear();
    for (size_t i = 0; i < list.items.size(); ++i) {
        const DrawItem& item = list.items[i];
        if (item.color.a < 0.999f) {
            if (item.color.a <= 0) continue;
            Vec3 centre{item.world.m[3][0], item.world.m[3][1], item.world.m[3][2]};
            r.blended.emplace_back(Vec3::dot(centre - camera.position, forward), i);
            continue;
        }
        gl::GlMesh* mesh = r.meshFor(item);
        auto [it, added] = r.batchOf.try_emplace(mesh, r.batchOf.size());
        if (added && it->second >= r.batches.size()) r.batches.emplace_back();
        Batch& batch = r.batches[it->second];
        batch.mesh = mesh;
        (item.castsShadows ? batch.casters : batch.others).push_back(makeInstance(item.world, item.color, item.emission));
    }
    const size_t batchCount = r.batchOf.size();
    for (size_t i = 0; i < batchCount; ++i) {
        Batch& b = r.batches[i];
        b.all = b.casters;
        b.all.insert(b.all.end(), b.others.begin(), b.others.end());
        b.mesh->setInstances(b.all.data(), b.all.size());
    }

    // Lights: the first eight enabled ones; the first directional one with shadows gets the map.
    std::array<float, 32> lightPosition{}, lightDirection{}, lightColor{};
    int lightCount = 0, shadowLight = -1;
    for (const RenderLight& light : list.lights) {
        if (!light.enabled) continue;
        if (lightCount == RenderList::kMaxLights) break;
        const int k = lightCount * 4;
        Vec3 dir = light.direction.normalized();
        if (dir.sqrLength() == 0) dir = Vec3::down();
        lightPosition[k] = light.position.x;
        lightPosition[k + 1] = light.position.y;
        lightPosition[k + 2] = light.position.z;
        lightPosition[k + 3] = float(int(light.type));
        lightDirection[k] = dir.x;
        lightDirection[k + 1] = dir.y;
        lightDirection[k + 2] = dir.z;
        lightDirection[k + 3] = light.range;
        lightColor[k] = light.color.r * light.intensity;
        lightColor[k + 1] = light.color.g * light.intensity;
        lightColor[k + 2] = light.color.b * light.intensity;
        lightColor[k + 3] = std::cos(std::clamp(light.spotAngle, 1.0f, 179.0f) * 0.5f * kDeg2Rad);
        if (shadowLight < 0 && light.type == LightType::Directional && light.castsShadows && light.intensity > 0)
            shadowLight = lightCount;
        ++lightCount;
    }
    if (!m_settings.shadows || r.shadowMap.size() == 0) shadowLight = -1;

    GLint targetFramebuffer = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &targetFramebuffer);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_SCISSOR_TEST);
    // Our meshes wind outwards faces counter-clockwise in a right-handed sense; through the
    // left-handed camera they reach the screen clockwise.
    glFrontFace(GL_CW);

    Mat4 shadowMatrix = Mat4::scale({0, 0, 0});
    if (shadowLight >= 0) {
        Vec3 dir{lightDirection[size_t(shadowLight) * 4], lightDirection[size_t(shadowLight) * 4 + 1],
                 lightDirection[size_t(shadowLight) * 4 + 2]};
        Mat4 lightViewProjection = fitShadow(camera, dir, m_settings.shadowDistance, r.shadowMap.size());
        shadowMatrix = Mat4::translate({0.5f, 0.5f, 0.5f}) * Mat4::scale({0.5f, 0.5f, 0.5f}) * lightViewProjection;
        r.shadowMap.bindForWriting();
        glClear(GL_DEPTH_BUFFER_BIT);
        glDisable(GL_CULL_FACE);  // planes and open meshes cast from both sides
        glEnable(GL_POLYGON_OFFSET_FILL);
        glPolygonOffset(1.5f, 2.0f);
        r.depth.use();
        setMatrix(r.depth.uniform("uLightViewProjection"), lightViewProjection);
        for (size_t i = 0; i < batchCount; ++i) {
            r.batches[i].mesh->drawInstances(r.batches[i].casters.size());
            ++m_stats.drawCalls;
        }
        glDisable(GL_POLYGON_OFFSET_FILL);
        glBindFramebuffer(GL_FRAMEBUFFER, GLuint(targetFramebuffer));
    }

    glViewport(0, 0, viewportWidth, viewportHeight);
    glClearColor(camera.clearColor.r, camera.clearColor.g, camera.clearColor.b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    // Opaque shapes.
    gl::GlProgram& lit = r.lit;
    lit.use();
    setMatrix(lit.uniform("uViewProjection"), viewProjection);
    setMatrix(lit.uniform("uShadowMatrix"), shadowMatrix);
    const float shadowTexel = 1.0f / float(std::max(r.shadowMap.size(), 1));
    glUniform1f(lit.uniform("uShadowNormalOffset"), m_settings.shadowDistance * shadowTexel * 1.5f);
    glUniform1f(lit.uniform("uShadowTexel"), shadowTexel);
    setRgb(lit.uniform("uSkyAmbient"), env.skyAmbient, env.ambientIntensity);
    setRgb(lit.uniform("uGroundAmbient"), env.groundAmbient, env.ambientIntensity);
    glUniform1i(lit.uniform("uLightCount"), lightCount);
    glUniform4fv(lit.uniform("uLightPosition[0]"), RenderList::kMaxLights, lightPosition.data());
    glUniform4fv(lit.uniform("uLightDirection[0]"), RenderList::kMaxLights, lightDirection.data());
    glUniform4fv(lit.uniform("uLightColor[0]"), RenderList::kMaxLights, lightColor.data());
    glUniform1i(lit.uniform("uShadowLight"), shadowLight);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, r.shadowMap.texture());
    glUniform1i(lit.uniform("uShadowMap"), 0);
    setVec3(lit.uniform("uCameraPosition"), camera.position);
    glUniform3f(lit.uniform("uFog"), env.fogStart, env.fogEnd, env.fog ? 1.0f : 0.0f);
    setRgb(lit.uniform("uFogColor"), camera.clearColor);
    glUniform1i(lit.uniform("uUnlit"), 0);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    for (size_t i = 0; i < batchCount; ++i) {
        const Batch& b = r.batches[i];
        b.mesh->drawInstances();
        ++m_stats.drawCalls;
        m_stats.instances += int(b.all.size());
        m_stats.triangles += b.all.size() * b.mesh->triangleCount();
    }

    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);

    // Line ribbons: seen from either side, and they write depth like solid shapes.
    r.ribbons.clear();
    for (const LineStrip& strip : list.lines) appendRibbon(strip, camera.position, r.ribbons);
    if (!r.ribbons.empty()) {
        glDisable(GL_CULL_FACE);
        r.line.use();
        setMatrix(r.line.uniform("uViewProjection"), viewProjection);
        setVec3(r.line.uniform("uCameraPosition"), camera.position);
        glUniform3f(r.line.uniform("uFog"), env.fogStart, env.fogEnd, env.fog ? 1.0f : 0.0f);
        setRgb(r.line.uniform("uFogColor"), camera.clearColor);
        glBindVertexArray(r.lineVao);
        glBindBuffer(GL_ARRAY_BUFFER, r.lineBuffer);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(r.ribbons.size() * sizeof(RibbonVertex)), r.ribbons.data(),
                     GL_STREAM_DRAW);
        glDrawArrays(GL_TRIANGLES, 0, GLsizei(r.ribbons.size()));
        glBindVertexArray(0);
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        ++m_stats.drawCalls;
        m_stats.triangles += r.ribbons.size() / 3;
        glEnable(GL_CULL_FACE);
    }

    // Blended shapes, far to near, in runs of the same mesh.
    glDepthMask(GL_FALSE);
    if (!r.blended.empty()) {
        std::sort(r.blended.begin(), r.blended.end(), [](auto& a, auto& b) { return a.first > b.first; });
        lit.use();
        for (size_t i = 0; i < r.blended.size();) {
            gl::GlMesh* mesh = r.meshFor(list.items[r.blended[i].second]);
            r.scratch.clear();
            for (; i < r.blended.size() && r.meshFor(list.items[r.blended[i].second]) == mesh; ++i) {
                const DrawItem& item = list.items[r.blended[i].second];
                r.scratch.push_back(makeInstance(item.world, item.color, item.emission));
            }
            mesh->setInstances(r.scratch.data(), r.scratch.size());
            mesh->drawInstances();
            ++m_stats.drawCalls;
            m_stats.instances += int(r.scratch.size());
            m_stats.triangles += r.scratch.size() * mesh->triangleCount();
        }
    }

    gl::GlMesh& quad = r.shapes[size_t(ShapeKind::Quad)];
    glDisable(GL_CULL_FACE);

    // Particles: soft discs facing the camera, far to near.
    if (!list.billboards.empty()) {
        r.scratch.clear();
        for (const Billboard& b : list.billboards) {
            gl::Instance inst = makeInstance(Mat4{}, b.color);
            inst.world[0] = b.position.x;
            inst.world[1] = b.position.y;
            inst.world[2] = b.position.z;
            inst.world[3] = b.size;
            inst.world[4] = Vec3::dot(b.position - camera.position, forward);  // sort key only
            r.scratch.push_back(inst);
        }
        std::sort(r.scratch.begin(), r.scratch.end(), [](auto& a, auto& b) { return a.world[4] > b.world[4]; });
        r.billboard.use();
        setMatrix(r.billboard.uniform("uViewProjection"), viewProjection);
        setVec3(r.billboard.uniform("uCameraRight"), camera.rotation * Vec3::right());
        setVec3(r.billboard.uniform("uCameraUp"), camera.rotation * Vec3::up());
        quad.setInstances(r.scratch.data(), r.scratch.size());
        quad.drawInstances();
        ++m_stats.drawCalls;
    }

    // Sprites: unlit sheets, far to near.
    if (!list.sprites.empty()) {
        r.blended.clear();
        for (size_t i = 0; i < list.sprites.size(); ++i) {
            const Mat4& w = list.sprites[i].world;
            r.blended.emplace_back(Vec3::dot(Vec3{w.m[3][0], w.m[3][1], w.m[3][2]} - camera.position, forward), i);
        }
        std::sort(r.blended.begin(), r.blended.end(), [](auto& a, auto& b) { return a.first > b.first; });
        r.scratch.clear();
        for (auto& [distance, i] : r.blended) r.scratch.push_back(makeInstance(list.sprites[i].world, list.sprites[i].color));
        lit.use();
        glUniform1i(lit.uniform("uUnlit"), 1);
        quad.setInstances(r.scratch.data(), r.scratch.size());
        quad.drawInstances();
        glUniform1i(lit.uniform("uUnlit"), 0);
        ++m_stats.drawCalls;
    }

    if (env.vignette > 0) {
        glDisable(GL_DEPTH_TEST);
        glBlendFunc(GL_ZERO, GL_SRC_COLOR);
        r.vignette.use();
        glUniform2f(r.vignette.uniform("uViewport"), float(viewportWidth), float(viewportHeight));
        glUniform1f(r.vignette.uniform("uStrength"), std::clamp(env.vignette, 0.0f, 1.0f));
        glBindVertexArray(r.emptyVao);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        glBindVertexArray(0);
        ++m_stats.drawCalls;
    }

    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glEnable(GL_DEPTH_TEST);
    glFrontFace(GL_CCW);
}

}  // namespace miasto
