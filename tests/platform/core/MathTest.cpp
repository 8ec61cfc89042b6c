// The game's math conventions, one table per rule. Angles compare modulo 360.
#include "platform/core/Math.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <vector>

namespace miasto {
namespace {

// Checks the rotations, vectors, scalar helpers, number display and matrices of the math header
// against values worked out by hand. Many of the tests push a table of cases through one function
// and compare within a tolerance; where game code needs an exact result, plain equality is used
// instead. Rotations are judged by where they send the three axes, not by their components. The
// tests share no state, only a few helpers and this default tolerance, so they can run in any
// order.
constexpr float kTol = 1e-4f;

void expectNear(Vec3 actual, Vec3 expected, float tol = kTol) {
    EXPECT_NEAR(actual.x, expected.x, tol);
    EXPECT_NEAR(actual.y, expected.y, tol);
    EXPECT_NEAR(actual.z, expected.z, tol);
}

// Going through deltaAngle makes 359.9999 count as 0.0001 away from an expected 0. The tolerance
// is in degrees and ten times wider than kTol.
void expectAnglesNear(Vec3 actual, Vec3 expected, float tol = 1e-3f) {
    EXPECT_NEAR(mathf::deltaAngle(actual.x, expected.x), 0, tol) << "x " << actual.x;
    EXPECT_NEAR(mathf::deltaAngle(actual.y, expected.y), 0, tol) << "y " << actual.y;
    EXPECT_NEAR(mathf::deltaAngle(actual.z, expected.z), 0, tol) << "z " << actual.z;
}

// Same rotation: both move every axis to the same place (q and -q included).
void expectSameRotation(const Quat& a, const Quat& b, float tol = kTol) {
    expectNear(a * Vec3::right(), b * Vec3::right(), tol);
    expectNear(a * Vec3::up(), b * Vec3::up(), tol);
    expectNear(a * Vec3::forward(), b * Vec3::forward(), tol);
}

// ---- Rotations ----

TEST(Euler, TurnsAxesTheLeftHandedWay) {
    struct Case {
        Vec3 euler;
        Vec3 in;
        Vec3 out;
    };
    // The first four rows turn about one axis each and fix the sign of every angle; the last three
    // combine two angles and fix their order. In row five the pitch takes forward to down, and the
    // yaw about the vertical then leaves it there.
    const std::vector<Case> cases = {
        {{0, 90, 0}, Vec3::forward(), Vec3::right()},  // yaw right, clockwise from above
        {{90, 0, 0}, Vec3::forward(), Vec3::down()},   // pitch tilts the nose down
        {{90, 0, 0}, Vec3::up(), Vec3::forward()},
        {{0, 0, 90}, Vec3::right(), Vec3::up()},  // roll takes +x toward +y
        // Composition: roll first, then pitch, then yaw, about fixed axes.
        {{90, 90, 0}, Vec3::forward(), Vec3::down()},   // yaw first would give +x
        {{0, 90, 90}, Vec3::right(), Vec3::up()},       // yaw first would give -z
        {{90, 0, 90}, Vec3::right(), Vec3::forward()},  // pitch first would give +y
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "euler " << c.euler.x << "," << c.euler.y << "," << c.euler.z);
        expectNear(Quat::euler(c.euler) * c.in, c.out);
    }
    // Three different nonzero angles, one of them negative, so that a swapped factor or a wrong
    // sign shows up.
    const Vec3 e{30, -50, 70};
    // The rightmost factor acts first, so the product reads roll (z), pitch (x), yaw (y) from
    // right to left.
    expectSameRotation(
        Quat::euler(e),
        Quat::angleAxis(e.y, Vec3::up()) * Quat::angleAxis(e.x, Vec3::right()) * Quat::angleAxis(e.z, Vec3::forward()));
}

TEST(Euler, ReadsBackInTheGameConvention) {
    struct Case {
        Vec3 built;
        Vec3 readBack;
    };
    // Negative angles come back with 360 added, so -30 reads 330. At a pitch of 90 only yaw minus
    // roll matters, giving 30 - 20 = 10; at -90 it is their sum, 30 + 20 = 50.
    const std::vector<Case> cases = {
        {{0, 0, 120}, {0, 0, 120}},  // pure roll
        {{8, 90, 0}, {8, 90, 0}},
        {{8, -90, 0}, {8, 270, 0}},  // every angle in [0, 360)
        {{-30, 45, -10}, {330, 45, 350}},
        {{100, 0, 0}, {80, 180, 180}},  // pitched past 90: (180 - x, y + 180, z + 180)
        {{102, -180, 0}, {78, 0, 180}},
        {{170, 20, 30}, {10, 200, 210}},
        {{90, 30, 20}, {90, 10, 0}},  // gimbal lock: roll 0, the rest in yaw
        {{-90, 30, 20}, {270, 50, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "built " << c.built.x << "," << c.built.y << "," << c.built.z);
        const Quat q = Quat::euler(c.built);
        const Vec3 back = q.eulerAngles();
        expectAnglesNear(back, c.readBack);
        expectSameRotation(Quat::euler(back), q);
        // The comparison above is modulo 360 and would accept 360 or -90, so the range needs its
        // own check.
        for (float a : {back.x, back.y, back.z}) {
            EXPECT_GE(a, 0.0f);
            EXPECT_LT(a, 360.0f);
        }
    }
    // Just off the lock the split between yaw and roll is ill-conditioned; it must still agree.
    for (Vec3 e : {Vec3{89.999f, 262.65f, -628.45f}, Vec3{-89.999f, 40, 25}, Vec3{90.001f, -10, 300}}) {
        const Quat q = Quat::euler(e);
        expectSameRotation(Quat::euler(q.eulerAngles()), q);
    }
}

TEST(Quat, ProductAppliesTheRightFactorFirst) {
    const Quat a = Quat::euler(0, 90, 0), b = Quat::euler(90, 0, 0);
    // Lies on none of the axes, so a wrong product cannot pass by symmetry.
    const Vec3 v{0.3f, -0.2f, 1.0f};
    expectNear((a * b) * v, a * (b * v));
    expectNear((a * b) * Vec3::forward(), Vec3::down());   // pitch down, then yaw: still down
    expectNear((b * a) * Vec3::forward(), Vec3::right());  // yaw right, then pitch about x: stays
    expectSameRotation(a * a.inverse(), Quat::identity());
}

TEST(Quat, RotateTowardsLandsExactlyOnTheTarget) {
    const Quat target = Quat::euler(8, 90, 0);
    Quat q = Quat::identity();
    // A little over 90 degrees, because the pitch of 8 adds to the yaw of 90: nine full steps of
    // 10 and a short tenth one.
    const float total = Quat::angle(q, target);
    int steps = 0;
    // The cap ends the loop if the target is never hit exactly; the equality check below then
    // reports it.
    while (!(q == target) && steps < 100) {
        const Quat next = Quat::rotateTowards(q, target, 10.0f);
        // The last step only covers what is left, so it is exempt from the 10 degree check.
        if (!(next == target)) {
            EXPECT_NEAR(Quat::angle(q, next), 10.0f, 1e-2f);
        }
        q = next;
        ++steps;
    }
    EXPECT_EQ(q, target);  // bit for bit, so equality checks in game code succeed
    EXPECT_EQ(steps, int(std::ceil(total / 10.0f)));

    // A step of exactly the whole angle returns the target as given, even its sign.
    const Quat flipped{-target.x, -target.y, -target.z, -target.w};
    EXPECT_EQ(Quat::rotateTowards(Quat::identity(), flipped, total), flipped);
}

TEST(Quat, NearlyEqualRotationsCompareEqual) {
    const Quat a = Quat::euler(10, 20, 30);
    // The nudge is a real turn of about 0.02 degrees, but it moves the dot product only about 2e-8
    // away from 1, far inside the threshold.
    const Quat nudged = Quat(a.x + 2e-4f, a.y, a.z, a.w).normalized();  // |dot| > 1 - 1e-6
    const Quat negated{-a.x, -a.y, -a.z, -a.w};                         // same rotation
    EXPECT_EQ(Quat::angle(a, nudged), 0.0f);
    EXPECT_EQ(Quat::angle(a, negated), 0.0f);
    // Since the angle reads as 0, even a step of zero covers it, and the result is the target and
    // not the start.
    EXPECT_EQ(Quat::rotateTowards(a, nudged, 0.0f), nudged);
    // Yaw is applied last, about the fixed vertical, so changing it from 20 to 80 is a pure turn
    // of 60 whatever the pitch and roll.
    EXPECT_NEAR(Quat::angle(a, Quat::euler(10, 80, 30)), 60.0f, 1e-2f);
}

TEST(Quat, SlerpClampsAndTakesTheShortArc) {
    const Quat a = Quat::identity(), b = Quat::euler(0, 90, 0);
    expectSameRotation(Quat::slerp(a, b, 0.5f), Quat::euler(0, 45, 0));
    expectSameRotation(Quat::slerp(a, b, 2.0f), b);
    expectSameRotation(Quat::slerpUnclamped(a, b, 2.0f), Quat::euler(0, 180, 0));
    // Same rotation as b, but its dot product with a is negative. Blending without flipping the
    // sign would go the long way round and reach -135 degrees at the halfway point instead of 45.
    const Quat bNeg{-b.x, -b.y, -b.z, -b.w};
    expectSameRotation(Quat::slerp(a, bNeg, 0.5f), Quat::euler(0, 45, 0));
    expectSameRotation(Quat::lerp(a, bNeg, 1.5f), b);
}

TEST(Quat, LookRotation) {
    // A zero vector has no direction to look in, so the result is no rotation at all.
    EXPECT_EQ(Quat::lookRotation(Vec3::zero()), Quat::identity());

    const Quat side = Quat::lookRotation({3, 0, 0});
    expectNear(side * Vec3::forward(), Vec3::right());
    expectNear(side * Vec3::up(), Vec3::up());

    // Up is kept as close as it can be: its part perpendicular to forward.
    const Quat tilted = Quat::lookRotation(Vec3::forward(), {1, 1, 0});
    expectNear(tilted * Vec3::up(), Vec3{1, 1, 0}.normalized());

    // Straight along up (and with no up at all) still gives a valid rotation.
    for (Vec3 f : {Vec3::down(), Vec3{0, 2, 0}}) {
        for (Vec3 up : {Vec3::up(), Vec3::zero()}) {
            const Quat q = Quat::lookRotation(f, up);
            // No particular roll is expected here, since the up vector does not decide one. What
            // must hold is unit length, forward along f, and an up at right angles to it; a NaN
            // would fail each check.
            EXPECT_NEAR(Quat::dot(q, q), 1.0f, 1e-5f);
            expectNear(q * Vec3::forward(), f.normalized());
            EXPECT_NEAR(Vec3::dot(q * Vec3::up(), f), 0.0f, kTol);
        }
    }
}

TEST(Quat, FromToRotationHandlesOppositeVectors) {
    // Neither vector has unit length: only their directions count.
    const Vec3 from{0, 0, 2}, to{1, 1, 0};
    expectNear(Quat::fromToRotation(from, to) * from.normalized(), to.normalized());
    // Opposite vectors have a zero cross product and so give no axis to turn about. Two pairs
    // along different axes are tried because one fixed substitute axis would fail for vectors
    // parallel to it.
    expectNear(Quat::fromToRotation(Vec3::forward(), Vec3::back()) * Vec3::forward(), Vec3::back());
    expectNear(Quat::fromToRotation(Vec3::right(), Vec3::left()) * Vec3::right(), Vec3::left());
}

// ---- Vectors ----

TEST(Vec3, NormalizedIsZeroBelowTheThreshold) {
    // Together these rows place the threshold between 9e-6 and 2e-5. Below it the result is
    // exactly zero, not a direction made of rounding noise.
    EXPECT_EQ(Vec3(1e-6f, 0, 0).normalized(), Vec3::zero());
    EXPECT_EQ(Vec2(0, -9e-6f).normalized(), Vec2::zero());
    expectNear(Vec3(2e-5f, 0, 0).normalized(), Vec3::right());
    expectNear(Vec3(3, 0, 4).normalized(), {0.6f, 0, 0.8f});
}

TEST(Vec3, RotateTowards) {
    struct Case {
        Vec3 current, target;
        float maxRadians, maxLength;
        Vec3 expected;
    };
    const float quarter = kPi / 2;
    // Direction and length move separately, each with its own limit. In row five the 10 radians
    // allow the full turn to +x, while the length goes from 2 toward 5 by at most 1 and stops at
    // 3. In row four a turn of 30 degrees at length 2 gives x = 2 sin 30 = 1 and z = 2 cos 30 =
    // 1.732.
    const std::vector<Case> cases = {
        {{0, 0, 2}, Vec3::zero(), 10, 0, {0, 0, 2}},                 // zero target: unchanged
        {Vec3::zero(), {1, 0, 0}, 10, 5, Vec3::zero()},              // zero current: unchanged
        {{0, 0, 2}, {5, 0, 0}, 10, 0, {2, 0, 0}},                    // within reach: target direction, own length
        {{0, 0, 2}, {5, 0, 0}, quarter / 3, 0, {1, 0, 1.7320508f}},  // 30 degrees of the 90
        {{0, 0, 2}, {5, 0, 0}, 10, 1, {3, 0, 0}},                    // length moves by at most 1
        {{0, 0, 1}, {0, 0, -1}, quarter, 0, Vec3::up()},             // opposite: always over the top
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "target " << c.target.x << "," << c.target.y << "," << c.target.z << " max "
                                        << c.maxRadians);
        expectNear(Vec3::rotateTowards(c.current, c.target, c.maxRadians, c.maxLength), c.expected);
    }
}

TEST(Vec3, AnglesFollowTheLeftHandedAxes) {
    EXPECT_NEAR(Vec3::signedAngle(Vec3::forward(), Vec3::right(), Vec3::up()), 90.0f, kTol);
    EXPECT_NEAR(Vec3::signedAngle(Vec3::forward(), Vec3::left(), Vec3::up()), -90.0f, kTol);
    EXPECT_NEAR(Vec3::angle(Vec3::forward(), Vec3::back()), 180.0f, kTol);
    // The cosine of this angle is only 5e-7 below 1, a few float steps, so going through a float
    // acos could not meet the tolerance.
    EXPECT_NEAR(Vec3::angle({1, 0, 0}, {1, 1e-3f, 0}), 0.0572958f, 1e-5f);  // small angles stay precise
    EXPECT_EQ(Vec3::angle(Vec3::zero(), Vec3::up()), 0.0f);
}

TEST(Vec3, ProjectionsAndClampMagnitude) {
    // The axis has length 2, so the dot product 8 must be divided by the squared length 4 before
    // it scales the axis: 2 * (0, 2, 0). Without the division y would be 16.
    expectNear(Vec3::project({3, 4, 5}, {0, 2, 0}), {0, 4, 0});
    expectNear(Vec3::projectOnPlane({3, 4, 5}, {0, 2, 0}), {3, 0, 5});
    expectNear(Vec3::reflect({1, -1, 0}, Vec3::up()), {1, 1, 0});
    expectNear(Vec3::clampMagnitude({0, 3, 4}, 1), {0, 0.6f, 0.8f});
    expectNear(Vec3::clampMagnitude({0, 0.3f, 0.4f}, 1), {0, 0.3f, 0.4f});  // never scales up
    // The length is 5, so both parts are scaled by 2 / 5.
    const Vec2 c = Vec2::clampMagnitude({3, 4}, 2);
    EXPECT_NEAR(c.x, 1.2f, kTol);
    EXPECT_NEAR(c.y, 1.6f, kTol);
}

TEST(Vec3, SlerpTurnsDirectionAndBlendsLength) {
    // Halfway, the direction has turned 45 degrees and the length is (1 + 3) / 2 = 2. A straight
    // blend would give (1.5, 0, 0.5) instead.
    expectNear(Vec3::slerp({0, 0, 1}, {3, 0, 0}, 0.5f), Vec3{0.70710678f, 0, 0.70710678f} * 2.0f);
    expectNear(Vec3::slerp({0, 0, 1}, {3, 0, 0}, 4.0f), {3, 0, 0});
    expectNear(Vec3::slerp(Vec3::zero(), {0, 4, 0}, 0.25f), {0, 1, 0});  // zero end: straight line
}

TEST(SmoothDamp, ApproachesWithoutOvershootWithinMaxSpeed) {
    // v and pv hold the velocity from one call to the next, so they must live outside the loop and
    // be left alone between steps.
    float x = 0, v = 0;
    Vec3 p, pv;
    const float dt = 0.02f;
    for (int i = 0; i < 300; ++i) {
        const float before = x;
        x = mathf::smoothDamp(x, 10, v, 0.3f, 5.0f, dt);
        EXPECT_LE(x, 10.0f);
        // One step may cover at most 5 * 0.02 = 0.1; the extra one percent leaves room for float
        // rounding.
        EXPECT_LE(x - before, 5.0f * dt * 1.01f);
        // The huge speed limit takes the cap out of play, leaving the smoothing alone.
        p = Vec3::smoothDamp(p, {0, 0, 10}, pv, 0.3f, 1e9f, dt);
        EXPECT_LE(p.z, 10.0f);
    }
    EXPECT_NEAR(x, 10.0f, 1e-3f);
    EXPECT_NEAR(p.z, 10.0f, 1e-3f);
    EXPECT_NEAR(pv.z, 0.0f, 1e-2f);
}

// ---- Scalars ----

TEST(Mathf, ClampTestsTheMinimumFirst) {
    struct Case {
        int v, lo, hi, expected;
    };
    // The order of the two tests only matters when the bounds are crossed, a case std::clamp
    // leaves undefined. For 0 in [0, -1] the value is not below the minimum, so the maximum
    // applies and gives -1; the list stepping described here depends on that.
    const std::vector<Case> cases = {
        {5, 0, 10, 5},   {-1, 0, 10, 0},
        {11, 0, 10, 10}, {0, 0, -1, -1},  // one-entry list moving on: clamp(i, 0, n - 2), then +1 gives 0
        {0, 1, 0, 1},                     // one-entry list moving back: clamp(i, 1, n - 1), then -1 gives 0
        {7, 5, 3, 3},                     // crossed, not below lo: the maximum wins
        {4, 5, 3, 5},                     // crossed, below lo and above hi: the minimum wins
    };
    for (const Case& c : cases) {
        EXPECT_EQ(mathf::clamp(c.v, c.lo, c.hi), c.expected) << c.v << " in [" << c.lo << ", " << c.hi << "]";
        EXPECT_EQ(mathf::clamp(float(c.v), float(c.lo), float(c.hi)), float(c.expected));
    }
}

TEST(Mathf, LerpsClampTheFactor) {
    EXPECT_EQ(mathf::lerp(2, 10, 1.5f), 10.0f);
    EXPECT_EQ(mathf::lerp(2, 10, -1.0f), 2.0f);
    // The factor is used as it stands: 2 + 8 * 1.5 = 14.
    EXPECT_EQ(mathf::lerpUnclamped(2, 10, 1.5f), 14.0f);
    EXPECT_EQ(Vec3::lerp({0, 0, 0}, {2, 4, 6}, 3.0f), Vec3(2, 4, 6));
    EXPECT_EQ(Vec3::lerpUnclamped({0, 0, 0}, {2, 4, 6}, 1.5f), Vec3(3, 6, 9));
    EXPECT_EQ(Vec2::lerp({0, 0}, {2, 4}, 1.2f), Vec2(2, 4));
    EXPECT_EQ(Color::lerp(Color::black(), Color::white(), 7.0f), Color::white());
    EXPECT_EQ(mathf::inverseLerp(2, 10, 14), 1.0f);
    // The short way from 350 to 10 is 20 degrees, so half of it gives 360. The result is not
    // wrapped back to 0.
    EXPECT_NEAR(mathf::lerpAngle(350, 10, 0.5f), 360.0f, kTol);  // through 0, not through 180
}

TEST(Mathf, SignTruncationAndAngles) {
    EXPECT_EQ(mathf::sign(0.0f), 1.0f);
    EXPECT_EQ(mathf::sign(-0.0f), 1.0f);
    EXPECT_EQ(mathf::sign(-3.0f), -1.0f);
    struct IntCase {
        float v;
        int trunc, floor, ceil, round;
    };
    // roundToInt sends halves to the even neighbour: 2.5 and -2.5 go to 2 and -2, but 3.5 goes to
    // 4.
    const std::vector<IntCase> ints = {
        {2.7f, 2, 2, 3, 3}, {-2.7f, -2, -3, -2, -3},
        {2.5f, 2, 2, 3, 2}, {-2.5f, -2, -3, -2, -2},
        {3.5f, 3, 3, 4, 4}, {3e9f, INT_MAX, INT_MAX, INT_MAX, INT_MAX},  // saturates, no UB
    };
    for (const IntCase& c : ints) {
        EXPECT_EQ(mathf::truncToInt(c.v), c.trunc) << c.v;
        EXPECT_EQ(mathf::floorToInt(c.v), c.floor) << c.v;
        EXPECT_EQ(mathf::ceilToInt(c.v), c.ceil) << c.v;
        EXPECT_EQ(mathf::roundToInt(c.v), c.round) << c.v;
    }
    struct AngleCase {
        float current, target, delta;
    };
    // A half turn reads as +180 from either side, so -180 never comes back for it.
    for (const AngleCase& c : std::vector<AngleCase>{{350, 10, 20}, {10, 350, -20}, {0, 180, 180}, {0, -180, 180}})
        EXPECT_NEAR(mathf::deltaAngle(c.current, c.target), c.delta, kTol) << c.current << " -> " << c.target;
    EXPECT_EQ(mathf::wrap360(-90), 270.0f);
    EXPECT_EQ(mathf::wrap360(720), 0.0f);
    EXPECT_EQ(mathf::wrap360(-1e-6f), 0.0f);  // rounds up to 360 in float, which is 0
    // The target lies 30 degrees ahead through 0, and the step of 15 is added to 350 without
    // wrapping.
    EXPECT_NEAR(mathf::moveTowardsAngle(350, 20, 15), 365.0f, kTol);
    // Climbs to 2, then comes back down: one past the top is 1.
    EXPECT_EQ(mathf::pingPong(3, 2), 1.0f);
}

TEST(Mathf, WrapAddWrapsTo32Bits) {
    struct Case {
        int32_t a;
        int64_t b;
        int32_t expected;
    };
    // The last row overflows even 64 bits, so the sum cannot be formed in signed arithmetic. The
    // low 32 bits of INT64_MAX are all ones, which acts as -1.
    const std::vector<Case> cases = {
        {INT32_MAX, 1, INT32_MIN},      {INT32_MIN, -1, INT32_MAX},
        {INT32_MAX, INT32_MAX, -2},     {5, -7, -2},
        {0, (int64_t(1) << 32) + 3, 3}, {INT32_MAX, INT64_MAX, INT32_MAX - 1},
    };
    for (const Case& c : cases) EXPECT_EQ(mathf::wrapAdd(c.a, c.b), c.expected) << c.a << " + " << c.b;
}

// ---- Number display ----

TEST(Display, WholeNumbersRoundHalvesAwayAndNeverShowMinusZero) {
    struct Case {
        float v;
        const char* text;
    };
    // Adding 0.5 to 0.49999997 in float gives exactly 1, so rounding by add and floor would print
    // "1" in the third row.
    const std::vector<Case> cases = {
        {-0.4f, "0"},  {-0.0f, "0"},  {0.49999997f, "0"}, {2.5f, "3"},
        {-2.5f, "-3"}, {31.5f, "32"}, {-7.0f, "-7"},      {1234567.0f, "1234567"},
    };
    for (const Case& c : cases) EXPECT_EQ(formatWhole(c.v), c.text) << c.v;
}

TEST(Display, FixedDecimalsRoundHalvesToEven) {
    struct Case {
        float v;
        int decimals;
        const char* text;
    };
    // 0.125 and 0.375 are exact in binary and therefore true ties: the first goes down to the even
    // 2, the second up to the even 8. A small negative that rounds to nothing loses its minus
    // sign.
    const std::vector<Case> cases = {
        {0.125f, 2, "0.12"},   {0.375f, 2, "0.38"},
        {-0.125f, 2, "-0.12"}, {2.675f, 2, "2.67"},  // the float is just below 2.675
        {2.5f, 0, "2"},        {3.5f, 0, "4"},
        {-0.001f, 2, "0.00"},  {12.0f, 2, "12.00"},
    };
    for (const Case& c : cases) EXPECT_EQ(formatFixedEven(c.v, c.decimals), c.text) << c.v;

    struct RoundCase {
        float v;
        float expected;
    };
    for (const RoundCase& c : std::vector<RoundCase>{{2.5f, 2}, {3.5f, 4}, {-2.5f, -2}, {-3.5f, -4}, {2.4f, 2}})
        EXPECT_EQ(mathf::roundToEven(c.v), c.expected) << c.v;
    EXPECT_EQ(mathf::roundHalfAway(-2.5f), -3.0f);
    EXPECT_EQ(mathf::roundDecimalsToEven(0.125f, 2), 0.12f);
    EXPECT_EQ(mathf::roundDecimalsToEven(0.375f, 2), 0.38f);
    EXPECT_EQ(mathf::roundDecimalsToEven(-1.23456f, 2), -1.23f);
    EXPECT_STREQ(formatBool(true), "True");
}

// ---- Matrices ----

TEST(Mat4, TrsTransformsPointsDirectionsAndVectorsDifferently) {
    const Mat4 m = Mat4::trs({1, 2, 3}, Quat::euler(0, 90, 0), {2, 1, 3});
    const Vec3 p{1, 0, 0};
    expectNear(m.multiplyPoint3x4(p), {1, 2, 1});  // scaled to 2, yawed to -z, moved
    expectNear(m.multiplyPoint(p), {1, 2, 1});
    expectNear(m.multiplyVector(p), {0, 0, -2});        // rotation and scale
    expectNear(Quat::euler(0, 90, 0) * p, {0, 0, -1});  // a direction: rotation only
    expectNear(m.multiplyVector(Vec3::forward()), {3, 0, 0});
    // The rightmost matrix applies first: scale, then rotation, then translation. In any other
    // order the uneven scale or the offset would end up along other axes.
    const Mat4 composed = Mat4::translate({1, 2, 3}) * Mat4::rotate(Quat::euler(0, 90, 0)) * Mat4::scale({2, 1, 3});
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r) EXPECT_NEAR(composed.m[c][r], m.m[c][r], kTol) << c << "," << r;
}

