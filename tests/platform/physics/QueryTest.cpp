/*
 * Checks what raycasts, overlaps and sweeps of a PhysicsWorld report: which collider, at what
 * distance, in what order and under which filter. The tests build a small world with the fixture's
 * helpers, ask a query straight away and compare the answer with distances worked out from the
 * shapes' sizes. The last test covers freshness instead: it moves a shape in one of several ways
 * and then queries with no step in between, because the query itself has to take the new pose into
 * account. Worlds are never shared between tests, so ids and creation order start afresh in each.
 */
#include "PhysicsFixture.h"

#include "platform/physics/CharacterMover.h"

#include <algorithm>
#include <functional>

namespace miasto::test {
namespace {

// Three things along +x: a trigger at 2, a box on layer 5 at 4, a box on layer 0 at 6.
struct Lane {
    PhysicsWorld w;
    ColliderId trigger, near, far;
    Thing caster;
    // The boxes have side 1, so a ray from the origin along +x meets their faces at 1.5, 3.5 and
    // 5.5. The caster's sphere surrounds that origin, as a character's own collider would when it
    // looks ahead.
    Lane() {
        trigger = fixed(w, box({1, 1, 1}), {2, 0, 0}, true);
        near = fixed(w, box({1, 1, 1}), {4, 0, 0}, false, 5);
        far = fixed(w, box({1, 1, 1}), {6, 0, 0});
        caster = thing(w, sphere(0.5f), {0, 0, 0}, BodyType::Kinematic);
    }
};

// Each row has its own filter and range but shares one lane, since raycasts leave the world as it
// was. An empty expected id stands for no hit at all.
TEST(Raycast, FindsTheNearestHitThatPassesTheFilter) {
    Lane lane;
    const BodyId own[] = {lane.caster.body};
    struct Case {
        const char* what;
        QueryFilter filter;
        float maxDistance;
        ColliderId expected;
        float distance;
    };
    QueryFilter noTriggers;
    noTriggers.includeTriggers = false;
    // Copied from noTriggers, so it drops the trigger as well as layer 5. Without that the trigger
    // at 1.5 would answer first and the mask would go untested.
    QueryFilter notLayer5 = noTriggers;
    notLayer5.layerMask = kAllLayers & ~(1u << 5);
    QueryFilter ignoringOwn;
    ignoringOwn.ignoreBodies = own;
    // The rows with noTriggers and notLayer5 do not ignore the caster, yet they expect the boxes:
    // a ray that starts inside a solid sphere does not report that sphere. In the last row the
    // range of 5 ends short of the far box's face at 5.5, and the nearer two are filtered out.
    const Case cases[] = {
        {"triggers are seen by default", ignoringOwn, 100, lane.trigger, 1.5f},
        {"the caster's own body is hit unless ignored", {}, 100, lane.caster.collider, 0},
        {"without triggers", noTriggers, 100, lane.near, 3.5f},
        {"layer mask", notLayer5, 100, lane.far, 5.5f},
        {"too short", notLayer5, 5, {}, 0},
    };
    for (const Case& c : cases) {
        // To hit the caster's own sphere the ray has to enter it from outside, so that row starts
        // at x = -3.
        const Vec3 origin = c.expected == lane.caster.collider ? Vec3{-3, 0, 0} : Vec3{0, 0, 0};
        const auto hit = lane.w.raycast(origin, {1, 0, 0}, c.maxDistance, c.filter);
        ASSERT_EQ(hit.has_value(), bool(c.expected)) << c.what;
        if (!hit) continue;
        EXPECT_EQ(hit->collider, c.expected) << c.what;
        // The distance column is measured from the origin, so it holds only for rays that start
        // there. For those the hit point's x equals the distance, and the normal faces back along
        // the ray.
        if (c.expected != lane.caster.collider) {
            EXPECT_NEAR(hit->distance, c.distance, 1e-3f) << c.what;
            EXPECT_NEAR(hit->point.x, c.distance, 1e-3f) << c.what;
            EXPECT_NEAR(hit->normal.x, -1, 1e-3f) << c.what;
        }
    }
}

TEST(Raycast, AllHitsComeNearestFirstOncePerCollider) {
    Lane lane;
    // Ignores the caster by collider id, where the test above does it by body id.
    const ColliderId ignored[] = {lane.caster.collider};
    QueryFilter f;
    f.ignoreColliders = ignored;
    const auto hits = lane.w.raycastAll({0, 0, 0}, {1, 0, 0}, 100, f);
    // The ray crosses two faces of each box but yields one entry per collider. The default filter
    // keeps the trigger and layer 5, hence three.
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0].collider, lane.trigger);
    EXPECT_EQ(hits[1].collider, lane.near);
    EXPECT_EQ(hits[2].collider, lane.far);
}

