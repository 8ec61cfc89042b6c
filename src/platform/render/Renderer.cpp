#include "platform/render/Renderer.h"
#include "platform/core/Log.h"

#include <epoxy/gl.h>
#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <map>
#include <unordered_map>
#include <unordered_set>

#include "platform/render/LineRibbon.h"
#include "platform/render/ShadowFit.h"
#include "platform/render/gl/GlMesh.h"
#include "platform/render/gl/GlProgram.h"
#include "platform/render/gl/GlRenderTarget.h"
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

// One mesh's copies this frame. The colour pass draws them all, moving casters first so the
// shadow pass draws a prefix; the still casters go into the kept shadow map when it is redrawn.
struct Batch {
    gl::GlMesh* mesh = nullptr;
    std::vector<gl::Instance> movers;
    std::vector<gl::Instance> statics;
    std::vector<gl::Instance> others;
    std::vector<gl::Instance> all;
};

// A still caster as the kept shadow map saw it: what was drawn, and where.
struct StillCaster {
    const gl::GlMesh* mesh = nullptr;
    std::array<float, 16> world{};
    bool operator==(const StillCaster&) const = default;
};

// The lights of one frame as the lit shader takes them: directional lights first (the shadow
// caster, when there is one, at index 0), then point and spot lights.
struct FrameLights {
    int directional = 0, point = 0, spot = 0;
    bool shadows = false;
    std::array<float, 3 * RenderList::kMaxLights> dirDirection{}, dirColor{}, pointColor{};
    std::array<float, 4 * RenderList::kMaxLights> pointPosition{}, spotPosition{}, spotDirection{}, spotColor{};
};

// What one frame's passes share.
struct Frame {
    Frame(const RenderList& l, const RendererSettings& s, RenderStats& st) : list(l), settings(s), stats(st) {}
    const RenderList& list;
    const RendererSettings& settings;
    RenderStats& stats;
    int width = 0, height = 0;
    Mat4 viewProjection;
    Vec3 forward;
    size_t batchCount = 0;  // batches in use this frame, the ground's last
    const RenderLight* shadowCaster = nullptr;
    Mat4 shadowMatrix = Mat4::scale({0, 0, 0});
    float shadowNormalOffset = 0;
    GLint targetFramebuffer = 0;
};

Vec3 lightDirection(const RenderLight& light) {
    Vec3 d = light.direction.normalized();
    return d.sqrLength() == 0 ? Vec3::down() : d;
}

}  // namespace

struct Renderer::Impl {
    gl::GlProgram depth, line, billboard;
    std::map<int, std::unique_ptr<gl::GlProgram>> litPrograms;  // by light set-up
    std::string litError;
    std::array<gl::GlMesh, kBuiltInShapes> shapes;
    std::unordered_map<std::string, std::unique_ptr<gl::GlMesh>> meshes;
    std::unordered_set<std::string> warnedMeshes;
    gl::GlShadowMap shadowMap;
    // The still casters' depth, kept from frame to frame while the light's box and the still
    // casters stay the same; each frame's map starts as its copy.
    gl::GlShadowMap stillMap;
    bool stillMapValid = false;
    Mat4 stillMatrix;
    std::vector<StillCaster> stillCasters, frameStillCasters;
    gl::GlRenderTarget offscreen;
    bool warnedOffscreen = false;
    GLuint lineVao = 0, lineBuffer = 0;

