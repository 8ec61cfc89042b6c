/*
 * Resolves an element's rectangle from its anchors, recursing through the nearest ancestor that
 * has a RectTransform, or from the whole reference screen when none has.
 */
#include "platform/ui/RectTransform.h"

namespace miasto {

UiRect RectTransform::screenRect() const {
    UiRect parent{0, 0, kReferenceWidth, kReferenceHeight};
    for (GameObject* p = gameObject().parent(); p; p = p->parent()) {
        if (auto* rt = p->getComponent<RectTransform>()) {
            parent = rt->screenRect();
            break;
        }
    }
    float ax0 = parent.x + anchorMin.x * parent.w, ay0 = parent.y + anchorMin.y * parent.h;
    float ax1 = parent.x + anchorMax.x * parent.w, ay1 = parent.y + anchorMax.y * parent.h;
    float w = (ax1 - ax0) + sizeDelta.x * uiScale, h = (ay1 - ay0) + sizeDelta.y * uiScale;
    // With the default fields px is 640 and w 100, so x is 590; at uiScale 2 x is 540.
    float px = ax0 + (ax1 - ax0) * pivot.x + anchoredPosition.x * uiScale;
    float py = ay0 + (ay1 - ay0) * pivot.y + anchoredPosition.y * uiScale;
    return {px - w * pivot.x, py - h * pivot.y, w, h};
}

}  // namespace miasto
