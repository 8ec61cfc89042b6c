// The drawing components as data: their registration, scene-file fields, and what a scene turns
// into for the renderer. None of this needs a window.
#include <nlohmann/json.hpp>

#include "SceneFixture.h"
#include "platform/core/Log.h"
#include "platform/render/SceneRenderList.h"
#include "platform/render/components/Camera.h"
#include "platform/render/components/Light.h"
#include "platform/render/components/LineRenderer.h"
#include "platform/render/components/MeshRenderer.h"
#include "platform/render/components/ParticleSystem.h"
#include "platform/render/components/RenderSettings.h"
#include "platform/render/components/SpriteRenderer.h"
#include "platform/scene/TypeRegistry.h"

using namespace miasto;
using namespace miasto::testing;
using json = nlohmann::json;

namespace {

std::vector<std::string> fieldNames(const TypeInfo& t) {
    std::vector<std::string> out;
    // Keeps the order in which the type lists its fields, so comparisons with the result check
    // order as well as names.
    for (const FieldInfo* f : t.fields()) out.push_back(f->name);
    return out;
}

TEST(RenderComponents, AreRegisteredWithTheirFieldsUnderACommonRendererBase) {
    // Fills the shared registry before it is read. Another test here calls it too, and both can
    // run in one process, so a repeated call has to be harmless.
    registerRenderTypes();
    const TypeRegistry& reg = TypeRegistry::instance();
    struct Case {
        const char* type;
        std::vector<std::string> fields;
        bool renderer;
    };
    // The lists are compared in order, and the three renderers start with the same three fields,
    // so a field added, renamed or moved in a component has to be changed here too. The last value
    // says whether the type derives from Renderer.
    const Case cases[] = {
        {"MeshRenderer", {"materials", "castShadows", "receiveShadows", "shape", "mesh", "color", "emission"}, true},
        {"SpriteRenderer", {"materials", "castShadows", "receiveShadows", "color", "sprite", "size"}, true},
        {"LineRenderer",
         {"materials", "castShadows", "receiveShadows", "positions", "startWidth", "endWidth", "color",
          "useWorldSpace"},
         true},
        {"Camera", {"fieldOfView", "nearClipPlane", "farClipPlane", "clearColor", "depth"}, false},
        {"Light", {"lightType", "color", "intensity", "range", "spotAngle", "castShadows"}, false},
        {"RenderSettings",
         {"ambientSky", "ambientGround", "ambientIntensity", "fog", "fogStart", "fogEnd", "vignette"},
         false},
    };
    const TypeInfo* base = reg.find("Renderer");
    ASSERT_NE(base, nullptr);
    EXPECT_FALSE(base->create) << "a bare Renderer cannot be added";
    for (const Case& c : cases) {
        const TypeInfo* t = reg.find(c.type);
        ASSERT_NE(t, nullptr) << c.type;
        EXPECT_EQ(fieldNames(*t), c.fields) << c.type;
        EXPECT_EQ(t->isA(*base), c.renderer) << c.type;
        EXPECT_TRUE(t->create) << c.type;
    }
    const TypeInfo* particles = reg.find("ParticleSystem");
    ASSERT_NE(particles, nullptr);
    // Operations are looked up by their exact, capitalised names.
    for (const char* op : {"Play", "Stop", "Clear", "Emit"}) EXPECT_NE(particles->findOp(op), nullptr) << op;
    EXPECT_EQ(particles->findOp("Emit")->argType, "int");
}

TEST(RenderComponents, ReadTheirFieldsFromASceneFile) {
    SceneFixture f(json::array({
        {{"id", "lamp"},
         {"position", {1, 2, 3}},
         {"components",
          json::array({
              {{"type", "MeshRenderer"},
               {"shape", "Cylinder"},
               {"color", {1, 0, 0, 1}},
               {"materials", {"LampOn"}},
               {"castShadows", false}},
              {{"type", "Light"},
               {"lightType", "Spot"},
               {"intensity", -0.5},
               {"range", 7},
               {"spotAngle", 50},
               {"enabled", false}},
          })}},
    }));
    auto* mesh = f.component<MeshRenderer>("lamp");
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->shape, ShapeKind::Cylinder);
    EXPECT_EQ(mesh->color, Color::red());
    EXPECT_EQ(mesh->materials, std::vector<std::string>{"LampOn"});
    EXPECT_FALSE(mesh->castShadows);
    // Switching a component off in the scene file does not remove it: the lookup still finds it,
    // and only enabled() changes.
    auto* light = f.component<Light>("lamp");
    ASSERT_NE(light, nullptr);
    EXPECT_EQ(light->lightType, LightType::Spot);
    EXPECT_FLOAT_EQ(light->intensity, -0.5f);  // kept as written
    EXPECT_FALSE(light->enabled());
    // Asking for the base class finds the derived component. The lamp's Light is not a renderer,
    // so the mesh is the only match.
    EXPECT_EQ(f.scene->findById("lamp")->getComponent<RenderComponent>(), mesh);
}

