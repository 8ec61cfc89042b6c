// The conventions here are the game's: see the note at the top of Math.h. Rotations are built
// and read back in double so that round trips through Euler angles stay tight in float.
#include "platform/core/Math.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>

namespace miasto {

namespace {

constexpr double kPiD = 3.14159265358979323846;
constexpr double kDeg2RadD = kPiD / 180.0;
constexpr double kRad2DegD = 180.0 / kPiD;
// Rotations whose |dot| exceeds this are the same rotation.
constexpr float kSameRotation = 1.0f - 1e-6f;

// Float to int without undefined behaviour: saturates out of range, NaN gives 0.
int toIntSaturated(float v) {
    if (std::isnan(v)) return 0;
    if (v >= 2147483648.0f) return INT_MAX;
    if (v < -2147483648.0f) return INT_MIN;
    return static_cast<int>(v);
}

// Turns unit vector a towards unit vector b by phi radians, in the plane they span.
// Opposite vectors turn about a fixed perpendicular so the result is deterministic.
Vec3 turnDirection(Vec3 a, Vec3 b, float phi) {
    Vec3 perp = b - a * Vec3::dot(a, b);
    if (perp.sqrLength() < 1e-12f) {
        if (Vec3::dot(a, b) > 0) return a;
        perp = Vec3::cross(a, Vec3::right());
        if (perp.sqrLength() < 1e-6f) perp = Vec3::cross(a, Vec3::up());
    }
    perp = perp.normalized();
    return a * std::cos(phi) + perp * std::sin(phi);
}

float angleRadians(Vec3 a, Vec3 b) {
    // atan2 of |a×b| and a·b stays precise for tiny and near-straight angles, unlike acos.
    return std::atan2(Vec3::cross(a, b).length(), Vec3::dot(a, b));
}

// Rotation from an orthonormal basis given as the images of +x, +y, +z.
Quat fromBasis(Vec3 r, Vec3 u, Vec3 f) {
    // Row-major names: mRC is row R, column C; the columns are r, u, f.
    const double m00 = r.x, m10 = r.y, m20 = r.z;
    const double m01 = u.x, m11 = u.y, m21 = u.z;
    const double m02 = f.x, m12 = f.y, m22 = f.z;
    const double trace = m00 + m11 + m22;
    double x, y, z, w;
    if (trace > 0) {
        const double s = std::sqrt(trace + 1.0) * 2.0;
        w = 0.25 * s;
        x = (m21 - m12) / s;
        y = (m02 - m20) / s;
        z = (m10 - m01) / s;
    } else if (m00 > m11 && m00 > m22) {
        const double s = std::sqrt(1.0 + m00 - m11 - m22) * 2.0;
        w = (m21 - m12) / s;
        x = 0.25 * s;
        y = (m01 + m10) / s;
        z = (m02 + m20) / s;
    } else if (m11 > m22) {
        const double s = std::sqrt(1.0 + m11 - m00 - m22) * 2.0;
        w = (m02 - m20) / s;
        x = (m01 + m10) / s;
        y = 0.25 * s;
        z = (m12 + m21) / s;
    } else {
        const double s = std::sqrt(1.0 + m22 - m00 - m11) * 2.0;
        w = (m10 - m01) / s;
        x = (m02 + m20) / s;
        y = (m12 + m21) / s;
        z = 0.25 * s;
    }
    return Quat(float(x), float(y), float(z), float(w)).normalized();
}

}  // namespace

// ---- Vec2 ----

Vec2 Vec2::normalized() const {
    const float len = length();
    return len > kEpsilon ? *this / len : Vec2::zero();
}

Vec2 Vec2::lerp(Vec2 a, Vec2 b, float t) {
    t = mathf::clamp01(t);
    return a + (b - a) * t;
}

Vec2 Vec2::moveTowards(Vec2 current, Vec2 target, float maxDelta) {
    const Vec2 d = target - current;
    const float dist = d.length();
    if (dist <= maxDelta || dist == 0) return target;
    return current + d / dist * maxDelta;
}

Vec2 Vec2::clampMagnitude(Vec2 v, float maxLength) {
    const float len = v.length();
    if (len > maxLength && len > 0) return v * (maxLength / len);
    return v;
}

// ---- Vec3 ----

Vec3 Vec3::normalized() const {
    const float len = length();
    return len > kEpsilon ? *this / len : Vec3::zero();
}

Vec3 Vec3::lerp(Vec3 a, Vec3 b, float t) { return lerpUnclamped(a, b, mathf::clamp01(t)); }

Vec3 Vec3::lerpUnclamped(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }

Vec3 Vec3::slerp(Vec3 a, Vec3 b, float t) {
    t = mathf::clamp01(t);
    const float la = a.length(), lb = b.length();
    if (la <= kEpsilon || lb <= kEpsilon) return lerpUnclamped(a, b, t);
    const Vec3 da = a / la, db = b / lb;
    const Vec3 dir = turnDirection(da, db, angleRadians(da, db) * t);
    return dir * (la + (lb - la) * t);
}

Vec3 Vec3::moveTowards(Vec3 current, Vec3 target, float maxDelta) {
    const Vec3 d = target - current;
    const float dist = d.length();
    if (dist <= maxDelta || dist == 0) return target;
    return current + d / dist * maxDelta;
}

Vec3 Vec3::rotateTowards(Vec3 current, Vec3 target, float maxRadians, float maxMagnitudeDelta) {
    const float lc = current.length(), lt = target.length();
    // Nothing to turn towards (or nothing to turn): keep the vector as it is.
    if (lc <= 1e-6f || lt <= 1e-6f) return current;
    const Vec3 dc = current / lc, dt = target / lt;
    const float theta = angleRadians(dc, dt);
    const Vec3 dir = theta <= maxRadians ? dt : turnDirection(dc, dt, maxRadians);
    return dir * mathf::moveTowards(lc, lt, maxMagnitudeDelta);
}

Vec3 Vec3::project(Vec3 v, Vec3 onNormal) {
    const float sqr = onNormal.sqrLength();
    if (sqr < kEpsilon * kEpsilon) return Vec3::zero();
    return onNormal * (dot(v, onNormal) / sqr);
}

Vec3 Vec3::projectOnPlane(Vec3 v, Vec3 planeNormal) { return v - project(v, planeNormal); }

Vec3 Vec3::reflect(Vec3 v, Vec3 normal) { return v - normal * (2.0f * dot(v, normal)); }

Vec3 Vec3::clampMagnitude(Vec3 v, float maxLength) {
    const float len = v.length();
    if (len > maxLength && len > 0) return v * (maxLength / len);
    return v;
}

float Vec3::angle(Vec3 from, Vec3 to) { return angleRadians(from, to) * kRad2Deg; }

float Vec3::signedAngle(Vec3 from, Vec3 to, Vec3 axis) {
    return angle(from, to) * mathf::sign(dot(axis, cross(from, to)));
}

Vec3 Vec3::min(Vec3 a, Vec3 b) { return {std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)}; }