// Two boxes share one body, so the body id alone cannot tell which was struck. The hit has to
// carry both ids.
TEST(Raycast, NamesTheColliderOfABodyThatWasHit) {
    PhysicsWorld w;
    BodyDesc bd;
    bd.type = BodyType::Kinematic;
    const BodyId b = w.createBody(bd);
    ColliderDesc d;
    d.body = b;
    d.shape = box({1, 1, 1});
    d.position = {0, 0, 0};
    const ColliderId first = w.createCollider(d);
    // Collider positions are relative to the body, which stays at the origin, so the second box
    // ends up at z = 3 in the world too. Its top is at y = 0.5, which is 4.5 below the ray's start
    // at y = 5.
    d.position = {0, 0, 3};
    const ColliderId second = w.createCollider(d);
    const auto hit = w.raycast({0, 5, 3}, {0, -1, 0}, 10);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, second);
    EXPECT_EQ(hit->body, b);
    EXPECT_NEAR(hit->distance, 4.5f, 1e-3f);
    // Disabling one collider takes only that one out of the queries; its sibling on the same body
    // still answers.
    w.setColliderEnabled(second, false);
    EXPECT_FALSE(w.raycast({0, 5, 3}, {0, -1, 0}, 10));
    EXPECT_EQ(w.raycast({0, 5, 0}, {0, -1, 0}, 10)->collider, first);
}

// One bad index must cost only its own triangle. The two good ones form a 10 x 10 square that must
// still be hit.
TEST(Raycast, HitsAStaticMeshAndSkipsItsBadTriangles) {
    PhysicsWorld w;
    auto mesh = std::make_shared<TriangleMesh>();
    mesh->vertices = {{-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}};
    mesh->indices = {0, 2, 1, 0, 3, 2, 0, 1, 99};  // the last triangle points past the vertices
    ShapeDesc s;
    s.type = ShapeType::Mesh;
    s.mesh = mesh;
    const ColliderId floor = fixed(w, s, {0, 1, 0});
    // With x = z the ray comes down exactly on the diagonal both good triangles share, so a gap
    // along the seam would show here. The mesh sits at y = 1, hence the expected height.
    const auto hit = w.raycast({1, 5, 1}, {0, -1, 0}, 10);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, floor);
    EXPECT_NEAR(hit->point.y, 1, 1e-4f);
    // Either sign passes, so the test does not depend on the triangles' winding.
    EXPECT_NEAR(std::abs(hit->normal.y), 1, 1e-4f);

    BodyDesc bd;
    ColliderDesc onBody;
    onBody.shape = s;
    onBody.body = w.createBody(bd);
    // Creation is refused by returning an empty id, which converts to false.
    EXPECT_FALSE(w.createCollider(onBody)) << "a mesh cannot move";
}

// The query sphere reaches 1.5 from the origin. The first box begins at x = 1.3 and is touched,
// the one at 5 begins at 4.5 and is not. The first box comes first in the answer because it was
// created first, not because it is nearest.
TEST(Overlap, SphereReturnsTouchingCollidersInCreationOrder) {
    PhysicsWorld w;
    const ColliderId far = fixed(w, box({1, 1, 1}), {1.8f, 0, 0});
    const ColliderId volume = fixed(w, box({1, 1, 1}), {0, 0, 0.5f}, true);
    fixed(w, box({1, 1, 1}), {5, 0, 0});
    const Thing body = thing(w, sphere(0.5f), {0, 1, 0}, BodyType::Kinematic);
    const auto all = w.overlapSphere({0, 0, 0}, 1.5f);
    EXPECT_EQ(all, (std::vector<ColliderId>{far, volume, body.collider}));
    QueryFilter noTriggers;
    noTriggers.includeTriggers = false;
    EXPECT_EQ(w.overlapSphere({0, 0, 0}, 1.5f, noTriggers), (std::vector<ColliderId>{far, body.collider}));
}

