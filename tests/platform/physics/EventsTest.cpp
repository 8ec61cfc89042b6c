#include "PhysicsFixture.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace miasto::test {
namespace {

// Events of one step as "E:ab S:ac X:bc" with the user data letters, in delivery order.
std::string drain(PhysicsWorld& w) {
    std::string s;
    for (const ContactEvent& e : w.takeEvents()) {
        if (!s.empty()) s += ' ';
        s += e.phase == ContactPhase::Enter ? 'E' : e.phase == ContactPhase::Stay ? 'S' : 'X';
        s += e.trigger ? ':' : '=';
        s += char(e.userA);
        s += char(e.userB);
    }
    return s;
}

std::string stepAndDrain(PhysicsWorld& w) {
    w.step();
    return drain(w);
}

ColliderId named(PhysicsWorld& w, ColliderDesc d, char name) {
    d.userData = uint64_t(name);
    return w.createCollider(d);
}

// A kinematic body with a small box collider, named for the event strings.
Thing occupant(PhysicsWorld& w, char name, Vec3 at, bool trigger = false, int layer = 0) {
    BodyDesc b;
    b.type = BodyType::Kinematic;
    b.position = at;
    Thing t;
    t.body = w.createBody(b);
    ColliderDesc d;
    d.shape = box({0.5f, 0.5f, 0.5f});
    d.body = t.body;
    d.isTrigger = trigger;
    d.layer = layer;
    t.collider = named(w, d, name);
    return t;
}

ColliderId zone(PhysicsWorld& w, char name, Vec3 at = {}, int layer = 0) {
    ColliderDesc d;
    d.shape = box({4, 4, 4});
    d.position = at;
    d.isTrigger = true;
    d.layer = layer;
    return named(w, d, name);
}

TEST(TriggerEvents, EntersThenStaysThenExitsWithTwoOccupants) {
    PhysicsWorld w;
    zone(w, 'z');
    const Thing a = occupant(w, 'a', {0, 0, 0});
    const Thing b = occupant(w, 'b', {10, 0, 0});
    EXPECT_EQ(stepAndDrain(w), "E:za");
    EXPECT_EQ(stepAndDrain(w), "S:za") << "stay every step, not in the step of the enter";
    w.setBodyPose(b.body, {1, 0, 0}, {});
    EXPECT_EQ(stepAndDrain(w), "E:zb S:za");
    // One leaves while the other stays: the stay comes before the exit.
    w.setBodyPose(a.body, {10, 0, 0}, {});
    EXPECT_EQ(stepAndDrain(w), "S:zb X:za");
    EXPECT_EQ(stepAndDrain(w), "S:zb");
    w.moveBody(a.body, {0, 0, 0}, {});
    w.destroyCollider(b.collider);
    EXPECT_EQ(stepAndDrain(w), "E:za X:zb") << "a removed occupant gives its exit at the next step";
    EXPECT_EQ(stepAndDrain(w), "S:za");
}

TEST(TriggerEvents, DisablingAnOccupantOrTheVolumeEndsThePair) {
    PhysicsWorld w;
    const ColliderId z = zone(w, 'z');
    const Thing a = occupant(w, 'a', {0, 0, 0});
    EXPECT_EQ(stepAndDrain(w), "E:za");
    w.setColliderEnabled(a.collider, false);
    EXPECT_EQ(stepAndDrain(w), "X:za");
    EXPECT_EQ(stepAndDrain(w), "");
    w.setColliderEnabled(a.collider, true);
    EXPECT_EQ(stepAndDrain(w), "E:za");
    // Off and on again between two steps still ends the old pair.
    w.setColliderEnabled(z, false);
    w.setColliderEnabled(z, true);
    EXPECT_EQ(stepAndDrain(w), "E:za X:za");
    w.destroyBody(a.body);  // its collider stays, fixed: two immovable colliders
    EXPECT_EQ(stepAndDrain(w), "X:za");
}

TEST(TriggerEvents, TriggerPairsNeedAMovableSide) {
    PhysicsWorld w;
    zone(w, 'z');
    zone(w, 'y', {1, 0, 0});
    ColliderDesc solid;
    solid.shape = box({1, 1, 1});
    named(w, solid, 's');
    occupant(w, 't', {0, 0, 0}, true);  // a trigger on a kinematic body
    EXPECT_EQ(stepAndDrain(w), "E:zt E:yt E:st") << "trigger-trigger pairs report, fixed pairs do not";
}

TEST(TriggerEvents, SleepingBodyInsideAVolumeKeepsStaying) {
    PhysicsWorld w;
    ground(w);
    zone(w, 'z');
    const Thing b = thing(w, box({1, 1, 1}), {0, 0.5f, 0});
    w.step();
    w.takeEvents();
    w.sleep(b.body);
    w.step();
    ASSERT_TRUE(w.isSleeping(b.body));
    const auto events = w.takeEvents();
    ASSERT_EQ(events.size(), 1u) << "the trigger stays; the collision with the ground is quiet";
    EXPECT_EQ(events.front().phase, ContactPhase::Stay);
    EXPECT_TRUE(events.front().trigger);
}

// Pairs whose sides stand still between two steps are left as they are: every step's events
// are the same as when every pair is looked at again. A car (a kinematic body with a trigger and
// a solid part) drives into a zone and parks with its nose in it, a walker stops at a trigger's
// edge, a box falls, rests and sleeps in a zone, a sensor sphere on the car is written the same
// pose again and again, and the zone is reshaped while everything stands still.
TEST(TriggerEvents, StillPairsReportAsIfLookedAtAgain) {
    auto run = [](bool leaveStill) {
        PhysicsWorld w;
        w.setLeaveStillTriggerPairs(leaveStill);
        ground(w);
        const ColliderId z = zone(w, 'z', {0, 2, 0});
        zone(w, 'y', {-6, 2, 6});
        BodyDesc bd;
        bd.type = BodyType::Kinematic;
        bd.position = {-12, 0, 0};
        const BodyId car = w.createBody(bd);
        ColliderDesc part;
        part.body = car;
        part.shape = box({2.1f, 1, 4.2f});
        part.position = {0, 0.9f, 0};
        part.isTrigger = true;
        named(w, part, 'c');
        part.shape = box({1.9f, 0.8f, 3.8f});
        part.isTrigger = false;
        const ColliderId chassis = named(w, part, 'h');
        part.shape = sphere(0.7f);
        part.position = {0, 1, 2};
        part.isTrigger = true;
        const ColliderId sensor = named(w, part, 's');
        MoverDesc md;
        md.position = {-6, 0.05f, 0};
        md.center = {0, 1, 0};
        md.userData = uint64_t('m');
        const MoverId walker = w.createMover(md);
        BodyDesc cd;
        cd.position = {-6, 3, 6};
        const BodyId crate = w.createBody(cd);
        ColliderDesc cc;
        cc.body = crate;
        cc.shape = box({1, 1, 1});
        named(w, cc, 'b');
        std::vector<std::string> steps;
        for (int i = 0; i < 240; ++i) {
            const float x = -12 + 0.16f * float(std::clamp(i, 0, 60)) + 0.1f * float(std::clamp(i - 150, 0, 70));
            const Quat turn = Quat::euler(0, float(std::clamp(i - 100, 0, 20)) * 3, 0);
            w.moveBody(car, {x, 0, 0}, {});
            w.setColliderPose(chassis, {0, 0.9f, 0}, turn);
            w.setColliderPose(sensor, {0, 1, 2}, {});
            if (i < 40) w.mover(walker)->move({0, -0.2f, 0.1f});
            if (i >= 170 && i < 180) w.mover(walker)->move({0, -0.2f, -0.1f});
            if (i == 130) w.setColliderShape(z, box({4, 4, 4.5f}), {});
            w.step();
            steps.push_back(drain(w) + (w.isSleeping(crate) ? " asleep" : ""));
        }
        return std::make_pair(steps, w.stillTriggerPairsLeft());
    };
    const auto [lookedAt, lookedLeft] = run(false);
    const auto [left, leftAlone] = run(true);
    EXPECT_EQ(lookedLeft, 0u);
    EXPECT_GT(leftAlone, 200u) << "the still pairs were left alone";
    ASSERT_EQ(left.size(), lookedAt.size());
    for (size_t i = 0; i < left.size(); ++i) EXPECT_EQ(left[i], lookedAt[i]) << "step " << i;
    // The story the steps tell: the car parks with its nose in the zone, the walker stops in the
    // crate's zone and leaves, the car drives on through; the crate sleeps.
    const std::pair<size_t, const char*> story[] = {{56, "E:zc"},  {59, "E:zs"},  {120, "S:zh S:zs S:ym S:yb"},
                                                    {174, "X:ym"}, {206, "X:zc"}, {239, "S:yb asleep"}};
    for (const auto& [i, says] : story)
        EXPECT_NE(lookedAt[i].find(says), std::string::npos) << i << ": " << lookedAt[i];
}

TEST(TriggerEvents, PartsOfOneBodyNeverMeet) {
    PhysicsWorld w({{0, 0, 0}, 0.02f});
    BodyDesc bd;
    const BodyId body = w.createBody(bd);
    ColliderDesc d;
    d.body = body;
    d.shape = box({1, 1, 1});
    named(w, d, 'a');
    d.isTrigger = true;
    named(w, d, 'b');
    d.shape = sphere(1);
    named(w, d, 'c');
    EXPECT_EQ(stepAndDrain(w), "");
}

TEST(CollisionEvents, LandingBoxReportsContactsThenGoesQuietAsleep) {
    PhysicsWorld w;
    ColliderDesc g;
    g.shape = box({40, 1, 40});
    g.position = {0, -0.5f, 0};
    named(w, g, 'g');
    BodyDesc bd;
    bd.position = {0, 0.6f, 0};
    const BodyId b = w.createBody(bd);
    ColliderDesc c;
    c.shape = box({1, 1, 1});
    c.body = b;
    named(w, c, 'b');

    std::vector<ContactEvent> enter;
    for (int i = 0; i < 50 && enter.empty(); ++i) {
        w.step();
        for (const ContactEvent& e : w.takeEvents())
            if (e.phase == ContactPhase::Enter) enter.push_back(e);
    }
    ASSERT_EQ(enter.size(), 1u);
    EXPECT_FALSE(enter[0].trigger);
    EXPECT_EQ(char(enter[0].userA), 'g');
    ASSERT_GE(enter[0].contactCount, 1);
    for (int i = 0; i < enter[0].contactCount; ++i) {
        EXPECT_NEAR(enter[0].contacts[i].normal.y, -1, 1e-3f) << "normals point from b (the box) to a (the ground)";
        EXPECT_NEAR(enter[0].contacts[i].point.y, 0, 0.05f);
    }
    EXPECT_EQ(stepAndDrain(w), "S=gb");
    stepFor(w, 4);
    ASSERT_TRUE(w.isSleeping(b));
    w.takeEvents();
    EXPECT_EQ(stepAndDrain(w), "") << "no stays between sleeping pairs";
    w.setBodyPose(b, {0, 5, 0}, {});
    EXPECT_EQ(stepAndDrain(w), "X=gb");
}

TEST(LayerMatrix, DecidesWhichLayersMeet) {
    PhysicsWorld w;
    LayerMatrix m;
    m.set(1, 2, false);
    m.set(3, 1, false);
    w.setLayerMatrix(m);
    ground(w, 2);
    zone(w, 'z', {0, -5, 0}, 3);
    ColliderDesc d;
    zone(w, 'y', {0, -5, 0}, 4);
    const Thing a = thing(w, box({1, 1, 1}), {0, 1, 0}, BodyType::Dynamic, false, 1);
    const Thing b = thing(w, box({1, 1, 1}), {3, 1, 0}, BodyType::Dynamic, false, 0);
    std::string seen;
    for (int i = 0; i < 100; ++i) {
        w.step();
        for (const ContactEvent& e : w.takeEvents())
            if (e.trigger && e.phase == ContactPhase::Enter) seen += char(e.userA);
    }
    EXPECT_LT(w.bodyPosition(a.body).y, -3) << "layer 1 passes through the ground on layer 2";
    EXPECT_NEAR(w.bodyPosition(b.body).y, 0.5f, 0.05f);
    EXPECT_EQ(seen, "y") << "the volume on layer 3 ignores layer 1";

    // A change of the matrix re-filters pairs that already exist.
    m.set(0, 2, false);
    w.setLayerMatrix(m);
    stepFor(w, 0.5f);
    EXPECT_LT(w.bodyPosition(b.body).y, 0);
}

TEST(LayerMatrix, AppliesToEachColliderOfABody) {
    PhysicsWorld w;
    LayerMatrix m;
    m.set(1, 0, false);
    w.setLayerMatrix(m);
    ground(w, 0);
    BodyDesc bd;
    bd.position = {0, 3, 0};
    const BodyId b = w.createBody(bd);
    ColliderDesc low, high;
    low.body = high.body = b;
    low.shape = high.shape = box({1, 1, 1});
    low.position = {0, -1, 0};
    low.layer = 1;
    high.layer = 2;
    w.createCollider(low);
    w.createCollider(high);
    stepFor(w, 3);
    EXPECT_NEAR(w.bodyPosition(b).y, 0.5f, 0.05f) << "the lower box, on layer 1, sinks into the ground";
}

}  // namespace
}  // namespace miasto::test
