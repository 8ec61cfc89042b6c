// miasto-bake-nav: bakes a scene's navigation mesh ahead of time into a folder, under the name the
// game looks for when MIASTO_NAV_CACHE points at that folder. It loads the scene as the game would,
// bakes the mesh from its static colliders and says how long the bake took.
#include <CLI/CLI.hpp>

#include <chrono>
#include <cstdio>
#include <string>

#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/nav/NavSystem.h"
#include "platform/scene/SceneLoader.h"
#include "registry/AllComponents.h"

using namespace miasto;

int main(int argc, char** argv) {
    CLI::App app{"miasto-bake-nav: bake a scene's navigation mesh ahead of time"};
    std::string scene, out, scenesDir = MIASTO_SOURCE_SCENES;
    app.add_option("scene", scene, "a scene name in the scenes folder or a path to a .json file")->required();
    app.add_option("out", out, "folder the mesh is written to (the game reads it through MIASTO_NAV_CACHE)")
        ->required();
    app.add_option("--scenes", scenesDir, "folder where scene names are looked up");
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return app.exit(e) == 0 ? 0 : 2;
    }

    registerAllComponents();
    logging::setConsoleEnabled(false);
    NavSystem::cacheDirectory().clear();  // load the scene without reading or writing any stored mesh
    EngineOptions options;
    options.scenesDir = scenesDir;
    Engine engine(options);
    try {
        engine.start(scene);
    } catch (const SceneLoadError& e) {
        std::fprintf(stderr, "miasto-bake-nav: %s\n", e.what());
        return 3;
    }
    const NavGeometry geometry = NavSystem::gather(*engine.scene());
    if (geometry.empty()) {
        std::fprintf(stderr, "miasto-bake-nav: scene '%s' has no static colliders to walk on\n", scene.c_str());
        return 1;
    }
    NavMesh mesh;
    const NavBuildSettings settings = NavSystem::of(*engine.scene())->settings;
    const auto t0 = std::chrono::steady_clock::now();
    const NavStatus status = mesh.build(geometry, settings);
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    if (status != NavStatus::Ok) {
        std::fprintf(stderr, "miasto-bake-nav: the navigation mesh of '%s' could not be built\n", scene.c_str());
        return 1;
    }
    const std::string name = NavSystem::cacheFileName(geometry, settings);
    if (!NavSystem::writeCacheFile(mesh, out, name)) {
        std::fprintf(stderr, "miasto-bake-nav: cannot write %s/%s\n", out.c_str(), name.c_str());
        return 1;
    }
    std::printf("%s: %zu triangles, %d polygons, baked in %.1f ms, written to %s/%s\n", scene.c_str(),
                geometry.triangles.size() / 3, mesh.polygonCount(), ms, out.c_str(), name.c_str());
    return 0;
}
