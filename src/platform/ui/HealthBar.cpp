/*
 * Maps a value within its range to a 0..1 fill and counts down the time until a shown bar hides
 * again.
 */
#include "platform/ui/HealthBar.h"

#include <cmath>

#include "platform/scene/ReflectionImpl.h"
#include "platform/scene/Time.h"
#include "platform/ui/UiElements.h"

namespace miasto {

void HealthBar::reflect(Reflector<HealthBar>& r) {
    r.field(FIELD(Offset))
        .field(FIELD(Size))
        .field(FIELD(ForegroundColor))
        .field(FIELD(BackgroundColor))
        .field(FIELD(AlwaysVisible))
        .field(FIELD(DisplayDurationAfterUpdate))
        .field(FIELD(BarProgress))
        .field(FIELD(Visible))
        .field(FIELD(Readout));
}

void HealthBar::update() {
    if (!Visible) return;
    m_showLeft -= time().deltaTime;
    // This clears only Visible, so shown() stays true for a bar with AlwaysVisible.
    if (m_showLeft <= 0) Visible = false;
}

void HealthBar::UpdateBar(float current, float minimum, float maximum, bool show) {
    const float span = maximum - minimum;
    // 30 in 0..120 fills 0.25; an empty or inverted range gives 0 and skips the division.
    BarProgress = span > 0 ? mathf::clamp((current - minimum) / span, 0.0f, 1.0f) : 0.0f;
    if (Text* t = Readout.get())
        t->text = std::to_string(int(std::lround(current))) + " / " + std::to_string(int(std::lround(maximum)));
    // Without show, a countdown already running carries on unchanged.
    if (show) {
        Visible = true;
        m_showLeft = DisplayDurationAfterUpdate;
    }
}

}  // namespace miasto
