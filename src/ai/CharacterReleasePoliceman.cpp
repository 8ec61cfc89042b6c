/*
 * Releases police according to the wanted level held by the inventory input manager. start looks
 * up that manager and the blockers on the drop places; followWantedLevel then compares the level
 * with the number already released and calls WypuscPolicjant once per star. Policjancii on the
 * manager is shared state: it is set to 1 with a release, and a 0 found in it clears the local
 * count.
 */
#include "ai/CharacterReleasePoliceman.h"

#include "ai/WylaczacPolicjantow.h"
#include "platform/core/Log.h"
#include "platform/framework/FeedbackPlayer.h"
#include "platform/framework/InventoryInputManager.h"
#include "platform/scene/Scene.h"

namespace miasto {

namespace {
WylaczacPolicjantow* blockerOn(const Ref<GameObject>& place) {
    GameObject* p = place.get();
    return p ? p->getComponent<WylaczacPolicjantow>() : nullptr;
}
// A place without a blocker component counts as free. The flag is read at each release, so a
// change to it takes effect at once.
bool taken(const Ref<WylaczacPolicjantow>& w) {
    const WylaczacPolicjantow* b = w.get();
    return b && b->blokada;
}
void playAt(const Ref<FeedbackPlayer>& f, const Ref<GameObject>& place) {
    FeedbackPlayer* player = f.get();
    GameObject* p = place.get();
    if (player && p) player->PlayFeedbacks(p->transform().position(), 1);
}
}  // namespace

void CharacterReleasePoliceman::start() {
    WylaczacPolicjantow1 = blockerOn(PoliceDropPlace1);
    WylaczacPolicjantow2 = blockerOn(PoliceDropPlace2);
    WylaczacPolicjantow3 = blockerOn(PoliceDropPlace3);
    inventory = scene().findWithTag("InventoryCanvas");
    if (GameObject* i = inventory.get()) _InventoryInputManager = i->getComponent<InventoryInputManager>();
}

void CharacterReleasePoliceman::update() { followWantedLevel(); }

void CharacterReleasePoliceman::followWantedLevel() {
    InventoryInputManager* m = _InventoryInputManager.get();
    if (!m) {
        if (!m_warned)
            logging::warning(describe() + ": no inventory input manager tagged \"InventoryCanvas\"; no police");
        m_warned = true;
        return;
    }
    Gwiazdki = m->Gwiazdkii;
    // Has to come before the level checks, since they set Policjancii to 1 and would hide the
    // reset.
    if (m->Policjancii == 0) policjanci = 0;
    if (Gwiazdki == 1) {
        if (policjanci > 0) return;
        WypuscPolicjant();
        m->Policjancii = 1;
    }
    if (Gwiazdki == 2) {
        if (policjanci > 1) return;
        m->Policjancii = 1;
        WypuscPolicjant();
        WypuscPolicjant();
    }
    // The count carries over between levels: one release at one star, then two more at two stars
    // make 3, so a third star releases nobody until the reset.
    if (Gwiazdki == 3 && policjanci <= 2) {
        m->Policjancii = 1;
        WypuscPolicjant();
        WypuscPolicjant();
        WypuscPolicjant();
    }
}

void CharacterReleasePoliceman::WypuscPolicjant() {
    // Counted even if no feedback can play, so an unset drop place does not make the release
    // repeat every frame.
    policjanci += 1;
    const bool first = taken(WylaczacPolicjantow1);
    if (!first && PoliceDropFeedbacks1) playAt(PoliceDropFeedbacks1, PoliceDropPlace1);
    if (first && PoliceDropFeedbacks2) playAt(PoliceDropFeedbacks2, PoliceDropPlace2);
    if (first && taken(WylaczacPolicjantow2) && PoliceDropFeedbacks3) playAt(PoliceDropFeedbacks3, PoliceDropPlace3);
}

void CharacterReleasePolicemanCar::update() {
    GameObject* car = Auto.get();
    // While the tag differs, the level is not read and the count is not reset; both wait until the
    // car is the player's again.
    if (!car || !car->compareTag("Player")) return;
    followWantedLevel();
}

}  // namespace miasto