Vec3 Vec3::max(Vec3 a, Vec3 b) { return {std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)}; }

Vec3 Vec3::smoothDamp(Vec3 current, Vec3 target, Vec3& velocity, float smoothTime, float maxSpeed, float deltaTime) {
    // Critically damped spring, integrated with a cheap approximation of exp(-omega * dt).
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const Vec3 goal = target;
    const Vec3 change = clampMagnitude(current - target, maxSpeed * smoothTime);
    target = current - change;
    const Vec3 temp = (velocity + change * omega) * deltaTime;
    velocity = (velocity - temp * omega) * decay;
    Vec3 out = target + (change + temp) * decay;
    if (dot(goal - current, out - goal) > 0) {  // went past the goal: stop on it
        out = goal;
        velocity = Vec3::zero();
    }
    return out;
}

// ---- Color ----

Color Color::lerp(Color a, Color b, float t) {
    t = mathf::clamp01(t);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// ---- Quat ----

Quat Quat::operator*(const Quat& b) const {
    return {w * b.x + x * b.w + y * b.z - z * b.y, w * b.y - x * b.z + y * b.w + z * b.x,
            w * b.z + x * b.y - y * b.x + z * b.w, w * b.w - x * b.x - y * b.y - z * b.z};
}

Vec3 Quat::operator*(Vec3 v) const {
    // q·v·q⁻¹ for a unit q, expanded: v + 2w(u×v) + 2u×(u×v).
    const Vec3 u{x, y, z};
    const Vec3 t = Vec3::cross(u, v) * 2.0f;
    return v + t * w + Vec3::cross(u, t);
}

Quat Quat::normalized() const {
    const float len = std::sqrt(dot(*this, *this));
    if (len < 1e-12f) return identity();
    return {x / len, y / len, z / len, w / len};
}

Quat Quat::inverse() const {
    const float n = dot(*this, *this);
    if (n < 1e-24f) return identity();
    return {-x / n, -y / n, -z / n, w / n};
}

Quat Quat::euler(Vec3 degrees) {
    const double hx = degrees.x * kDeg2RadD * 0.5, hy = degrees.y * kDeg2RadD * 0.5, hz = degrees.z * kDeg2RadD * 0.5;
    const double sx = std::sin(hx), cx = std::cos(hx);
    const double sy = std::sin(hy), cy = std::cos(hy);
    const double sz = std::sin(hz), cz = std::cos(hz);
    // qy · qx · qz, multiplied out.
    const double w = cy * cx * cz + sy * sx * sz;
    const double x = cy * sx * cz + sy * cx * sz;
    const double y = sy * cx * cz - cy * sx * sz;
    const double z = cy * cx * sz - sy * sx * cz;
    return {float(x), float(y), float(z), float(w)};
}

Vec3 Quat::eulerAngles() const {
    const Quat q = normalized();
    const double qx = q.x, qy = q.y, qz = q.z, qw = q.w;
    const double r02 = 2 * (qx * qz + qw * qy), r22 = 1 - 2 * (qx * qx + qy * qy);
    const double r10 = 2 * (qx * qy + qw * qz), r11 = 1 - 2 * (qx * qx + qz * qz);
    const double r12 = 2 * (qy * qz - qw * qx);
    const double r00 = 1 - 2 * (qy * qy + qz * qz), r20 = 2 * (qx * qz - qw * qy);
    // |cos(pitch)|; atan2 against it equals asin(-r12) but keeps its precision near ±90°.
    const double cosPitch = std::sqrt(r10 * r10 + r11 * r11);
    double pitch, yaw, roll;
    if (cosPitch < 1e-5) {
        // Gimbal lock: yaw and roll turn about the same axis; all of it goes into yaw.
        pitch = r12 < 0 ? kPiD / 2 : -kPiD / 2;
        yaw = std::atan2(-r20, r00);
        roll = 0;
    } else {
        pitch = std::atan2(-r12, cosPitch);
        yaw = std::atan2(r02, r22);
        // Roll from what is left once yaw and pitch are undone (the image of +x): near the lock
        // it absorbs the noise in yaw, so the three angles rebuild the same rotation.
        const double sy = std::sin(yaw), cy = std::cos(yaw), sp = std::sin(pitch), cp = std::cos(pitch);
        const double ax = cy * r00 - sy * r20, ay = r10, az = sy * r00 + cy * r20;
        roll = std::atan2(cp * ay + sp * az, ax);
    }
    return {mathf::wrap360(float(pitch * kRad2DegD)), mathf::wrap360(float(yaw * kRad2DegD)),
            mathf::wrap360(float(roll * kRad2DegD))};
}

Quat Quat::angleAxis(float degrees, Vec3 axis) {
    const Vec3 n = axis.normalized();
    if (n == Vec3::zero()) return identity();
    const double h = degrees * kDeg2RadD * 0.5;
    const float s = float(std::sin(h));
    return {n.x * s, n.y * s, n.z * s, float(std::cos(h))};
}

Quat Quat::lookRotation(Vec3 forward, Vec3 up) {
    const Vec3 f = forward.normalized();
    if (f == Vec3::zero()) return identity();
    Vec3 r = Vec3::cross(up.normalized(), f);
    // Forward along up (or no up at all): the shortest turn from +z keeps the result stable.
    if (r.length() <= kEpsilon) return fromToRotation(Vec3::forward(), f);
    r = r.normalized();
    return fromBasis(r, Vec3::cross(f, r), f);
}

Quat Quat::fromToRotation(Vec3 from, Vec3 to) {
    const Vec3 a = from.normalized(), b = to.normalized();
    if (a == Vec3::zero() || b == Vec3::zero()) return identity();
    const float d = Vec3::dot(a, b);
    if (d < -1.0f + 1e-6f) {
        // Half a turn about any axis perpendicular to both; pick one deterministically.
        Vec3 axis = Vec3::cross(Vec3::right(), a);
        if (axis.sqrLength() < 1e-6f) axis = Vec3::cross(Vec3::up(), a);
        axis = axis.normalized();
        return {axis.x, axis.y, axis.z, 0};
    }
    const Vec3 c = Vec3::cross(a, b);
    return Quat(c.x, c.y, c.z, 1.0f + d).normalized();
}

float Quat::angle(const Quat& a, const Quat& b) {
    const float d = std::fabs(dot(a, b));
    if (d > kSameRotation) return 0;
    return 2.0f * std::acos(std::min(d, 1.0f)) * kRad2Deg;
}

Quat Quat::slerp(const Quat& a, const Quat& b, float t) { return slerpUnclamped(a, b, mathf::clamp01(t)); }

Quat Quat::slerpUnclamped(const Quat& a, const Quat& b, float t) {
    float d = dot(a, b);
    Quat e = b;
    if (d < 0) {  // the other sign of b is the same rotation, along the shorter arc
        d = -d;
        e = {-b.x, -b.y, -b.z, -b.w};
    }
    float ka, kb;
    if (d > kSameRotation) {
        ka = 1.0f - t;
        kb = t;
    } else {
        const float theta = std::acos(d);
        const float s = std::sin(theta);
        ka = std::sin((1.0f - t) * theta) / s;
        kb = std::sin(t * theta) / s;
    }
    return Quat(a.x * ka + e.x * kb, a.y * ka + e.y * kb, a.z * ka + e.z * kb, a.w * ka + e.w * kb).normalized();
}

Quat Quat::lerp(const Quat& a, const Quat& b, float t) {
    t = mathf::clamp01(t);
    const float sb = dot(a, b) < 0 ? -1.0f : 1.0f;  // shorter arc
    const float ka = 1.0f - t, kb = t * sb;
    return Quat(a.x * ka + b.x * kb, a.y * ka + b.y * kb, a.z * ka + b.z * kb, a.w * ka + b.w * kb).normalized();
}

Quat Quat::rotateTowards(const Quat& from, const Quat& to, float maxDegrees) {
    const float total = angle(from, to);
    if (total == 0) return to;
    const float t = maxDegrees / total;
    if (t >= 1) return to;  // within reach: exactly the target, so equality checks hold
    return slerpUnclamped(from, to, t);
}

// ---- Mat4 ----

Mat4 Mat4::translate(Vec3 t) {
    Mat4 r;
    r.m[3][0] = t.x;
    r.m[3][1] = t.y;
    r.m[3][2] = t.z;
    return r;
}

Mat4 Mat4::rotate(const Quat& q) {
    const float x = q.x, y = q.y, z = q.z, w = q.w;
    Mat4 r;
    r.m[0][0] = 1 - 2 * (y * y + z * z);
    r.m[0][1] = 2 * (x * y + w * z);
    r.m[0][2] = 2 * (x * z - w * y);
    r.m[1][0] = 2 * (x * y - w * z);
    r.m[1][1] = 1 - 2 * (x * x + z * z);
    r.m[1][2] = 2 * (y * z + w * x);
    r.m[2][0] = 2 * (x * z + w * y);
    r.m[2][1] = 2 * (y * z - w * x);
    r.m[2][2] = 1 - 2 * (x * x + y * y);
    return r;
}

Mat4 Mat4::scale(Vec3 s) {
    Mat4 r;
    r.m[0][0] = s.x;
    r.m[1][1] = s.y;
    r.m[2][2] = s.z;
    return r;
}

Mat4 Mat4::trs(Vec3 t, const Quat& q, Vec3 s) {
    Mat4 r = rotate(q);
    for (int c = 0; c < 3; ++c)
        for (int row = 0; row < 3; ++row) r.m[c][row] *= s[c];
    r.m[3][0] = t.x;
    r.m[3][1] = t.y;
    r.m[3][2] = t.z;
    return r;
}

Mat4 Mat4::perspective(float fovYDegrees, float aspect, float zNear, float zFar) {
    const float f = 1.0f / std::tan(fovYDegrees * kDeg2Rad * 0.5f);
    Mat4 r;
    r.m[0][0] = f / aspect;
    r.m[1][1] = f;
    // Camera looks down +z, so w = +z; depth from -1 at zNear to +1 at zFar.
    r.m[2][2] = (zFar + zNear) / (zFar - zNear);
    r.m[2][3] = 1;
    r.m[3][2] = -2.0f * zFar * zNear / (zFar - zNear);
    r.m[3][3] = 0;
    return r;
}

Mat4 Mat4::orthographic(float left, float right, float bottom, float top, float zNear, float zFar) {
    Mat4 r;
    r.m[0][0] = 2.0f / (right - left);
    r.m[1][1] = 2.0f / (top - bottom);
    r.m[2][2] = 2.0f / (zFar - zNear);
    r.m[3][0] = -(right + left) / (right - left);
    r.m[3][1] = -(top + bottom) / (top - bottom);
    r.m[3][2] = -(zFar + zNear) / (zFar - zNear);
    return r;
}

Mat4 Mat4::lookAt(Vec3 eye, Vec3 target, Vec3 up) {
    // The inverse of the camera's placement: its axes become the rows.
    const Quat q = Quat::lookRotation(target - eye, up);
    const Vec3 axes[3] = {q * Vec3::right(), q * Vec3::up(), q * Vec3::forward()};
    Mat4 r;
    for (int row = 0; row < 3; ++row) {
        r.m[0][row] = axes[row].x;
        r.m[1][row] = axes[row].y;
        r.m[2][row] = axes[row].z;
        r.m[3][row] = -Vec3::dot(axes[row], eye);
    }
    return r;
}

Mat4 Mat4::operator*(const Mat4& b) const {
    Mat4 r;
    for (int c = 0; c < 4; ++c)
        for (int row = 0; row < 4; ++row) {
            float s = 0;
            for (int k = 0; k < 4; ++k) s += m[k][row] * b.m[c][k];
            r.m[c][row] = s;
        }
    return r;
}

Vec4 Mat4::operator*(Vec4 v) const {
    const float in[4] = {v.x, v.y, v.z, v.w};
    float out[4];
    for (int row = 0; row < 4; ++row)
        out[row] = m[0][row] * in[0] + m[1][row] * in[1] + m[2][row] * in[2] + m[3][row] * in[3];
    return {out[0], out[1], out[2], out[3]};
}

Vec3 Mat4::multiplyPoint(Vec3 p) const {
    const Vec4 r = *this * Vec4{p.x, p.y, p.z, 1};
    return {r.x / r.w, r.y / r.w, r.z / r.w};
}

Vec3 Mat4::multiplyPoint3x4(Vec3 p) const {
    return {m[0][0] * p.x + m[1][0] * p.y + m[2][0] * p.z + m[3][0],
            m[0][1] * p.x + m[1][1] * p.y + m[2][1] * p.z + m[3][1],
            m[0][2] * p.x + m[1][2] * p.y + m[2][2] * p.z + m[3][2]};
}

Vec3 Mat4::multiplyVector(Vec3 v) const {
    return {m[0][0] * v.x + m[1][0] * v.y + m[2][0] * v.z, m[0][1] * v.x + m[1][1] * v.y + m[2][1] * v.z,
            m[0][2] * v.x + m[1][2] * v.y + m[2][2] * v.z};
}

Mat4 Mat4::inverse() const {
    // Cofactor expansion in double on the flat column-major array.
    double a[16], inv[16];
    for (int i = 0; i < 16; ++i) a[i] = data()[i];
    inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] +
        a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
    inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] - a[8] * a[7] * a[14] -
        a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
    inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] +
        a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
    inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] - a[8] * a[6] * a[13] -
        a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
    inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] - a[9] * a[3] * a[14] -
        a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
    inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14] +
        a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
    inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13] -
        a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
    inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13] +
        a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
    inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] +
        a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
    inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] -
        a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
    inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] +
        a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
    inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] -
        a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
    inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] -
        a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
    inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] +
        a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
    inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] -
        a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
    inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] + a[8] * a[1] * a[6] -
        a[8] * a[2] * a[5];
    const double det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
    Mat4 r;
    // A singular matrix (a zero scale) has no inverse: give zeros rather than infinities.
    const double k = det == 0 ? 0.0 : 1.0 / det;
    for (int i = 0; i < 16; ++i) (&r.m[0][0])[i] = float(inv[i] * k);
    return r;
}

