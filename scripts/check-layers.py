#!/usr/bin/env python3
"""Fails when an #include crosses the code's layers the wrong way.

The layers, bottom to top: the platform libraries (src/platform/*), the game's subsystems
(src/profile, vehicles, ... framework_ext), the registry of every component type (src/registry),
the program (app/). Tests, benchmarks and fuzz targets sit on top and may include anything.

Two kinds of rule:
- fixed ones: platform code never includes game, registry or app headers; game code never includes
  the registry or app; the registry never includes app; nothing under src/ or app/ includes tests.
- inside the platform and from the game down to it, a folder may include only the folders of the
  libraries its own library links (directly or through others), as src/CMakeLists.txt declares
  them: the includes follow the build, so a header reached without its library fails here first.
- the outside libraries' headers (<...>) belong to the platform folder that wraps each library
  (THIRD_PARTY below): the window library's and GL's to render and window, the physics engines' to
  physics, the navigation library's to nav, the database's to store and services; the game and
  the framework use them only through the platform. JSON is everyone's; the standard and system
  headers are not checked.

Usage: scripts/check-layers.py [ROOT]   (ROOT defaults to the checkout this script lives in)
"""
import os
import re
import sys

GAME = ["profile", "vehicles", "gadgets", "ai", "missions", "world", "camera", "frontend",
        "framework_ext"]
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')
SYSTEM_INCLUDE = re.compile(r'^\s*#\s*include\s*<([^>]+)>')

# Outside library -> (how its headers are named, the folders that may include them). A folder
# listed takes in its subfolders; "tests" stands for tests/, bench/ and fuzz/, which may include
# anything.
THIRD_PARTY = [
    ("SDL", r"SDL2?/|SDL\.h$|SDL_", ["src/platform/render", "src/platform/window",
                                      "src/platform/audio/backend"]),
    ("OpenGL", r"GL/|GLES\d?/|EGL/|KHR/|epoxy/", ["src/platform/render"]),
    ("the interface library", r"imgui|backends/imgui", ["src/platform/render"]),
    ("the image library", r"stb_|stb/", ["src/platform/render"]),
    ("Bullet", r"bt[A-Z]|Bullet[A-Za-z0-9]*/|LinearMath/", ["src/platform/physics"]),
    ("Box2D", r"box2d/", ["src/platform/physics"]),
    ("Recast/Detour", r"Recast|Detour", ["src/platform/nav"]),
    ("SQLite", r"sqlite3", ["src/platform/store", "src/platform/services"]),
    ("simdjson", r"simdjson", ["src/platform/scene"]),
    ("spdlog", r"spdlog/|fmt/", ["src/platform"]),
    ("CLI11", r"CLI/", ["app"]),
    ("the test and benchmark libraries", r"gtest/|gmock/|benchmark/", []),
]


def third_party(header):
    """(library, folders that may include it) for an outside library's header, or None."""
    for library, pattern, owners in THIRD_PARTY:
        if re.match(pattern, header):
            return library, owners
    return None


def parse_libraries(root):
    """Library name -> (folder relative to root, [direct deps]) from src/CMakeLists.txt."""
    text = open(os.path.join(root, "src", "CMakeLists.txt"), encoding="utf-8").read()
    text = re.sub(r"#[^\n]*", "", text)
    variables = {"CMAKE_CURRENT_SOURCE_DIR": "src"}
    for name, value in re.findall(r"set\(\s*(\w+)\s+([^\s)]+)\s*\)", text):
        variables[name] = value

    def expand(s):
        for _ in range(4):
            s = re.sub(r"\$\{(\w+)\}", lambda m: variables.get(m.group(1), m.group(0)), s)
        return s

    libraries = {}
    for args in re.findall(r"miasto_library\(([^)]*)\)", text):
        words = args.split()
        if len(words) < 2:
            continue
        if "$" in words[0]:
            continue
        deps = words[words.index("DEPS") + 1:] if "DEPS" in words else []
        libraries[words[0]] = (expand(words[1]), deps)
    # The game's subsystems are declared in one loop: game_${sub} for each folder.
    loop = re.search(r"foreach\(\s*sub\s+([^)]*)\)(.*?)endforeach", text, re.S)
    if loop:
        inner = re.search(r"miasto_library\(([^)]*)\)", loop.group(2))
        if inner:
            words = inner.group(1).split()
            deps = words[words.index("DEPS") + 1:] if "DEPS" in words else []
            for sub in loop.group(1).split():
                variables["sub"] = sub
                libraries[expand(words[0])] = (expand(words[1]), [expand(d) for d in deps])
    return libraries


