/*
 * Turns a camera component into the renderer's plain RenderCamera, maps points between world and
 * screen, and picks the camera to draw. Both mappings start from renderCamera(), so they use the
 * same pose.
 */
#include "platform/render/components/Camera.h"

#include "platform/scene/Scene.h"

namespace miasto {

RenderCamera Camera::renderCamera() const {
    RenderCamera c;
    c.position = transform().position();
    c.rotation = transform().rotation();
    c.fieldOfView = fieldOfView;
    c.nearClip = nearClipPlane;
    c.farClip = farClipPlane;
    c.clearColor = clearColor;
    return c;
}

Vec3 Camera::worldToScreenPoint(Vec3 world, Vec2 screenSize) const {
    RenderCamera c = renderCamera();
    const float aspect = screenSize.y > 0 ? screenSize.x / screenSize.y : 1.0f;
    Vec3 ndc = (c.projection(aspect) * c.view()).multiplyPoint(world);
    float ahead = Vec3::dot(world - c.position, c.rotation * Vec3::forward());
    // With a 1280 x 720 screen, ndc (0.5, 0.5) lands at (960, 180); y is flipped. A negative z
    // means the point is behind the camera.
    return {(ndc.x * 0.5f + 0.5f) * screenSize.x, (0.5f - ndc.y * 0.5f) * screenSize.y, ahead};
}

Ray Camera::screenPointToRay(Vec2 point, Vec2 screenSize) const {
    RenderCamera c = renderCamera();
    const float aspect = screenSize.y > 0 ? screenSize.x / screenSize.y : 1.0f;
    const float tanHalf = std::tan(fieldOfView * 0.5f * kDeg2Rad);
    float nx = screenSize.x > 0 ? point.x / screenSize.x * 2 - 1 : 0;
    float ny = screenSize.y > 0 ? 1 - point.y / screenSize.y * 2 : 0;
    // At 60 degrees and 1280 x 720, the point (1280, 360) gives nx 1, ny 0 and local (1.026, 0,
    // 1).
    Vec3 local{nx * tanHalf * aspect, ny * tanHalf, 1};
    Vec3 direction = (c.rotation * local).normalized();
    return {c.position + direction * nearClipPlane, direction};
}

Camera* findActiveCamera(const Scene& scene) {
    // Using >= lets a later camera win a tie.
    Camera* best = nullptr;
    for (GameObject* o : scene.objects()) {
        if (o->isDestroyed() || !o->activeInHierarchy()) continue;
        for (Camera* c : o->getComponents<Camera>())
            if (c->isActiveAndEnabled() && (!best || c->depth >= best->depth)) best = c;
    }
    return best;
}

}  // namespace miasto