Mat4 Mat4::transposed() const {
    Mat4 r;
    for (int c = 0; c < 4; ++c)
        for (int row = 0; row < 4; ++row) r.m[c][row] = m[row][c];
    return r;
}

// ---- mathf ----

namespace mathf {

float clamp(float v, float lo, float hi) {
    if (v < lo)
        v = lo;
    else if (v > hi)
        v = hi;
    return v;
}

int clamp(int v, int lo, int hi) {
    if (v < lo)
        v = lo;
    else if (v > hi)
        v = hi;
    return v;
}

float clamp01(float v) { return clamp(v, 0.0f, 1.0f); }

float lerp(float a, float b, float t) { return a + (b - a) * clamp01(t); }

float lerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }

float inverseLerp(float a, float b, float v) { return a != b ? clamp01((v - a) / (b - a)) : 0.0f; }

float lerpAngle(float a, float b, float t) { return a + deltaAngle(a, b) * clamp01(t); }

float moveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + sign(target - current) * maxDelta;
}

float moveTowardsAngle(float current, float target, float maxDelta) {
    const float delta = deltaAngle(current, target);
    if (-maxDelta < delta && delta < maxDelta) return target;
    return moveTowards(current, current + delta, maxDelta);
}

float deltaAngle(float current, float target) {
    float d = repeat(target - current, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    return d;
}

float repeat(float t, float length) { return clamp(t - std::floor(t / length) * length, 0.0f, length); }

float pingPong(float t, float length) {
    t = repeat(t, length * 2.0f);
    return length - std::fabs(t - length);
}

float sign(float v) { return v >= 0.0f ? 1.0f : -1.0f; }

bool approximately(float a, float b) {
    const float scale = std::max(std::fabs(a), std::fabs(b));
    return std::fabs(b - a) < std::max(1e-6f * scale, 1.1920929e-7f * 8.0f);
}

float smoothStep(float from, float to, float t) {
    t = clamp01(t);
    t = -2.0f * t * t * t + 3.0f * t * t;
    return to * t + from * (1.0f - t);
}

float smoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed, float deltaTime) {
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float goal = target;
    const float maxChange = maxSpeed * smoothTime;
    const float change = clamp(current - target, -maxChange, maxChange);
    target = current - change;
    const float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * decay;
    float out = target + (change + temp) * decay;
    if ((goal - current > 0.0f) == (out > goal)) {  // went past the goal: stop on it
        out = goal;
        velocity = 0.0f;
    }
    return out;
}

