/*
 * Builds the controls panel in code and runs the rebinding of keys and controller buttons. A click
 * on a cell starts a capture, update() collects the captured press, offer() looks for another
 * action using it, and apply() writes it to the bindings, either at once or after Swap(). At most
 * one of a wait and a conflict is pending, and both block nothing but the panel's own steps.
 * Changes act on the shared bindings straight away, while Close() writes them to disk. refresh()
 * redraws the cells, message and conflict buttons from that state, so it follows each change.
 */
#include "frontend/ControlsMenu.h"

#include <algorithm>
#include <functional>

#include "frontend/SettingsMenu.h"
#include "platform/core/Assert.h"
#include "platform/input/BindingsFile.h"
#include "platform/input/Input.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Services.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiBuilder.h"
#include "platform/ui/UiElements.h"
#include "platform/ui/UiSystem.h"

namespace miasto {

namespace {

// The panel's texts hang from its top edge.
Text* label(Scene& scene, GameObject* parent, const std::string& name, const std::string& text, Vec2 pos, Vec2 size,
            float fontSize, TextAlign align = TextAlign::MiddleCenter) {
    // The anchor {0.5, 0} is the middle of the parent's top edge, so x counts from the centre and
    // a larger y lies further down.
    return createUiLabel(scene, parent, name, text, {0.5f, 0}, pos, size, fontSize, align);
}

constexpr Color kCell{0.2f, 0.45f, 0.85f, 1};
constexpr Color kWaitingCell{0.95f, 0.7f, 0.15f, 1};
// Actions 0 to 7 fill the left column and later ones the right, so the layout has room for 16.
constexpr int kRowsPerColumn = 8;

}  // namespace

BindingsFile* ControlsMenu::file() const { return services().bindings; }

// m_closedFrame starts at UINT64_MAX, so a panel that was never closed doesn't count as just
// closed.
bool ControlsMenu::busy() const { return open || m_closedFrame == time().frameCount; }

void ControlsMenu::start() {
    // The panel must exist before it can be hidden and its cells filled. `open` is a reflected
    // field, so a panel set open starts out visible.
    build();
    if (GameObject* p = m_panel.get()) p->setActive(open);
    refresh();
}

void ControlsMenu::build() {
    Scene& s = scene();
    GameObject* panel = createUiElement(s, &gameObject(), "ControlsPanel", {0.5f, 0.5f}, {0, 0}, {0, 0});
    auto* prt = panel->getComponent<RectTransform>();
    MIASTO_ASSERT(prt, "createUiElement() gives every interface object its RectTransform");
    // Anchored to opposite corners with zero size, the panel stretches over its whole parent.
    prt->anchorMin = {0, 0};
    prt->anchorMax = {1, 1};
    auto* back = panel->addComponent<Image>();
    back->color = {0.05f, 0.06f, 0.1f, 0.96f};
    back->cornerRadius = 0;
    label(s, panel, "Title", "Controls", {0, 45}, {600, 60}, 44);

    // Makes a coloured button with a centred label and returns both, since the cells change their
    // text and colour later.
    auto button = [&](GameObject* parent, const std::string& name, const std::string& text, Vec2 pos, Vec2 size,
                      Color c, std::function<void()> onClick) {
        GameObject* o = createUiElement(s, parent, name, {0.5f, 0}, pos, size);
        o->addComponent<Image>()->color = c;
        auto* b = o->addComponent<Button>();
        b->addListener(std::move(onClick));
        // The text is half the button's height, capped at 24: a 42 high cell gets 21, a 56 high
        // button 24.
        Text* t = label(s, o, "Label", text, {0, 0}, size, std::min(size.y * 0.5f, 24.0f));
        auto* trt = t->gameObject().getComponent<RectTransform>();
        MIASTO_ASSERT(trt, "createUiElement() gives every interface object its RectTransform");
        // label() anchors to the top edge; a button's text has to sit in its middle.
        trt->anchorMin = trt->anchorMax = {0.5f, 0.5f};
        return std::pair{b, t};
    };

    const std::vector<BindAction>& actions = rebind::actions();
    for (size_t i = 0; i < actions.size(); ++i) {
        const BindAction& a = actions[i];
        const float cx = i < kRowsPerColumn ? -300.0f : 300.0f;
        // Action 9 goes in the right column (cx 300), second row: 145 + 1 * 50 = 195.
        const float y = 145 + float(i % kRowsPerColumn) * 50;
        // The first row of each column also puts the headings above it. "Keys" at cx + 55 is
        // midway between the key cells at cx - 5 and cx + 115.
        if (i % kRowsPerColumn == 0) {
            label(s, panel, "KeyHeader", "Keys", {cx + 55, 100}, {230, 36}, 22);
            label(s, panel, "PadHeader", "Controller", {cx + 235, 100}, {110, 36}, 22);
        }
        label(s, panel, std::string(a.id) + "Label", a.label, {cx - 170, y}, {200, 42}, 24, TextAlign::MiddleLeft);
        // Fullscreen is one key; every other action takes two.
        const int slots = std::string(a.id) == "Fullscreen" ? 1 : 2;
        for (int slot = 0; slot < slots; ++slot) {
            Cell cell{a.id, slot};
            // The callback copies the cell, because the loop's own variable is gone when the
            // button is pressed.
            auto [b, t] =
                button(panel, std::string(a.id) + "Key" + std::to_string(slot + 1), "", {cx - 5 + float(slot) * 120, y},
                       {110, 42}, kCell, [this, cell] { waitForKey(cell.action, cell.slot); });
            m_cells.push_back({cell, t, b});
        }
        if (a.pad) {
            // Slot -1 marks the controller cell, which is what Cell::pad() tests.
            Cell cell{a.id, -1};
            auto [b, t] = button(panel, std::string(a.id) + "Pad", "", {cx + 235, y}, {110, 42}, kCell,
                                 [this, cell] { waitForPad(cell.action); });
            m_cells.push_back({cell, t, b});
        } else {
            // Actions without a controller button get plain text that can't be clicked: "Left
            // stick" for the first four, "-" for the rest. It isn't added to m_cells, so refresh()
            // leaves it alone.
            label(s, panel, std::string(a.id) + "Pad", i < 4 ? "Left stick" : "-", {cx + 235, y}, {110, 42}, 20);
        }
    }
    m_message = label(s, panel, "Message", "", {0, 560}, {1200, 40}, 24);
    m_swap = &button(panel, "SwapButton", "SWAP", {-90, 610}, {160, 48}, {0.25f, 0.65f, 0.3f, 1}, [this] {
                  Swap();
              }).first->gameObject();
    m_cancel = &button(panel, "CancelButton", "CANCEL", {90, 610}, {160, 48}, {0.5f, 0.5f, 0.55f, 1}, [this] {
                    Cancel();
                }).first->gameObject();
    // Both stay hidden until refresh() finds a conflict to settle.
    m_swap->setActive(false);
    m_cancel->setActive(false);
    button(panel, "ResetButton", "RESET DEFAULTS", {-150, 670}, {280, 56}, {0.55f, 0.4f, 0.8f, 1},
           [this] { ResetDefaults(); });
    button(panel, "BackButton", "BACK", {150, 670}, {260, 56}, {0.8f, 0.3f, 0.3f, 1}, [this] { Close(); });
    m_panel = panel;
}

void ControlsMenu::update() {
    if (!open) return;
    Input* in = services().input;
    if (!in) return;
    if (m_waiting) {
        // The wait and its message are cleared before offer(), which may set a conflict and a
        // message of its own.
        if (std::optional<Input::Captured> got = in->takeCaptured()) {
            const Cell cell = *m_waiting;
            m_waiting.reset();
            message.clear();
            if (!got->cancelled) offer(cell, got->key, got->pad);
            refresh();
            return;
        }
        // Unscaled time lets the wait run out even when game time is slowed or stopped.
        m_waited += time().unscaledDeltaTime;
        if (m_waited >= captureSeconds) {
            // The capture has to end with the wait, or a later press would still be taken for a
            // cell nobody is waiting on.
            in->stopCapture();
            m_waiting.reset();
            message.clear();
            refresh();
        }
        // While a wait is on, Escape belongs to the capture and must not also close the panel.
        return;
    }
    const bool back = in->getKeyDown("escape") || in->getButtonDown("UiCancel");
    if (!back) return;
    // With a conflict showing, the first Escape settles it and a second one closes the panel.
    if (m_conflict)
        Cancel();
    else
        Close();
}

void ControlsMenu::Open() {
    if (open) return;
    open = true;
    if (auto* settings = gameObject().getComponent<SettingsMenu>())
        if (GameObject* p = settings->panel()) p->setActive(false);
    if (GameObject* p = m_panel.get()) p->setActive(true);
    message.clear();
    // Set after the clearing above, so an error kept by the bindings file shows as soon as the
    // panel opens.
    if (BindingsFile* f = file(); f && !f->error().empty()) message = f->error();
    refresh();
}

void ControlsMenu::Close() {
    if (!open) return;
    // Closing in the middle of a wait ends the capture as well, and an unsettled conflict is
    // dropped with the bindings unchanged.
    if (m_waiting) {
        if (Input* in = services().input) in->stopCapture();
        m_waiting.reset();
    }
    m_conflict.reset();
    open = false;
    // Lets busy() stay true for the rest of this frame, so the Escape that closed this panel
    // doesn't act on the settings panel too.
    m_closedFrame = time().frameCount;
    // Bindings without a file path are kept in memory and not saved; a failed save leaves its
    // error in `message`.
    if (BindingsFile* f = file(); f && !f->path().empty() && !f->save()) message = f->error();
    if (GameObject* p = m_panel.get()) p->setActive(false);
    if (auto* settings = gameObject().getComponent<SettingsMenu>())
        if (GameObject* p = settings->panel()) p->setActive(true);
    refresh();
}

void ControlsMenu::ResetDefaults() {
    BindingsFile* f = file();
    // Refused during a wait, so a capture can't finish on top of the fresh defaults.
    if (!f || m_waiting) return;
    // The conflict was found against the old bindings and means nothing after the reset.
    m_conflict.reset();
    f->values() = BindingsFile::defaults();
    f->changed();
    message = "The default controls are back";
    refresh();
}

void ControlsMenu::waitForKey(const std::string& action, int slot) {
    Input* in = services().input;
    // One wait at a time: a second cell chosen meanwhile is ignored. Choosing a cell during a
    // conflict drops that conflict, as CANCEL would.
    if (!in || !file() || m_waiting) return;
    m_conflict.reset();
    m_waiting = Cell{action, slot};
    m_waited = 0;
    in->startCapture(Input::Capture::Key);
    message = "Press a key for " + rebind::label(action) + " (Escape cancels)";
    refresh();
}

// The same steps as waitForKey(), but the capture listens for a controller button and the waiting
// cell has slot -1.
void ControlsMenu::waitForPad(const std::string& action) {
    Input* in = services().input;
    if (!in || !file() || m_waiting) return;
    m_conflict.reset();
    m_waiting = Cell{action, -1};
    m_waited = 0;
    in->startCapture(Input::Capture::Pad);
    message = "Press a controller button for " + rebind::label(action) + " (Escape, a click or a few seconds cancel)";
    refresh();
}

void ControlsMenu::offer(const Cell& cell, const std::string& key, ControllerButton button) {
    BindingsFile* f = file();
    if (!f) return;
    const InputBindings& b = f->values();
    // A press that names no usable button or key changes nothing.
    if (cell.pad() && button == ControllerButton::Other) return;
    if (!cell.pad() && key.empty()) return;
    // Records the press with the action that holds it now; `user` is empty when it is free.
    Conflict change{cell, key, button, cell.pad() ? rebind::padUser(b, button) : rebind::keyUser(b, key)};
    // A free press, or one this action already has, needs no question and is applied at once.
    if (change.user.empty() || change.user == cell.action) {
        apply(change);
        return;
    }
    const std::string what = cell.pad() ? rebind::padGlyph(button) : rebind::keyGlyph(key);
    message = what + " is already used by " + rebind::label(change.user) + ": swap / cancel";
    m_conflict = change;
    refresh();
    // Puts the focus on SWAP, so the conflict can be answered without the mouse. It comes after
    // refresh(), which makes the button active.
    if (UiSystem* ui = scene().system<UiSystem>())
        if (GameObject* s = m_swap.get()) ui->setFocus(s->getComponent<Button>());
}

void ControlsMenu::apply(const Conflict& change) {
    BindingsFile* f = file();
    if (!f) return;
    // Read before refresh(), which hides SWAP while it may still hold the focus.
    const bool keyboard = focusInUse();
    InputBindings& b = f->values();
    const Cell& cell = change.cell;
    if (cell.pad()) {
        std::vector<ControllerButton> pads = rebind::padsOf(b, cell.action);
        std::optional<ControllerButton> old;
        // An action without a controller button passes no old one to bindPad().
        if (!pads.empty()) old = pads.front();
        rebind::bindPad(b, cell.action, old, change.button);
    } else {
        std::vector<std::string> keys = rebind::keysOf(b, cell.action);
        // An empty slot passes "" as the old key: with one key bound, slot 1 fails 1 < 1.
        const std::string old = size_t(cell.slot) < keys.size() ? keys[size_t(cell.slot)] : "";
        rebind::bindKey(b, cell.action, old, change.key);
    }
    f->changed();
    refresh();
    // Brings the focus back to the changed cell for a player who isn't using the mouse.
    if (keyboard) focusCell(cell);
}

void ControlsMenu::Swap() {
    if (!m_conflict) return;
    // Copied first, because the reset destroys the stored conflict and refresh() must find none.
    const Conflict change = *m_conflict;
    m_conflict.reset();
    message.clear();
    apply(change);
}

void ControlsMenu::Cancel() {
    if (!m_conflict) return;
    // The cell is copied before the reset so the focus can return to it.
    const Cell cell = m_conflict->cell;
    const bool keyboard = focusInUse();
    m_conflict.reset();
    message.clear();
    refresh();
    if (keyboard) focusCell(cell);
}

std::string ControlsMenu::keyText(const std::string& action, int slot) const {
    const BindingsFile* f = file();
    if (!f) return "";
    std::vector<std::string> keys = rebind::keysOf(f->values(), action);
    // The sign is tested before the cast, since -1 as size_t would be a huge index. A slot without
    // a key reads "-".
    return slot >= 0 && size_t(slot) < keys.size() ? rebind::keyGlyph(keys[size_t(slot)]) : "-";
}

std::string ControlsMenu::padText(const std::string& action) const {
    const BindingsFile* f = file();
    if (!f) return "";
    std::vector<ControllerButton> pads = rebind::padsOf(f->values(), action);
    // Shows the first button bound to the action, the same one apply() replaces.
    return pads.empty() ? "-" : rebind::padGlyph(pads.front());
}

Button* ControlsMenu::cellButton(const Cell& cell) const {
    // Action and slot together identify a cell; the result is null if none matches.
    for (const CellView& v : m_cells)
        if (v.cell.action == cell.action && v.cell.slot == cell.slot) return v.button.get();
    return nullptr;
}

void ControlsMenu::focusCell(const Cell& cell) {
    UiSystem* ui = scene().system<UiSystem>();
    if (Button* b = cellButton(cell); ui && b) ui->setFocus(b);
}

bool ControlsMenu::focusInUse() const {
    UiSystem* ui = scene().system<UiSystem>();
    return ui && ui->focused();
}

void ControlsMenu::refresh() {
    for (CellView& v : m_cells) {
        // Just the cell being waited on shows "..." in the waiting colour; the others show their
        // present bindings.
        const bool waitingHere = m_waiting && m_waiting->action == v.cell.action && m_waiting->slot == v.cell.slot;
        if (Text* t = v.text.get())
            t->text = waitingHere ? "..." : v.cell.pad() ? padText(v.cell.action) : keyText(v.cell.action, v.cell.slot);
        if (Button* b = v.button.get())
            if (Image* img = b->gameObject().getComponent<Image>()) img->color = waitingHere ? kWaitingCell : kCell;
    }
    if (Text* t = m_message.get()) t->text = message;
    // The two buttons follow m_conflict alone, so clearing it and refreshing is enough to hide
    // them.
    if (GameObject* o = m_swap.get()) o->setActive(m_conflict.has_value());
    if (GameObject* o = m_cancel.get()) o->setActive(m_conflict.has_value());
}

}  // namespace miasto
