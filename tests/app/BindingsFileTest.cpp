// The player's key bindings file: written with the defaults on first run, read back when edited,
// and a broken one falls back to the defaults.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>

#include "BindingsFile.h"
#include "platform/core/Log.h"

namespace {

using namespace miasto;

// The path lies two folders deep, as in <temp>/miasto-keys-123/miasto/bindings.json, and nothing
// is created here. The first load has to make the missing folders itself. Tests clean up by
// removing the parent's parent, which is the random folder; one level less would leave that folder
// behind.
std::filesystem::path tempFile() {
    std::random_device rd;
    return std::filesystem::temp_directory_path() / ("miasto-keys-" + std::to_string(rd())) / "miasto" /
        "bindings.json";
}

TEST(BindingsFile, FirstRunWritesTheDefaultsAnEditIsReadBackAndABrokenFileFallsBack) {
    logging::setConsoleEnabled(false);
    auto path = tempFile();
    InputBindings first = loadBindings(path.string());
    EXPECT_EQ(first.keyButtons.at("e"), "Auto");
    // Loading alone must have created the file, since nothing has been saved explicitly at this
    // point.
    ASSERT_TRUE(std::filesystem::exists(path));

    // The unnamed stream is destroyed at the end of the statement, so the text is flushed and the
    // file closed before it is loaded below. Opening it this way also discards the defaults
    // written by the first run.
    std::ofstream(path) << R"({"keys": {"f": "Auto", "space": "Jump"},
                              "axes": [{"axis": "Vertical", "negative": "k", "positive": "i"}]})";
    InputBindings edited = loadBindings(path.string());
    EXPECT_EQ(edited.keyButtons.at("f"), "Auto");
    // A valid "keys" section replaces the default one instead of being merged into it: "e" was
    // bound to Auto by default, the file does not list it, so it is unbound.
    EXPECT_EQ(edited.keyButtons.count("e"), 0u);
    // The same holds for axes: one entry in the file leaves exactly one axis. This must stop the
    // test on failure, because the next line indexes the first element.
    ASSERT_EQ(edited.keyAxes.size(), 1u);
    EXPECT_EQ(edited.keyAxes[0].positiveKey, "i");

    std::ofstream(path) << "{ not json";
    InputBindings broken = loadBindings(path.string());
    EXPECT_EQ(broken.keyButtons.at("e"), "Auto");
    std::filesystem::remove_all(path.parent_path().parent_path());
}

// A warning counts only when its text contains both strings; other levels are skipped. Captured
// lines pile up across calls, so clear them before the action whose warnings are to be counted.
int warningsMentioning(const std::string& a, const std::string& b) {
    int n = 0;
    for (const LogLine& l : logging::captured())
        n += l.level == LogLevel::Warning && l.text.find(a) != std::string::npos && l.text.find(b) != std::string::npos;
    return n;
}

// A section of the wrong shape is reported and its defaults stay; the rest of the file still counts.
TEST(BindingsFile, SectionsOfTheWrongShapeKeepTheirDefaults) {
    logging::setConsoleEnabled(false);
    // An object without sections gives the plain defaults, which serve as the yardstick for each
    // malformed section below.
    const InputBindings defaults = parseBindings("{}", "b.json");
    // These are raw JSON values spliced in after "keys", for example {"keys": 5, "fullscreen":
    // "F12"}. The document as a whole stays valid JSON, so only the section is at fault and the
    // whole-file fallback does not come into play.
    for (const char* keys : {"null", "\"e\"", "[\"e\", \"w\"]", "5"}) {
        SCOPED_TRACE(keys);
        // Without clearing in each round, the warning of the previous value would be counted again
        // and the expected 1 would become 2.
        logging::clearCaptured();
        InputBindings b = parseBindings(std::string(R"({"keys": )") + keys + R"(, "fullscreen": "F12"})", "b.json");
        EXPECT_EQ(b.keyButtons, defaults.keyButtons);
        EXPECT_EQ(b.keyButtons.count("0"), 0u) << "an array must not bind keys named by its positions";
        // The section after the bad one is still applied, and the key name is stored in lower
        // case.
        EXPECT_EQ(b.fullscreenKey, "f12");
        EXPECT_EQ(warningsMentioning("b.json", "'keys'"), 1);
    }
    // Each text gives one section the wrong type: an object where a list belongs, a list where an
    // object belongs, and a number where a key name belongs.
    for (const char* other : {R"({"axes": {"axis": "Vertical"}})", R"({"buttons": ["a"]})", R"({"fullscreen": 11})"}) {
        SCOPED_TRACE(other);
        logging::clearCaptured();
        InputBindings b = parseBindings(other, "b.json");
        EXPECT_EQ(b.keyAxes.size(), defaults.keyAxes.size());
        EXPECT_EQ(b.controllerButtons, defaults.controllerButtons);
        // The number 11 is not turned into a key name; f11 is simply the default that stayed.
        EXPECT_EQ(b.fullscreenKey, "f11");
        EXPECT_EQ(warningsMentioning("b.json", ""), 1);
    }
}