// Restricted to candidates, the answer is the full overlap's answer among them: bodies' colliders,
// triggers, the filter, creation order, and no answer for a removed or far candidate.
TEST(Overlap, SphereAmongCandidatesAgreesWithTheFullOverlap) {
    PhysicsWorld w;
    const ColliderId far = fixed(w, box({1, 1, 1}), {1.8f, 0, 0});
    const ColliderId volume = fixed(w, box({1, 1, 1}), {0, 0, 0.5f}, true);
    const ColliderId away = fixed(w, box({1, 1, 1}), {5, 0, 0});
    const Thing body = thing(w, sphere(0.5f), {0, 1, 0}, BodyType::Kinematic);
    // This box would span y from -1.5 to -0.5, well within the sphere. Only its destruction keeps
    // it out of the answer, so a stale id among the candidates must be passed over.
    const ColliderId gone = fixed(w, box({1, 1, 1}), {0, -1, 0});
    w.destroyCollider(gone);
    QueryFilter noTriggers;
    noTriggers.includeTriggers = false;
    // Listed out of creation order on purpose: the result must follow creation order, not the
    // order of the candidates.
    const ColliderId everything[] = {body.collider, away, volume, far, gone};
    for (const QueryFilter& f : {QueryFilter{}, noTriggers}) {
        EXPECT_EQ(w.overlapSphereAmong({0, 0, 0}, 1.5f, everything, f), w.overlapSphere({0, 0, 0}, 1.5f, f));
        const ColliderId some[] = {away, body.collider};
        EXPECT_EQ(w.overlapSphereAmong({0, 0, 0}, 1.5f, some, f), (std::vector<ColliderId>{body.collider}));
    }
}

// A sweep's distance is how far the shape travels, not how far its surface is from the target: the
// sphere's centre stops at 4.0 and its front touches the face at 4.5.
TEST(Sweep, SphereAndCapsuleStopWhereTheyTouch) {
    PhysicsWorld w;
    const ColliderId wall = fixed(w, box({1, 4, 4}), {5, 0, 0});  // face at x = 4.5
    const auto sphereHit = w.sphereCast({0, 0, 0}, 0.5f, {1, 0, 0}, 10);
    ASSERT_TRUE(sphereHit);
    EXPECT_EQ(sphereHit->collider, wall);
    EXPECT_NEAR(sphereHit->distance, 4.0f, 1e-2f);
    EXPECT_NEAR(sphereHit->normal.x, -1, 1e-2f);
    EXPECT_NEAR(sphereHit->point.x, 4.5f, 1e-2f);

    // A capsule lying along x reaches the wall with its end cap.
    const auto lying = w.capsuleCast({-1, 0, 0}, {1, 0, 0}, 0.5f, {1, 0, 0}, 10);
    ASSERT_TRUE(lying);
    EXPECT_NEAR(lying->distance, 3.0f, 1e-2f);
    // Standing up, the capsule reaches only its radius ahead, so it travels 4.0 like the sphere.
    const auto upright = w.capsuleCast({0, -0.5f, 0}, {0, 0.5f, 0}, 0.5f, {1, 0, 0}, 10);
    ASSERT_TRUE(upright);
    EXPECT_NEAR(upright->distance, 4.0f, 1e-2f);
    // The wall's top is at y = 2 and the capsule's lowest point at 4.5.
    EXPECT_FALSE(w.capsuleCast({0, 5, 0}, {0, 6, 0}, 0.5f, {1, 0, 0}, 10)) << "passes above the wall";
}