TEST(RenderComponents, AnUnknownShapeNameIsASceneError) {
    registerRenderTypes();
    Time time;
    json doc = {
        {"objects",
         json::array({{{"id", "a"}, {"components", json::array({{{"type", "MeshRenderer"}, {"shape", "Teapot"}}})}}})}};
    try {
        loadSceneJson(doc, "bad.json", Services{}, &time);
        // Reached only if the load went through. Just SceneLoadError is caught below, so an
        // exception of another type fails the test as well.
        FAIL() << "loaded a scene with an unknown shape";
    } catch (const SceneLoadError& e) {
        // The message has to name the field at fault, or the author of a scene could not tell what
        // to correct.
        EXPECT_NE(std::string(e.what()).find("shape"), std::string::npos) << e.what();
    }
}

TEST(SceneRenderList, TakesLiveComponentsOfActiveObjectsOnly) {
    SceneFixture f(json::array({
        {{"id", "shown"},
         {"position", {1, 0, 0}},
         {"components", json::array({{{"type", "MeshRenderer"}, {"shape", "Sphere"}}})}},
        {{"id", "switchedOff"}, {"components", json::array({{{"type", "MeshRenderer"}, {"enabled", false}}})}},
        {{"id", "hidden"}, {"active", false}, {"components", json::array({{{"type", "MeshRenderer"}}})}},
        {{"id", "parentOff"},
         {"active", false},
         {"children", json::array({{{"id", "child"}, {"components", json::array({{{"type", "MeshRenderer"}}})}}})}},
        {{"id", "glow"},
         {"position", {0, 0, 5}},
         {"scale", {2, 2, 2}},
         {"components",
          json::array({{{"type", "MeshRenderer"}, {"color", {0.5, 1, 1, 1}}, {"materials", {"LampOn"}}}})}},
    }));
    RenderList list;
    MaterialLibrary materials;
    buildRenderList(*f.scene, materials, list);
    // Of the five meshes only shown and glow are drawn. The others drop out for three reasons: the
    // component is disabled, the object is inactive, or, for child, the parent is inactive
    // although the object itself is not.
    ASSERT_EQ(list.items.size(), 2u);
    EXPECT_EQ(list.items[0].shape, ShapeKind::Sphere);
    // Row 3 of the matrix holds the translation, so [3][0] is x and [3][2] is z; the scale sits on
    // the diagonal.
    EXPECT_FLOAT_EQ(list.items[0].world.m[3][0], 1);
    // The material tints and lights up the second one; the world matrix carries the scale.
    const Material* lampOn = materials.find("LampOn");
    ASSERT_NE(lampOn, nullptr);
    // The colours multiply: the object's red of 0.5 times the material's red. The emission is the
    // material's own, as the object sets none.
    EXPECT_FLOAT_EQ(list.items[1].color.r, 0.5f * lampOn->color.r);
    EXPECT_FLOAT_EQ(list.items[1].emission, lampOn->emission);
    EXPECT_FLOAT_EQ(list.items[1].world.m[0][0], 2);
    EXPECT_FLOAT_EQ(list.items[1].world.m[3][2], 5);
    // No light in the scene: the default sun.
    ASSERT_EQ(list.lights.size(), 1u);
    EXPECT_EQ(list.lights[0].type, LightType::Directional);
}