TEST(BindingsFile, NamesAreMatchedWithoutRegardToCaseAndEachUnknownOneIsReportedOnce) {
    logging::setConsoleEnabled(false);
    logging::clearCaptured();
    // "Esc" is not a known key name (the tests below use "escape") and "Turbo" is not a known
    // button. "Esc" appears both as a key and as an axis end, to check that one warning covers
    // both places.
    InputBindings b = parseBindings(R"({"keys": {"F": "Auto", "Left Shift": "Drift", "Esc": "Pause", "P": "Pause"},
                                        "buttons": {"Y": "Boost", "START": "Pause", "Turbo": "Jump"},
                                        "axes": [{"axis": "Vertical", "negative": "K", "positive": "Esc"},
                                                 {"axis": "Horizontal", "negative": "J", "positive": "L"}]})",
                                    "mine.json");
    // The whole map is compared, so a leftover entry for "Esc" would fail. Pause keeps its other
    // key, "p".
    EXPECT_EQ(b.keyButtons,
              (std::map<std::string, std::string>{{"f", "Auto"}, {"left shift", "Drift"}, {"p", "Pause"}}));
    EXPECT_EQ(
        b.controllerButtons,
        (std::map<ControllerButton, std::string>{{ControllerButton::Y, "Boost"}, {ControllerButton::Start, "Pause"}}));
    // Vertical has one unknown end and is dropped whole, not kept with only its "k" side.
    // Horizontal therefore moves up to index 0.
    ASSERT_EQ(b.keyAxes.size(), 1u);
    EXPECT_EQ(b.keyAxes[0].negativeKey, "j");
    // The warning quotes the name as the file spells it, not in lower case.
    EXPECT_EQ(warningsMentioning("mine.json", "'Esc'"), 1) << "named in keys and in axes, reported once";
    EXPECT_EQ(warningsMentioning("mine.json", "'Turbo'"), 1);
}

