// Scenes drawn for real and checked by regions of the read-back frame.
#include <filesystem>
#include <functional>

#include "GlHarness.h"

using namespace miasto;
using namespace miasto::testing;

namespace {

// Renders small scenes through the shared renderer and judges them by averaged patches of the
// captured frame, so a check tolerates small differences at edges. A test starts from baseScene,
// adds or changes what it is about, draws it with frame, and finds the pixels to look at by
// projecting world points with onScreen and averaging there with around. Expectations are mostly
// ratios between channels or between two places, so the exact shading may change without breaking
// them. The clear colour below has three clearly different channels, which tells sky from grey
// ground and from the shapes' colours.
const Color kSky{0.40f, 0.60f, 0.90f, 1};

// The camera stands behind and above the origin, looking at it.
RenderList baseScene(bool withGround = true) {
    // The vignette is switched off so that a patch's brightness does not depend on its place in
    // the image; the vignette test turns it on again. The one directional light is lights[0] and
    // the ground, when asked for, is items[0], and tests index the lists on that basis.
    RenderList list;
    list.camera.position = {0, 5, -8};
    list.camera.rotation = Quat::lookRotation(Vec3{0, 0.5f, 0} - list.camera.position);
    list.camera.fieldOfView = 60;
    list.camera.clearColor = kSky;
    list.environment.vignette = 0;
    list.lights.push_back({.type = LightType::Directional, .direction = {1, -1, 0.2f}, .intensity = 1});
    if (withGround)
        list.items.push_back(
            {.shape = ShapeKind::Plane, .world = Mat4::scale({4, 1, 4}), .color = {0.5f, 0.5f, 0.5f, 1}});
    return list;
}

// Where a world point lands in the image, top-left origin.
Vec2 onScreen(const RenderList& list, Vec3 p) {
    // Uses the list's own camera, so it must be called with the same camera that drew the frame.
    // The point has to lie in front of that camera for the result to mean anything.
    Mat4 vp = list.camera.projection(float(kWidth) / float(kHeight)) * list.camera.view();
    Vec3 ndc = vp.multiplyPoint(p);
    // Normalised coordinates run from -1 to 1 with y up, while image rows run down, hence the
    // flipped sign on y. In a 640 x 360 frame (0, 0) lands at (320, 180), and y = 1 lands on row
    // 0.
    return {(ndc.x * 0.5f + 0.5f) * float(kWidth), (0.5f - ndc.y * 0.5f) * float(kHeight)};
}

// Averages a square of 2 * radius + 1 pixels a side, 7 x 7 by default; the + 1 is there because
// the end coordinates are exclusive. Small targets need a smaller radius, or the background leaks
// into the average.
Color around(const RgbaImage& image, Vec2 p, int radius = 3) {
    return image.average(int(p.x) - radius, int(p.y) - radius, int(p.x) + radius + 1, int(p.y) + radius + 1);
}

// Alpha is left out of the comparison, so the alpha of an expected colour has no effect.
void expectNear(Color a, Color b, float tolerance, const char* what) {
    EXPECT_NEAR(a.r, b.r, tolerance) << what;
    EXPECT_NEAR(a.g, b.g, tolerance) << what;
    EXPECT_NEAR(a.b, b.b, tolerance) << what;
}

class RenderTest : public GlHarness {};

TEST_F(RenderTest, DrawsARedBoxOnTheGroundUnderTheSky) {
    RenderList list = baseScene();
    list.items.push_back(
        {.shape = ShapeKind::Box, .world = Mat4::trs({0, 1, 0}, Quat::identity(), {2, 2, 2}), .color = Color::red()});
    RgbaImage image = frame(list);
    ASSERT_EQ(image.width, kWidth);
    ASSERT_EQ(image.height, kHeight);

    // The box is 2 units deep around z = 0, so its near face lies at z = -1 and this is the middle
    // of that face.
    Color box = around(image, onScreen(list, {0, 1, -1}), 4);  // the face towards the camera
    // Lighting scales the box's colour by an amount the test does not fix, so redness is judged by
    // ratio, with a floor that keeps a nearly black patch from passing.
    EXPECT_GT(box.r, 0.35f);
    EXPECT_GT(box.r, 2.5f * box.g);
    EXPECT_GT(box.r, 2.5f * box.b);

    // The top rows look past the ground's far edge into the clear colour.
    ASSERT_GT(onScreen(list, {0, 0, 20}).y, kHeight * 0.1f);
    // The assertion above puts the ground at z = 20 below the top tenth of the image, so the top 8
    // percent averaged here stays clear of it with a margin.
    expectNear(image.average(0, 0, kWidth, int(kHeight * 0.08f)), kSky, 0.02f, "sky");

    Color ground = around(image, onScreen(list, {-3, 0, -3}), 4);
    EXPECT_NEAR(ground.r, ground.g, 0.05f) << "grey ground";
    EXPECT_NEAR(ground.g, ground.b, 0.08f) << "grey ground";
    EXPECT_GT(luminance(ground), 0.2f);
    // Grey alone would not prove that the ground was drawn where it was expected; this also
    // demands a clear distance from the sky in blue and red together.
    EXPECT_GT(std::abs(ground.b - kSky.b) + std::abs(ground.r - kSky.r), 0.2f) << "ground is not sky";
}

TEST_F(RenderTest, TheDirectionalLightCastsTheBoxsShadowAwayFromIt) {
    // The ratio is the brightness on the shadow side over that on the lit side. With shadows off
    // it must be close to 1, which shows that the darkening in the first case comes from the
    // shadow and not from shading that differs between the two spots.
    struct Case {
        bool shadows;
        float maxRatio, minRatio;
    };
    for (Case c : {Case{true, 0.75f, 0.0f}, Case{false, 1.05f, 0.95f}}) {
        RendererSettings settings;
        settings.shadows = c.shadows;
        // The setting has to be in place before the frame is drawn, as the same renderer serves
        // both cases.
        s_renderer->setSettings(settings);
        RenderList list = baseScene();
        list.lights[0].direction = {1, -1, 0};  // travelling towards +x: the shadow falls on the +x side
        list.items.push_back({.shape = ShapeKind::Box,
                              .world = Mat4::trs({0, 1, 0}, Quat::identity(), {2, 2, 2}),
                              .color = Color::red()});
        RgbaImage image = frame(list);
        // The box spans x from -1 to 1 and is 2 high. Light falling at 45 degrees carries the
        // shadow of its top edge from x = 1 to x = 3, so x = 2 is the middle of the shadow, and x
        // = -2 is its mirror image on the lit side.
        float shadowed = luminance(around(image, onScreen(list, {2, 0, -0.5f})));
        float lit = luminance(around(image, onScreen(list, {-2, 0, -0.5f})));
        float ratio = shadowed / lit;
        EXPECT_LT(ratio, c.maxRatio) << "shadows " << c.shadows;
        EXPECT_GT(ratio, c.minRatio) << "shadows " << c.shadows;
    }
}

// Shadows kept from frame to frame must look exactly like shadows drawn afresh, whatever moves:
// a moving shape, a shape said to be still that moves after all, one that goes, and the camera.
TEST_F(RenderTest, KeptShadowsLookTheSameAsShadowsDrawnAfresh) {
    RendererSettings freshSettings;
    // The reference renderer differs in this one setting, so a difference between the two images
    // points at the kept shadows.
    freshSettings.keepStillShadows = false;
    Renderer fresh;
    ASSERT_TRUE(fresh.init(freshSettings)) << fresh.error();
    // The frame is captured straight after rendering, with no buffer swap between, so each
    // renderer's image is read before the other one draws over it.
    auto draw = [](Renderer& r, const RenderList& list) {
        r.render(list, s_window->drawableWidth(), s_window->drawableHeight());
        return screenshot::capture(s_window->drawableWidth(), s_window->drawableHeight());
    };
    // After the pushes below the indices are 0 ground, 1 box, 2 sphere, 3 capsule and 4 cylinder;
    // the steps address the shapes by these numbers.
    RenderList list = baseScene();
    list.lights[0].direction = {1, -1, 0.3f};
    list.items.push_back({.shape = ShapeKind::Box,  // still
                          .world = Mat4::trs({0, 1, 0}, Quat::identity(), {1.5f, 2, 1.5f}),
                          .color = Color::red()});
    list.items.push_back({.shape = ShapeKind::Sphere,  // still
                          .world = Mat4::trs({-2.5f, 0.6f, 1}, Quat::identity(), {1.2f, 1.2f, 1.2f}),
                          .color = Color::green()});
    list.items.push_back({.shape = ShapeKind::Capsule,  // moving
                          .world = Mat4::trs({-1.5f, 1, -1.5f}, Quat::identity(), {0.6f, 1, 0.6f}),
                          .color = Color::blue(),
                          .moving = true});
    list.items.push_back({.shape = ShapeKind::Cylinder,  // still
                          .world = Mat4::trs({2, 0.5f, 2}, Quat::identity(), {1, 0.5f, 1}),
                          .color = Color::white()});
    // One change to the scene, and whether the renderer that keeps its shadows is expected to
    // redraw them for it.
    struct Step {
        const char* what;
        std::function<void(RenderList&)> change;
        bool redrawn;
    };
    // The steps build on one another, since they all change the same list. The one that erases an
    // item comes last because it shifts the indices the others use. A small camera move must leave
    // the kept shadows in use, while a far one must have them drawn again.
    const Step steps[] = {
        {"the first frame", [](RenderList&) {}, true},
        {"nothing changes", [](RenderList&) {}, false},
        {"the moving shape moves",
         [](RenderList& l) {
             // Multiplying by the translation from the left shifts the shape in world space,
             // untouched by its own scale.
             l.items[3].world = Mat4::translate({1.2f, 0, 0.4f}) * l.items[3].world;
         },
         false},
        {"a still shape moves",
         [](RenderList& l) {
             // The box is not marked as moving, so the renderer has to notice the changed matrix
             // by itself; if it did not, the old shadow would stay on the ground.
             l.items[1].world = Mat4::translate({0.5f, 0, 0.3f}) * l.items[1].world;
         },
         true},
        {"the camera moves a little",
         [](RenderList& l) {
             l.camera.position += Vec3{0.02f, 0, 0.01f};
         },
         false},
        {"the camera moves far",
         [](RenderList& l) {
             l.camera.position += Vec3{30, 0, 12};
         },
         true},
        {"a still shape stops casting", [](RenderList& l) { l.items[2].castsShadows = false; }, true},
        {"a still shape fades", [](RenderList& l) { l.items[4].color.a = 0.5f; }, true},
        {"a still shape goes", [](RenderList& l) { l.items.erase(l.items.begin() + 1); }, true},
    };
    for (const Step& step : steps) {
        step.change(list);
        RgbaImage kept = draw(*s_renderer, list);
        // Checked along with the image, because a renderer that redrew its shadows on every frame
        // would match the fresh one and still save no work.
        EXPECT_EQ(s_renderer->stats().shadowCacheRedrawn, step.redrawn) << step.what;
        // The capsule is the one item marked as moving and no step removes it, so the count stays
        // at 1 throughout.
        EXPECT_EQ(s_renderer->stats().movingCasters, 1) << step.what;
        RgbaImage afresh = draw(fresh, list);
        // Compares the pixels exactly, without a tolerance, so a difference of one step in one
        // channel fails.
        EXPECT_TRUE(afresh.rgba == kept.rgba) << step.what;
    }
    fresh.shutdown();
}

TEST_F(RenderTest, DrawsEveryShapeKindWhereItIsPlaced) {
    MeshData rock = MeshData::sphere(6, 4);
    // The mesh has to be registered under its name before a list refers to it, because items carry
    // the name and not the geometry.
    s_renderer->registerMesh("rock", rock);
    EXPECT_TRUE(s_renderer->hasMesh("rock"));
    struct Case {
        ShapeKind shape;
        const char* mesh;
    };
    // The last case names a mesh that was not registered. It must pass the same colour check as
    // the others, so an unknown name still has to put something green in that place.
    for (Case c : {Case{ShapeKind::Box, ""}, Case{ShapeKind::Sphere, ""}, Case{ShapeKind::Capsule, ""},
                   Case{ShapeKind::Cylinder, ""}, Case{ShapeKind::Mesh, "rock"}, Case{ShapeKind::Mesh, "unknown"}}) {
        RenderList list = baseScene();
        list.items.push_back({.shape = c.shape,
                              .meshName = c.mesh,
                              .world = Mat4::trs({0, 1, 0}, Quat::euler(0, 30, 0), {2, 1, 2}),
                              .color = Color::green()});
        RgbaImage image = frame(list);
        Color centre = around(image, onScreen(list, {0, 1, 0}));
        // Only the middle of the shape is sampled, so this proves the place and the colour but not
        // the outline.
        EXPECT_GT(centre.g, 2 * centre.r) << "shape " << int(c.shape) << " " << c.mesh;
        EXPECT_GT(centre.g, 2 * centre.b) << "shape " << int(c.shape) << " " << c.mesh;
    }
}

TEST_F(RenderTest, DrawsAThousandBoxesInOneInstancedCall) {
    // The boxes form a grid of 40 by 25, from x = -10 to 9.5 and z = -2 to 10. They are 0.3 wide
    // at a spacing of 0.5, so they do not touch.
    RenderList list = baseScene();
    for (int x = 0; x < 40; ++x)
        for (int z = 0; z < 25; ++z)
            list.items.push_back({.shape = ShapeKind::Box,
                                  .world = Mat4::trs({-10 + float(x) * 0.5f, 0.2f, -2 + float(z) * 0.5f},
                                                     Quat::identity(), {0.3f, 0.4f, 0.3f}),
                                  .color = {1, 0.8f, 0.1f, 1}});
    RgbaImage image = frame(list);
    // The ground counts as an instance too, which makes 1000 + 1.
    EXPECT_EQ(s_renderer->stats().instances, 1001);
    EXPECT_LE(s_renderer->stats().drawCalls, 4);  // ground and boxes, in the shadow and colour passes
    // A box has 6 faces of 2 triangles, so 12 each. A lower bound is enough here, as the ground
    // adds its own.
    EXPECT_GE(s_renderer->stats().triangles, 1000u * 12u);
    // This is the top of the box with x = 20 and z = 4 in the loops: -10 + 20 * 0.5 = 0 and -2 + 4
    // * 0.5 = 0, with the centre at 0.2 and a height of 0.4. The radius is 1 because the box
    // covers few pixels.
    Color box = around(image, onScreen(list, {0, 0.4f, 0}), 1);
    EXPECT_GT(box.r, 0.4f);
    EXPECT_GT(box.r, 2 * box.b);
}

TEST_F(RenderTest, LightsReachOnlyWhereTheyShine) {
    // A single light with a ground point it must reach and one it must not.
    struct Case {
        const char* name;
        RenderLight light;
        Vec3 bright, dark;
    };
    // The point light's dark spot is about 5.7 units away, past its range of 4. The spot light's
    // dark spot is also about 5.7 away but inside the range of 10; it lies 45 degrees off the
    // axis, so the cone is what keeps it dark.
    const Case cases[] = {
        {"point", {.type = LightType::Point, .position = {0, 1, 0}, .intensity = 3, .range = 4}, {0, 0, 0}, {4, 0, 4}},
        {"spot",
         {.type = LightType::Spot,
          .position = {2, 4, 0},
          .direction = {0, -1, 0},
          .intensity = 3,
          .range = 10,
          .spotAngle = 40},
         {2, 0, 0},
         {-2, 0, 0}},
    };
    for (const Case& c : cases) {
        RenderList list = baseScene();
        // Replaces the directional light of the base scene, which would otherwise light both
        // places.
        list.lights = {c.light};
        list.environment.ambientIntensity = 0.1f;
        RgbaImage image = frame(list);
        float bright = luminance(around(image, onScreen(list, c.bright)));
        float dark = luminance(around(image, onScreen(list, c.dark)));
        // The added 0.05 stops the check from passing when both places are almost black and the
        // ratio says little.
        EXPECT_GT(bright, dark * 3 + 0.05f) << c.name;
        // Switched off, the same light adds nothing.
        list.lights[0].enabled = false;
        RgbaImage off = frame(list);
        // The dark spot received ambient light alone, so with the light off the bright spot should
        // fall to that same level.
        EXPECT_NEAR(luminance(around(off, onScreen(list, c.bright))), dark, 0.03f) << c.name;
    }
}

TEST_F(RenderTest, EveryLightOfAMixedSetShinesAndOnlyEightAreTaken) {
    RenderList list = baseScene();
    list.environment.ambientIntensity = 0.05f;
    // The kinds are interleaved on purpose of the check: point, spot and point again must each
    // work at their own place in the list. Their lit areas do not overlap at the three sampled
    // spots.
    list.lights = {
        {.type = LightType::Directional, .direction = {0, -1, 0}, .intensity = 0.1f, .castsShadows = false},
        {.type = LightType::Point, .position = {-3, 1, 0}, .intensity = 3, .range = 2.5f},
        {.type = LightType::Spot,
         .position = {3, 4, 0},
         .direction = {0, -1, 0},
         .intensity = 3,
         .range = 10,
         .spotAngle = 30},
        {.type = LightType::Point, .position = {0, 1, -3}, .intensity = 3, .range = 2.5f},
    };
    // Out of reach of the three strong lights: more than 2.5 from both point lights and about 47
    // degrees off the spot's axis. What remains is the ambient light and the weak directional one.
    const Vec3 dark{0, 0, 3};
    RgbaImage image = frame(list);
    const float base = luminance(around(image, onScreen(list, dark)));
    for (Vec3 lit : {Vec3{-3, 0, 0}, Vec3{3, 0, 0}, Vec3{0, 0, -3}})
        EXPECT_GT(luminance(around(image, onScreen(list, lit))), base * 3 + 0.05f) << lit.x << "," << lit.z;

    // Four more dim lights make eight; a ninth, bright one over the dark spot is left out.
    for (int i = 0; i < 4; ++i)
        list.lights.push_back({.type = LightType::Point, .position = {-8, 1, 8}, .intensity = 0.01f, .range = 1});
    list.lights.push_back({.type = LightType::Point, .position = {0, 1, 3}, .intensity = 5, .range = 3});
    // The four dim lights reach 1 unit around (-8, 1, 8), far from this spot, so a change here
    // could come only from the ninth light.
    EXPECT_NEAR(luminance(around(frame(list), onScreen(list, dark))), base, 0.02f);
    // Removes the four dim lights at indices 4 to 7, which moves the bright one from index 8 to
    // index 4. That it now shines shows that its position in the list had kept it out.
    list.lights.erase(list.lights.begin() + 4, list.lights.begin() + 8);  // now it is among the first eight
    EXPECT_GT(luminance(around(frame(list), onScreen(list, dark))), base * 3 + 0.05f);
}

TEST_F(RenderTest, AGlowingShapeShowsItsColourWithoutAnyLight) {
    for (float emission : {0.0f, 1.0f}) {
        RenderList list = baseScene(false);
        list.lights.clear();
        // With no lights and no ambient light, emission is the one source left. The sky is still
        // the clear colour, so black in the first case also proves that the sphere covers it.
        list.environment.ambientIntensity = 0;
        list.items.push_back({.shape = ShapeKind::Sphere,
                              .world = Mat4::trs({0, 1, 0}, Quat::identity(), {2, 2, 2}),
                              .color = {1, 0.5f, 0, 1},
                              .emission = emission});
        Color c = around(frame(list), onScreen(list, {0, 1, 0}));
        if (emission > 0)
            expectNear(c, {1, 0.5f, 0, 1}, 0.02f, "self-lit");
        else
            expectNear(c, Color::black(), 0.01f, "unlit and dark");
    }
}

TEST_F(RenderTest, BlendsSeeThroughShapesOverWhatIsBehind) {
    RenderList list = baseScene();
    // Listed before the opaque box behind it, so the result is right only if the renderer does not
    // simply blend in list order: drawn first, the pane would have no blue beneath it to mix with.
    list.items.push_back({.shape = ShapeKind::Box,
                          .world = Mat4::trs({0, 1, 0.5f}, Quat::identity(), {2, 2, 0.2f}),
                          .color = {0.5f, 0.0f, 0.5f, 0.5f}});  // see-through, in front and listed first
    list.items.push_back(
        {.shape = ShapeKind::Box, .world = Mat4::trs({0, 1, 2}, Quat::identity(), {4, 4, 1}), .color = Color::blue()});
    RgbaImage image = frame(list);
    // The pane is 0.2 thick around z = 0.5, so z = 0.4 is its near face.
    Color mixed = around(image, onScreen(list, {0, 1, 0.4f}));
    EXPECT_GT(mixed.r, 0.08f);
    EXPECT_GT(mixed.b, mixed.r * 1.3f);  // the blue behind shows through
    // A point on the blue box's near face, at z = 1.5, seen past the side of the pane, which ends
    // at x = 1. The missing red shows that the pane does not spill over.
    Color blueOnly = around(image, onScreen(list, {1.6f, 1.5f, 1.5f}));
    EXPECT_LT(blueOnly.r, 0.05f);
}

TEST_F(RenderTest, LinesBillboardsAndSpritesAppearWhereTheyArePlaced) {
    RenderList list = baseScene();
    list.lines.push_back({.points = {{-3, 0.1f, -2}, {3, 0.1f, -2}}, .width = 0.4f, .color = Color::green()});
    list.billboards.push_back({.position = {2, 2, 1}, .size = 1.5f, .color = {1, 1, 1, 1}});
    // Turned along the line from the camera to the sprite, so that it is seen face on.
    list.sprites.push_back(
        {.world = Mat4::trs({-2, 2, 1}, Quat::lookRotation(Vec3{-2, 2, 1} - list.camera.position), {1.5f, 1.5f, 1}),
         .color = {1, 0, 1, 1}});
    RgbaImage image = frame(list);
    Color line = around(image, onScreen(list, {0, 0.1f, -2}), 1);
    EXPECT_GT(line.g, 0.8f);
    EXPECT_LT(line.r, 0.2f);
    Color particle = around(image, onScreen(list, {2, 2, 1}), 2);
    // The smallest channel must be high, which rules out the sky behind with its red of 0.40.
    EXPECT_GT(std::min({particle.r, particle.g, particle.b}), 0.85f);
    Color sprite = around(image, onScreen(list, {-2, 2, 1}), 2);
    // The tight tolerance on all three channels is what shows that scene lighting leaves the
    // sprite's colour alone.
    expectNear(sprite, {1, 0, 1, 1}, 0.05f, "sprite is unlit magenta");
}

TEST_F(RenderTest, AFadeSheetInFrontOfTheCameraDarkensTheViewByItsAlpha) {
    // A black sheet of opacity alpha should leave 1 - alpha of the view's brightness.
    struct Case {
        float alpha;
        float expected;
    };
    RenderList list = baseScene();
    const float clear = luminance(frame(list).average(0, 0, kWidth, kHeight));
    // The last alpha is a hair below zero, as rounding in a fade can produce; it must act like 0
    // and leave the view unchanged.
    for (Case c : {Case{0, 1}, Case{0.5f, 0.5f}, Case{1, 0}, Case{-1.3e-6f, 1}}) {
        RenderList faded = baseScene();
        Vec3 forward = faded.camera.rotation * Vec3::forward();
        // The sheet stands one unit in front of the camera. At a field of view of 60 degrees the
        // view is about 1.15 high and 2.05 wide there, so 10 x 10 covers it entirely.
        faded.sprites.push_back(
            {.world = Mat4::trs(faded.camera.position + forward, faded.camera.rotation, {10, 10, 1}),
             .color = {0, 0, 0, c.alpha}});
        float lum = luminance(frame(faded).average(0, 0, kWidth, kHeight));
        EXPECT_NEAR(lum / clear, c.expected, 0.03f) << "alpha " << c.alpha;
    }
}

TEST_F(RenderTest, FogHidesWhatIsFarAway) {
    for (bool fog : {true, false}) {
        RenderList list = baseScene(false);
        list.environment.fog = fog;
        list.environment.fogStart = 20;
        list.environment.fogEnd = 100;
        Vec3 forward = list.camera.rotation * Vec3::forward();
        // Even the nearest corner of a 40-unit box centred 150 away is more than 100 from the
        // camera, so the whole box lies beyond the end of the fog.
        Vec3 far = list.camera.position + forward * 150;
        list.items.push_back(
            {.shape = ShapeKind::Box, .world = Mat4::trs(far, Quat::identity(), {40, 40, 40}), .color = Color::red()});
        // Full fog must match the clear colour, or distant shapes would stand out against the sky.
        // The case without fog shows that the box is really there to be hidden.
        Color seen = around(frame(list), onScreen(list, far));
        if (fog)
            expectNear(seen, kSky, 0.02f, "fogged box");
        else
            EXPECT_GT(seen.r, 2 * seen.b);
    }
}

TEST_F(RenderTest, TheVignetteDarkensTheCornersOfShapesAndLeavesTheSkyClear) {
    for (float strength : {0.0f, 0.6f}) {
        RenderList list = baseScene();
        list.environment.vignette = strength;
        RgbaImage image = frame(list);
        // The bottom of the view is ground from side to side.
        float corner = luminance(image.average(0, kHeight - 12, 12, kHeight));
        // Taken from the same rows as the corner, so both patches show ground at the same height
        // in the image and differ mainly in their distance from the middle.
        float centre = luminance(image.average(kWidth / 2 - 6, kHeight - 12, kWidth / 2 + 6, kHeight));
        if (strength > 0)
            EXPECT_LT(corner, centre * 0.75f);
        else
            EXPECT_NEAR(corner / centre, 1, 0.05f);
        // Runs for both strengths, so the clear colour must come through unchanged even where the
        // vignette is strongest on shapes.
        expectNear(image.average(0, 0, 12, 12), kSky, 0.02f, "the sky in the top corner");
    }
}

TEST_F(RenderTest, SavesTheFrameAsAPngTheRightWayUp) {
    RenderList list = baseScene(false);
    // The band is given on the 1280 x 720 canvas and covers the top 100 rows of the 360-row image.
    // An image that is not symmetrical top to bottom is needed to notice a flipped file.
    RgbaImage image = frame(list, [](UiPainter& ui) {
        ui.rectangle({.rect = {0, 0, 1280, 200}, .color = Color::yellow()});  // a band along the top
    });
    const std::string path = (std::filesystem::path(::testing::TempDir()) / "render_test_frame.png").string();
    ASSERT_TRUE(screenshot::savePng(image, path));
    RgbaImage loaded = screenshot::loadPng(path);
    // Removed before the assertions that can end the test early, so a failure there leaves no file
    // behind.
    std::filesystem::remove(path);
    ASSERT_EQ(loaded.width, kWidth);
    ASSERT_EQ(loaded.height, kHeight);
    EXPECT_EQ(loaded.rgba, image.rgba);
    expectNear(loaded.average(0, 0, kWidth, 40), Color::yellow(), 0.02f, "top band");
    expectNear(loaded.average(0, kHeight - 40, kWidth, kHeight), kSky, 0.02f, "bottom is sky");
    // An empty image must be refused. The file was removed above, so the load that follows also
    // checks that a missing file gives an empty image and that the refused save left nothing
    // readable.
    EXPECT_FALSE(screenshot::savePng(RgbaImage{}, path));
    EXPECT_TRUE(screenshot::loadPng(path).empty());
}

}  // namespace