// Whatever moved a shape, the next query of any kind finds it where it now is and no longer
// where it was: pose writes may keep their bounds waiting, but never past a query.
TEST(Queries, SeeEveryPoseWrittenBeforeThem) {
    // The two places are 10 apart in both x and z, so a vertical probe over one cannot touch a
    // shape of side 1 at the other.
    const Vec3 was{0, 0, 0}, now{10, 0, 10};
    const Quat none;
    struct Placed {
        PhysicsWorld w;
        ColliderId seen;  // the collider the queries must find
    };
    struct Case {
        const char* what;
        std::function<void(Placed&)> make;  // builds at `was`, then moves to `now`
    };
    const Case cases[] = {
        {"a fixed collider posed",
         [&](Placed& p) {
             p.seen = fixed(p.w, box({1, 1, 1}), was);
             p.w.setColliderPose(p.seen, now, none);
         }},
        {"a fixed collider posed twice, first past its goal",
         [&](Placed& p) {
             p.seen = fixed(p.w, box({1, 1, 1}), was);
             // The second write must replace the first even though no query came between them to
             // apply it.
             p.w.setColliderPose(p.seen, now * 2, none);
             p.w.setColliderPose(p.seen, now, none);
         }},
        {"a kinematic body posed",
         [&](Placed& p) {
             p.seen = thing(p.w, box({1, 1, 1}), was, BodyType::Kinematic).collider;
             p.w.setBodyPose(p.w.colliderBody(p.seen), now, none);
         }},
        {"a kinematic body moved",
         [&](Placed& p) {
             p.seen = thing(p.w, box({1, 1, 1}), was, BodyType::Kinematic).collider;
             // No step follows, so the queries must already see the body at its target.
             p.w.moveBody(p.w.colliderBody(p.seen), now, none);
         }},
        {"a dynamic body posed",
         [&](Placed& p) {
             p.seen = thing(p.w, box({1, 1, 1}), was).collider;
             p.w.setUseGravity(p.w.colliderBody(p.seen), false);
             p.w.setBodyPose(p.w.colliderBody(p.seen), now, none);
         }},
        {"a trigger carried by its body",
         [&](Placed& p) {
             const Thing t = thing(p.w, box({1, 1, 1}), was, BodyType::Kinematic, true);
             p.seen = t.collider;
             p.w.setBodyPose(t.body, now, none);
         }},
        {"a mover teleported",
         [&](Placed& p) {
             MoverDesc d;
             d.position = was;
             const MoverId id = p.w.createMover(d);
             p.seen = p.w.mover(id)->collider();
             p.w.mover(id)->setPose(now, none);
         }},
        {"a mover that moved itself",
         [&](Placed& p) {
             MoverDesc d;
             d.position = was;
             const MoverId id = p.w.createMover(d);
             p.seen = p.w.mover(id)->collider();
             // Ten moves of (1, 0, 1) add up to `now`.
             for (int i = 0; i < 10; ++i) p.w.mover(id)->move(now * 0.1f);
         }},
    };
    // The default filter includes triggers, which the case of the carried trigger needs.
    const QueryFilter all;
    auto has = [](const std::vector<ColliderId>& list, ColliderId c) {
        return std::find(list.begin(), list.end(), c) != list.end();
    };
    for (const Case& c : cases) {
        // Each query in a world of its own, so that no query before it brings the bounds up to date.
        for (int query = 0; query < 4; ++query) {
            Placed p;
            // Steps the world while it is still empty. A step after make would refresh the bounds
            // by itself and hide a query that fails to.
            p.w.step();
            c.make(p);
            const Vec3 above = now + Vec3{0, 5, 0}, aboveWas = was + Vec3{0, 5, 0};
            bool atNow = false, atWas = false;
            switch (query) {
                case 0: {
                    // The probe at the new place comes first, so it is the one that meets the
                    // freshly written pose.
                    const auto hit = p.w.raycast(above, Vec3::down(), 10, all);
                    atNow = hit && hit->collider == p.seen;
                    const auto old = p.w.raycast(aboveWas, Vec3::down(), 10, all);
                    atWas = old && old->collider == p.seen;
                    break;
                }
                case 1:
                    // The small sphere lies wholly inside a box of side 1, so being enclosed has
                    // to count as overlap.
                    atNow = has(p.w.overlapSphere(now, 0.3f, all), p.seen);
                    atWas = has(p.w.overlapSphere(was, 0.3f, all), p.seen);
                    break;
                case 2: {
                    const auto hit = p.w.sphereCast(above, 0.2f, Vec3::down(), 10, all);
                    atNow = hit && hit->collider == p.seen;
                    const auto old = p.w.sphereCast(aboveWas, 0.2f, Vec3::down(), 10, all);
                    atWas = old && old->collider == p.seen;
                    break;
                }
                case 3: {
                    // Inside the switch, continue acts on the loop over queries, so both
                    // expectations below are skipped.
                    if (p.w.isTrigger(p.seen)) continue;  // movers pass through triggers
                    // Another mover dropped onto the spot lands on it.
                    MoverDesc d;
                    d.position = above;
                    d.radius = 0.2f;
                    d.height = 0.4f;
                    const MoverId drop = p.w.createMover(d);
                    std::vector<ColliderId> touched;
                    p.w.mover(drop)->move({0, -10, 0}, [&](const ControllerHit& h) { touched.push_back(h.collider); });
                    // Unobstructed, the drop from y = 5 by 10 would end at -5. Ending above `now`
                    // shows that the mover was stopped and not merely told of a touch. Only the
                    // new place is probed, so atWas keeps its initial false.
                    atNow = has(touched, p.seen) && p.w.mover(drop)->position().y > now.y;
                    break;
                }
            }
            EXPECT_TRUE(atNow) << c.what << ", query " << query;
            EXPECT_FALSE(atWas) << c.what << ", query " << query;
        }
    }
}

}  // namespace
}  // namespace miasto::test