// Whatever moves an object (here a plain write to its transform, as a script's) makes its shapes
// and its children's moving for a while; still ones, and shapes that cast no shadow, stay still.
TEST(SceneRenderList, ShapesOfObjectsMovedLatelyAreMovingForASecondOfFrames) {
    const json mesh = json::array({{{"type", "MeshRenderer"}}});
    const json quiet = json::array({{{"type", "MeshRenderer"}, {"castShadows", false}}});
    SceneFixture f(json::array({
        {{"id", "car"}, {"components", mesh}, {"children", json::array({{{"id", "door"}, {"components", mesh}}})}},
        {{"id", "house"}, {"components", mesh}},
        {{"id", "marker"}, {"components", quiet}},
    }));
    MaterialLibrary materials;
    // The watch remembers transforms from one build to the next, so it has to outlive the single
    // calls; each build that is given it counts as one frame.
    MotionWatch motion;
    RenderList list;
    // Builds one frame and returns the moving flags in draw order. A child comes right after its
    // parent, so the order is car, door, house, marker.
    auto movingNow = [&] {
        buildRenderList(*f.scene, materials, list, &motion);
        std::vector<bool> out;
        for (const DrawItem& item : list.items) out.push_back(item.moving);
        return out;
    };
    using Moving = std::vector<bool>;
    // On the first build there is no earlier place to compare with, so nothing may count as moved.
    EXPECT_EQ(movingNow(), (Moving{false, false, false, false})) << "the first look";
    EXPECT_EQ(movingNow(), (Moving{false, false, false, false}));
    f.scene->findById("car")->transform().setPosition({1, 0, 0});
    f.scene->findById("marker")->transform().setPosition({1, 0, 0});
    // The marker was moved as well, but it casts no shadow and so stays false.
    EXPECT_EQ(movingNow(), (Moving{true, true, false, false})) << "the car and its door";
    // The build above was the first moving frame and this loop runs kStillFrames - 1 more, so a
    // single move marks the car for kStillFrames builds in all. The next build must find it still.
    for (uint32_t i = 1; i < MotionWatch::kStillFrames; ++i) ASSERT_EQ(movingNow()[0], true) << i;
    EXPECT_EQ(movingNow(), (Moving{false, false, false, false})) << "still for a second";
    f.scene->findById("door")->transform().setLocalRotation(Quat::euler(0, 30, 0));
    // Movement passes down from parent to child, not up: the car stays still when its door turns.
    EXPECT_EQ(movingNow(), (Moving{false, true, false, false})) << "the door alone";
    // Without a watch every shape counts as still.
    buildRenderList(*f.scene, materials, list);
    // The door turned only one build ago, so with the watch it would still be marked; this shows
    // that the flag comes from the watch alone.
    for (const DrawItem& item : list.items) EXPECT_FALSE(item.moving);
}

TEST(SceneRenderList, TheLiveCameraWithTheHighestDepthIsDrawn) {
    struct Case {
        json cameras;
        const char* expected;
    };
    // The depth also sets the height and the field of view, so the camera that was drawn can be
    // told from the list: depth 5 gives y = 5 and a field of view of 45.
    auto camera = [](const char* id, float depth, bool enabled = true, bool active = true) {
        return json{
            {"id", id},
            {"active", active},
            {"position", {0, depth, 0}},
            {"components",
             json::array({{{"type", "Camera"}, {"depth", depth}, {"enabled", enabled}, {"fieldOfView", 40 + depth}}})}};
    };
    // The first two cases swap the order to show that depth decides, not position in the file. The
    // switched off and inactive cameras have the greater depth, so they would win if they were not
    // left out.
    const Case cases[] = {
        {json::array({camera("low", 1), camera("high", 5)}), "high"},
        {json::array({camera("high", 5), camera("low", 1)}), "high"},
        {json::array({camera("first", 2), camera("second", 2)}), "second"},  // a tie: the later one
        {json::array({camera("off", 9, false), camera("on", 1)}), "on"},
        {json::array({camera("inactive", 9, true, false), camera("on", 1)}), "on"},
        {json::array(), nullptr},
    };
    for (const Case& c : cases) {
        SceneFixture f(c.cameras);
        // The lookup and the render list are asked separately and have to agree on the camera.
        Camera* active = findActiveCamera(*f.scene);
        RenderList list;
        buildRenderList(*f.scene, MaterialLibrary{}, list);
        if (!c.expected) {
            EXPECT_EQ(active, nullptr);
            // Without a live camera the list falls back to the default view and not to an error.
            EXPECT_EQ(list.camera.fieldOfView, RenderCamera{}.fieldOfView);
            continue;
        }
        ASSERT_NE(active, nullptr) << c.expected;
        EXPECT_EQ(active->gameObject().id(), c.expected);
        EXPECT_FLOAT_EQ(list.camera.fieldOfView, active->fieldOfView);
        EXPECT_FLOAT_EQ(list.camera.position.y, active->depth);
    }
}

