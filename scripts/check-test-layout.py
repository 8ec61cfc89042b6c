#!/usr/bin/env python3
"""Checks that tests/ mirrors the code it tests.

- Every folder under tests/ holding test sources is the mirror of a folder of the code:
  tests/app/... of app/..., any other tests/X of src/X (tests/determinism, the whole game's pinned
  run, is the one folder standing for no single library).
- Every test file tests something of its mirrored folder: it includes a header from that folder
  (or from below it), directly or through a helper header of tests/, names one of its component
  types in a scene it builds, or plays fixtures kept under tests/scenes/ by the same name. The test
  harness (the test world, the dump, the probe, the test components) is how tests drive the game,
  not what they test: it counts only for a test that includes nothing else of the code. A test
  that runs the built program, or puts the whole game together from the registry as the program
  does, tests app/; one that plays the whole city tests the world.
- Every test file is built by some test program (named in a CMakeLists.txt of tests/ or in the
  root CMakeLists.txt), so a moved or added file cannot drop out of the suite unseen.

Usage: check-test-layout.py [ROOT]   (exit status 1 and one line per fault when the layout is off)
"""
import os
import re
import sys

WHOLE_GAME = {"determinism"}
HARNESS = {
    "platform/scene/TestWorld.h",
    "platform/scene/TestComponents.h",
    "platform/engine/Dump.h",
    "platform/engine/Probe.h",
}
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.M)
FIXTURE = re.compile(r'(?:fixture|carScene|scene)\w*\(\s*"([\w/.-]+)"')
COMPONENT = re.compile(r'"type"\s*[,:]\s*"(\w+)"')


def class_files(root):
    """Every header of the code by its class name: name -> paths relative to ROOT."""
    found = {}
    for top in ("src", "app"):
        for folder, _, files in os.walk(os.path.join(root, top)):
            for f in files:
                if f.endswith(".h"):
                    found.setdefault(f[:-2], []).append(os.path.relpath(os.path.join(folder, f), root))
    return found


def code_folder(root, test_dir):
    """The folder of the code tests/<test_dir> mirrors (relative to ROOT), or None."""
    parts = test_dir.split("/")
    if parts[0] == "app":
        return "/".join(parts)
    return "/".join(["src"] + parts)


def resolve(root, including_dir, name):
    """The file an include names: beside the includer, under tests/, src/ or the root."""
    for base in (including_dir, os.path.join(root, "tests"), os.path.join(root, "src"), root,
                 os.path.join(root, "app")):
        path = os.path.normpath(os.path.join(base, name))
        if os.path.isfile(path):
            return path
    return None


def subjects(root, path, classes, seen=None):
    """The code headers a test file reaches (as paths relative to ROOT), through tests' helpers,
    those of the harness apart, and the fixtures it names."""
    seen = set() if seen is None else seen
    if path in seen:
        return set(), set(), set(), []
    seen.add(path)
    text = open(path, encoding="utf-8").read()
    found, harness, fixtures = set(), set(), FIXTURE.findall(text)
    named = set()
    for component in COMPONENT.findall(text):
        named.update(classes.get(component, []))
    if "MIASTO_EXE" in text or "MIASTO_BUILD_DIR" in text:
        named.add("app/main.cpp")
    if re.search(r'#\s*include\s*"registry/', text):
        named.add("app/main.cpp")
    if "scenes/MiastoBeta.json" in text:
        named.add("src/world/")
    for name in INCLUDE.findall(text):
        target = resolve(root, os.path.dirname(path), name)
        if target is None:
            continue
        rel = os.path.relpath(target, root)
        if rel.startswith("tests" + os.sep):
            if os.path.relpath(target, os.path.join(root, "tests")) in HARNESS:
                harness.add(os.path.join("src", os.path.relpath(target, os.path.join(root, "tests"))))
                continue
            more, more_named, more_harness, more_fixtures = subjects(root, target, classes, seen)
            found |= more
            named |= more_named
            harness |= more_harness
            fixtures += more_fixtures
        elif os.path.relpath(target, os.path.join(root, "src")) in HARNESS:
            harness.add(rel)
        else:
            found.add(rel)
    return found, named, harness, fixtures


def built_sources(root):
    listed = ""
    for folder, _, files in os.walk(os.path.join(root, "tests")):
        if "CMakeLists.txt" in files:
            listed += open(os.path.join(folder, "CMakeLists.txt"), encoding="utf-8").read()
    listed += open(os.path.join(root, "CMakeLists.txt"), encoding="utf-8").read()
    return listed


