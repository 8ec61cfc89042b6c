// Wheeled-car test scenes: a fixture from tests/scenes/wheeled/ with the game's wheeled-car
// template put into its templates, as the city generator does, and the car's parts by name.
#pragma once

#include <functional>
#include <stdexcept>
#include <string>

#include "platform/framework/InputManager.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"
#include "platform/scene/TestWorld.h"
#include "vehicles/CharacterEnterCarKola.h"
#include "vehicles/PrawedrzwiskryptKola.h"
#include "vehicles/WheelVehicle.h"

namespace miasto::test {

constexpr float kStep = 0.02f;  // one physics step per frame keeps the arithmetic exact

inline json wheeledCarTemplate() {
    return readJson(std::string(MIASTO_SOURCE_DIR) + "/scenes/templates/WheeledCar.json");
}

inline json wheeledScene(const std::string& name = "Road.json") {
    json scene = readJson(fixture("wheeled/" + name));
    scene["templates"].push_back(wheeledCarTemplate());
    return scene;
}

inline Vec3 positionOf(GameObject* o) { return o->transform().position(); }

// The car with id `car` in a loaded wheeled scene.
struct Car {
    TestWorld& w;
    std::string id = "car";
    GameObject* root() const { return w.obj(id); }
    WheelVehicle& vehicle() const { return *w.comp<WheelVehicle>(id); }
    Rigidbody& body() const { return *w.comp<Rigidbody>(id); }
    WheelCollider& wheel(const std::string& name) const { return *w.comp<WheelCollider>(id + "/wheel" + name); }
    CharacterEnterCarKola& left() const { return *w.comp<CharacterEnterCarKola>(id + "/wheeledDoorL"); }
    PrawedrzwiskryptKola& right() const { return *w.comp<PrawedrzwiskryptKola>(id + "/wheeledDoorR"); }
    float forwardSpeed() const { return root()->transform().inverseTransformDirection(body().velocity()).z; }
    // What getting in does to the car, without the doors: the vehicle on and the body free.
    void takeWheel() const {
        vehicle().setEnabled(true);
        vehicle().isPlayer = true;
        body().constraints = ConstraintFlags{};
    }
};

inline InputManager& inputManager(TestWorld& w) { return *w.comp<InputManager>("uiCamera"); }

}  // namespace miasto::test