TEST(SceneRenderList, LightsFollowTheirObjectsAndASwitchedOffLightIsNoDefaultSun) {
    SceneFixture f(json::array({
        {{"id", "sun"},
         {"rotation", {90, 0, 0}},
         {"components",
          json::array(
              {{{"type", "Light"}, {"lightType", "Directional"}, {"color", {1, 0.5, 0, 1}}, {"intensity", 2}}})}},
        {{"id", "lamp"}, {"position", {3, 4, 5}}, {"components", json::array({{{"type", "Light"}, {"range", 6}}})}},
    }));
    RenderList list;
    buildRenderList(*f.scene, MaterialLibrary{}, list);
    ASSERT_EQ(list.lights.size(), 2u);
    EXPECT_EQ(list.lights[0].type, LightType::Directional);
    EXPECT_NEAR(list.lights[0].direction.y, -1, 1e-5f);  // pitched 90 degrees: shining straight down
    EXPECT_FLOAT_EQ(list.lights[0].intensity, 2);
    // The lamp names no light type, so this also checks that Point is the default.
    EXPECT_EQ(list.lights[1].type, LightType::Point);
    EXPECT_EQ(list.lights[1].position, (Vec3{3, 4, 5}));
    EXPECT_FLOAT_EQ(list.lights[1].range, 6);

    f.component<Light>("sun")->setEnabled(false);
    f.component<Light>("lamp")->setEnabled(false);
    // The list is reused, so the build has to clear the two lights of the previous frame. The
    // default sun depends on whether the scene has any Light at all, not on whether one is
    // switched on.
    buildRenderList(*f.scene, MaterialLibrary{}, list);
    EXPECT_TRUE(list.lights.empty()) << "the scene's own lights are off: it is dark, not lit by a default sun";
}

TEST(SceneRenderList, AStreetOfLampsKeepsTheSunAndTheLampsNearestWhereTheCameraLooks) {
    json objects = json::array();
    for (int i = 0; i < 20; ++i)
        objects.push_back({{"id", "lamp" + std::to_string(i)},
                           {"position", {0, 4, 10 * i}},
                           {"components", json::array({{{"type", "Light"}}})}});
    // Added after all twenty lamps, so finding it at index 0 below shows that a directional light
    // is moved to the front and not cut off by the limit.
    objects.push_back(
        {{"id", "moon"}, {"components", json::array({{{"type", "Light"}, {"lightType", "Directional"}}})}});
    // Looking straight down at z = 100.
    objects.push_back({{"id", "cam"},
                       {"position", {0, 30, 100}},
                       {"rotation", {90, 0, 0}},
                       {"components", json::array({{{"type", "Camera"}}})}});
    SceneFixture f(objects);
    RenderList list;
    buildRenderList(*f.scene, MaterialLibrary{}, list);
    // The scene has 21 lights, more than the list takes, so some lamps must be left out.
    ASSERT_EQ(list.lights.size(), size_t(RenderList::kMaxLights));
    EXPECT_EQ(list.lights[0].type, LightType::Directional);
    // The lamps stand 10 apart from z = 0 to 190. Those within 40 of z = 100 run from 60 to 140,
    // nine in all, so a list with room for more than nine lamps would need a wider limit here.
    for (size_t i = 1; i < list.lights.size(); ++i)
        EXPECT_LE(std::abs(list.lights[i].position.z - 100), 40) << "lamp at z " << list.lights[i].position.z;
}

