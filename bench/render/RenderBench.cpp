// Frames per second at 1280 x 720 with 1,000 instanced boxes on a ground plane: the game's
// renderer (lit, shadowed, fogged, with and without the interface on top) against a bare
// instanced draw of the same boxes (one flat colour, no lights) in the same window. Also the
// CPU cost of reading a scene of 1,000 mesh renderers into a RenderList.
//
// Under software GL: `taskset -c 0,1 bench_render` for two cores, plain `bench_render` for all.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <memory>
#include <nlohmann/json.hpp>

#include "platform/render/Renderer.h"
#include "platform/render/SceneRenderList.h"
#include "platform/render/UiPainter.h"
#include "platform/render/Window.h"
#include "platform/render/components/RenderTypes.h"
#include "platform/scene/SceneLoader.h"

using namespace miasto;

namespace {

// Times frames drawn through one shared GL window, plus the CPU step that turns a scene into a
// RenderList. gl() opens the window, renderer and painter on first use, and the frame benchmarks
// skip themselves if that failed. blockScene() supplies the same list to both drawing paths:
// frames() hands it to the renderer, while BareBoxes takes only its camera, shapes and world
// matrices. Both paths end each iteration in present(), so their timings cover the same swap and
// wait. Scene and mesh setup stays outside the timed loops.
constexpr int kWidth = 1280, kHeight = 720;
constexpr int kRows = 40, kColumns = 25;  // 1,000 boxes

struct Gl {
    Window window;
    Renderer renderer;
    UiPainter painter;
    bool ok = false;
    std::string error;
};

// The instance is built once and never deleted, so the GL context outlives every BareBoxes, whose
// destructor makes GL calls. The pointer is static, so later benchmarks reuse the same window and
// renderer, along with any settings left in them.
Gl& gl() {
    static Gl* g = [] {
        auto* made = new Gl;
        WindowConfig config;
        config.width = kWidth;
        config.height = kHeight;
        config.vsync = false;
        config.highDpi = false;
        config.resizable = false;
        // The order matters: the renderer and painter need the GL context the window creates, and
        // && stops at the first failure so neither is initialised without one.
        made->ok = made->window.open(config) && made->renderer.init() && made->painter.init();
        if (!made->ok) made->error = "no GL window: " + made->window.error() + made->renderer.error();
        return made;
    }();
    return *g;
}

// The city block the game looks down on: boxes of a few colours in a grid, the ground, a sun and
// four street lamps.
RenderList blockScene() {
    RenderList list;
    list.camera.position = {0, 28, -26};
    list.camera.rotation = Quat::euler(48, 0, 0);
    list.lights.push_back({.type = LightType::Directional, .direction = {0.35f, -1, 0.25f}, .intensity = 0.9f});
    for (int i = 0; i < 4; ++i)
        list.lights.push_back({.type = LightType::Point,
                               .position = {-12.0f + 8 * float(i), 2, 0},
                               .color = {1, 0.8f, 0.5f, 1},
                               .intensity = 1.5f,
                               .range = 8});
    list.items.push_back(
        {.shape = ShapeKind::Plane, .world = Mat4::scale({6, 1, 6}), .color = {0.45f, 0.47f, 0.45f, 1}});
    const Color palette[] = {
        {0.85f, 0.3f, 0.25f, 1}, {0.3f, 0.55f, 0.85f, 1}, {0.9f, 0.8f, 0.3f, 1}, {0.4f, 0.75f, 0.4f, 1}};
    for (int x = 0; x < kRows; ++x)
        for (int z = 0; z < kColumns; ++z) {
            // The remainder gives five heights from 0.5 to 2.1: x = 1, z = 0 gives 7 % 5 = 2, so h
            // = 1.3. The box is raised by half of h, here 0.65, so that a mesh centred on its
            // origin rests on y = 0. Yaw and colour also come from the cell: x = 10, z = 10 turns
            // by 100 % 90 = 10 and takes palette entry 20 % 4 = 0.
            float h = 0.5f + float((x * 7 + z * 13) % 5) * 0.4f;
            list.items.push_back({.shape = ShapeKind::Box,
                                  .world = Mat4::trs({-20 + float(x), h * 0.5f, -10 + float(z)},
                                                     Quat::euler(0, float(x * z % 90), 0), {0.6f, h, 0.6f}),
                                  .color = palette[(x + z) % 4]});
        }
    return list;
}

// The bare baseline: the same boxes and ground, instanced, in one flat colour and nothing else.
class BareBoxes {
public:
    // Needs a current GL context, so gl() must have succeeded before one is constructed. Attribute
    // locations 0 and 2 to 5 in the shader must match those set in Mesh::upload().
    BareBoxes() {
        const char* vs = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 2) in vec4 aWorld0;
layout(location = 3) in vec4 aWorld1;
layout(location = 4) in vec4 aWorld2;
layout(location = 5) in vec4 aWorld3;
uniform mat4 uViewProjection;
void main() { gl_Position = uViewProjection * mat4(aWorld0, aWorld1, aWorld2, aWorld3) * vec4(aPosition, 1.0); })";
        const char* fs = R"(#version 330 core
out vec4 color;
void main() { color = vec4(0.8, 0.5, 0.3, 1.0); })";
        GLuint v = compile(GL_VERTEX_SHADER, vs), f = compile(GL_FRAGMENT_SHADER, fs);
        m_program = glCreateProgram();
        glAttachShader(m_program, v);
        glAttachShader(m_program, f);
        glLinkProgram(m_program);
        // Deleting an attached shader only marks it; GL frees it together with the program, so the
        // destructor has just the program to delete.
        glDeleteShader(v);
        glDeleteShader(f);
        m_viewProjection = glGetUniformLocation(m_program, "uViewProjection");
        m_meshes[0].upload(MeshData::box());
        m_meshes[1].upload(MeshData::plane());
    }
    ~BareBoxes() { glDeleteProgram(m_program); }

    void draw(const RenderList& list) {
        // The matrices go up every frame, as the renderer's do; boxes first, then the ground.
        for (auto& w : m_worlds) w.clear();
        // The index ties matrices to meshes: slot 1 is the plane and slot 0 takes every other
        // shape, matching the upload order in the constructor. For blockScene() that makes 1,000
        // matrices in slot 0 and one in slot 1, hence two instanced draws.
        for (const DrawItem& item : list.items) m_worlds[item.shape == ShapeKind::Plane ? 1 : 0].push_back(item.world);
        glViewport(0, 0, kWidth, kHeight);
        glEnable(GL_DEPTH_TEST);
        glClearColor(0.5f, 0.7f, 0.9f, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glUseProgram(m_program);
        // The cast keeps the aspect ratio at about 1.78; integer division would give 1. The view
        // is applied first and the projection second, as the shader multiplies column vectors from
        // the right.
        Mat4 vp = list.camera.projection(float(kWidth) / kHeight) * list.camera.view();
        glUniformMatrix4fv(m_viewProjection, 1, GL_FALSE, vp.data());
        for (int i = 0; i < 2; ++i) m_meshes[i].draw(m_worlds[i]);
    }

private:
    struct Mesh {
        GLuint vao = 0, buffers[3] = {};
        GLsizei indexCount = 0;
        void upload(const MeshData& mesh) {
            glGenVertexArrays(1, &vao);
            glGenBuffers(3, buffers);
            glBindVertexArray(vao);
            glBindBuffer(GL_ARRAY_BUFFER, buffers[0]);
            glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(mesh.vertices.size() * sizeof(MeshVertex)), mesh.vertices.data(),
                         GL_STATIC_DRAW);
            glEnableVertexAttribArray(0);
            glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), nullptr);
            glBindBuffer(GL_ARRAY_BUFFER, buffers[1]);
            // A mat4 attribute occupies four consecutive locations, one vec4 column each, at byte
            // offsets 0, 16, 32 and 48 within a Mat4. Divisor 1 advances them once per instance
            // instead of once per vertex, so all vertices of a box share its matrix.
            for (int c = 0; c < 4; ++c) {
                glEnableVertexAttribArray(2 + c);
                glVertexAttribPointer(2 + c, 4, GL_FLOAT, GL_FALSE, sizeof(Mat4),
                                      reinterpret_cast<void*>(c * 4 * sizeof(float)));
                glVertexAttribDivisor(2 + c, 1);
            }
            // The element buffer binding is stored in the vertex array, so it has to be bound
            // while the vao is, and draw() then needs no index buffer binding of its own.
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers[2]);
            glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(mesh.indices.size() * sizeof(uint32_t)),
                         mesh.indices.data(), GL_STATIC_DRAW);
            indexCount = GLsizei(mesh.indices.size());
            glBindVertexArray(0);
        }
        void draw(const std::vector<Mat4>& worlds) {
            glBindVertexArray(vao);
            // The vertex array does not restore the GL_ARRAY_BUFFER binding, so it is bound again
            // before the upload. Respecifying the whole store lets the driver hand out fresh
            // memory rather than wait for a draw still reading the old one; the attribute pointers
            // stay valid because they refer to the same buffer name.
            glBindBuffer(GL_ARRAY_BUFFER, buffers[1]);
            glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(worlds.size() * sizeof(Mat4)), worlds.data(), GL_STREAM_DRAW);
            glDrawElementsInstanced(GL_TRIANGLES, indexCount, GL_UNSIGNED_INT, nullptr, GLsizei(worlds.size()));
            glBindVertexArray(0);
        }
        ~Mesh() {
            glDeleteVertexArrays(1, &vao);
            glDeleteBuffers(3, buffers);
        }
    };
    static GLuint compile(GLenum kind, const char* source) {
        GLuint s = glCreateShader(kind);
        glShaderSource(s, 1, &source, nullptr);
        glCompileShader(s);
        return s;
    }
    GLuint m_program = 0;
    GLint m_viewProjection = -1;
    Mesh m_meshes[2];
    std::vector<Mat4> m_worlds[2];
};

