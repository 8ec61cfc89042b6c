// The settings panel, opened from the title screen and the pause panel: master, music and effects
// volumes, window or desktop fullscreen, interface size, quality preset and 3D resolution, vsync
// and the minimap. Each row has a "-" and a "+" button (focus moves over them with the arrows or
// a controller); BACK, Escape or a controller's B saves the settings file and closes the panel.
// With a ControlsMenu beside it, CONTROLS opens the controls panel in its place.
// The panel is built at start under this component's object, which sits in an interface canvas.
#pragma once

#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/Reflection.h"

namespace miasto {

class Text;

class SettingsMenu : public Component {
public:
    Ref<GameObject> returnTo;  // a panel hidden while this one is open (the pause panel), shown again on close
    bool open = false;
    std::string message;  // a line under the rows: a broken file, a failed save

    void start() override;
    void update() override;

    void Open();
    void Close();  // saves, then closes

    // One op per button, so scenes and scripts can press them by name.
    void MasterDown() { step(0, -1); }
    void MasterUp() { step(0, +1); }
    void MusicDown() { step(1, -1); }
    void MusicUp() { step(1, +1); }
    void EffectsDown() { step(2, -1); }
    void EffectsUp() { step(2, +1); }
    void WindowDown() { step(3, -1); }
    void WindowUp() { step(3, +1); }
    void UiScaleDown() { step(4, -1); }
    void UiScaleUp() { step(4, +1); }
    void QualityDown() { step(5, -1); }
    void QualityUp() { step(5, +1); }
    void RenderScaleDown() { step(6, -1); }
    void RenderScaleUp() { step(6, +1); }
    void VsyncDown() { step(7, -1); }
    void VsyncUp() { step(7, +1); }
    void MinimapDown() { step(8, -1); }
    void MinimapUp() { step(8, +1); }

    GameObject* panel() const { return m_panel.get(); }

    // The value a row shows now ("80%", "fullscreen").
    std::string valueText(int row) const;

    static void reflect(Reflector<SettingsMenu>& r) {
        r.field(FIELD(returnTo))
            .field(FIELD(open))
            .field(FIELD(message))
            .op(OP(Open))
            .op(OP(Close))
            .op(OP(MasterDown))
            .op(OP(MasterUp))
            .op(OP(MusicDown))
            .op(OP(MusicUp))
            .op(OP(EffectsDown))
            .op(OP(EffectsUp))
            .op(OP(WindowDown))
            .op(OP(WindowUp))
            .op(OP(UiScaleDown))
            .op(OP(UiScaleUp))
            .op(OP(QualityDown))
            .op(OP(QualityUp))
            .op(OP(RenderScaleDown))
            .op(OP(RenderScaleUp))
            .op(OP(VsyncDown))
            .op(OP(VsyncUp))
            .op(OP(MinimapDown))
            .op(OP(MinimapUp));
    }

    static constexpr int kRows = 9;

private:
    void step(int row, int dir);
    void build();
    void refresh();

    Ref<GameObject> m_panel;
    Ref<Text> m_values[kRows];
    Ref<Text> m_message;
};

}  // namespace miasto