TEST(SceneRenderList, CarriesSpritesLinesAndTheScenesLook) {
    SceneFixture f(json::array({
        {{"id", "fade"},
         {"position", {0, 1, 2}},
         {"components", json::array({{{"type", "SpriteRenderer"}, {"color", {0, 0, 0, -1.3e-6}}, {"size", {4, 3}}}})}},
        {{"id", "laser"},
         {"position", {10, 0, 0}},
         {"components",
          json::array({{{"type", "LineRenderer"},
                        {"positions", {{0, 0, 0}, {0, 0, 5}}},
                        {"useWorldSpace", false},
                        {"startWidth", 0.2},
                        {"endWidth", 0.05},
                        {"color", {1, 0, 0, 1}}}})}},
        {{"id", "tooShort"}, {"components", json::array({{{"type", "LineRenderer"}, {"positions", {{0, 0, 0}}}}})}},
        {{"id", "night"},
         {"components",
          json::array({{{"type", "RenderSettings"}, {"ambientIntensity", 0.1}, {"fog", false}, {"vignette", 0.6}}})}},
    }));
    RenderList list;
    buildRenderList(*f.scene, MaterialLibrary{}, list);
    ASSERT_EQ(list.sprites.size(), 1u);
    // The sprite's size of 4 by 3 ends up as scale in its world matrix.
    EXPECT_FLOAT_EQ(list.sprites[0].world.m[0][0], 4);
    EXPECT_FLOAT_EQ(list.sprites[0].world.m[1][1], 3);
    EXPECT_FLOAT_EQ(list.sprites[0].color.a, -1.3e-6f) << "written freely; the renderer clamps it";
    // The line with a single point has nothing to draw and is left out.
    ASSERT_EQ(list.lines.size(), 1u);
    // With useWorldSpace off, the object's position of (10, 0, 0) is added to the local point (0,
    // 0, 5).
    EXPECT_EQ(list.lines[0].points[1], (Vec3{10, 0, 5})) << "local points placed by the object";
    EXPECT_FLOAT_EQ(list.lines[0].width, 0.2f);
    EXPECT_FLOAT_EQ(list.lines[0].endWidth, 0.05f);
    EXPECT_FLOAT_EQ(list.environment.ambientIntensity, 0.1f);
    EXPECT_FALSE(list.environment.fog);
    EXPECT_FLOAT_EQ(list.environment.vignette, 0.6f);
}

TEST(LineRenderer, KeepsItsPointsInRange) {
    SceneFixture f(json::array({{{"id", "l"}, {"components", json::array({{{"type", "LineRenderer"}}})}}}));
    auto* line = f.component<LineRenderer>("l");
    ASSERT_NE(line, nullptr);
    EXPECT_FALSE(line->castShadows);
    line->setPositionCount(2);
    line->setPosition(1, {1, 2, 3});
    // Index 5 is past the two points: the write is dropped and the line does not grow. Reading
    // past the end gives zero, and a negative count empties the line.
    line->setPosition(5, {9, 9, 9});
    EXPECT_EQ(line->positionCount(), 2);
    EXPECT_EQ(line->getPosition(1), (Vec3{1, 2, 3}));
    EXPECT_EQ(line->getPosition(7), Vec3::zero());
    line->setPositionCount(-3);
    EXPECT_EQ(line->positionCount(), 0);
}

TEST(CameraComponent, MapsWorldPointsToTheScreenAndBack) {
    SceneFixture f(json::array({{{"id", "cam"},
                                 {"position", {0, 10, -10}},
                                 {"rotation", {45, 20, 0}},
                                 {"components", json::array({{{"type", "Camera"}, {"fieldOfView", 50}}})}}}));
    Camera* cam = f.component<Camera>("cam");
    ASSERT_NE(cam, nullptr);
    const Vec2 screen{1280, 720};
    for (Vec3 p : {Vec3{0, 0, 0}, Vec3{3, 1, 2}, Vec3{-4, 0, 6}}) {
        Vec3 s = cam->worldToScreenPoint(p, screen);
        Ray ray = cam->screenPointToRay({s.x, s.y}, screen);
        // The ray through the point's screen position passes through the point.
        Vec3 toPoint = p - ray.origin;
        // Projects the point onto the ray; what is left after walking that far is its distance
        // from the ray. This needs a direction of length one.
        float along = Vec3::dot(toPoint, ray.direction);
        EXPECT_LT((ray.origin + ray.direction * along - p).length(), 1e-3f);
        // The z of a screen point is the depth along the camera's forward axis, not the straight
        // distance to the point.
        EXPECT_NEAR(s.z, Vec3::dot(p - cam->transform().position(), cam->transform().forward()), 1e-4f);
    }
    // A point straight ahead has to land in the middle of the screen: half of 1280 by 720.
    Vec3 centre = cam->worldToScreenPoint(cam->transform().position() + cam->transform().forward() * 5, screen);
    EXPECT_NEAR(centre.x, 640, 1e-2f);
    EXPECT_NEAR(centre.y, 360, 1e-2f);
}

