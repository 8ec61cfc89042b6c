// The controls panel, opened by CONTROLS in the settings panel: every action with its two keys
// and its controller button. Choosing a cell waits for the next key (or controller button) the
// player presses; one that another action uses is shown ("Already used by Jump: swap / cancel")
// and SWAP trades the two, CANCEL keeps both as they were. RESET DEFAULTS puts every binding
// back. Escape cancels a wait (so does a click, or six seconds without a press); BACK, Escape
// or a controller's B saves the bindings file and returns to the settings panel. The panel is
// built at start under this component's object, which sits in an interface canvas beside the
// settings panel's SettingsMenu.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/input/Controller.h"
#include "platform/scene/Component.h"
#include "platform/scene/Reflection.h"

namespace miasto {

class BindingsFile;
class Button;
class Text;

class ControlsMenu : public Component {
public:
    bool open = false;
    std::string message;       // the line under the rows: what the panel waits for, a conflict, a failed save
    float captureSeconds = 6;  // a wait for a key ends by itself after this long

    void start() override;
    void update() override;

    void Open();
    void Close();  // saves, then returns to the settings panel
    void ResetDefaults();
    void Swap();    // settles a conflict: the other action takes this one's old key
    void Cancel();  // settles a conflict: nothing changes

    // Waits for the new key of an action's first or second key cell, or its controller button.
    void waitForKey(const std::string& action, int slot);
    void waitForPad(const std::string& action);

    // What a cell shows now ("E", "Left Shift", "B", "-").
    std::string keyText(const std::string& action, int slot) const;
    std::string padText(const std::string& action) const;
    bool waiting() const { return m_waiting.has_value(); }
    bool conflictShown() const { return m_conflict.has_value(); }
    // Open, or closed in this very frame: the settings panel leaves this frame's Escape alone.
    bool busy() const;

    static void reflect(Reflector<ControlsMenu>& r) {
        r.field(FIELD(open))
            .field(FIELD(message))
            .field(FIELD(captureSeconds))
            .op(OP(Open))
            .op(OP(Close))
            .op(OP(ResetDefaults))
            .op(OP(Swap))
            .op(OP(Cancel));
    }

private:
    // A cell: an action's key slot (0, 1) or its controller button (slot -1).
    struct Cell {
        std::string action;
        int slot = 0;
        bool pad() const { return slot < 0; }
    };
    struct Conflict {
        Cell cell;
        std::string key;                                    // the new key, or
        ControllerButton button = ControllerButton::Other;  // the new controller button
        std::string user;                                   // the action that has it now
    };
    void build();
    void refresh();
    void offer(const Cell& cell, const std::string& key, ControllerButton button);
    void apply(const Conflict& change);
    void focusCell(const Cell& cell);
    bool focusInUse() const;  // the player moves the focus (keyboard or controller), not the mouse
    Button* cellButton(const Cell& cell) const;
    BindingsFile* file() const;

    Ref<GameObject> m_panel, m_swap, m_cancel;
    Ref<Text> m_message;
    struct CellView {
        Cell cell;
        Ref<Text> text;
        Ref<Button> button;
    };
    std::vector<CellView> m_cells;
    std::optional<Cell> m_waiting;
    std::optional<Conflict> m_conflict;
    float m_waited = 0;
    uint64_t m_closedFrame = UINT64_MAX;
};

}  // namespace miasto
