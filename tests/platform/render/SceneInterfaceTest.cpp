// The interface model read into paint commands, without a window.
#include "SceneFixture.h"
#include "platform/render/SceneInterface.h"

using namespace miasto;
using namespace miasto::testing;
using json = nlohmann::json;

namespace {

// Builds scenes from inline JSON and checks the paint commands that collectInterface makes of
// them, with no drawing at all. SceneFixture loads the objects, the collector walks the canvases
// and appends to a vector, and as picks the expected kind of command out of it. Positions follow
// from a canvas of 1280 x 720 with y running down, so an anchor of (0.5, 0.5) is the point (640,
// 360). The helper here puts both anchors on one point, which makes sizeDelta the element's actual
// size, centred on that point unless a pivot says otherwise.
json rect(std::vector<float> anchor, std::vector<float> size) {
    return {{"type", "RectTransform"}, {"anchorMin", anchor}, {"anchorMax", anchor}, {"sizeDelta", size}};
}

// Reading a command as the wrong kind makes std::get throw, which fails the test. The reference
// points into the vector, so it must not outlive it.
template <class T> const T& as(const PaintCommand& c) { return std::get<T>(c); }

TEST(SceneInterface, DrawsCanvasesByOrderAndElementsParentFirst) {
    // The canvas with the higher order is listed first, so passing needs a real sort. The inactive
    // element and the one with a disabled image lie inside the visible panel and must add no
    // command.
    SceneFixture f(json::array({
        {{"id", "hud"},
         {"components", json::array({{{"type", "Canvas"}, {"sortingOrder", 5}}})},
         {"children",
          json::array({
              {{"id", "panel"},
               {"components",
                json::array({rect({0.5, 0.5}, {400, 200}),
                             {{"type", "CanvasGroup"}, {"alpha", 0.5}},
                             {{"type", "Image"}, {"color", {1, 0, 0, 1}}, {"cornerRadius", 12}}})},
               {"children",
                json::array({
                    {{"id", "title"},
                     {"components",
                      json::array(
                          {rect({0.5, 0}, {200, 40}),
                           {{"type", "Text"}, {"text", "Sklep"}, {"fontSize", 32}, {"alignment", "UpperRight"}}})}},
                    {{"id", "gone"},
                     {"active", false},
                     {"components", json::array({rect({0, 0}, {10, 10}), {{"type", "Image"}}})}},
                    {{"id", "off"},
                     {"components", json::array({rect({0, 0}, {10, 10}), {{"type", "Image"}, {"enabled", false}}})}},
                })}},
          })}},
        {{"id", "back"},
         {"components", json::array({{{"type", "Canvas"}, {"sortingOrder", -1}}})},
         {"children",
          json::array({
              {{"id", "bg"},
               {"components", json::array({rect({0.5, 0.5}, {1280, 720}), {{"type", "Image"}, {"sprite", "Star"}}})}},
          })}},
    }));
    std::vector<PaintCommand> out;
    collectInterface(*f.scene, {}, out);
    // Background, panel and title. The assertion stops the test here, as the lines below index the
    // vector.
    ASSERT_EQ(out.size(), 3u);

    const PaintImage& bg = as<PaintImage>(out[0]);  // the lower sorting order first
    EXPECT_EQ(bg.icon, PaintIcon::Star);
    EXPECT_FLOAT_EQ(bg.rect.width, 1280);

    const PaintImage& panel = as<PaintImage>(out[1]);
    // The panel is centred at (640, 360) and measures 400 x 200, so its corner is half of that up
    // and to the left, at (440, 260).
    EXPECT_FLOAT_EQ(panel.rect.x, 640 - 200);
    EXPECT_FLOAT_EQ(panel.rect.y, 360 - 100);
    EXPECT_FLOAT_EQ(panel.rect.width, 400);
    EXPECT_FLOAT_EQ(panel.color.a, 0.5f) << "the group's opacity";
    EXPECT_FLOAT_EQ(panel.cornerRadius, 12);
    EXPECT_EQ(panel.icon, PaintIcon::None);

    const PaintText& title = as<PaintText>(out[2]);
    EXPECT_EQ(title.text, "Sklep");
    EXPECT_FLOAT_EQ(title.size, 32);
    EXPECT_FLOAT_EQ(title.color.a, 0.5f) << "inherits the parent group's opacity";
    EXPECT_EQ(title.hAlign, PaintHAlign::Right);
    EXPECT_EQ(title.vAlign, PaintVAlign::Top);
    // The panel's top edge is at y = 260 and the title is 40 high and centred on it, so it starts
    // at 240.
    EXPECT_FLOAT_EQ(title.rect.y, 260 - 20) << "anchored to the panel's top edge";
}

TEST(SceneInterface, ButtonsShowWhetherTheyTakeInputAndWhenTheyArePressed) {
    // Makes a 100 x 100 button whose anchor is a share of the canvas: 0.25 puts its centre at x =
    // 320 and 0.75 at x = 960, both at y = 360. The image is white, so the colour in the command
    // shows the tint directly.
    auto button = [](const char* id, float x, bool interactable) {
        return json{{"id", id},
                    {"components",
                     json::array({rect({x, 0.5f}, {100, 100}),
                                  {{"type", "Image"}, {"color", {1, 1, 1, 1}}},
                                  {{"type", "Button"}, {"interactable", interactable}}})}};
    };
    SceneFixture f(
        json::array({{{"id", "c"},
                      {"components", json::array({{{"type", "Canvas"}}})},
                      {"children", json::array({button("live", 0.25f, true), button("dead", 0.75f, false)})}}}));
    // The pointer, as a canvas position and whether it is held down, with the expected red of the
    // two buttons.
    struct Case {
        InterfacePointer pointer;
        float live, dead;
    };
    // The button that takes no input keeps its darker tint in all three cases, wherever the
    // pointer is.
    const Case cases[] = {
        {{{320, 360}, false}, 1.0f, 0.78f},  // hovering does nothing
        {{{320, 360}, true}, 0.78f, 0.78f},  // held over the live button darkens it
        {{{20, 20}, true}, 1.0f, 0.78f},     // held elsewhere
    };
    for (const Case& c : cases) {
        std::vector<PaintCommand> out;
        collectInterface(*f.scene, c.pointer, out);
        // One command per button, in the order of the children; the Button component changes the
        // image's command and adds none of its own.
        ASSERT_EQ(out.size(), 2u);
        EXPECT_FLOAT_EQ(as<PaintImage>(out[0]).color.r, c.live);
        EXPECT_FLOAT_EQ(as<PaintImage>(out[1]).color.r, c.dead);
        EXPECT_FLOAT_EQ(as<PaintImage>(out[1]).color.a, 0.5f) << "a button that takes no input is faded";
    }
}

TEST(SceneInterface, ElementsOutsideACanvasAreNotDrawn) {
    // The image is active and enabled, so the missing canvas above it is the reason that nothing
    // is drawn.
    SceneFixture f(json::array(
        {{{"id", "loose"}, {"components", json::array({rect({0.5, 0.5}, {10, 10}), {{"type", "Image"}}})}}}));
    std::vector<PaintCommand> out;
    collectInterface(*f.scene, {}, out);
    EXPECT_TRUE(out.empty());
}

TEST(SceneInterface, NamesIconsLooselyAndLeavesOtherSpritesPlain) {
    struct Case {
        const char* sprite;
        PaintIcon icon;
    };
    // Case and the separators _ and - make no difference to the match. An empty name and a name
    // that fits no icon both give None, so such images keep a plain fill.
    for (Case c : {Case{"circle", PaintIcon::Circle}, Case{"Arrow_Left", PaintIcon::ArrowLeft},
                   Case{"arrow-right", PaintIcon::ArrowRight}, Case{"COIN", PaintIcon::Coin},
                   Case{"heart", PaintIcon::Heart}, Case{"", PaintIcon::None}, Case{"car_portrait", PaintIcon::None}})
        EXPECT_EQ(iconForSprite(c.sprite), c.icon) << c.sprite;
}

}  // namespace
