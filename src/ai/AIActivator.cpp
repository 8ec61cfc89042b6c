/*
 * Switches the character from trigger events: stay events set it active or not by its health, and
 * exit turns it off. A delayed switch-off after start covers a character that begins outside the
 * volume.
 */
#include "ai/AIActivator.h"

#include "platform/core/Log.h"
#include "platform/framework/Health.h"
#include "platform/scene/Collider.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Seq.h"

namespace miasto {

void AIActivator::start() { startCoroutine(Wylacz()); }

Seq AIActivator::Wylacz() {
    // If the volume already overlaps by then, the next stay event switches a living character on
    // again.
    co_await WaitSeconds{2};
    if (GameObject* p = postac()) p->setActive(false);
}

GameObject* AIActivator::postac() {
    GameObject* p = Postac.get();
    if (!p && !m_warned) {
        logging::warning(describe() + ": its character is gone; the volume switches nothing");
        m_warned = true;
    }
    return p;
}

void AIActivator::onTriggerStay(Collider& other) {
    if (!other.gameObject().compareTag("Activator")) return;
    GameObject* p = postac();
    if (!p) return;
    _Health = p->getComponent<Health>();
    // Checked at every stay event, so a character that dies inside the volume is switched off too.
    if (Health* h = _Health.get())
        p->setActive(!h->Zmarl);
    else
        p->setActive(true);
}

void AIActivator::onTriggerExit(Collider& other) {
    if (!other.gameObject().compareTag("Activator")) return;
    if (GameObject* p = postac()) p->setActive(false);
}

}  // namespace miasto
