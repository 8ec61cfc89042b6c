/*
 * World values are never stored: each world getter walks up the parent chain again, so a parent's
 * move shows in its children at once. World setters convert into the parent's space and end in the
 * local setters, the only functions here that raise the version. Moving a parent thus leaves its
 * children's versions as they were.
 */
#include "platform/scene/Transform.h"

#include "platform/scene/GameObject.h"

namespace miasto {

Transform* Transform::parent() const {
    GameObject* p = m_owner->parent();
    return p ? &p->transform() : nullptr;
}

void Transform::setLocalPosition(Vec3 p) {
    m_localPosition = p;
    ++m_version;
}
void Transform::setLocalRotation(Quat q) {
    // Normalized on each write, so repeated products from rotate() don't drift off unit length.
    m_localRotation = q.normalized();
    ++m_version;
}
void Transform::setLocalScale(Vec3 s) {
    m_localScale = s;
    ++m_version;
}

Vec3 Transform::position() const {
    const Transform* p = parent();
    return p ? p->transformPoint(m_localPosition) : m_localPosition;
}

Quat Transform::rotation() const {
    const Transform* p = parent();
    return p ? p->rotation() * m_localRotation : m_localRotation;
}

Vec3 Transform::lossyScale() const {
    const Transform* p = parent();
    // Multiplies per axis and ignores rotations: under a parent scaled (2, 1, 1), a child turned
    // 90 degrees about z still reports x = 2.
    return p ? Vec3::scale(p->lossyScale(), m_localScale) : m_localScale;
}

void Transform::setPosition(Vec3 p) {
    const Transform* par = parent();
    // With an unrotated parent at (10, 0, 0) scaled by 2, world (14, 0, 0) is stored as (2, 0, 0).
    setLocalPosition(par ? par->inverseTransformPoint(p) : p);
}

void Transform::setRotation(Quat q) {
    const Transform* par = parent();
    // World rotation is parent * local, so the parent's inverse goes on the left.
    setLocalRotation(par ? par->rotation().inverse() * q : q);
}

void Transform::setPositionAndRotation(Vec3 p, Quat q) {
    setPosition(p);
    setRotation(q);
}

Mat4 Transform::localToWorldMatrix() const {
    Mat4 local = Mat4::trs(m_localPosition, m_localRotation, m_localScale);
    const Transform* p = parent();
    return p ? p->localToWorldMatrix() * local : local;
}

Vec3 Transform::transformPoint(Vec3 p) const { return localToWorldMatrix().multiplyPoint3x4(p); }
Vec3 Transform::inverseTransformPoint(Vec3 p) const { return worldToLocalMatrix().multiplyPoint3x4(p); }
Vec3 Transform::transformDirection(Vec3 d) const { return rotation() * d; }
Vec3 Transform::inverseTransformDirection(Vec3 d) const { return rotation().inverse() * d; }
Vec3 Transform::transformVector(Vec3 v) const { return localToWorldMatrix().multiplyVector(v); }
Vec3 Transform::inverseTransformVector(Vec3 v) const { return worldToLocalMatrix().multiplyVector(v); }

void Transform::translate(Vec3 delta, Space space) {
    // Turned but not scaled, so the distance stays in world units.
    if (space == Space::Self) delta = transformDirection(delta);
    setPosition(position() + delta);
}

void Transform::rotate(Vec3 eulerDegrees, Space space) {
    Quat q = Quat::euler(eulerDegrees);
    // Multiplying on the right turns about the object's own axes, on the left about the world's.
    if (space == Space::Self)
        setLocalRotation(m_localRotation * q);
    else
        setRotation(q * rotation());
}

void Transform::rotate(Vec3 axis, float degrees, Space space) {
    Quat q = Quat::angleAxis(degrees, axis);
    if (space == Space::Self)
        setLocalRotation(m_localRotation * q);
    else
        setRotation(q * rotation());
}

void Transform::lookAt(Vec3 worldPoint, Vec3 worldUp) {
    Vec3 f = worldPoint - position();
    if (f.sqrLength() < kEpsilon * kEpsilon) return;
    setRotation(Quat::lookRotation(f, worldUp));
}

}  // namespace miasto
