/*
 * Reaches the scene and its services through the owning object, so these accessors need the
 * component to have been adopted by a GameObject first.
 */
#include "platform/scene/Component.h"

#include "platform/scene/Scene.h"

namespace miasto {

Transform& Component::transform() const { return m_object->transform(); }
Scene& Component::scene() const { return m_object->scene(); }
Services& Component::services() const { return m_object->scene().services(); }
const Time& Component::time() const { return m_object->scene().time(); }
const std::string& Component::typeName() const { return m_type->name; }

void Component::setEnabled(bool enabled) {
    if (m_enabled == enabled || m_destroyed) return;
    m_enabled = enabled;
    // Before waking, on an inactive object or in a stopped scene just the flag changes;
    // addComponent reads it later to decide whether the component goes live.
    if (m_awoken && m_object->activeInHierarchy() && m_object->scene().running())
        m_object->scene().componentLive(*this, enabled);
}

void Component::startCoroutine(Seq&& seq) {
    Scene& s = scene();
    s.sequences().adopt(seq.release(), *this, s.time().time, s.time().frameCount);
}

std::string Component::describe() const {
    // Null checks let this work before adoption, giving "component on ?".
    return (m_type ? m_type->name : std::string("component")) + " on " + (m_object ? m_object->path() : "?");
}

}  // namespace miasto
