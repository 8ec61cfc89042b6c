/*
 * Builds the settings panel in code and edits the shared user settings through it. A row's two
 * buttons lead to step(), which changes one value, announces the change and redraws the texts.
 * Changes apply to the settings in memory at once; the file is written when the panel closes.
 * Without a settings service the values are blank and stepping does nothing.
 */
#include "frontend/SettingsMenu.h"

#include "frontend/ControlsMenu.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Assert.h"
#include "platform/engine/UserSettings.h"
#include "platform/input/Input.h"
#include "platform/scene/OpBinding.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Services.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiBuilder.h"
#include "platform/ui/UiElements.h"

namespace miasto {

namespace {

// The row number ties together these labels, kOps, m_values and the cases in valueText() and
// step(), so a row added or moved must change in all of them.
constexpr const char* kLabels[SettingsMenu::kRows] = {
    "Master volume", "Music", "Effects", "Window", "Interface size", "Quality", "3D resolution", "Vsync", "Minimap"};
// Stems for object and operation names: "Music" gives "MusicDown" and "MusicUp".
constexpr const char* kOps[SettingsMenu::kRows] = {"Master",  "Music",       "Effects", "Window", "UiScale",
                                                   "Quality", "RenderScale", "Vsync",   "Minimap"};

// Moves one step, snaps to a multiple of the step, then clamps. With step 0.1, 0.84 up gives 0.94,
// which rounds to 0.9; 1.0 up gives 1.1, held at a limit of 1. Snapping also stops rounding errors
// from building up over many presses.
float stepped(float v, int dir, float step, float lo, float hi) {
    return std::clamp(std::round((v + float(dir) * step) / step) * step, lo, hi);
}

// Rounds to the nearest whole percent, halves away from zero: an interface size of 1.125 reads
// "113%".
std::string percent(float v) { return std::to_string(int(std::lround(v * 100))) + "%"; }

}  // namespace

void SettingsMenu::start() {
    // Has to come first: the next two lines use the panel and texts it creates.
    build();
    if (GameObject* p = m_panel.get()) p->setActive(open);
    refresh();
}

void SettingsMenu::build() {
    Scene& s = scene();
    GameObject* panel = createUiElement(s, &gameObject(), "SettingsPanel", {0.5f, 0.5f}, {0, 0}, {0, 0});
    auto* prt = panel->getComponent<RectTransform>();
    MIASTO_ASSERT(prt, "createUiElement() gives every interface object its RectTransform");
    // Anchors at the parent's opposite corners stretch the panel over it, which is why its own
    // size can be zero.
    prt->anchorMin = {0, 0};
    prt->anchorMax = {1, 1};
    auto* back = panel->addComponent<Image>();
    back->color = {0.05f, 0.06f, 0.1f, 0.94f};
    back->cornerRadius = 0;
    createUiLabel(s, panel, "Title", "Settings", {0.5f, 0}, {0, 70}, {600, 70}, 52);
    auto bind = [&](Button* b, const std::string& op) {
        // The target is named by text, so the operation string must match the name the component
        // registers.
        b->onClick.push_back(OpBinding{&gameObject(), "SettingsMenu", op});
    };
    auto button = [&](const std::string& name, const std::string& text, Vec2 pos, Vec2 size, const std::string& op,
                      Color c) {
        GameObject* o = createUiElement(s, panel, name, {0.5f, 0}, pos, size);
        auto* img = o->addComponent<Image>();
        img->color = c;
        bind(o->addComponent<Button>(), op);
        createUiLabel(s, o, "Label", text, {0.5f, 0.5f}, {0, 0}, size, size.y * 0.6f);
    };
    const Color rowButton{0.2f, 0.45f, 0.85f, 1};
    for (int row = 0; row < kRows; ++row) {
        // Rows are 52 apart: the first at 130, the ninth at 130 + 8 * 52 = 546. The message and
        // bottom buttons are placed from kRows, so they move down when rows are added.
        const float y = 130 + float(row) * 52.0f;
        createUiLabel(s, panel, std::string(kLabels[row]) + "Label", kLabels[row], {0.5f, 0}, {-200, y}, {320, 48}, 30,
                      TextAlign::MiddleLeft);
        button(std::string(kOps[row]) + "Down", "-", {70, y}, {56, 44}, std::string(kOps[row]) + "Down", rowButton);
        // Created empty and kept by row, for refresh() to fill in.
        m_values[row] =
            createUiLabel(s, panel, std::string(kOps[row]) + "Value", "", {0.5f, 0}, {190, y}, {170, 48}, 28);
        button(std::string(kOps[row]) + "Up", "+", {310, y}, {56, 44}, std::string(kOps[row]) + "Up", rowButton);
    }
    m_message = createUiLabel(s, panel, "Message", "", {0.5f, 0}, {0, 130 + kRows * 52.0f}, {1000, 40}, 22);
    // The controls button appears only when a ControlsMenu sits on the same object. BACK then
    // moves to x = 150 beside it; otherwise it is centred.
    const bool controls = gameObject().getComponent<ControlsMenu>() != nullptr;
    if (controls) {
        GameObject* o =
            createUiElement(s, panel, "ControlsButton", {0.5f, 0}, {-150, 130 + kRows * 52.0f + 50}, {260, 64});
        o->addComponent<Image>()->color = {0.55f, 0.4f, 0.8f, 1};
        // Made without the button() helper because that binds to SettingsMenu, and this press goes
        // to ControlsMenu.
        o->addComponent<Button>()->onClick.push_back(OpBinding{&gameObject(), "ControlsMenu", "Open"});
        createUiLabel(s, o, "Label", "CONTROLS", {0.5f, 0.5f}, {0, 0}, {260, 64}, 38);
    }
    button("BackButton", "BACK", {controls ? 150.0f : 0.0f, 130 + kRows * 52.0f + 50}, {260, 64}, "Close",
           {0.8f, 0.3f, 0.3f, 1});
    m_panel = panel;
}

void SettingsMenu::update() {
    if (!open) return;
    // The controls panel over this one takes Escape and B for itself.
    if (auto* c = gameObject().getComponent<ControlsMenu>(); c && c->busy()) return;
    Input* in = services().input;
    if (in && (in->getKeyDown("escape") || in->getButtonDown("UiCancel"))) Close();
}

void SettingsMenu::Open() {
    if (open) return;
    open = true;
    // If this is the pause panel, hiding it also makes PauseMenu leave Escape and B to the
    // settings.
    if (GameObject* r = returnTo.get()) r->setActive(false);
    if (GameObject* p = m_panel.get()) p->setActive(true);
    // Brings up an error the settings file already holds, so the player sees it on opening.
    if (SettingsFile* f = services().userSettings; f && !f->error().empty()) message = f->error();
    refresh();
}

void SettingsMenu::Close() {
    if (!open) return;
    open = false;
    // Saves only when the file has a path. The text of a failed save is kept in message and
    // appears at the next Open(), since the panel is hidden here without a refresh.
    if (SettingsFile* f = services().userSettings; f && !f->path().empty() && !f->save()) message = f->error();
    if (GameObject* p = m_panel.get()) p->setActive(false);
    if (GameObject* r = returnTo.get()) r->setActive(true);
}

std::string SettingsMenu::valueText(int row) const {
    const SettingsFile* f = services().userSettings;
    if (!f) return "";
    const UserSettings& v = f->values();
    switch (row) {
        case 0: return percent(v.masterVolume);
        case 1: return percent(v.musicVolume);
        case 2: return percent(v.effectsVolume);
        case 3: return v.windowMode == WindowMode::Fullscreen ? "fullscreen" : "window";
        case 4: return percent(v.uiScale);
        case 5: return SettingsFile::name(v.quality);
        case 6: return percent(v.renderScale);
        case 7: return v.vsync ? "on" : "off";
        case 8: return v.minimap ? "on" : "off";
        default: return "";
    }
}

// The sign of dir gives the direction. Window, vsync and minimap have two states, so either button
// flips them.
void SettingsMenu::step(int row, int dir) {
    SettingsFile* f = services().userSettings;
    if (!f) return;
    UserSettings& v = f->values();
    switch (row) {
        case 0: v.masterVolume = stepped(v.masterVolume, dir, 0.1f, 0, 1); break;
        case 1: v.musicVolume = stepped(v.musicVolume, dir, 0.1f, 0, 1); break;
        case 2: v.effectsVolume = stepped(v.effectsVolume, dir, 0.1f, 0, 1); break;
        case 3:
            v.windowMode = v.windowMode == WindowMode::Fullscreen ? WindowMode::Windowed : WindowMode::Fullscreen;
            break;
        case 4: v.uiScale = stepped(v.uiScale, dir, 0.125f, 0.75f, 1.5f); break;
        // Wraps round the four presets. Adding 4 keeps the remainder from going negative: 0 down
        // gives 3 % 4 = 3, and 3 up gives 8 % 4 = 0.
        case 5: v.quality = QualityPreset((int(v.quality) + dir + 4) % 4); break;
        case 6: v.renderScale = stepped(v.renderScale, dir, 0.125f, 0.5f, 1); break;
        case 7: v.vsync = !v.vsync; break;
        case 8: v.minimap = !v.minimap; break;
        default: return;
    }
    // Called once the new value is in place; an unknown row has returned before this and announces
    // nothing.
    f->changed();
    refresh();
}

// Rewrites every row, not just the changed one, and skips texts that are not there.
void SettingsMenu::refresh() {
    for (int row = 0; row < kRows; ++row)
        if (Text* t = m_values[row].get()) t->text = valueText(row);
    if (Text* t = m_message.get()) t->text = message;
}

}  // namespace miasto