// One shown frame: swap, then wait for the software rasteriser to finish, so that each frame's
// whole cost falls inside its own iteration.
void present() {
    gl().window.swapBuffers();
    glFinish();
}

// Must run after the scene is rendered to lie on top of it. The six panels start at x = 20, 230
// and so on up to 1070, so the last ends at 1260, inside the 1280 wide window; the buttons end at
// y = 680 of 720.
void hud(UiPainter& ui) {
    ui.beginFrame(kWidth, kHeight, kWidth, kHeight, 1.0f / 60);
    for (int i = 0; i < 6; ++i) {
        ui.rectangle({.rect = {20.0f + 210 * float(i), 20, 190, 60}, .color = {0, 0, 0, 0.45f}, .cornerRadius = 10});
        ui.text({.rect = {20.0f + 210 * float(i), 20, 190, 60},
                 .text = "LicznikKasy 200000",
                 .size = 22,
                 .hAlign = PaintHAlign::Center,
                 .vAlign = PaintVAlign::Middle});
    }
    for (int i = 0; i < 3; ++i)
        ui.button({.id = "b" + std::to_string(i), .rect = {1080, 400.0f + 100 * float(i), 160, 80}, .label = "FIRE"});
    ui.image({.rect = {40, 560, 140, 140}, .color = {1, 1, 1, 0.3f}, .icon = PaintIcon::Circle});
    ui.endFrame();
}