    FrameLights lights;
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
            logging::warning(fmt::format("renderer: no mesh named '{}'; drawing a box in its place", item.meshName));
        return &shapes[size_t(ShapeKind::Box)];
    }

    // The lit program for a light set-up, compiled the first time it is needed.
    gl::GlProgram* lit(int directional, int point, int spot, bool shadows, bool unlit) {
        const int key = (((directional * 16 + point) * 16 + spot) * 2 + int(shadows)) * 2 + int(unlit);
        auto& slot = litPrograms[key];
        if (!slot) {
            slot = std::make_unique<gl::GlProgram>();
            const std::string defines = gl::shaders::litDefines(directional, point, spot, shadows, unlit);
            const std::string vertex = defines + gl::shaders::kLitVertex,
                              fragment = defines + gl::shaders::kLitFragment;
            if (!slot->build(vertex.c_str(), fragment.c_str(), litError)) {
                logging::error(fmt::format("renderer: lit shader ({} directional, {} point, {} spot lights): {}",
                                           directional, point, spot, litError));
                slot.reset();
                litPrograms.erase(key);
                return nullptr;
            }
        }
        return slot.get();
    }

    // The passes of a frame, in the order drawScene runs them.
    void sortItems(Frame& f);
    void gatherLights(Frame& f);
    void shadowPass(Frame& f);
    gl::GlProgram* useLit(const Frame& f, bool unlit);
    gl::GlProgram* opaquePass(Frame& f);
    void ribbonPass(Frame& f);
    void blendedPass(Frame& f, gl::GlProgram& lit);
    void billboardPass(Frame& f);
    void spritePass(Frame& f);

    void destroy() {
        litPrograms.clear();
        depth.destroy();
        line.destroy();
        billboard.destroy();
        for (auto& s : shapes) s.destroy();
        meshes.clear();
        shadowMap.destroy();
        stillMap.destroy();
        stillMapValid = false;
        offscreen.destroy();
        if (lineVao) glDeleteVertexArrays(1, &lineVao);
        if (lineBuffer) glDeleteBuffers(1, &lineBuffer);
        lineVao = lineBuffer = 0;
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
    // The usual set-up (a sun with shadows) is compiled now; others when a frame first needs them.
    if (!r.lit(1, 0, 0, true, false) || !r.lit(0, 0, 0, false, true)) error = r.litError;
    if (!error.empty() || !r.depth.build(s::kDepthVertex, s::kDepthFragment, error) ||
        !r.line.build(s::kLineVertex, s::kLineFragment, error) ||
        !r.billboard.build(s::kBillboardVertex, s::kBillboardFragment, error)) {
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

    setSettings(settings);
    return true;
}

void Renderer::shutdown() {
    if (m_impl) m_impl->destroy();
}

bool Renderer::isReady() const { return m_impl->depth.id() != 0; }

void Renderer::setSettings(const RendererSettings& settings) {
    m_settings = settings;
    m_settings.shadowMapSize = std::clamp(settings.shadowMapSize, 64, 8192);
    m_settings.renderScale = std::isfinite(settings.renderScale) ? std::clamp(settings.renderScale, 0.25f, 1.0f) : 1.0f;
    if (m_settings.renderScale >= 1 && isReady()) m_impl->offscreen.destroy();
    if (!isReady()) return;
    // The map's box is an eighth larger than the seen ground needs, for its steps: the map has an
    // eighth more texels, so the seen ground gets as many as asked for.
    const int texels = int(std::lround(float(m_settings.shadowMapSize) * kShadowMapPadding));
    Impl& r = *m_impl;
    if (m_settings.shadows && r.shadowMap.size() != texels) {
        r.stillMapValid = false;
        if (!r.shadowMap.create(texels) || !r.stillMap.create(texels)) {
            logging::warning(fmt::format("renderer: shadow map of {} texels refused; drawing without shadows", texels));
            r.shadowMap.destroy();
            r.stillMap.destroy();
            m_settings.shadows = false;
        }
    }
}

void Renderer::registerMesh(const std::string& name, const MeshData& mesh) {
    auto& slot = m_impl->meshes[name];
    if (!slot) slot = std::make_unique<gl::GlMesh>();
    slot->upload(mesh);
    m_impl->warnedMeshes.erase(name);
    m_impl->stillMapValid = false;  // its still copies may cast another shape now
}

bool Renderer::hasMesh(const std::string& name) const { return m_impl->meshes.count(name) != 0; }

void Renderer::render(const RenderList& list, int viewportWidth, int viewportHeight) {
    m_stats = {};
    if (!isReady() || viewportWidth <= 0 || viewportHeight <= 0) return;
    Impl& r = *m_impl;
    const float scale = m_settings.renderScale;
    const int width = std::max(1, int(std::lround(float(viewportWidth) * scale)));
    const int height = std::max(1, int(std::lround(float(viewportHeight) * scale)));
    if (width == viewportWidth && height == viewportHeight) {
        drawScene(list, viewportWidth, viewportHeight);
        return;
    }
    GLint target = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &target);
    if (!r.offscreen.ensure(width, height)) {
        if (!r.warnedOffscreen)
            logging::warning(
                fmt::format("renderer: no offscreen framebuffer of {} x {}; drawing at full size", width, height));
        r.warnedOffscreen = true;
        drawScene(list, viewportWidth, viewportHeight);
        return;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, r.offscreen.framebuffer());
    drawScene(list, width, height);
    // The stretch costs about a third of a full-size scene without shadows on a software
    // rasteriser: the ladder only asks for it where shadows make each pixel dear.
    r.offscreen.blitTo(GLuint(target), viewportWidth, viewportHeight);
    // Whatever is drawn next (the interface) sees the whole window and a clear depth buffer.
    glViewport(0, 0, viewportWidth, viewportHeight);
    glClear(GL_DEPTH_BUFFER_BIT);
}

