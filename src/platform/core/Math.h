// Vectors, rotations and matrices in the game's conventions: left-handed axes (y up, z forward,
// x right), angles in degrees at every interface, Euler angles composed as Ry(y)·Rx(x)·Rz(z),
// quaternion a·b applies b first. The subtle operations live in Math.cpp.
#pragma once

#include <cmath>
#include <cstdint>
#include <string>

namespace miasto {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kDeg2Rad = kPi / 180.0f;
constexpr float kRad2Deg = 180.0f / kPi;
constexpr float kEpsilon = 1e-5f;  // vectors shorter than this normalise to zero

struct Vec2 {
    float x = 0, y = 0;
    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    Vec2& operator+=(Vec2 o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    Vec2& operator-=(Vec2 o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    Vec2& operator*=(float s) {
        x *= s;
        y *= s;
        return *this;
    }
    constexpr bool operator==(const Vec2&) const = default;
    float length() const { return std::sqrt(x * x + y * y); }
    constexpr float sqrLength() const { return x * x + y * y; }
    Vec2 normalized() const;
    static constexpr float dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
    static Vec2 lerp(Vec2 a, Vec2 b, float t);  // t clamped to [0, 1]
    static Vec2 moveTowards(Vec2 current, Vec2 target, float maxDelta);
    static Vec2 clampMagnitude(Vec2 v, float maxLength);
    static constexpr Vec2 zero() { return {0, 0}; }
};
constexpr Vec2 operator*(float s, Vec2 v) { return v * s; }

struct Vec3 {
    float x = 0, y = 0, z = 0;
    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
    constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator-() const { return {-x, -y, -z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
    Vec3& operator+=(Vec3 o) {
        x += o.x;
        y += o.y;
        z += o.z;
        return *this;
    }
    Vec3& operator-=(Vec3 o) {
        x -= o.x;
        y -= o.y;
        z -= o.z;
        return *this;
    }
    Vec3& operator*=(float s) {
        x *= s;
        y *= s;
        z *= s;
        return *this;
    }
    Vec3& operator/=(float s) {
        x /= s;
        y /= s;
        z /= s;
        return *this;
    }
    constexpr bool operator==(const Vec3&) const = default;
    float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }
    float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : z); }
    float length() const { return std::sqrt(x * x + y * y + z * z); }
    constexpr float sqrLength() const { return x * x + y * y + z * z; }
    Vec3 normalized() const;  // zero when shorter than kEpsilon

    static constexpr Vec3 zero() { return {0, 0, 0}; }
    static constexpr Vec3 one() { return {1, 1, 1}; }
    static constexpr Vec3 up() { return {0, 1, 0}; }
    static constexpr Vec3 down() { return {0, -1, 0}; }
    static constexpr Vec3 forward() { return {0, 0, 1}; }
    static constexpr Vec3 back() { return {0, 0, -1}; }
    static constexpr Vec3 right() { return {1, 0, 0}; }
    static constexpr Vec3 left() { return {-1, 0, 0}; }

    static constexpr float dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    static constexpr Vec3 cross(Vec3 a, Vec3 b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static constexpr Vec3 scale(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static float distance(Vec3 a, Vec3 b) { return (a - b).length(); }
    static Vec3 lerp(Vec3 a, Vec3 b, float t);  // t clamped to [0, 1]
    static Vec3 lerpUnclamped(Vec3 a, Vec3 b, float t);
    static Vec3 slerp(Vec3 a, Vec3 b, float t);  // direction by angle, length linearly; t clamped
    static Vec3 moveTowards(Vec3 current, Vec3 target, float maxDelta);
    // Turns current towards target by at most maxRadians in angle and maxMagnitudeDelta in length.
    // A (near) zero current or target leaves current unchanged.
    static Vec3 rotateTowards(Vec3 current, Vec3 target, float maxRadians, float maxMagnitudeDelta);
    static Vec3 project(Vec3 v, Vec3 onNormal);
    static Vec3 projectOnPlane(Vec3 v, Vec3 planeNormal);
    static Vec3 reflect(Vec3 v, Vec3 normal);
    static Vec3 clampMagnitude(Vec3 v, float maxLength);
    static float angle(Vec3 from, Vec3 to);                   // unsigned, degrees in [0, 180]
    static float signedAngle(Vec3 from, Vec3 to, Vec3 axis);  // degrees in [-180, 180]
    static Vec3 min(Vec3 a, Vec3 b);
    static Vec3 max(Vec3 a, Vec3 b);
    static Vec3 smoothDamp(Vec3 current, Vec3 target, Vec3& velocity, float smoothTime, float maxSpeed,
                           float deltaTime);
};
constexpr Vec3 operator*(float s, Vec3 v) { return v * s; }

struct Vec4 {
    float x = 0, y = 0, z = 0, w = 0;
    constexpr Vec4() = default;
    constexpr Vec4(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    constexpr bool operator==(const Vec4&) const = default;
};

// Colour with components in [0, 1] by convention (not clamped).
struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
    constexpr bool operator==(const Color&) const = default;
    static Color lerp(Color a, Color b, float t);  // t clamped to [0, 1]
    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }
    static constexpr Color red() { return {1, 0, 0, 1}; }
    static constexpr Color green() { return {0, 1, 0, 1}; }
    static constexpr Color blue() { return {0, 0, 1, 1}; }
    static constexpr Color yellow() { return {1, 0.92f, 0.016f, 1}; }
};

struct Quat {
    float x = 0, y = 0, z = 0, w = 1;
    constexpr Quat() = default;
    constexpr Quat(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    static constexpr Quat identity() { return {0, 0, 0, 1}; }

    // a * b applies b first, then a.
    Quat operator*(const Quat& b) const;
    Vec3 operator*(Vec3 v) const;  // rotates v
    constexpr bool operator==(const Quat&) const = default;

    Quat normalized() const;
    Quat inverse() const;

    // Ry(y)·Rx(x)·Rz(z) from Euler degrees.
    static Quat euler(Vec3 degrees);
    static Quat euler(float x, float y, float z) { return euler(Vec3{x, y, z}); }
    // Back to Euler degrees, each in [0, 360); pitch from asin so it lies within ±90°.
    Vec3 eulerAngles() const;
    static Quat angleAxis(float degrees, Vec3 axis);
    // Rotation taking +z to forward and +y as close to up as possible; zero forward gives identity.
    static Quat lookRotation(Vec3 forward, Vec3 up = Vec3::up());
    static Quat fromToRotation(Vec3 from, Vec3 to);
    static float dot(const Quat& a, const Quat& b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
    static float angle(const Quat& a, const Quat& b);          // degrees in [0, 180]
    static Quat slerp(const Quat& a, const Quat& b, float t);  // t clamped to [0, 1]
    static Quat slerpUnclamped(const Quat& a, const Quat& b, float t);
    static Quat lerp(const Quat& a, const Quat& b, float t);  // normalised, t clamped
    // Turns from towards to by at most maxDegrees; lands exactly on to when within reach.
    static Quat rotateTowards(const Quat& from, const Quat& to, float maxDegrees);
};

// Column-major 4x4 matrix: m[column][row]; points are columns, so M * p.
struct Mat4 {
    float m[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
    static Mat4 identity() { return Mat4{}; }
    static Mat4 translate(Vec3 t);
    static Mat4 rotate(const Quat& q);
    static Mat4 scale(Vec3 s);
    static Mat4 trs(Vec3 t, const Quat& r, Vec3 s);
    // Left-handed perspective for a camera looking down +z; depth mapped to OpenGL's [-1, 1].
    static Mat4 perspective(float fovYDegrees, float aspect, float zNear, float zFar);
    static Mat4 orthographic(float left, float right, float bottom, float top, float zNear, float zFar);
    // View matrix of a camera at eye looking along its rotation's forward.
    static Mat4 lookAt(Vec3 eye, Vec3 target, Vec3 up);
    Mat4 operator*(const Mat4& b) const;
    Vec4 operator*(Vec4 v) const;
    Vec3 multiplyPoint(Vec3 p) const;     // full transform with perspective divide
    Vec3 multiplyPoint3x4(Vec3 p) const;  // affine transform, no divide
    Vec3 multiplyVector(Vec3 v) const;    // upper 3x3 only
    Mat4 inverse() const;                 // the zero matrix when singular
    Mat4 transposed() const;
    const float* data() const { return &m[0][0]; }
};

// Scalar helpers with the game's rules: clamp tests the minimum first, sign(0) is +1,
// interpolation factors clamp to [0, 1].
namespace mathf {
float clamp(float v, float lo, float hi);
int clamp(int v, int lo, int hi);
float clamp01(float v);
float lerp(float a, float b, float t);
float lerpUnclamped(float a, float b, float t);
float inverseLerp(float a, float b, float v);  // clamped to [0, 1]; 0 when a == b
float lerpAngle(float a, float b, float t);
float moveTowards(float current, float target, float maxDelta);
float moveTowardsAngle(float current, float target, float maxDelta);
float deltaAngle(float current, float target);  // shortest difference in (-180, 180]
float repeat(float t, float length);
float pingPong(float t, float length);
float sign(float v);  // +1 for 0
bool approximately(float a, float b);
float smoothStep(float from, float to, float t);
float smoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed, float deltaTime);
// Wraps an angle in degrees into [0, 360).
float wrap360(float degrees);
// Rounds halves away from zero (the whole-number display) and halves to even (roundToEven).
float roundHalfAway(float v);
float roundToEven(float v);
// Halves to even at that many decimals of the float's exact value (0.125 -> 0.12), done in double.
float roundDecimalsToEven(float v, int decimals);
// Float to int saturates outside the int range and gives 0 for NaN (never undefined behaviour).
int roundToInt(float v);  // halves to even, as the game's integer rounding
int floorToInt(float v);
int ceilToInt(float v);
int truncToInt(float v);  // toward zero
// 32-bit arithmetic done wide and wrapped, never signed overflow.
int32_t wrapAdd(int32_t a, int64_t b);
}  // namespace mathf

// Number display: whole-number format ("0"), rounding halves away from zero, never "-0".
std::string formatWhole(float v);
// Fixed decimals with halves to even ("F2" style) for displays that ask for it; ties are judged
// on the float's exact decimal value, and a value that shows as all zeros prints without '-'.
std::string formatFixedEven(float v, int decimals);
// Booleans shown as text read "True" and "False".
inline const char* formatBool(bool b) { return b ? "True" : "False"; }

}  // namespace miasto