// Holds a scene with one particle system and steps it. Each make() replaces the scene, so a
// reference from an earlier make() is dead after the next one and must not be used again.
class ParticleSystemTest : public ::testing::Test {
protected:
    ParticleSystem& make(json fields) {
        json component = {{"type", "ParticleSystem"}};
        // The given fields are merged over the bare type; whatever a test leaves out keeps the
        // component's default.
        component.update(fields);
        m_fixture = std::make_unique<SceneFixture>(
            json::array({{{"id", "fx"}, {"position", {0, 5, 0}}, {"components", {component}}}}));
        return *m_fixture->component<ParticleSystem>("fx");
    }
    void run(float seconds, float dt = 0.05f) {
        // The small margin absorbs rounding in the running sum. Without it, 0.6 seconds at 0.05
        // could take a thirteenth step and emit one particle too many.
        for (float t = 0; t < seconds - 1e-4f; t += dt) m_fixture->step(dt);
    }
    std::unique_ptr<SceneFixture> m_fixture;
};

TEST_F(ParticleSystemTest, EmitsAtItsRateWhilePlayingAndPlayDoesNotRestartIt) {
    ParticleSystem& p = make({{"looping", false}, {"duration", 1}, {"emissionRate", 20}, {"startLifetime", 10}});
    EXPECT_TRUE(p.isPlaying()) << "plays on awake";
    run(0.6f);
    // 0.6 seconds at 20 a second is 12 particles; with a lifetime of 10 none of them dies during
    // the test.
    EXPECT_EQ(p.particleCount(), 12);
    p.Play();  // already playing: the cycle goes on, it does not start again
    run(0.6f);
    // 1.2 seconds have run, but the cycle lasts only one, so emission stops at 20. Had Play
    // started it over, there would be 24.
    EXPECT_EQ(p.particleCount(), 20) << "one second of emission in all";
    EXPECT_FALSE(p.isEmitting());
    EXPECT_TRUE(p.isPlaying()) << "its particles are still alive";
}

TEST_F(ParticleSystemTest, StopEndsEmissionClearRemovesParticlesAndAOneShotEndsWhenItsParticlesDie) {
    ParticleSystem& p = make({{"emissionRate", 10}, {"startLifetime", 1}});
    run(0.5f);
    EXPECT_EQ(p.particleCount(), 5);
    p.Stop();
    // After Stop the system no longer counts as playing even though particles are alive. A cycle
    // that runs out by itself, as below, still counts as playing until the last one dies.
    EXPECT_FALSE(p.isPlaying());
    run(0.3f);
    // The oldest particle is about 0.8 seconds old here, still under its lifetime of 1, so none
    // may be missing.
    EXPECT_EQ(p.particleCount(), 5) << "live particles fly on";
    p.Clear();
    EXPECT_EQ(p.particleCount(), 0);
    // Changing the rate on the live component takes effect without a reload: half a second at 40
    // gives 20.
    p.emissionRate = 40;
    p.Play();
    run(0.5f);
    EXPECT_EQ(p.particleCount(), 20);

    // This make() destroys the scene that p belongs to, so only the new system may be used from
    // here on.
    ParticleSystem& once = make({{"looping", false}, {"duration", 0.2}, {"emissionRate", 10}, {"startLifetime", 0.5}});
    run(0.3f);
    EXPECT_TRUE(once.isPlaying());
    // Emission ends at 0.2 and a particle lives 0.5, so after 0.9 seconds in all even the last one
    // is gone.
    run(0.6f);
    EXPECT_EQ(once.particleCount(), 0);
    EXPECT_FALSE(once.isPlaying());
}

