// A building between the camera and the player fades, so the player shows through it; what does
// not stand in the way (and the player itself) stays opaque.
#include "GlHarness.h"
#include "SceneFixture.h"
#include "platform/render/SceneRenderList.h"
#include "platform/render/SceneRenderer.h"
#include "platform/render/components/Camera.h"

using namespace miasto;
using namespace miasto::testing;
using json = nlohmann::json;

namespace {

json box(const char* id, std::array<float, 3> at, std::array<float, 3> size, std::array<float, 4> colour,
         const char* tag = "Untagged") {
    return {{"id", id},
            {"tag", tag},
            {"position", at},
            {"scale", size},
            {"components", json::array({{{"type", "MeshRenderer"}, {"color", colour}}})}};
}

json street() {
    return json::array({
        {{"id", "cam"},
         {"position", {0, 10, -10}},
         {"rotation", {45, 0, 0}},
         {"components", json::array({{{"type", "Camera"}, {"clearColor", {0.1, 0.1, 0.3, 1}}}})}},
        box("ground", {0, -0.5f, 0}, {40, 1, 40}, {0.3f, 0.5f, 0.3f, 1}),
        box("player", {0, 0.5f, 0}, {1, 1, 1}, {1, 0, 0, 1}, "Player"),
        box("building", {0, 3, -4}, {8, 6, 1}, {0.8f, 0.8f, 0.8f, 1}),
        box("aside", {8, 3, -4}, {3, 6, 1}, {0.8f, 0.8f, 0.8f, 1}),
    });
}

TEST(OccluderFade, OnlyWhatStandsBetweenTheCameraAndThePlayerFades) {
    SceneFixture f(street());
    RenderList list;
    buildRenderList(*f.scene, MaterialLibrary{}, list);
    ASSERT_EQ(list.items.size(), 4u);
    EXPECT_FLOAT_EQ(list.items[0].color.a, 1.0f);  // the ground under the player
    EXPECT_FLOAT_EQ(list.items[1].color.a, 1.0f);  // the player
    EXPECT_LT(list.items[2].color.a, 0.5f);        // the building in the way
    EXPECT_FLOAT_EQ(list.items[3].color.a, 1.0f);  // the one beside it
    // With nobody tagged Player nothing fades.
    f.scene->findById("player")->setTag("Untagged");
    buildRenderList(*f.scene, MaterialLibrary{}, list);
    EXPECT_FLOAT_EQ(list.items[2].color.a, 1.0f);
}

class OccluderFadeRender : public GlHarness {};

TEST_F(OccluderFadeRender, ThePlayerShowsThroughTheBuildingInFrontOfIt) {
    SceneFixture f(street());
    UiPainter painter;
    ASSERT_TRUE(painter.init({.fit = UiFit::Stretch}));
    SceneRenderer drawer(*s_renderer, painter);
    RgbaImage image;
    for (int i = 0; i < 3; ++i) {
        drawer.draw(*f.scene, {kWidth, kHeight, kWidth, kHeight}, {}, 1.0f / 60);
        image = screenshot::capture(kWidth, kHeight);
        s_window->swapBuffers();
    }
    Camera* cam = f.component<Camera>("cam");
    const Vec3 p = cam->worldToScreenPoint({0, 1, -0.5f}, {float(kWidth), float(kHeight)});
    const Color c = image.average(int(p.x) - 3, int(p.y) - 3, int(p.x) + 4, int(p.y) + 4);
    // Grey where the building would hide it; red comes through the faded wall.
    EXPECT_GT(c.r, 1.6f * c.g) << c.r << " " << c.g << " " << c.b;
    EXPECT_GT(c.r, 1.6f * c.b);
    const Vec3 wall = cam->worldToScreenPoint({3, 4.5f, -4.5f}, {float(kWidth), float(kHeight)});
    const Color w = image.average(int(wall.x) - 3, int(wall.y) - 3, int(wall.x) + 4, int(wall.y) + 4);
    EXPECT_GT(w.g, 0.25f) << "the faded wall is still seen";
}

}  // namespace