void frames(benchmark::State& state, bool shadows, bool withHud) {
    Gl& g = gl();
    if (!g.ok) {
        state.SkipWithError(g.error.c_str());
        return;
    }
    // Set on every run because the renderer is shared: otherwise the shadow setting of the
    // previous benchmark would carry over.
    g.renderer.setSettings({.shadows = shadows});
    const RenderList list = blockScene();
    for (auto _ : state) {
        g.renderer.render(list, kWidth, kHeight);
        if (withHud) hud(g.painter);
        present();
    }
    // kIsRate divides the iteration count by the elapsed time, which is wall-clock time here
    // because of UseRealTime() at registration. One iteration is one frame, so the rate is frames
    // per second.
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["instances"] = g.renderer.stats().instances;
}

void BM_BareInstancedBoxes(benchmark::State& state) {
    Gl& g = gl();
    if (!g.ok) {
        state.SkipWithError(g.error.c_str());
        return;
    }
    BareBoxes bare;
    const RenderList list = blockScene();
    for (auto _ : state) {
        bare.draw(list);
        present();
    }
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_Renderer(benchmark::State& state) { frames(state, true, false); }
void BM_RendererNoShadows(benchmark::State& state) { frames(state, false, false); }
void BM_RendererWithInterface(benchmark::State& state) { frames(state, true, true); }

// The CPU side of a frame: a scene of 1,000 mesh renderers (and a light) read into a RenderList.
void BM_BuildRenderList(benchmark::State& state) {
    // The component types have to be registered before the JSON is loaded, since the scene names
    // them by string. This benchmark never calls gl(), so it runs without a window.
    registerRenderTypes();
    nlohmann::json objects = nlohmann::json::array();
    objects.push_back({{"id", "sun"},
                       {"rotation", {50, 30, 0}},
                       {"components", {{{"type", "Light"}, {"lightType", "Directional"}}}}});
    for (int i = 0; i < kRows * kColumns; ++i)
        objects.push_back({{"position", {i % kRows, 0, i / kRows}},
                           {"components", {{{"type", "MeshRenderer"}, {"color", {0.8, 0.5, 0.3, 1}}}}}});
    // Declared before the scene, which is given its address, so that it is destroyed after the
    // scene.
    Time time;
    auto scene = loadSceneJson({{"objects", objects}}, "bench.json", Services{}, &time);
    scene->begin();
    MaterialLibrary materials;
    // One list serves all iterations, so storage it keeps between builds is reused, as it would be
    // from frame to frame.
    RenderList list;
    for (auto _ : state) {
        buildRenderList(*scene, materials, list);
        benchmark::DoNotOptimize(list.items.data());
    }
    state.counters["items"] = double(list.items.size());
}

// The frame's work runs on the rasteriser's threads: wall-clock time is what counts.
BENCHMARK(BM_BareInstancedBoxes)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
BENCHMARK(BM_Renderer)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
BENCHMARK(BM_RendererNoShadows)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
BENCHMARK(BM_RendererWithInterface)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
// Timed in CPU time, as this benchmark issues no GL work for other threads to carry out.
BENCHMARK(BM_BuildRenderList)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