TEST_F(ParticleSystemTest, ParticlesFlyAlongForwardFallGrowAndFade) {
    ParticleSystem& p = make({{"playOnAwake", false},
                              {"spread", 0},
                              {"startSpeed", 2},
                              {"gravityModifier", 1},
                              {"startSize", 1},
                              {"endSizeScale", 3},
                              {"startLifetime", 2},
                              {"startColor", {1, 1, 1, 1}}});
    EXPECT_FALSE(p.isPlaying());
    // Emit works on a system that is not playing, and its particles are still moved and aged by
    // the steps that follow.
    p.Emit(3);
    EXPECT_EQ(p.particleCount(), 3);
    run(1.0f);
    for (const Particle& q : p.particles()) {
        EXPECT_NEAR(q.position.z, 2, 1e-3f) << "straight along forward";
        // Free fall under ordinary gravity covers about 4.9 units in a second; asking for more
        // than 4 leaves room for the error of the time step.
        EXPECT_LT(q.position.y, 5 - 4) << "fallen under gravity";
        // One second of a two second life is halfway: the size is 1 + (3 - 1) * 0.5 = 2, and the
        // alpha has gone from 1 to 0.5.
        EXPECT_NEAR(p.sizeOf(q), 2, 1e-3f) << "halfway from 1 to 3";
        EXPECT_NEAR(p.colorOf(q).a, 0.5f, 1e-3f);
    }
    RenderList list;
    buildRenderList(*m_fixture->scene, MaterialLibrary{}, list);
    // One billboard for each live particle, with the grown size and not the starting one.
    ASSERT_EQ(list.billboards.size(), 3u);
    EXPECT_NEAR(list.billboards[0].size, 2, 1e-3f);
}

TEST_F(ParticleSystemTest, RatesAndCountsNoFrameCouldShowAreClampedWithOneWarningAndTheFrameEnds) {
    // Drops lines logged by earlier tests, as the warnings are counted below.
    logging::clearCaptured();
    // At this rate one step of 0.05 owes 100 million particles. A float that large moves in steps
    // of 8, so taking away one at a time would leave it unchanged.
    ParticleSystem& p = make({{"emissionRate", 2e9}, {"maxParticles", 2000000000}, {"startLifetime", 5}});
    run(0.2f);  // before the clamp this step never ended: the owed count stopped changing
    EXPECT_EQ(p.particleCount(), ParticleSystem::kMaxLiveParticles);
    // A direct Emit has to respect the same cap as the rate does.
    p.Emit(2000000000);
    EXPECT_EQ(p.particleCount(), ParticleSystem::kMaxLiveParticles);
    int warnings = 0;
    for (const LogLine& l : logging::captured())
        warnings += l.level == LogLevel::Warning && l.text.find("ParticleSystem") != std::string::npos;
    // Several steps and one Emit ran into the limits, yet only a single warning may appear, so the
    // log is not flooded every frame.
    EXPECT_EQ(warnings, 1);
    // The clamp applies where the rate is used and leaves the field itself alone.
    EXPECT_EQ(p.emissionRate, 2e9f) << "the field keeps what the scene wrote";
}

TEST_F(ParticleSystemTest, NeverHoldsMoreThanItsMaximumAndRepeatsItselfExactly) {
    ParticleSystem& p = make({{"emissionRate", 1000}, {"maxParticles", 50}, {"startLifetime", 5}});
    run(0.5f);
    // The rate asks for 500 particles in this time and none dies, so the maximum alone holds the
    // count at 50.
    EXPECT_EQ(p.particleCount(), 50);
    // The positions are copied out first, because the next make() destroys the system they come
    // from.
    std::vector<Vec3> first;
    for (const Particle& q : p.particles()) first.push_back(q.position);
    ParticleSystem& again = make({{"emissionRate", 1000}, {"maxParticles", 50}, {"startLifetime", 5}});
    run(0.5f);
    ASSERT_EQ(again.particleCount(), 50);
    // Compared exactly, without a tolerance: any randomness in the emission has to repeat for the
    // same settings and steps.
    for (size_t i = 0; i < first.size(); ++i) EXPECT_EQ(again.particles()[i].position, first[i]);
}

}  // namespace
