// The houses fixture: a house for sale with its buyer, the city gate, a spawn mat, key cards with
// their icons on the interface, a card door and a switch; a player to walk about and a stranger.
#pragma once

#include <map>
#include <string>

#include "platform/framework/InputManager.h"
#include "platform/scene/ReflectionImpl.h"
#include "platform/scene/TestWorld.h"

namespace miasto::test {

// Counts the bound operations a zone runs.
class Counter : public Component {
public:
    int keyUsed = 0, opened = 0;
    void KeyUsed() { ++keyUsed; }
    void Opened() { ++opened; }
    static void reflect(Reflector<Counter>& r) {
        r.field("keyUsed", &Counter::keyUsed)
            .field("opened", &Counter::opened)
            .op("KeyUsed", &Counter::KeyUsed)
            .op("Opened", &Counter::Opened);
    }
};

class HouseWorld {
public:
    explicit HouseWorld(const std::map<std::string, int32_t>& profile = {},
                        json scene = readJson(fixture("profile/Houses.json"))) {
        if (!TypeRegistry::instance().find("Counter")) TypeRegistry::instance().add<Counter>("Counter");
        for (const auto& [k, v] : profile) w.store().setInt(k, v);
        w.load(scene);
        im = w.comp<InputManager>("uiCamera");
        w.frames(1);
    }
    int profile(const std::string& key) { return w.store().getInt(key); }
    GameObject* obj(const std::string& id) { return w.obj(id); }
    // Moves an object there and lets the physics see it.
    void put(const std::string& id, Vec3 at, int frames = 2) {
        w.obj(id)->transform().setPosition(at);
        w.frames(frames);
    }
    void walkAway(const std::string& id = "player") { put(id, {0, 0, -20}); }
    // The keyboard's interact key pressed for one frame.
    void tapInteract() {
        w.engine().input().tapButton("Auto");
        w.frames(2);
    }
    // The on-screen button pressed and still held.
    void holdOnScreen() { im->WejdzAuto(); }
    void releaseOnScreen() { im->OdcisnijWejdzAuto(); }

    TestWorld w;
    InputManager* im = nullptr;
};

}  // namespace miasto::test
