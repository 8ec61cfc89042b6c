// Conversions between the game's math types and Bullet's. Both use the Hamilton product and
// q·v·q⁻¹, so quaternions carry over component by component; the handedness is only a reading.
#pragma once

#include "platform/core/Math.h"

#include <LinearMath/btTransform.h>

namespace miasto::detail {

inline btVector3 toBt(Vec3 v) { return {v.x, v.y, v.z}; }
inline btQuaternion toBt(const Quat& q) { return {q.x, q.y, q.z, q.w}; }
inline btTransform toBt(Vec3 p, const Quat& q) { return btTransform(toBt(q), toBt(p)); }
inline Vec3 fromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline Quat fromBt(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }

}  // namespace miasto::detail
