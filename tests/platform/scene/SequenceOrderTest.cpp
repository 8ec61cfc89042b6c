// The order in which waiting sequences resume, frame after frame: the plain frame-wait pass and the
// pass that mixes in due timers must agree, also when a sequence starts or ends others mid-pass.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/scene/ReflectionImpl.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Seq.h"
#include "platform/scene/TypeRegistry.h"

namespace miasto::test {
namespace {

std::vector<std::string>& trace() {
    static std::vector<std::string> t;
    return t;
}

class Stepper : public Component {
public:
    std::string label;
    Stepper* spawnOn = nullptr;   // starts a sequence on this one at its second resume
    Component* victim = nullptr;  // destroyed at its second resume
    double napAt2 = -1;           // at its second resume, waits this many seconds once
    Seq frames() {
        for (int i = 0;; ++i) {
            trace().push_back(label);
            if (i == 1 && spawnOn) spawnOn->startCoroutine(spawnOn->frames());
            if (i == 1 && victim) scene().destroy(victim);
            if (i == 1 && napAt2 >= 0)
                co_await WaitSeconds{napAt2};
            else
                co_await NextFrame{};
        }
    }
    Seq sleepThenFrames(double s) {
        trace().push_back(label + "-start");
        co_await WaitSeconds{s};
        for (;;) {
            trace().push_back(label);
            co_await NextFrame{};
        }
    }
};

class SequenceOrder : public ::testing::Test {
protected:
    SequenceOrder() : scene("Order", Services{}, &time) {
        static bool registered = false;
        if (!registered) TypeRegistry::instance().add<Stepper>("OrderStepper");
        registered = true;
        trace().clear();
    }
    Stepper* make(const std::string& label) {
        auto* s = scene.createObject(label)->addComponent<Stepper>();
        s->label = label;
        return s;
    }
    void begin() {
        scene.begin();
        scene.runPendingStarts();
    }
    // One frame start; returns who resumed in it.
    std::vector<std::string> frame() {
        trace().clear();
        time.time += 0.1;
        scene.sequences().resumeFrameStart(time.time, ++frameNo);
        return trace();
    }
    Time time;
    Scene scene;
    uint64_t frameNo = 0;
};

using ::testing::ElementsAre;

TEST_F(SequenceOrder, FrameWaitsResumeInTheOrderTheyWereStarted) {
    Stepper* a = make("a");
    Stepper* b = make("b");
    Stepper* c = make("c");
    begin();
    for (Stepper* s : {b, a, c}) s->startCoroutine(s->frames());
    for (int i = 0; i < 3; ++i) EXPECT_THAT(frame(), ElementsAre("b", "a", "c"));
}

TEST_F(SequenceOrder, ASequenceDestroyedMidFrameByAnotherNeverResumesAgain) {
    Stepper* a = make("a");
    Stepper* b = make("b");
    Stepper* c = make("c");
    a->victim = c;
    begin();
    for (Stepper* s : {a, b, c}) s->startCoroutine(s->frames());
    EXPECT_THAT(frame(), ElementsAre("a", "b"));  // a's second step destroys c before c's turn
    EXPECT_THAT(frame(), ElementsAre("a", "b"));
    EXPECT_EQ(scene.sequences().size(), 2u);
}

TEST_F(SequenceOrder, ASequenceStartedMidFrameIsFiledBeforeItsStarterResumesAgain) {
    Stepper* a = make("a");
    Stepper* b = make("b");
    Stepper* d = make("d");
    a->spawnOn = d;
    begin();
    a->startCoroutine(a->frames());
    b->startCoroutine(b->frames());
    trace().clear();
    EXPECT_THAT(frame(), ElementsAre("a", "d", "b"));  // d's first step runs inside a's resume
    // d was filed while a was still running, so it comes before a from now on.
    EXPECT_THAT(frame(), ElementsAre("d", "a", "b"));
    EXPECT_THAT(frame(), ElementsAre("d", "a", "b"));
}

TEST_F(SequenceOrder, ATimerDueAmongFrameWaitsTakesItsPlaceByWhenItWasFiled) {
    Stepper* a = make("a");
    Stepper* t = make("t");
    Stepper* b = make("b");
    begin();
    a->startCoroutine(a->frames());
    t->startCoroutine(t->sleepThenFrames(0.25));
    b->startCoroutine(b->frames());
    EXPECT_THAT(frame(), ElementsAre("a", "b"));
    EXPECT_THAT(frame(), ElementsAre("a", "b"));
    EXPECT_THAT(frame(), ElementsAre("t", "a", "b"));  // due at 0.3: filed before a and b were re-filed
    EXPECT_THAT(frame(), ElementsAre("t", "a", "b"));
}

// Sequences filed mid-pass, one started by a and one turning to a timer, take order numbers
// between those of the frame waits kept around them; when the timer is due they must all meet again
// in that order.
TEST_F(SequenceOrder, FilingsMidPassKeepTheirPlaceAmongTheFrameWaitsKeptAroundThem) {
    Stepper* a = make("a");
    Stepper* b = make("b");
    Stepper* c = make("c");
    Stepper* d = make("d");
    Stepper* e = make("e");
    a->spawnOn = e;
    b->napAt2 = 0.05;
    begin();
    for (Stepper* s : {a, b, c, d}) s->startCoroutine(s->frames());
    EXPECT_THAT(frame(), ElementsAre("a", "e", "b", "c", "d"));
    EXPECT_THAT(frame(), ElementsAre("e", "a", "b", "c", "d"));  // b's nap is over
    EXPECT_THAT(frame(), ElementsAre("e", "a", "b", "c", "d"));
    EXPECT_EQ(scene.sequences().size(), 5u);
}

}  // namespace
}  // namespace miasto::test