TEST(Mat4, InverseRoundTrips) {
    // With a scale other than 1, the inverse cannot be had by merely transposing the rotation
    // part.
    const Mat4 m = Mat4::trs({4, -2, 7}, Quat::euler(30, -60, 15), {2, 0.5f, 3});
    const Mat4 inv = m.inverse();
    const Mat4 prod = m * inv;
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r) EXPECT_NEAR(prod.m[c][r], c == r ? 1.0f : 0.0f, kTol) << c << "," << r;
    const Vec3 p{0.3f, -5, 2};
    expectNear(inv.multiplyPoint(m.multiplyPoint(p)), p);
    const Mat4 t = m.transposed();
    EXPECT_EQ(t.m[1][3], m.m[3][1]);

    // Scaling y to 0 flattens space, and no matrix can undo that. The answer is all zeros, not
    // infinities or NaN.
    const Mat4 singular = Mat4::scale({1, 0, 1}).inverse();
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r) EXPECT_EQ(singular.m[c][r], 0.0f);
}

// Clip space to normalised device coordinates.
Vec3 toScreen(const Mat4& viewProj, Vec3 world) {
    // The w of 1 makes this a point, so the matrix's translation applies to it.
    const Vec4 c = viewProj * Vec4{world.x, world.y, world.z, 1};
    return {c.x / c.w, c.y / c.w, c.z / c.w};
}