// Rebinding keeps every key to one action: a key another action holds is traded for the old one.
TEST(Rebind, AKeyOrButtonTakenFromAnotherActionIsSwappedForTheOldOne) {
    // One rebinding, always applied to fresh defaults. Only the actions listed in "after" are
    // compared key by key; the duplicate check at the end of the loop covers the others.
    struct Case {
        const char* what;
        const char* action;
        int slot;          // the cell's key slot; -1 for the controller button
        const char* key;   // the key pressed (a controller button's file name for slot -1)
        const char* user;  // who had it before ("" when free)
        std::vector<std::pair<std::string, std::vector<std::string>>> after;  // action -> its keys (or buttons)
    };
    // In the plain swap, Jump has "space" and Auto has "e"; giving "e" to Jump hands "space" to
    // Auto. For movement the traded key also keeps its slot: MoveForward {w, up} and MoveBack {s,
    // down} become {s, up} and {w, down}.
    const std::vector<Case> cases = {
        {"a free key replaces the old", "Jump", 0, "k", "", {{"Jump", {"k"}}}},
        {"a used key swaps", "Jump", 0, "e", "Auto", {{"Jump", {"e"}}, {"Auto", {"space"}}}},
        {"movement keys swap in place",
         "MoveForward",
         0,
         "s",
         "MoveBack",
         {{"MoveForward", {"s", "up"}}, {"MoveBack", {"w", "down"}}}},
        {"an empty slot takes the key from its user",
         "Jump",
         1,
         "f11",
         "Fullscreen",
         {{"Jump", {"f11", "space"}}, {"Fullscreen", {}}}},
        {"fullscreen and pause are bindings",
         "Fullscreen",
         0,
         "escape",
         "Pause",
         {{"Fullscreen", {"escape"}}, {"Pause", {"f11"}}}},
        {"a key moves between an action's own slots", "MoveLeft", 1, "a", "MoveLeft", {{"MoveLeft", {"left", "a"}}}},
        {"a button key joins a movement",
         "MoveRight",
         0,
         "c",
         "Crouch",
         {{"MoveRight", {"c", "right"}}, {"Crouch", {"d"}}}},
        {"controller buttons swap", "Jump", -1, "b", "Auto", {{"Jump", {"b"}}, {"Auto", {"a"}}}},
        {"a free controller button", "Pause", -1, "guide", "", {{"Pause", {"guide"}}, {"Jump", {"a"}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Starting from the defaults in each round keeps the cases independent of their order.
        InputBindings b = BindingsFile::defaults();
        if (c.slot < 0) {
            const std::optional<ControllerButton> pad = BindingsFile::padFromName(c.key);
            // An unknown button name must stop the test here, since the optional is dereferenced
            // next.
            ASSERT_TRUE(pad);
            EXPECT_EQ(rebind::padUser(b, *pad), c.user);
            // The button replaced is the action's first one, so a controller case needs an action
            // that already has a button in the defaults.
            rebind::bindPad(b, c.action, rebind::padsOf(b, c.action).front(), *pad);
        } else {
            EXPECT_EQ(rebind::keyUser(b, c.key), c.user);
            std::vector<std::string> keys = rebind::keysOf(b, c.action);
            // A slot past the end of the action's keys means there is no old key to trade. Jump
            // has only "space", so slot 1 adds "f11", and Fullscreen, its previous user, gets
            // nothing back.
            rebind::bindKey(b, c.action, size_t(c.slot) < keys.size() ? keys[size_t(c.slot)] : "", c.key);
        }
        for (const auto& [action, want] : c.after) {
            // The expected list is copied because the cases are const and the copy may be sorted
            // below.
            std::vector<std::string> got, wanted = want;
            if (c.slot < 0) {
                for (ControllerButton p : rebind::padsOf(b, action)) got.push_back(BindingsFile::padName(p));
            } else {
                got = rebind::keysOf(b, action);
                // A named button's keys are listed by name; movement keeps its pairs' order.
                if (action.rfind("Move", 0) != 0) std::sort(wanted.begin(), wanted.end());
            }
            EXPECT_EQ(got, wanted) << action;
        }
        // Whatever moved, no key is left with two actions.
        std::map<std::string, int> uses;
        // This walks the full list of actions, so a key left behind on an action the case does not
        // mention is found too.
        for (const BindAction& a : rebind::actions())
            for (const std::string& k : rebind::keysOf(b, a.id)) ++uses[k];
        for (const auto& [k, n] : uses) EXPECT_EQ(n, 1) << k;
    }
}

TEST(BindingsFile, RebindingsAreSavedThroughATemporaryFileAndReadBackTheSame) {
    logging::setConsoleEnabled(false);
    auto path = tempFile();
    BindingsFile f;
    // Loading a file that does not exist yet counts as success and yields the defaults.
    ASSERT_TRUE(f.load(path.string()));
    // This is a reference to the values held by the file object, so the rebindings below are what
    // save() writes.
    InputBindings& b = f.values();
    rebind::bindKey(b, "Pause", "escape", "p");
    rebind::bindKey(b, "MoveForward", "w", "k");
    rebind::bindKey(b, "Jump", "", "f11");                                      // fullscreen is left without a key
    rebind::bindKey(b, "MoveBack", "down", "");                                 // an empty key changes nothing
    rebind::bindPad(b, "Drone", ControllerButton::Y, ControllerButton::Start);  // pause's Start for Y
    ASSERT_TRUE(f.save());
    for (const auto& entry : std::filesystem::directory_iterator(path.parent_path()))
        EXPECT_EQ(entry.path().filename(), "bindings.json") << "a temporary file left over";

    // A second object has to take its values from the disk, not from the memory of the first.
    BindingsFile again;
    ASSERT_TRUE(again.load(path.string()));
    const InputBindings& r = again.values();
    EXPECT_EQ(r.keyButtons, b.keyButtons);
    EXPECT_EQ(r.controllerButtons, b.controllerButtons);
    // An unbound fullscreen key must survive the round trip; the default f11 must not return on
    // loading.
    EXPECT_EQ(r.fullscreenKey, "");
    EXPECT_EQ(rebind::keysOf(r, "MoveForward"), (std::vector<std::string>{"k", "up"}));
    EXPECT_EQ(rebind::keysOf(r, "MoveBack"), (std::vector<std::string>{"s", "down"}));
    EXPECT_EQ(rebind::padsOf(r, "Pause"), std::vector<ControllerButton>{ControllerButton::Y});

    // A broken file: reported, the defaults used, the file untouched until the next save.
    std::ofstream(path) << "{ not json";
    BindingsFile broken;
    // Unlike the missing file above, a broken one makes load() return false, although the values
    // are still usable.
    EXPECT_FALSE(broken.load(path.string()));
    EXPECT_NE(broken.error().find("kept until"), std::string::npos) << broken.error();
    EXPECT_EQ(broken.values().keyButtons, BindingsFile::defaults().keyButtons);
    std::ifstream in(path);
    // The bytes are compared exactly: a failed load must not overwrite what the player typed, who
    // may want to repair it.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "{ not json");
    // Saving still works after the failed load and replaces the broken text with one that a fresh
    // object can load.
    ASSERT_TRUE(broken.save());
    EXPECT_TRUE(BindingsFile().load(path.string()));
    std::filesystem::remove_all(path.parent_path().parent_path());
}

}  // namespace
