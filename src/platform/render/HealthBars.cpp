/*
 * Projects each visible bar's anchor point through the camera and appends two rectangles in
 * reference pixels, background first so that the fill is painted over it.
 */
#include "platform/render/HealthBars.h"

#include "platform/scene/Scene.h"
#include "platform/ui/HealthBar.h"
#include "platform/ui/RectTransform.h"

namespace miasto {

void collectHealthBars(const Scene& scene, const RenderCamera& camera, float aspect, std::vector<PaintCommand>& out) {
    const Mat4 viewProjection = camera.projection(aspect) * camera.view();
    const float W = RectTransform::kReferenceWidth, H = RectTransform::kReferenceHeight;
    for (const HealthBar* bar : scene.findObjectsOfType<HealthBar>()) {
        if (!bar->isActiveAndEnabled() || !bar->shown()) continue;
        const Vec3 at = bar->transform().position() + bar->Offset;
        const Vec4 clip = viewProjection * Vec4{at.x, at.y, at.z, 1};
        if (clip.w <= 0.01f) continue;  // behind the camera
        const float nx = clip.x / clip.w, ny = clip.y / clip.w;
        // The margin past the screen edge at 1 keeps bars whose centre is just outside but whose
        // end still shows.
        if (nx < -1.2f || nx > 1.2f || ny < -1.2f || ny > 1.2f) continue;
        // The bar's world width at that distance, in reference pixels.
        const Vec4 edge = viewProjection * Vec4{at.x + bar->Size.x, at.y, at.z, 1};
        // Normalised coordinates span 2 across the screen, hence the half.
        float width = std::abs(edge.x / edge.w - nx) * 0.5f * W;
        width = mathf::clamp(width, 30.0f, 160.0f);
        const float height = std::max(width * bar->Size.y / std::max(bar->Size.x, 0.01f), 5.0f);
        // Y is flipped because it points up in clip space and down on the interface.
        const float cx = (nx + 1) * 0.5f * W, cy = (1 - ny) * 0.5f * H;
        const PaintRect back{cx - width / 2, cy - height / 2, width, height};
        out.push_back(PaintRectangle{.rect = back, .color = bar->BackgroundColor, .cornerRadius = 2});
        // Inset by one pixel as a border: width 100 at progress 0.5 fills 49. Negative progress
        // draws nothing.
        out.push_back(
            PaintRectangle{.rect = {back.x + 1, back.y + 1, std::max((width - 2) * bar->BarProgress, 0.0f), height - 2},
                           .color = bar->ForegroundColor,
                           .cornerRadius = 2});
    }
}

}  // namespace miasto