TEST(Mat4, CameraSeesAheadInTheCentreAndRightOnTheRight) {
    const Mat4 proj = Mat4::perspective(60, 16.0f / 9.0f, 0.5f, 100);
    const float focal = 1.0f / std::tan(30.0f * kDeg2Rad);  // 1 unit off-centre at 10 units away
    struct Case {
        Vec3 eye, target, right;
    };
    // Each eye stands 10 units from its target, and right is one unit at right angles to the view.
    // The checks below have the 10 built in, so a new row must keep both.
    const std::vector<Case> cases = {
        {{0, 0, -10}, {0, 0, 0}, {1, 0, 0}},
        {{10, 0, 0}, {0, 0, 0}, {0, 0, 1}},  // looking along -x, +z is on the right
        {{0, 10, 0}, {0, 0, 0}, {1, 0, 0}},  // straight down: still a usable view
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "eye " << c.eye.x << "," << c.eye.y << "," << c.eye.z);
        const Mat4 view = Mat4::lookAt(c.eye, c.target, Vec3::up());
        expectNear(view.multiplyPoint3x4(c.target), {0, 0, 10});  // camera space looks down +z
        const Mat4 vp = proj * view;
        const Vec3 centre = toScreen(vp, c.target);
        // Depth is left out because it does not grow evenly with distance; the next two checks
        // only hold it between the near and far planes.
        expectNear({centre.x, centre.y, 0}, Vec3::zero());
        EXPECT_GT(centre.z, -1.0f);
        EXPECT_LT(centre.z, 1.0f);
        // With focal 1.732 this comes to 1.732 / 1.778 / 10, about 0.097. Only x is divided by the
        // aspect ratio, as the 60 degrees span the height.
        EXPECT_NEAR(toScreen(vp, c.target + c.right).x, focal / (16.0f / 9.0f) / 10.0f, kTol);
    }
    const Mat4 view = Mat4::lookAt({0, 0, -10}, Vec3::zero(), Vec3::up());
    // Being off-centre does not change the depth, so z must equal that of a point straight ahead
    // at 10.
    expectNear(toScreen(proj * view, {0, 1, 0}), {0, focal / 10.0f, toScreen(proj, {0, 0, 10}).z});
    EXPECT_NEAR(toScreen(proj, {0, 0, 0.5f}).z, -1.0f, kTol);  // near plane
    EXPECT_NEAR(toScreen(proj, {0, 0, 100}).z, 1.0f, kTol);    // far plane
    expectNear(Mat4::orthographic(-2, 2, -1, 1, 0, 10).multiplyPoint({2, 1, 10}), {1, 1, 1});
}

}  // namespace
}  // namespace miasto
