// Health bars over characters, as paint commands under the interface.
#include "SceneFixture.h"
#include "platform/render/HealthBars.h"

using namespace miasto;
using namespace miasto::testing;
using json = nlohmann::json;

namespace {

// Collects the health bars of a small scene through one camera and checks the resulting paint
// commands, with this helper reading a command as the type the test expects and throwing if it
// holds another.
template <class T> const T& as(const PaintCommand& c) { return std::get<T>(c); }

TEST(HealthBars, AShownBarInFrontOfTheCameraIsABackAndAFillAndOthersDrawNothing) {
    auto bar = [](const char* id, float z, bool shown) {
        return json{
            {"id", id},
            {"position", {0, 0, z}},
            {"components",
             json::array(
                 {{{"type", "HealthBar"}, {"BarProgress", 0.5}, {"AlwaysVisible", shown}, {"Offset", {0, 2, 0}}}})}};
    };
    SceneFixture f(json::array({bar("guy", 10, true), bar("quiet", 10, false), bar("behind", -10, true)}));
    RenderCamera camera;
    camera.position = {0, 2, 0};
    camera.rotation = Quat::identity();
    std::vector<PaintCommand> out;
    collectHealthBars(*f.scene, camera, 16.0f / 9.0f, out);
    ASSERT_EQ(out.size(), 2u);
    const PaintRectangle& back = as<PaintRectangle>(out[0]);
    const PaintRectangle& fill = as<PaintRectangle>(out[1]);
    // The bar sits 2 units above a character at height 0 and the camera is also at height 2, so it
    // lands mid-view: 640, 360 of a 1280 by 720 space.
    EXPECT_NEAR(back.rect.x + back.rect.width / 2, 640, 0.5f);
    EXPECT_NEAR(back.rect.y + back.rect.height / 2, 360, 0.5f);
    EXPECT_NEAR(fill.rect.width, (back.rect.width - 2) * 0.5f, 1e-3f);
}

}  // namespace
