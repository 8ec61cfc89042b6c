// An object's place in the world: local position, rotation and scale relative to its parent.
// World values are composed on demand through the parent chain.
#pragma once

#include <array>
#include <cstdint>

#include "platform/core/Math.h"

namespace miasto {

class GameObject;

enum class Space { Self, World };
inline auto enumNames(Space) { return std::array{"Self", "World"}; }

class Transform {
public:
    explicit Transform(GameObject& owner) : m_owner(&owner) {}

    GameObject& gameObject() const { return *m_owner; }
    Transform* parent() const;

    Vec3 localPosition() const { return m_localPosition; }
    Quat localRotation() const { return m_localRotation; }
    Vec3 localScale() const { return m_localScale; }
    Vec3 localEulerAngles() const { return m_localRotation.eulerAngles(); }
    void setLocalPosition(Vec3 p);
    void setLocalRotation(Quat q);
    void setLocalScale(Vec3 s);
    void setLocalEulerAngles(Vec3 e) { setLocalRotation(Quat::euler(e)); }

    Vec3 position() const;
    Quat rotation() const;
    Vec3 eulerAngles() const { return rotation().eulerAngles(); }
    Vec3 lossyScale() const;
    void setPosition(Vec3 p);
    void setRotation(Quat q);
    void setEulerAngles(Vec3 e) { setRotation(Quat::euler(e)); }
    void setPositionAndRotation(Vec3 p, Quat q);

    Vec3 forward() const { return rotation() * Vec3::forward(); }
    Vec3 right() const { return rotation() * Vec3::right(); }
    Vec3 up() const { return rotation() * Vec3::up(); }
    void setForward(Vec3 f) { setRotation(Quat::lookRotation(f)); }

    Mat4 localToWorldMatrix() const;
    Mat4 worldToLocalMatrix() const { return localToWorldMatrix().inverse(); }
    Vec3 transformPoint(Vec3 p) const;  // full world matrix, scale included
    Vec3 inverseTransformPoint(Vec3 p) const;
    Vec3 transformDirection(Vec3 d) const;  // rotation only
    Vec3 inverseTransformDirection(Vec3 d) const;
    Vec3 transformVector(Vec3 v) const;  // rotation and scale
    Vec3 inverseTransformVector(Vec3 v) const;

    void translate(Vec3 delta, Space space = Space::Self);
    void rotate(Vec3 eulerDegrees, Space space = Space::Self);
    void rotate(Vec3 axis, float degrees, Space space = Space::Self);
    // Turns forward towards the point; a target at the object's own position keeps the rotation.
    void lookAt(Vec3 worldPoint, Vec3 worldUp = Vec3::up());

    // Bumped on every write to this transform; systems that mirror poses (physics) compare it.
    uint32_t version() const { return m_version; }

private:
    GameObject* m_owner;
    Vec3 m_localPosition;
    Quat m_localRotation;
    Vec3 m_localScale = Vec3::one();
    uint32_t m_version = 0;
};

}  // namespace miasto