void Renderer::drawScene(const RenderList& list, int viewportWidth, int viewportHeight) {
    Impl& r = *m_impl;
    m_stats.sceneWidth = viewportWidth;
    m_stats.sceneHeight = viewportHeight;
    Frame f(list, m_settings, m_stats);
    f.width = viewportWidth;
    f.height = viewportHeight;
    f.viewProjection = list.camera.projection(float(viewportWidth) / float(viewportHeight)) * list.camera.view();
    f.forward = list.camera.rotation * Vec3::forward();

    r.sortItems(f);
    r.gatherLights(f);

    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &f.targetFramebuffer);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_SCISSOR_TEST);
    // Our meshes wind outwards faces counter-clockwise in a right-handed sense; through the
    // left-handed camera they reach the screen clockwise.
    glFrontFace(GL_CW);

    if (f.shadowCaster) r.shadowPass(f);

    glViewport(0, 0, f.width, f.height);
    glClearColor(f.list.camera.clearColor.r, f.list.camera.clearColor.g, f.list.camera.clearColor.b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    gl::GlProgram* lit = r.opaquePass(f);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    r.ribbonPass(f);
    glDepthMask(GL_FALSE);
    if (lit) r.blendedPass(f, *lit);
    glDisable(GL_CULL_FACE);
    r.billboardPass(f);
    r.spritePass(f);

    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glEnable(GL_DEPTH_TEST);
    glFrontFace(GL_CCW);
}

void Renderer::Impl::sortItems(Frame& f) {
    Impl& r = *this;
    const RenderList& list = f.list;
    const RenderCamera& camera = list.camera;
    const Vec3 forward = f.forward;
    // Sort the shapes: opaque ones into one batch per mesh, blended ones by distance.
    for (Batch& b : r.batches) {
        b.movers.clear();
        b.statics.clear();
        b.others.clear();
    }
    r.batchOf.clear();
    r.blended.clear();
    r.frameStillCasters.clear();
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
        // A plane is ground or a wall seen from above: it takes shadows and casts none worth the fill.
        const bool casts = item.castsShadows && item.shape != ShapeKind::Plane;
        const gl::Instance instance = makeInstance(item.world, item.color, item.emission);
        if (!casts) {
            batch.others.push_back(instance);
        } else if (item.moving) {
            batch.movers.push_back(instance);
        } else {
            batch.statics.push_back(instance);
            StillCaster& still = r.frameStillCasters.emplace_back();
            still.mesh = mesh;
            std::memcpy(still.world.data(), instance.world, sizeof instance.world);
        }
    }
    const size_t batchCount = f.batchCount = r.batchOf.size();
    // The ground goes last: whatever stands on it is drawn first, and the depth test then skips
    // shading the ground that it covers.
    auto plane = std::find_if(r.batches.begin(), r.batches.begin() + long(batchCount),
                              [&](const Batch& b) { return b.mesh == &r.shapes[size_t(ShapeKind::Plane)]; });
    if (plane != r.batches.begin() + long(batchCount))
        std::rotate(plane, plane + 1, r.batches.begin() + long(batchCount));
    // Near to far inside each batch: the depth test then rejects hidden pixels before they are
    // shaded, which on a software rasteriser is most of a frame's cost.
    auto nearFirst = [&](const gl::Instance& a, const gl::Instance& b) {
        return Vec3::dot(Vec3{a.world[12], a.world[13], a.world[14]} - camera.position, forward) <
            Vec3::dot(Vec3{b.world[12], b.world[13], b.world[14]} - camera.position, forward);
    };
    for (size_t i = 0; i < batchCount; ++i) {
        Batch& b = r.batches[i];
        std::sort(b.movers.begin(), b.movers.end(), nearFirst);
        std::sort(b.others.begin(), b.others.end(), nearFirst);
        b.all = b.movers;
        const size_t stillFrom = b.all.size();
        b.all.insert(b.all.end(), b.statics.begin(), b.statics.end());
        std::sort(b.all.begin() + long(stillFrom), b.all.end(), nearFirst);
        b.all.insert(b.all.end(), b.others.begin(), b.others.end());
    }
}