float wrap360(float degrees) {
    float r = std::fmod(degrees, 360.0f);
    if (r < 0) r += 360.0f;
    // A tiny negative angle rounds up to 360 in float; that is 0. Adding 0 turns -0 into 0.
    if (r >= 360.0f) r = 0.0f;
    return r + 0.0f;
}

float roundHalfAway(float v) { return std::round(v); }

float roundToEven(float v) {
    const float f = std::floor(v);
    const float frac = v - f;  // exact for floats
    if (frac > 0.5f) return f + 1.0f;
    if (frac < 0.5f) return f;
    return std::fmod(f, 2.0f) == 0.0f ? f : f + 1.0f;
}

float roundDecimalsToEven(float v, int decimals) {
    // A float times a power of ten up to 1e12 is exact in double, so ties are the true ties.
    const double p = std::pow(10.0, decimals);
    const double scaled = double(v) * p;
    const double f = std::floor(scaled);
    const double frac = scaled - f;
    double r = f;
    if (frac > 0.5 || (frac == 0.5 && std::fmod(f, 2.0) != 0.0)) r = f + 1.0;
    return float(r / p);
}

int roundToInt(float v) { return toIntSaturated(roundToEven(v)); }

int floorToInt(float v) { return toIntSaturated(std::floor(v)); }

