// The CPU side of drawing: camera matrices, line ribbons and where the shadow map looks.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "platform/render/LineRibbon.h"
#include "platform/render/RenderList.h"
#include "platform/render/ShadowFit.h"

using namespace miasto;

namespace {

Vec3 toClip(const Mat4& m, Vec3 p) { return m.multiplyPoint(p); }

TEST(RenderCamera, PutsWhatIsAheadInTheMiddleAndWhatIsRightOnTheRight) {
    RenderCamera camera;
    camera.position = {3, 12, -7};
    camera.rotation = Quat::euler(50, 30, 0);
    const Mat4 vp = camera.projection(16.0f / 9.0f) * camera.view();
    const Vec3 forward = camera.rotation * Vec3::forward();
    const Vec3 right = camera.rotation * Vec3::right();
    const Vec3 up = camera.rotation * Vec3::up();

    Vec3 ahead = toClip(vp, camera.position + forward * 20);
    EXPECT_NEAR(ahead.x, 0, 1e-4f);
    EXPECT_NEAR(ahead.y, 0, 1e-4f);
    EXPECT_GT(ahead.z, -1);
    EXPECT_LT(ahead.z, 1);
    EXPECT_GT(toClip(vp, camera.position + forward * 20 + right).x, 0.01f);
    EXPECT_GT(toClip(vp, camera.position + forward * 20 + up).y, 0.01f);
    // Depth grows with distance, and the clip planes map to the ends of [-1, 1].
    EXPECT_LT(ahead.z, toClip(vp, camera.position + forward * 40).z);
    EXPECT_NEAR(toClip(vp, camera.position + forward * camera.nearClip).z, -1, 1e-3f);
    EXPECT_NEAR(toClip(vp, camera.position + forward * camera.farClip).z, 1, 1e-3f);
}

TEST(LineRibbon, GivesTwoCameraFacingTrianglesPerSegmentAtTheStripsWidth) {
    LineStrip strip;
    strip.points = {{0, 0, 0}, {4, 0, 0}, {4, 0, 4}};
    strip.width = 0.5f;
    strip.color = Color::green();
    const Vec3 camera{2, 20, 2};
    std::vector<RibbonVertex> out;
    appendRibbon(strip, camera, out);
    ASSERT_EQ(out.size(), 12u);
    for (const RibbonVertex& v : out) EXPECT_EQ(v.color, Color::green());

    // The first segment runs along x: its start corners straddle the start, the strip's width apart.
    EXPECT_NEAR((out[0].position - out[1].position).length(), 0.5f, 1e-4f);
    EXPECT_NEAR(((out[0].position + out[1].position) * 0.5f - strip.points[0]).length(), 0, 1e-4f);
    EXPECT_NEAR(out[0].position.x, 0, 1e-4f);
    EXPECT_GT(std::abs(out[0].position.z), 0.2f);
    // Each triangle faces the camera rather than lying edge-on to it.
    for (size_t t = 0; t < out.size(); t += 3) {
        Vec3 n = Vec3::cross(out[t + 1].position - out[t].position, out[t + 2].position - out[t].position).normalized();
        Vec3 toCamera = (camera - out[t].position).normalized();
        EXPECT_GT(std::abs(Vec3::dot(n, toCamera)), 0.5f);
    }
}

TEST(LineRibbon, NarrowsFromTheStartWidthToTheEndWidth) {
    LineStrip strip{.points = {{0, 0, 0}, {1, 0, 0}, {4, 0, 0}}, .width = 1, .endWidth = 0.2f};
    std::vector<RibbonVertex> out;
    appendRibbon(strip, {0, 10, 0}, out);
    ASSERT_EQ(out.size(), 12u);
    EXPECT_NEAR((out[0].position - out[1].position).length(), 1.0f, 1e-4f);   // first point
    EXPECT_NEAR((out[2].position - out[5].position).length(), 0.8f, 1e-4f);   // a quarter along
    EXPECT_NEAR((out[8].position - out[11].position).length(), 0.2f, 1e-4f);  // last point
}

TEST(LineRibbon, NeedsTwoPoints) {
    std::vector<RibbonVertex> out;
    appendRibbon(LineStrip{{{1, 2, 3}}, 1, Color::white()}, {0, 10, 0}, out);
    appendRibbon(LineStrip{}, {0, 10, 0}, out);
    EXPECT_TRUE(out.empty());
}

TEST(LineRibbon, SurvivesLookingStraightAlongTheLine) {
    std::vector<RibbonVertex> out;
    appendRibbon(LineStrip{{{0, 0, 0}, {0, 0, 5}}, 1, Color::white()}, {0, 0, -10}, out);
    ASSERT_EQ(out.size(), 6u);
    EXPECT_NEAR((out[0].position - out[1].position).length(), 1.0f, 1e-4f);
}

bool insideMap(const Mat4& light, Vec3 p) {
    Vec3 c = light.multiplyPoint(p);
    return std::abs(c.x) <= 1 && std::abs(c.y) <= 1 && std::abs(c.z) <= 1;
}

TEST(ShadowFit, FindsTheGroundUnderTheViewsCorners) {
    RenderCamera camera;
    camera.position = {0, 20, -20};
    camera.rotation = Quat::euler(45, 0, 0);
    camera.fieldOfView = 60;
    auto ground = groundFootprint(camera, 16.0f / 9.0f, 200);
    for (Vec3 p : ground) EXPECT_NEAR(p.y, 0, 1e-3f);
    // Bottom corners are nearer than the top ones, and the view is symmetric left to right.
    EXPECT_LT(ground[0].z, ground[2].z);
    EXPECT_NEAR(ground[0].x, -ground[1].x, 1e-3f);
    EXPECT_LT(ground[0].x, 0);
    // Looking level, the upper corners reach out the whole distance along their rays.
    camera.rotation = Quat::identity();
    camera.position = {0, 2, 0};
    auto level = groundFootprint(camera, 1, 50);
    EXPECT_NEAR((level[2] - camera.position).length(), 50, 1e-3f);
    EXPECT_NEAR(level[0].y, 0, 1e-3f);
}

TEST(ShadowFit, CoversTheSeenGroundAndLittleMore) {
    struct Case {
        Vec3 position;
        Vec3 euler;
        Vec3 light;
    };
    const Case cases[] = {
        {{10, 20, -20}, {45, 0, 0}, {0.4f, -1, 0.3f}},
        {{0, 30, 0}, {89, 30, 0}, {0.35f, -1, 0.25f}},  // straight down
        {{5, 12, -8}, {35, 120, 0}, {-1, -0.5f, 0}},    // a low sun
        {{0, 3, 0}, {5, 0, 0}, {0, -1, 0.01f}},         // nearly level: capped by the distance
    };
    const float aspect = 16.0f / 9.0f, distance = 70;
    for (const Case& c : cases) {
        RenderCamera camera;
        camera.position = c.position;
        camera.rotation = Quat::euler(c.euler);
        const Mat4 light = fitShadow(camera, aspect, c.light, distance, 1024);
        auto ground = groundFootprint(camera, aspect, distance);
        float span = 0;
        for (Vec3 p : ground) {
            EXPECT_TRUE(insideMap(light, p)) << c.euler.x << " " << c.euler.y;
            // Whatever stands between the sun and the seen ground, up to 30 units up the ray, casts on it.
            EXPECT_TRUE(insideMap(light, p - c.light.normalized() * 30)) << "a caster on the way to the sun";
            for (Vec3 q : ground) span = std::max(span, (p - q).length());
        }
        // The map's side is no larger than the footprint needs, with its margin and its spare
        // eighth for the steps it moves in.
        EXPECT_LE(shadowSide(light), (span + 6) * kShadowMapPadding) << c.euler.x << " " << c.euler.y;
    }
}

// The still shapes' shadows are kept while the box stays put: a player walking and the camera
// turning a little move it only now and then, and it covers the seen ground all along.
TEST(ShadowFit, StaysPutWhileTheCameraWalksAndTurnsALittle) {
    const Vec3 dir{0.35f, -1, 0.25f};
    const float aspect = 16.0f / 9.0f;
    RenderCamera camera;
    Mat4 last;
    int changes = -1;
    for (int i = 0; i < 400; ++i) {
        camera.position = {0.05f * float(i), 16, -12 + 0.02f * float(i)};  // 20 units across
        camera.rotation = Quat::euler(55, 12 * std::sin(float(i) * 0.05f), 0);
        const Mat4 light = fitShadow(camera, aspect, dir, 70, 1152, changes < 0 ? 0 : shadowSide(last));
        for (Vec3 p : groundFootprint(camera, aspect, 70)) ASSERT_TRUE(insideMap(light, p)) << "frame " << i;
        if (changes < 0 || std::memcmp(&light, &last, sizeof light) != 0) ++changes;
        last = light;
    }
    // A step is a ninth of the map's side (about 7 units here): a few crossings in 20 units.
    EXPECT_GE(changes, 2);
    EXPECT_LE(changes, 8);
}

TEST(ShadowFit, MovesOnlyInWholeTexels) {
    RenderCamera camera;
    camera.rotation = Quat::euler(60, 0, 0);
    const int size = 256;
    const Vec3 dir{0.3f, -1, 0.2f};
    camera.position = {0, 15, -8};
    const Mat4 a = fitShadow(camera, 1.5f, dir, 70, size);
    camera.position += Vec3{0.013f, 0, 0.007f};
    const Mat4 b = fitShadow(camera, 1.5f, dir, 70, size);
    // The same world point lands on the map at offsets that differ by whole texels.
    const Vec3 p{1, 0, 2};
    const float texelsPerUnit = float(size) / 2;  // clip space spans 2 units
    float dx = (b.multiplyPoint(p).x - a.multiplyPoint(p).x) * texelsPerUnit;
    float dy = (b.multiplyPoint(p).y - a.multiplyPoint(p).y) * texelsPerUnit;
    EXPECT_NEAR(dx, std::round(dx), 1e-2f);
    EXPECT_NEAR(dy, std::round(dy), 1e-2f);
}

}  // namespace
