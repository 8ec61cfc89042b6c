// Car test scenes: a fixture from tests/scenes/vehicles/ with the game's hover-car template put
// into its templates, as the city generator does.
#pragma once

#include <functional>
#include <stdexcept>
#include <string>

#include "platform/scene/TestWorld.h"

namespace miasto::test {

inline json hoverCarTemplate() { return readJson(std::string(MIASTO_SOURCE_DIR) + "/scenes/templates/HoverCar.json"); }

inline json carScene(const std::string& name) {
    json scene = readJson(fixture("vehicles/" + name));
    scene["templates"].push_back(hoverCarTemplate());
    return scene;
}

}  // namespace miasto::test

namespace miasto::test {

inline void expectNear(Vec3 a, Vec3 b, float tol) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

inline Vec3 positionOf(GameObject* o) { return o->transform().position(); }

// The object with that id in the loaded scene's "objects", for changing a fixture before loading.
inline json& objectById(json& scene, const std::string& id) {
    std::function<json*(json&)> find = [&](json& list) -> json* {
        for (json& o : list) {
            if (o.value("id", std::string()) == id) return &o;
            if (o.contains("children"))
                if (json* f = find(o["children"])) return f;
        }
        return nullptr;
    };
    json* o = find(scene["objects"]);
    if (!o) throw std::runtime_error("fixture has no object " + id);
    return *o;
}

inline json& componentOf(json& object, const std::string& type) {
    for (json& c : object["components"])
        if (c["type"] == type) return c;
    throw std::runtime_error("fixture object has no " + type);
}

// The interface's place for the doors' "get in" prompts.
inline void addPromptLabel(json& scene) {
    scene["objects"].push_back({{"id", "label"},
                                {"name", "PromptLabel"},
                                {"components",
                                 {{{"type", "RectTransform"}},
                                  {{"type", "Text"}},
                                  {{"type", "PromptLabel"}, {"label", {{"ref", "label"}}}}}}});
}

}  // namespace miasto::test
