// Keeps one AI character switched on only while the player's activation volume (tagged
// "Activator") overlaps this trigger, and off for good once it died with its single life.
#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Reflection.h"

namespace miasto {

class Health;
class Seq;

class AIActivator : public Component {
public:
    Ref<GameObject> Postac;  // the AI character
    Ref<Health> _Health;     // its health as last looked up

    void start() override;
    void onTriggerStay(Collider& other) override;
    void onTriggerExit(Collider& other) override;

    static void reflect(Reflector<AIActivator>& r) { r.field(FIELD(Postac)).field(FIELD(_Health)); }

private:
    Seq Wylacz();
    // The character, or none with one warning once it is gone.
    GameObject* postac();
    bool m_warned = false;
};

}  // namespace miasto
