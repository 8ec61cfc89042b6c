// A scene read from JSON written inline in a test, with the drawing and interface types
// registered; stepped by hand.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>

#include "platform/render/components/RenderTypes.h"
#include "platform/scene/SceneLoader.h"
#include "platform/ui/UiTypes.h"

namespace miasto::testing {

class SceneFixture {
public:
    explicit SceneFixture(const nlohmann::json& objects, const nlohmann::json& templates = nlohmann::json::array()) {
        registerUiTypes();
        registerRenderTypes();
        nlohmann::json doc = {{"name", "RenderTest"}, {"objects", objects}, {"templates", templates}};
        scene = loadSceneJson(doc, "render-test.json", Services{}, &time);
        scene->begin();
    }

    // One frame's per-frame step, dt seconds long.
    void step(float dt = 1.0f / 60) {
        time.deltaTime = dt;
        scene->runPendingStarts();
        scene->dispatchUpdate();
        time.time += dt;
        ++time.frameCount;
    }

    template <class T> T* component(const std::string& id) const {
        GameObject* o = scene->findById(id);
        return o ? o->getComponent<T>() : nullptr;
    }

    Time time;
    std::unique_ptr<Scene> scene;
};

}  // namespace miasto::testing
