// A car body on wheel colliders over a wide ground, built in code so each test can vary the mass,
// the wheel count and what lies around it.
#pragma once

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"
#include "platform/scene/TestWorld.h"

namespace miasto::test {

constexpr float kStep = 0.02f;  // one physics step per frame
constexpr float kGravity = 9.81f;

struct RigOptions {
    float mass = 1250;
    int axles = 2;   // two wheels each, 2.6 units apart front to back in all
    float drop = 0;  // start this high above the resting height
    float spring = 35000;
    float damper = 4500;
    json extraCarComponents = json::array();
    json extraObjects = json::array();
    int wheelLayer = 0;
};

// Wheels of radius 0.35 with 0.3 of travel, mounted 0.41 above the car's origin, so that with the
// default springs the car rests with its origin near the ground.
inline json wheelObject(const std::string& id, Vec3 at, const RigOptions& o) {
    return {{"id", id},
            {"name", id},
            {"position", {at.x, at.y, at.z}},
            {"layer", o.wheelLayer},
            {"components",
             json::array({{{"type", "WheelCollider"},
                           {"radius", 0.35},
                           {"suspensionDistance", 0.3},
                           {"center", {0, 0.41, 0}},
                           {"suspensionSpring", {{"spring", o.spring}, {"damper", o.damper}, {"targetPosition", 0.5}}},
                           {"wheelModel", {{"ref", id + "Model"}}}}})},
            {"children", json::array({{{"id", id + "Model"}, {"name", id + "Model"}}})}};
}

inline json rigScene(const RigOptions& o = {}) {
    json wheels = json::array();
    for (int a = 0; a < o.axles; ++a) {
        const float z = o.axles == 1 ? 0.0f : 1.3f - 2.6f * float(a) / float(o.axles - 1);
        wheels.push_back(wheelObject("w" + std::to_string(a) + "L", {-0.85f, 0, z}, o));
        wheels.push_back(wheelObject("w" + std::to_string(a) + "R", {0.85f, 0, z}, o));
    }
    json car = {{"id", "car"},
                {"name", "Car"},
                {"position", {0, o.drop, 0}},
                {"components",
                 json::array({{{"type", "Rigidbody"}, {"mass", o.mass}},
                              {{"type", "BoxCollider"}, {"size", {1.8, 0.6, 4.0}}, {"center", {0, 0.8, 0}}}})},
                {"children", wheels}};
    for (const json& c : o.extraCarComponents) car["components"].push_back(c);
    json objects = json::array({{{"id", "ground"},
                                 {"name", "Ground"},
                                 {"position", {0, -0.5, 0}},
                                 {"components", json::array({{{"type", "BoxCollider"}, {"size", {400, 1, 400}}}})}},
                                car});
    for (const json& e : o.extraObjects) objects.push_back(e);
    return {{"name", "WheelRig"},
            {"physics", {{"fixedDeltaTime", kStep}, {"gravity", {0, -kGravity, 0}}}},
            {"objects", objects}};
}

inline Vec3 positionOf(GameObject* o) { return o->transform().position(); }

inline void expectNear(Vec3 a, Vec3 b, float tol) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

inline json& carComponent(json& scene, const std::string& type) {
    for (json& c : scene["objects"][1]["components"])
        if (c["type"] == type) return c;
    throw std::runtime_error("the rig's car has no " + type);
}

inline std::vector<WheelCollider*> wheelsOf(TestWorld& w) {
    return w.obj("car")->getComponentsInChildren<WheelCollider>(true);
}

inline void forEachWheel(TestWorld& w, const std::function<void(WheelCollider&)>& f) {
    for (WheelCollider* c : wheelsOf(w)) f(*c);
}

}  // namespace miasto::test