def reachable(libraries, name):
    seen, todo = set(), [name]
    while todo:
        lib = todo.pop()
        if lib in seen:
            continue
        seen.add(lib)
        for dep in libraries.get(lib, ("", []))[1]:
            dep = dep.strip('"')
            for part in re.split(r"[,:<>$]", dep):
                if part in libraries:
                    todo.append(part)
    return seen


def classify(rel, folders):
    """('platform'|'game'|'registry'|'app'|'top', library or None) for a file under root."""
    parts = rel.split("/")
    if parts[0] == "app":
        return "app", None
    if parts[0] in ("tests", "bench", "fuzz"):
        return "top", None
    if parts[0] != "src" or len(parts) < 3:
        return None, None
    library = None
    best = -1
    for name, folder in folders.items():
        if (rel + "/").startswith(folder + "/") and len(folder) > best:
            library, best = name, len(folder)
    if parts[1] == "platform":
        return "platform", library
    if parts[1] == "registry":
        return "registry", library
    if parts[1] in GAME:
        return "game", library
    return None, library


def resolve(root, including, target):
    """The file an #include "target" in `including` names, relative to root, or None."""
    here = os.path.dirname(including)
    for base in (here, "src", "app", "tests"):
        path = os.path.normpath(os.path.join(base, target))
        if os.path.isfile(os.path.join(root, path)):
            return path.replace(os.sep, "/")
    # A header not found (not generated yet, or misspelt) still names its layer by its path.
    first = target.split("/")[0]
    if first in GAME + ["platform", "registry"] and "/" in target:
        return "src/" + target
    return None


FORBIDDEN = {
    "platform": {"game", "registry", "app", "top"},
    "game": {"registry", "app", "top"},
    "registry": {"app", "top"},
    "app": {"top"},
}


def check(root):
    libraries = parse_libraries(root)
    folders = {name: folder for name, (folder, _) in libraries.items()}
    allowed = {name: reachable(libraries, name) for name in libraries}
    problems = []
    for top in ("src", "app", "tests", "bench", "fuzz"):
        for directory, _, files in os.walk(os.path.join(root, top)):
            for file in sorted(files):
                if not file.endswith((".h", ".hpp", ".cpp", ".cc", ".inl")):
                    continue
                rel = os.path.relpath(os.path.join(directory, file), root).replace(os.sep, "/")
                layer, library = classify(rel, folders)
                if layer is None or layer == "top":
                    continue
                with open(os.path.join(root, rel), encoding="utf-8", errors="replace") as f:
                    lines = f.readlines()
                for number, line in enumerate(lines, 1):
                    system = SYSTEM_INCLUDE.match(line)
                    owned = third_party(system.group(1)) if system else None
                    if owned and not any((rel + "/").startswith(o + "/") for o in owned[1]):
                        owners = ", ".join(owned[1]) or "tests, benchmarks and fuzz targets"
                        problems.append(f"{rel}:{number}: includes <{system.group(1)}>: only {owners}"
                                        f" may use {owned[0]} directly")
                        continue
                    m = INCLUDE.match(line)
                    if not m:
                        continue
                    target = resolve(root, rel, m.group(1))
                    if target is None:
                        continue
                    to_layer, to_library = classify(target, folders)
                    where = f"{rel}:{number}: includes {m.group(1)}"
                    if to_layer in FORBIDDEN.get(layer, set()):
                        problems.append(f"{where}: {layer} code never includes {to_layer} code")
                    elif (layer in ("platform", "game") and to_layer == "platform" and library
                          and to_library and to_library not in allowed[library]):
                        problems.append(f"{where}: {library} does not link {to_library}"
                                        " (src/CMakeLists.txt)")
    return problems


