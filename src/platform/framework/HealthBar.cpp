/*
 * Turns health into a 0..1 fill and hides the bar once its display time, restarted by each shown
 * update, runs out.
 */
#include "platform/framework/HealthBar.h"

#include "platform/scene/Time.h"

namespace miasto {

void HealthBar::update() {
    if (!Visible) return;
    m_showLeft -= time().deltaTime;
    if (m_showLeft <= 0) Visible = false;
}

void HealthBar::UpdateBar(float current, float minimum, float maximum, bool show) {
    const float span = maximum - minimum;
    // An empty range gives 0 instead of dividing by zero.
    BarProgress = span > 0 ? mathf::clamp((current - minimum) / span, 0.0f, 1.0f) : 0.0f;
    if (show) {
        Visible = true;
        m_showLeft = DisplayDurationAfterUpdate;
    }
}

}  // namespace miasto
