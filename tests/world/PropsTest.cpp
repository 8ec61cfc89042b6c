// Spinning props and the face of the chosen character.
#include "platform/scene/TestWorld.h"
#include "platform/store/SettingsStore.h"
#include "world/FaceImportStart.h"
#include "world/RotateCube.h"

namespace miasto::test {
namespace {

json scene(json objects) { return {{"name", "Props"}, {"objects", std::move(objects)}}; }

TEST(RotateCube, TurnsTenDegreesASecondAboutItsOwnUpAndBackAfterAdjustSpeed) {
    TestWorld w(scene({{{"id", "sign"}, {"rotation", {0, 0, 90}}, {"components", {{{"type", "RotateCube"}}}}}}));
    w.frames(30, 0.1f);  // 3 s
    // Rolled onto its side, its own up is the world's -x: it turns about that.
    Vec3 up = w.obj("sign")->transform().up();
    EXPECT_NEAR(up.x, -1, 1e-4);
    Vec3 fwd = w.obj("sign")->transform().forward();
    EXPECT_NEAR(Vec3::angle(Vec3::forward(), fwd), 30, 0.05);

    // A scene control turns it back: three more seconds the other way undo the first three.
    TestWorld back(scene({{{"id", "sign"}, {"components", {{{"type", "RotateCube"}}}}}}));
    Script script = Script::fromJson(json::parse(R"({"steps": [
        {"at": 3, "call": {"ref": "sign", "component": "RotateCube", "op": "AdjustSpeed", "arg": -10}},
        {"at": 6, "quit": true}]})"),
                                     "spin.json");
    back.run(script);
    EXPECT_FLOAT_EQ(back.comp<RotateCube>("sign")->speed, -10);
    EXPECT_NEAR(Vec3::angle(Vec3::forward(), back.obj("sign")->transform().forward()), 0, 0.2);
}

TEST(RotateObjects, TurnsAboutItsOwnAxesAtItsRates) {
    TestWorld w(scene({{{"id", "fan"}, {"components", {{{"type", "RotateObjects"}, {"speedY", 45}}}}},
                       {{"id", "wheel"}, {"components", {{{"type", "RotateObjects"}, {"speedX", 45}}}}}}));
    w.frames(20, 0.1f);  // 2 s
    EXPECT_NEAR(w.obj("fan")->transform().eulerAngles().y, 90, 0.05);
    EXPECT_NEAR(w.obj("wheel")->transform().forward().y, -1, 1e-3);  // pitched 90 degrees: nose down
}

TEST(FaceImportStart, ShowsTheFaceOfTheStoredCharacterAndNoneOutsideTheList) {
    auto faces = [] {
        return scene({{{"id", "head"},
                       {"components",
                        {{{"type", "FaceImportStart"}, {"_CharactersFaces", {{{"ref", "f0"}}, {{"ref", "f1"}}}}}}}},
                      {{"id", "f0"}, {"active", false}},
                      {{"id", "f1"}, {"active", false}}});
    };
    for (auto [stored, shown] : {std::pair{-1, -2}, {0, 0}, {1, 1}, {2, -2}, {-5, -2}}) {
        TestWorld w;
        if (stored != -1) w.store().setInt("NumerPostaci", stored);
        w.load(faces());
        w.frames(1);
        int expectShown = stored == -1 ? 0 : shown;  // nothing stored reads 0
        EXPECT_EQ(w.obj("f0")->activeSelf(), expectShown == 0) << stored;
        EXPECT_EQ(w.obj("f1")->activeSelf(), expectShown == 1) << stored;
        EXPECT_EQ(errorCount(), 0);
    }
}

}  // namespace
}  // namespace miasto::test
