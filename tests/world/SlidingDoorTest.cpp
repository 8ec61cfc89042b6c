// Automatic doors: the two-leaf sliding door counting the characters in its volume, frame by
// frame, and the animator door that stays open four seconds after the player walks in.
#include <gtest/gtest.h>

#include "platform/anim/Animator.h"
#include "platform/engine/Dump.h"
#include "platform/scene/OpBinding.h"
#include "platform/scene/TestWorld.h"
#include "world/DoorFunctions.h"
#include "world/DoubleSlidingDoorController.h"

namespace miasto::test {
namespace {

using Status = DoubleSlidingDoorStatus;

class SlidingDoor : public ::testing::Test {
protected:
    SlidingDoor() : w(readJson(fixture("world/SlidingDoors.json"))) {
        door = w.comp<DoubleSlidingDoorController>("door");
        w.frames(1);
    }
    void put(const char* id, Vec3 at) {
        w.obj(id)->transform().setPosition(at);
        w.frames(1);
    }
    void enter(const char* id) { put(id, {0, 0, 0}); }
    void leave(const char* id) { put(id, {0, 0, -20}); }
    float leftZ() { return w.obj("leafL")->transform().localPosition().z; }
    float rightZ() { return w.obj("leafR")->transform().localPosition().z; }
    // Frames until the door reaches the status, at most limit.
    int framesUntil(Status s, int limit = 200) {
        for (int i = 1; i <= limit; ++i) {
            w.frames(1);
            if (door->status == s) return i;
        }
        return -1;
    }
    int sounds(const std::string& clip) {
        int n = 0;
        for (const SoundEvent& e : w.engine().audio().events()) n += e.clip == clip;
        return n;
    }