def self_test():
    """Plants bad includes in a small copy of the layout and expects each one to be caught."""
    import tempfile
    cmake = """set(P ${CMAKE_CURRENT_SOURCE_DIR}/platform)
miasto_library(platform_core ${P}/core DEPS spdlog::spdlog)
miasto_library(platform_scene ${P}/scene DEPS platform_core)
miasto_library(platform_render ${P}/render DEPS platform_scene)
set(G ${CMAKE_CURRENT_SOURCE_DIR})
foreach(sub world camera)
  miasto_library(game_${sub} ${G}/${sub} DEPS platform_scene)
endforeach()
miasto_library(miasto_components ${G}/registry DEPS game_world platform_scene)
"""
    files = {
        "src/platform/core/Math.h": "",
        "src/platform/scene/Scene.h": '#include "platform/core/Math.h"\n',
        "src/platform/render/Gl.h": '#include "platform/scene/Scene.h"\n#include <SDL2/SDL.h>\n'
                                    '#include <epoxy/gl.h>\n',
        "src/platform/physics/Body.cpp": "#include <btBulletDynamicsCommon.h>\n#include <box2d/box2d.h>\n",
        "src/world/Door.h": '#include "platform/scene/Scene.h"\n#include "camera/Cam.h"\n'
                            "#include <nlohmann/json.hpp>\n#include <vector>\n",
        "src/camera/Cam.h": "",
        "src/registry/All.h": '#include "world/Door.h"\n',
        "app/Main.h": '#include "registry/All.h"\n#include <CLI/CLI.hpp>\n',
        "tests/Fixture.h": '#include "app/Main.h"\n#include <gtest/gtest.h>\n#include <SDL.h>\n',
    }
    planted = [
        ("src/platform/scene/Bad.h", '#include "world/Door.h"', "platform code never includes game"),
        ("src/platform/core/Bad.h", '#include "platform/scene/Scene.h"', "platform_core does not link"),
        ("src/world/Bad.h", '#include "platform/render/Gl.h"', "game_world does not link"),
        ("src/camera/Bad.cpp", '#include "registry/All.h"', "game code never includes registry"),
        ("src/platform/scene/Bad2.h", '#include "../../../app/Main.h"', "never includes app"),
        ("src/registry/Bad.h", '#include "Main.h"', "registry code never includes app"),
        ("app/Bad.h", '#include "Fixture.h"', "app code never includes top"),
        ("src/world/Bad.cpp", "#include <SDL2/SDL_keyboard.h>", "may use SDL directly"),
        ("src/platform/framework/Bad.cpp", "#include <btBulletDynamicsCommon.h>", "may use Bullet"),
        ("src/camera/Bad.h", " #  include <GL/gl.h>", "may use OpenGL"),
        ("src/platform/scene/Bad.cpp", "#include <DetourNavMesh.h>", "may use Recast/Detour"),
        ("src/platform/core/Bad.cpp", "#include <sqlite3.h>", "may use SQLite"),
        ("src/vehicles/Bad.cpp", "#include <fmt/format.h>", "may use spdlog"),
        ("src/platform/physicsx/Bad.cpp", "#include <box2d/box2d.h>", "may use Box2D"),
        ("src/platform/core/Bad2.cpp", "#include <gtest/gtest.h>", "tests, benchmarks and fuzz"),
        ("app/Bad2.cpp", "#include <benchmark/benchmark.h>", "tests, benchmarks and fuzz"),
    ]

    def build(directory, extra):
        for rel, text in list(files.items()) + extra:
            path = os.path.join(directory, rel)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "w", encoding="utf-8") as f:
                f.write(text)
        with open(os.path.join(directory, "src", "CMakeLists.txt"), "w", encoding="utf-8") as f:
            f.write(cmake)

    failures = 0
    with tempfile.TemporaryDirectory() as clean:
        build(clean, [])
        if check(clean):
            print("self-test: the clean layout was refused:", check(clean))
            failures += 1
    for rel, line, expected in planted:
        with tempfile.TemporaryDirectory() as tree:
            build(tree, [(rel, line + "\n")])
            problems = check(tree)
            if len(problems) != 1 or expected not in problems[0]:
                print(f"self-test: {rel} with {line} gave {problems}, expected '{expected}'")
                failures += 1
    print(f"layer check self-test: {len(planted) - failures} of {len(planted)} planted includes caught"
          if failures == 0 else "layer check self-test failed")
    return 1 if failures else 0


def main():
    if sys.argv[1:] == ["--self-test"]:
        return self_test()
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..")
    root = os.path.abspath(root)
    problems = check(root)
    for p in problems:
        print(p)
    if problems:
        print(f"layer check: {len(problems)} include(s) cross the layers the wrong way")
        return 1
    print("layer check: every include goes down the layers")
    return 0


if __name__ == "__main__":
    sys.exit(main())