void Renderer::Impl::gatherLights(Frame& f) {
    Impl& r = *this;
    const RenderList& list = f.list;
    // Lights: the first eight enabled ones. The first directional one with shadows gets the map
    // and goes first among the directional lights.
    FrameLights& L = r.lights;
    L = FrameLights{};
    const RenderLight* shadowCaster = nullptr;
    std::array<const RenderLight*, RenderList::kMaxLights> directional{}, points{}, spots{};
    int taken = 0;
    for (const RenderLight& light : list.lights) {
        if (!light.enabled) continue;
        if (taken++ == RenderList::kMaxLights) break;
        if (light.type == LightType::Point) {
            points[size_t(L.point++)] = &light;
        } else if (light.type == LightType::Spot) {
            spots[size_t(L.spot++)] = &light;
        } else if (!shadowCaster && light.castsShadows && light.intensity > 0 && f.settings.shadows &&
                   r.shadowMap.size() > 0) {
            shadowCaster = &light;
            std::rotate(directional.begin(), directional.end() - 1, directional.end());  // make room at the front
            directional[0] = &light;
            ++L.directional;
        } else {
            directional[size_t(L.directional++)] = &light;
        }
    }
    L.shadows = shadowCaster != nullptr;
    auto put = [](float* out, std::initializer_list<float> values) { std::copy(values.begin(), values.end(), out); };
    for (int i = 0; i < L.directional; ++i) {
        const RenderLight& light = *directional[size_t(i)];
        const Vec3 d = lightDirection(light);
        put(&L.dirDirection[size_t(i) * 3], {d.x, d.y, d.z});
        put(&L.dirColor[size_t(i) * 3],
            {light.color.r * light.intensity, light.color.g * light.intensity, light.color.b * light.intensity});
    }
    auto inverseRange2 = [](const RenderLight& light) {
        const float range = std::max(light.range, 1e-3f);
        return 1.0f / (range * range);
    };
    for (int i = 0; i < L.point; ++i) {
        const RenderLight& light = *points[size_t(i)];
        put(&L.pointPosition[size_t(i) * 4],
            {light.position.x, light.position.y, light.position.z, inverseRange2(light)});
        put(&L.pointColor[size_t(i) * 3],
            {light.color.r * light.intensity, light.color.g * light.intensity, light.color.b * light.intensity});
    }
    for (int i = 0; i < L.spot; ++i) {
        const RenderLight& light = *spots[size_t(i)];
        const Vec3 d = lightDirection(light);
        // Full inside 70% of the half angle, fading out to the cone's edge.
        const float half = std::clamp(light.spotAngle, 1.0f, 179.0f) * 0.5f * kDeg2Rad;
        put(&L.spotPosition[size_t(i) * 4],
            {light.position.x, light.position.y, light.position.z, inverseRange2(light)});
        put(&L.spotDirection[size_t(i) * 4], {d.x, d.y, d.z, std::cos(half)});
        put(&L.spotColor[size_t(i) * 4],
            {light.color.r * light.intensity, light.color.g * light.intensity, light.color.b * light.intensity,
             std::cos(half * 0.7f)});
    }
    f.shadowCaster = shadowCaster;
}

