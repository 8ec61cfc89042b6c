#include "camera/CameraFollowCustom.h"

#include "platform/core/Log.h"
#include "platform/scene/Scene.h"

namespace miasto {

void CameraFollowCustom::Refresh() {
    GameObject* found = scene().findWithTag("Player");
    player = found;
    if (!found) {
        logging::warning("Missing target ref !");
        return;
    }
    target = found;
    Transform& t = found->transform();
    // Only wheeled cars carry the wheel vehicle; looked up by name so cameras need no car code.
    offsetPosition = found->getComponentByTypeName("WheelVehicle") ? offsetPosition2 : offsetPosition1;

    Transform& self = transform();
    const float h = time().delta();
    if (offsetPositionSpace == Space::Self) {
        self.setPosition(Vec3::lerp(self.position(), t.transformPoint(offsetPosition), 0.2f));
    } else {
        // World axes: the offset ignores the target's turn; the approach rate is `speed` per second.
        self.setPosition(Vec3::lerp(self.position(), t.position() + offsetPosition, mathf::clamp01(speed * h)));
    }

    if (lookAt) {
        self.lookAt(t.position(), Vec3::up());
    } else {
        GameObject* rot = targetRotater.get();
        if (!rot) throw MissingReference("targetRotater is none while lookAt is off");
        self.setRotation(Quat::slerp(self.rotation(), rot->transform().rotation(), mathf::clamp01(rotationSpeed * h)));
    }
}

}  // namespace miasto
