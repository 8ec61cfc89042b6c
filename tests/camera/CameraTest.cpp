// The follow camera, the zoom and the keyboard mover, stepped by hand.
#include "camera/CameraFollowCustom.h"
#include "camera/CameraZoom.h"
#include "camera/WASDMovement.h"
#include "platform/input/InputBindings.h"
#include "platform/scene/TestWorld.h"

namespace miasto::test {
namespace {

// Runs the camera and movement components in small JSON scenes, with frame counts and lengths
// picked so that the results can be worked out by hand. The follow tests start from one scene with
// a camera and a tagged target, change its JSON before TestWorld loads it, then step 0.02 s frames
// and read back transforms, references or the log. The order of its objects matters, because a
// test reaches the target by its index, 1. The zoom and mover tests build scenes of their own and
// use the default frame length.
json cameraScene(json cameraFields, Vec3 targetPos = {0, 0, 0}, float yaw = 0) {
    cameraFields["type"] = "CameraFollowCustom";
    return {{"name", "Cams"},
            {"objects",
             {{{"id", "cam"}, {"name", "Camera"}, {"position", {0, 40, -40}}, {"components", {cameraFields}}},
              {{"id", "player"},
               {"name", "PlayerA"},
               {"tag", "Player"},
               {"position", {targetPos.x, targetPos.y, targetPos.z}},
               {"rotation", {0, yaw, 0}}}}}};
}

TEST(CameraFollow, ClosesTwentyPercentOfTheGapToTheOffsetPointEveryPhysicsStep) {
    TestWorld w(cameraScene({{"offsetPosition1", {0, 10, -8}}}, {5, 0, 5}, 90));
    // The target never moves, so one goal serves all the steps. Yawed 90 degrees at (5, 0, 5), the
    // offset (0, 10, -8) lands at (-3, 10, 5), about 54.2 from the camera's start at (0, 40, -40).
    Vec3 goal = w.obj("player")->transform().transformPoint({0, 10, -8});
    float before = Vec3::distance(w.obj("cam")->transform().position(), goal);
    w.frames(1, 0.02f);  // exactly one physics step
    float after = Vec3::distance(w.obj("cam")->transform().position(), goal);
    EXPECT_NEAR(after, before * 0.8f, 1e-3f);
    w.frames(9, 0.02f);
    // Ten steps in all, counting the one above: 0.8^10 is about 0.107, which leaves roughly 5.8 of
    // the 54.2.
    EXPECT_NEAR(Vec3::distance(w.obj("cam")->transform().position(), goal), before * std::pow(0.8f, 10.0f), 1e-2f);
    // The offset is taken in the target's own axes: yawed 90 degrees, "behind" is -x.
    EXPECT_NEAR(goal.x, 5 - 8, 1e-4f);
    // And it looks at the target.
    Vec3 toTarget = (w.obj("player")->transform().position() - w.obj("cam")->transform().position()).normalized();
    EXPECT_GT(Vec3::dot(w.obj("cam")->transform().forward(), toTarget), 0.9999f);
}

TEST(CameraFollow, WithNoPlayerItWarnsEveryStepAndStaysPut) {
    json scene = cameraScene({});
    // The object stays in the scene and loses only its tag, so this shows that the target is
    // looked up by tag.
    scene["objects"][1]["tag"] = "Untagged";
    TestWorld w(scene);
    Vec3 start = w.obj("cam")->transform().position();
    w.frames(3, 0.02f);
    EXPECT_TRUE(logged("Missing target ref !", LogLevel::Warning));
    EXPECT_EQ(w.obj("cam")->transform().position(), start);
}

TEST(CameraFollow, FollowsWhateverCarriesThePlayerTagAtTheNextStep) {
    json scene = cameraScene({{"offsetPosition1", {0, 5, -5}}});
    scene["objects"].push_back({{"id", "car"}, {"name", "Car"}, {"position", {30, 0, 0}}});
    TestWorld w(scene);
    w.frames(1, 0.02f);
    EXPECT_EQ(w.comp<CameraFollowCustom>("cam")->player.get(), w.obj("player"));
    // The player keeps its tag, so two objects carry it now; a reference kept from the first step
    // would still point at the player.
    w.obj("car")->setTag("Player");  // the car is tagged last, so it is the one found
    w.frames(1, 0.02f);
    EXPECT_EQ(w.comp<CameraFollowCustom>("cam")->player.get(), w.obj("car"));
}

TEST(CameraFollow, WithLookAtOffItTurnsTowardsTheRotaterAtItsRate) {
    json scene = cameraScene({{"lookAt", false}, {"targetRotater", {{"ref", "rot"}}}, {"rotationSpeed", 5}});
    // The camera starts unrotated and this object differs from it by yaw alone, so the turn is
    // about one axis and a tenth of it is simply 9 degrees.
    scene["objects"].push_back({{"id", "rot"}, {"name", "Rot"}, {"rotation", {0, 90, 0}}});
    TestWorld w(scene);
    w.frames(1, 0.02f);
    // slerp factor 5 x 0.02 = 0.1 of the way from identity to 90 degrees.
    EXPECT_NEAR(w.obj("cam")->transform().eulerAngles().y, 9.0f, 1e-2f);
}

TEST(CameraZoom, AdjustPositionPutsTheCameraOnTheDiagonalNextFrame) {
    TestWorld w(
        json{{"name", "Zoom"},
             {"objects",
              {{{"id", "rig"},
                {"name", "Rig"},
                {"position", {3, 0, 3}},
                {"children", {{{"id", "cam"}, {"name", "Camera"}, {"components", {{{"type", "CameraZoom"}}}}}}}}}}});
    // The first frame runs before any AdjustPosition call, so the check after it covers the
    // starting distance of 1.
    w.frames(1);
    // The rig stands away from the origin, so local and world positions differ and only the local
    // one matches.
    EXPECT_EQ(w.obj("cam")->transform().localPosition(), Vec3(-1, 1, 1));
    w.comp<CameraZoom>("cam")->AdjustPosition(2);
    w.frames(1);
    EXPECT_EQ(w.obj("cam")->transform().localPosition(), Vec3(-2, 2, 2));
}

// The keys held together and where the mover ends up. The test compares only x and z with
// expected; the height is checked against the starting 2.
struct KeysCase {
    std::vector<std::string> keys;
    Vec3 expected;
};

class WasdKeys : public ::testing::TestWithParam<KeysCase> {};

TEST_P(WasdKeys, MoveOverTheGroundAtTheirSpeed) {
    TestWorld w(json{{"name", "Wasd"},
                     {"objects",
                      {{{"id", "m"},
                        {"name", "Mover"},
                        {"position", {0, 2, 0}},
                        {"components", {{{"type", "WASDMovement"}, {"speed", 20}}}}}}}});
    for (const auto& k : GetParam().keys) w.engine().input().setKey(k, true);
    // Sixty default frames add up to one second, so speed 20 gives 20 units along an axis.
    w.frames(60);
    Vec3 p = w.obj("m")->transform().position();
    EXPECT_NEAR(p.x, GetParam().expected.x, 1e-3f);
    EXPECT_NEAR(p.y, 2.0f, 1e-6f);  // the height never changes
    EXPECT_NEAR(p.z, GetParam().expected.z, 1e-3f);
}

// Each axis moves at full speed on its own: "w" with "d" gives 20 on both x and z, not the 14.1 of
// a normalized diagonal. Opposite keys cancel out.
INSTANTIATE_TEST_SUITE_P(Keys, WasdKeys,
                         ::testing::Values(KeysCase{{"w", "d"}, {20, 2, 20}}, KeysCase{{"s"}, {0, 2, -20}},
                                           KeysCase{{"a"}, {-20, 2, 0}}, KeysCase{{"w", "s"}, {0, 2, 0}}));

TEST(WasdRebound, MovesByTheKeysAsThePlayerBoundThem) {
    TestWorld w(json{
        {"name", "Wasd"},
        {"objects", {{{"id", "m"}, {"name", "Mover"}, {"components", {{{"type", "WASDMovement"}, {"speed", 20}}}}}}}});
    // A reference to the engine's own bindings, so the changes below apply without a save or
    // reload.
    InputBindings& b = w.engine().bindings().values();
    rebind::bindKey(b, "MoveForward", "w", "s");  // forward and back swapped
    rebind::bindKey(b, "MoveLeft", "a", "j");
    w.engine().input().setKey("s", true);
    w.engine().input().setKey("j", true);
    w.frames(60);
    const Vec3 p = w.obj("m")->transform().position();
    // With the default keys "s" moves towards -z, as in the cases above, so the positive sign
    // proves that the swap took effect.
    EXPECT_NEAR(p.z, 20, 1e-3f);
    EXPECT_NEAR(p.x, -20, 1e-3f);
}

}  // namespace
}  // namespace miasto::test