// The main directional light's depth from its side, over what the camera sees: the still
// casters' depth kept from earlier frames (redrawn when the light's box or a still caster
// changes), then the moving casters over it.
void Renderer::Impl::shadowPass(Frame& f) {
    Impl& r = *this;
    const Vec3 dir = lightDirection(*f.shadowCaster);
    Mat4 lightViewProjection =
        fitShadow(f.list.camera, float(f.width) / float(f.height), dir, f.settings.shadowDistance, r.shadowMap.size(),
                  r.stillMapValid ? shadowSide(r.stillMatrix) : 0.0f);
    f.shadowMatrix = Mat4::translate({0.5f, 0.5f, 0.5f}) * Mat4::scale({0.5f, 0.5f, 0.5f}) * lightViewProjection;
    // Look up the map a texel and a half off the surface, against self-shadowing stripes.
    f.shadowNormalOffset = 1.5f * shadowSide(lightViewProjection) / float(r.shadowMap.size());

    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 2.0f);
    glCullFace(GL_FRONT);
    r.depth.use();
    setMatrix(r.depth.uniform("uLightViewProjection"), lightViewProjection);
    // A closed built-in shape casts with its far side only: half the fill, and no acne on its lit
    // side. Open meshes cast from both sides.
    auto cullFor = [&](const gl::GlMesh* mesh) {
        const bool closed = mesh >= &r.shapes[size_t(ShapeKind::Box)] && mesh <= &r.shapes[size_t(ShapeKind::Cylinder)];
        if (closed)
            glEnable(GL_CULL_FACE);
        else
            glDisable(GL_CULL_FACE);
    };
    const bool redraw = !f.settings.keepStillShadows || !r.stillMapValid ||
        std::memcmp(&r.stillMatrix, &lightViewProjection, sizeof(Mat4)) != 0 || r.stillCasters != r.frameStillCasters;
    if (redraw) {
        r.stillMap.bindForWriting();
        glClear(GL_DEPTH_BUFFER_BIT);
        for (size_t i = 0; i < f.batchCount; ++i) {
            const Batch& b = r.batches[i];
            if (b.statics.empty()) continue;
            cullFor(b.mesh);
            b.mesh->setInstances(b.statics.data(), b.statics.size());
            b.mesh->drawInstances();
            ++f.stats.drawCalls;
        }
        r.stillMatrix = lightViewProjection;
        std::swap(r.stillCasters, r.frameStillCasters);
        r.stillMapValid = true;
        f.stats.shadowCacheRedrawn = true;
    }
    r.shadowMap.copyFrom(r.stillMap);
    r.shadowMap.bindForWriting();
    for (size_t i = 0; i < f.batchCount; ++i) {
        const Batch& b = r.batches[i];
        b.mesh->setInstances(b.all.data(), b.all.size());
        if (b.movers.empty()) continue;
        cullFor(b.mesh);
        b.mesh->drawInstances(b.movers.size());
        ++f.stats.drawCalls;
        f.stats.movingCasters += int(b.movers.size());
    }
    glCullFace(GL_BACK);
    glDisable(GL_CULL_FACE);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glBindFramebuffer(GL_FRAMEBUFFER, GLuint(f.targetFramebuffer));
}

// The lit program for this frame's lights, with every uniform the frame sets; none when the
// light set-up does not compile.
gl::GlProgram* Renderer::Impl::useLit(const Frame& f, bool unlit) {
    Impl& r = *this;
    FrameLights& L = r.lights;
    const RenderCamera& camera = f.list.camera;
    const RenderEnvironment& env = f.list.environment;
    gl::GlProgram* p = unlit ? r.lit(0, 0, 0, false, true) : r.lit(L.directional, L.point, L.spot, L.shadows, false);
    if (!p) return nullptr;
    p->use();
    setMatrix(p->uniform("uViewProjection"), f.viewProjection);
    setMatrix(p->uniform("uShadowMatrix"), f.shadowMatrix);
    glUniform1f(p->uniform("uShadowNormalOffset"), f.shadowNormalOffset);
    setRgb(p->uniform("uSkyAmbient"), env.skyAmbient, env.ambientIntensity);
    setRgb(p->uniform("uGroundAmbient"), env.groundAmbient, env.ambientIntensity);
    if (L.directional > 0) {
        glUniform3fv(p->uniform("uDirDirection[0]"), L.directional, L.dirDirection.data());
        glUniform3fv(p->uniform("uDirColor[0]"), L.directional, L.dirColor.data());
    }
    if (L.point > 0) {
        glUniform4fv(p->uniform("uPointPosition[0]"), L.point, L.pointPosition.data());
        glUniform3fv(p->uniform("uPointColor[0]"), L.point, L.pointColor.data());
    }
    if (L.spot > 0) {
        glUniform4fv(p->uniform("uSpotPosition[0]"), L.spot, L.spotPosition.data());
        glUniform4fv(p->uniform("uSpotDirection[0]"), L.spot, L.spotDirection.data());
        glUniform4fv(p->uniform("uSpotColor[0]"), L.spot, L.spotColor.data());
    }
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, r.shadowMap.texture());
    glUniform1i(p->uniform("uShadowMap"), 0);
    setVec3(p->uniform("uCameraPosition"), camera.position);
    setVec3(p->uniform("uCameraForward"), f.forward);
    glUniform3f(p->uniform("uVignette"), std::clamp(env.vignette, 0.0f, 1.0f), 1.0f / float(f.width),
                1.0f / float(f.height));
    glUniform3f(p->uniform("uFog"), env.fogStart, env.fogEnd, env.fog ? 1.0f : 0.0f);
    setRgb(p->uniform("uFogColor"), camera.clearColor);
    return p;
}