int ceilToInt(float v) { return toIntSaturated(std::ceil(v)); }

int truncToInt(float v) { return toIntSaturated(v); }

int32_t wrapAdd(int32_t a, int64_t b) {
    // Unsigned arithmetic wraps by definition; the conversion back is two's complement.
    const uint64_t sum = uint64_t(int64_t(a)) + uint64_t(b);
    return int32_t(uint32_t(sum));
}

}  // namespace mathf

// ---- Number display ----

std::string formatWhole(float v) {
    // Halves away from zero first; the fixed format then has no tie left and drops a "-0".
    return formatFixedEven(mathf::roundHalfAway(v), 0);
}

std::string formatFixedEven(float v, int decimals) {
    // to_chars rounds the float's exact binary value (as a decimal) and sends exact ties to
    // even: 0.125 -> "0.12", 0.375 -> "0.38", while 2.675f (really 2.67499995...) -> "2.67".
    decimals = std::clamp(decimals, 0, 30);
    char buf[96];
    const auto res = std::to_chars(buf, buf + sizeof buf, double(v), std::chars_format::fixed, decimals);
    if (res.ec != std::errc{}) return "0";
    std::string s(buf, res.ptr);
    // A negative value that shows only zeros would read "-0.00"; the display never shows -0.
    if (!s.empty() && s[0] == '-' && s.find_first_not_of("-0.") == std::string::npos) s.erase(0, 1);
    return s;
}

}  // namespace miasto