    TestWorld w;
    DoubleSlidingDoorController* door = nullptr;
};

TEST_F(SlidingDoor, ACharacterWalkingThroughOpensItForOneSecondKeepsItOpenAndItClosesOnceOut) {
    EXPECT_EQ(door->status, Status::Closed);
    EXPECT_FLOAT_EQ(door->leftDoorOpenPosition.z, 0.88f);
    EXPECT_FLOAT_EQ(door->rightDoorOpenPosition.z, -0.88f);
    enter("walker1");
    EXPECT_EQ(door->status, Status::Animating);
    EXPECT_EQ(door->objectsOnDoorArea, 1);
    EXPECT_EQ(sounds("doorOpen"), 1);
    // Half way through the second the leaves are half way out, in opposite directions.
    w.frames(29);
    EXPECT_NEAR(leftZ(), 0.44f, 0.03f);
    EXPECT_NEAR(rightZ(), -0.44f, 0.03f);
    const int more = framesUntil(Status::Open);
    EXPECT_NEAR(30 + more, 61, 2);  // one second of frames, then Open a frame later
    EXPECT_FLOAT_EQ(leftZ(), 0.88f);
    EXPECT_FLOAT_EQ(rightZ(), -0.88f);
    w.frames(120);
    EXPECT_EQ(door->status, Status::Open);

    leave("walker1");
    EXPECT_EQ(door->objectsOnDoorArea, 0);
    w.frames(1);
    EXPECT_EQ(door->status, Status::Animating);
    EXPECT_EQ(sounds("doorClose"), 1);
    EXPECT_GT(framesUntil(Status::Closed), 50);
    EXPECT_FLOAT_EQ(leftZ(), 0);
    EXPECT_FLOAT_EQ(rightZ(), 0);
    w.frames(60);
    EXPECT_EQ(door->status, Status::Closed);
}

TEST_F(SlidingDoor, SomethingThatIsNoCharacterOpensItAndItClosesStraightAfter) {
    enter("crate");
    EXPECT_EQ(door->status, Status::Animating);
    EXPECT_EQ(door->objectsOnDoorArea, 0);
    int frames = 0;
    while (leftZ() < 0.88f && frames < 200) {
        w.frames(1);
        ++frames;
    }
    EXPECT_NEAR(frames, 60, 2);
    // The frame after the leaves arrive the door is open and, with nobody counted, closing.
    w.frames(1);
    EXPECT_EQ(door->status, Status::Animating);
    EXPECT_LT(leftZ(), 0.88f);
    EXPECT_EQ(sounds("doorClose"), 1);
    EXPECT_GT(framesUntil(Status::Closed), 0);
}

TEST_F(SlidingDoor, ACharacterComingInWhileItClosesIsCountedButDoesNotReopenIt) {
    enter("walker1");
    ASSERT_GT(framesUntil(Status::Open), 0);
    leave("walker1");
    w.frames(10);
    ASSERT_EQ(door->status, Status::Animating);
    enter("walker2");
    EXPECT_EQ(door->objectsOnDoorArea, 1);
    ASSERT_GT(framesUntil(Status::Closed), 0);
    w.frames(60);
    EXPECT_EQ(door->status, Status::Closed);
    EXPECT_FLOAT_EQ(leftZ(), 0);
}

TEST_F(SlidingDoor, WithTwoCharactersInsideItStaysOpenUntilBothHaveLeft) {
    enter("walker1");
    enter("walker2");
    EXPECT_EQ(door->objectsOnDoorArea, 2);
    ASSERT_GT(framesUntil(Status::Open), 0);
    leave("walker1");
    w.frames(30);
    EXPECT_EQ(door->status, Status::Open);
    put("walker2", {5, 0, -20});
    w.frames(1);
    EXPECT_EQ(door->status, Status::Animating);
}

TEST_F(SlidingDoor, OpenAndCloseRequestsAnswerWhetherTheyStartedAnything) {
    EXPECT_FALSE(door->DoCloseDoor());  // closed
    EXPECT_TRUE(door->DoOpenDoor());
    EXPECT_FALSE(door->DoOpenDoor());  // animating
    EXPECT_FALSE(door->DoCloseDoor());
    enter("walker1");  // keeps it open
    ASSERT_GT(framesUntil(Status::Open), 0);
    EXPECT_FALSE(door->DoOpenDoor());
    EXPECT_TRUE(door->DoCloseDoor());
    EXPECT_EQ(door->status, Status::Animating);
}

TEST_F(SlidingDoor, ABindingOpensItThroughItsAnsweringOperationAndTheDumpNamesTheStatus) {
    invokeBinding(OpBinding{w.obj("door"), "DoubleSlidingDoorController", "DoOpenDoor"});
    EXPECT_EQ(door->status, Status::Animating);
    json dump = dumpObjects(w.scene());
    std::string status;
    for (const json& o : dump)
        if (o["id"] == "door")
            for (const json& c : o["components"])
                if (c["type"] == "DoubleSlidingDoorController") status = c["fields"]["status"];
    EXPECT_EQ(status, "Animating");
}

// Animator doors: the slot for the animator is one for the class.
TEST(DoorFunctionsTest, EntriesWithinFourSecondsCloseFourSecondsAfterTheFirstAndDriveTheLastWokenAnimator) {
    TestWorld w(readJson(fixture("world/SlidingDoors.json")));
    Animator* lamp = w.comp<Animator>("lamp");
    Animator* shop = w.comp<Animator>("shopDoor");
    GameObject* player = w.obj("player");
    w.frames(1);
    player->transform().setPosition({10, 0, 10});
    w.frames(2);
    EXPECT_TRUE(shop->GetBool("Door_Open"));  // the shop door woke last
    EXPECT_FALSE(lamp->GetBool("Door_Open"));
    EXPECT_TRUE(w.obj("lockerA")->activeSelf());
    player->transform().setPosition({0, 0, 30});
    w.frames(60);
    player->transform().setPosition({10, 0, 10});  // a second entry, one second later
    w.frames(2);
    w.frames(3 * 60 - 10);
    EXPECT_TRUE(shop->GetBool("Door_Open"));
    w.frames(20);  // four seconds after the first entry
    EXPECT_FALSE(shop->GetBool("Door_Open"));
    EXPECT_FALSE(w.obj("lockerA")->activeSelf());
}

}  // namespace
}  // namespace miasto::test