// Opaque shapes, batch by batch; returns the lit program the blended shapes reuse.
gl::GlProgram* Renderer::Impl::opaquePass(Frame& f) {
    Impl& r = *this;
    gl::GlProgram* lit = useLit(f, false);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    for (size_t i = 0; lit && i < f.batchCount; ++i) {
        const Batch& b = r.batches[i];
        if (!f.shadowCaster) b.mesh->setInstances(b.all.data(), b.all.size());  // else the shadow pass did
        b.mesh->drawInstances();
        ++f.stats.drawCalls;
        f.stats.instances += int(b.all.size());
        f.stats.triangles += b.all.size() * b.mesh->triangleCount();
    }
    return lit;
}

void Renderer::Impl::ribbonPass(Frame& f) {
    Impl& r = *this;
    const RenderList& list = f.list;
    const RenderCamera& camera = list.camera;
    const RenderEnvironment& env = list.environment;
    // Line ribbons: seen from either side, and they write depth like solid shapes.
    r.ribbons.clear();
    for (const LineStrip& strip : list.lines) appendRibbon(strip, camera.position, r.ribbons);
    if (!r.ribbons.empty()) {
        glDisable(GL_CULL_FACE);
        r.line.use();
        setMatrix(r.line.uniform("uViewProjection"), f.viewProjection);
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
        ++f.stats.drawCalls;
        f.stats.triangles += r.ribbons.size() / 3;
        glEnable(GL_CULL_FACE);
    }
}

void Renderer::Impl::blendedPass(Frame& f, gl::GlProgram& lit) {
    Impl& r = *this;
    const RenderList& list = f.list;
    // Blended shapes, far to near, in runs of the same mesh.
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
            ++f.stats.drawCalls;
            f.stats.instances += int(r.scratch.size());
            f.stats.triangles += r.scratch.size() * mesh->triangleCount();
        }
    }
}

void Renderer::Impl::billboardPass(Frame& f) {
    Impl& r = *this;
    const RenderList& list = f.list;
    const RenderCamera& camera = list.camera;
    const Vec3 forward = f.forward;
    gl::GlMesh& quad = r.shapes[size_t(ShapeKind::Quad)];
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
        setMatrix(r.billboard.uniform("uViewProjection"), f.viewProjection);
        setVec3(r.billboard.uniform("uCameraRight"), camera.rotation * Vec3::right());
        setVec3(r.billboard.uniform("uCameraUp"), camera.rotation * Vec3::up());
        quad.setInstances(r.scratch.data(), r.scratch.size());
        quad.drawInstances();
        ++f.stats.drawCalls;
    }
}

void Renderer::Impl::spritePass(Frame& f) {
    Impl& r = *this;
    const RenderList& list = f.list;
    const RenderCamera& camera = list.camera;
    const Vec3 forward = f.forward;
    gl::GlMesh& quad = r.shapes[size_t(ShapeKind::Quad)];
    // Sprites: unlit sheets, far to near.
    if (!list.sprites.empty()) {
        r.blended.clear();
        for (size_t i = 0; i < list.sprites.size(); ++i) {
            const Mat4& w = list.sprites[i].world;
            r.blended.emplace_back(Vec3::dot(Vec3{w.m[3][0], w.m[3][1], w.m[3][2]} - camera.position, forward), i);
        }
        std::sort(r.blended.begin(), r.blended.end(), [](auto& a, auto& b) { return a.first > b.first; });
        r.scratch.clear();
        for (auto& [distance, i] : r.blended)
            r.scratch.push_back(makeInstance(list.sprites[i].world, list.sprites[i].color));
        if (useLit(f, true)) {
            quad.setInstances(r.scratch.data(), r.scratch.size());
            quad.drawInstances();
            ++f.stats.drawCalls;
        }
    }
}

}  // namespace miasto