def check(root):
    faults = []
    tests = os.path.join(root, "tests")
    listed = built_sources(root)
    classes = class_files(root)
    for folder, _, files in sorted(os.walk(tests)):
        sources = sorted(f for f in files if f.endswith(".cpp"))
        rel_dir = os.path.relpath(folder, tests)
        if not sources or rel_dir.split(os.sep)[0] == "scenes":
            continue
        rel_dir = rel_dir.replace(os.sep, "/")
        whole_game = rel_dir.split("/")[0] in WHOLE_GAME
        mirror = code_folder(root, rel_dir)
        if not whole_game and not os.path.isdir(os.path.join(root, mirror)):
            faults.append(f"tests/{rel_dir}/: mirrors no folder of the code ({mirror}/ does not exist)")
            continue
        for name in sources:
            path = os.path.join(folder, name)
            if not re.search(r"(^|[\s/])" + re.escape(name) + r"\b", listed):
                faults.append(f"tests/{rel_dir}/{name}: built by no test program")
            if whole_game or not name.endswith("Test.cpp"):
                continue
            included, named, harness, fixtures = subjects(root, path, classes)
            reached = included | named | (set() if included else harness)
            if any(r.startswith(mirror + "/") for r in reached):
                continue
            scene_dir = rel_dir.split("/")[-1]
            if any(f.startswith(scene_dir + "/") for f in fixtures):
                continue
            where = sorted({os.path.dirname(r) for r in reached}) or ["nothing of the code"]
            faults.append(f"tests/{rel_dir}/{name}: tests nothing of {mirror}/ (it reaches {', '.join(where)})")
    return faults


def self_test():
    """Plants misplaced tests in a scratch copy of a tiny layout and expects each one caught."""
    import tempfile

    def write(base, rel, text=""):
        path = os.path.join(base, rel)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w", encoding="utf-8") as f:
            f.write(text)

    with tempfile.TemporaryDirectory() as base:
        write(base, "CMakeLists.txt", "")
        for header in ("src/platform/audio/Mixer.h", "src/platform/render/Gl.h", "src/platform/engine/Dump.h", "src/platform/ui/Ui.h", "src/ai/Brain.h",
                       "src/platform/scene/TestWorld.h", "app/Cli.h"):
            write(base, header)
        write(base, "tests/platform/scene/TestWorld.h", '#include "platform/scene/TestWorld.h"\n')
        write(base, "tests/platform/audio/Fixture.h", '#include "platform/audio/Mixer.h"\n')
        good = {
            "tests/platform/audio/MixerTest.cpp": '#include "Fixture.h"\n',
            "tests/platform/ui/UiTest.cpp": '#include "platform/ui/Ui.h"\n#include "platform/engine/Dump.h"\n',
            "tests/ai/ChaseTest.cpp": '#include "platform/scene/TestWorld.h"\nfixture("ai/chase.json");\n',
            "tests/app/CliTest.cpp": '#include "Cli.h"\n',
            "tests/determinism/PinTest.cpp": "",
            "tests/platform/engine/DumpTest.cpp": '#include "platform/engine/Dump.h"\n',
            "tests/platform/audio/SceneTest.cpp": '#include "platform/scene/TestWorld.h"\n{"type", "Mixer"}\n',
        }
        bad = {
            "tests/platform/render/SoundTest.cpp": '#include "platform/audio/Mixer.h"\n',
            "tests/ai/UiOnlyTest.cpp": '#include "platform/ui/Ui.h"\n#include "platform/scene/TestWorld.h"\n',
            "tests/platform/ui/WorldOnlyTest.cpp": '#include "platform/scene/TestWorld.h"\n',
            "tests/platform/engine/UiTest.cpp": '#include "platform/engine/Dump.h"\n#include "platform/ui/Ui.h"\n',
            "tests/ai/wheeled/WheelTest.cpp": '#include "ai/Brain.h"\n',
            "tests/ai/OtherFixtureTest.cpp": '#include "platform/scene/TestWorld.h"\nfixture("world/a.json");\n',
        }
        for rel, text in {**good, **bad}.items():
            write(base, rel, text)
        names = " ".join(os.path.basename(r) for r in {**good, **bad})
        write(base, "tests/CMakeLists.txt", f"miasto_test(all SOURCES {names})\n")
        write(base, "tests/ai/UnbuiltTest.cpp", '#include "ai/Brain.h"\n')
        faults = check(base)
        expected = [r if "wheeled" not in r else "tests/ai/wheeled/" for r in bad]
        expected.append("UnbuiltTest.cpp: built by no test program")
        missed = [e for e in expected if not any(e in f for f in faults)]
        wrong = [f for f in faults if any(f.startswith(g + ":") for g in good)]
        print(f"test layout self-test: {len(expected) - len(missed)} of {len(expected)} caught, "
              f"{len(wrong)} good files refused")
        for m in missed:
            print("  missed:", m)
        for w in wrong:
            print("  refused:", w)
        return not missed and not wrong


def main():
    args = sys.argv[1:]
    if args and args[0] == "--self-test":
        return 0 if self_test() else 1
    root = args[0] if args else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
    faults = check(os.path.abspath(root))
    for f in faults:
        print(f)
    if faults:
        print(f"{len(faults)} test files out of place")
        return 1
    print("tests/ mirrors the code")
    return 0


if __name__ == "__main__":
    sys.exit(main())
