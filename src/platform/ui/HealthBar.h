// The bar drawn over a character in the windowed game: how full it is, and whether it shows. A
// hit shows it for a while; AlwaysVisible keeps it up. Its health tells it every change; a
// readout text, when set (the HUD's), shows the same as "current / maximum".
#pragma once

#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/Reflection.h"

namespace miasto {

class Text;

class HealthBar : public Component {
public:
    Vec3 Offset{0, 2.4f, 0};  // above the object's origin, world axes
    Vec2 Size{1.2f, 0.16f};   // world units
    Color ForegroundColor{0.2f, 0.85f, 0.3f, 1};
    Color BackgroundColor{0.1f, 0.1f, 0.1f, 0.8f};
    bool AlwaysVisible = false;
    float DisplayDurationAfterUpdate = 2;  // seconds a shown bar stays up
    float BarProgress = 1;                 // 0..1
    bool Visible = false;
    Ref<Text> Readout;

    void update() override;
    void UpdateBar(float current, float minimum, float maximum, bool show);
    bool shown() const { return Visible || AlwaysVisible; }

    static void reflect(Reflector<HealthBar>& r);

private:
    float m_showLeft = 0;
};

}  // namespace miasto
