/*
 * Runs the inventory screen and the counters around it from one per-frame update(). Opening and
 * closing set the open flag, the pause flag and the container's input at once, announce it on the
 * bus and leave the visible change to the Fade() coroutine. Money, crystals and the shop kind are
 * read from the settings store, which other code such as Inventory writes. A gadget button press
 * starts a release and sets a count that update() then runs down through Countdown().
 */
#include "platform/framework/InventoryInputManager.h"

#include "platform/engine/EventBus.h"
#include "platform/framework/GadgetRelease.h"
#include "platform/framework/GameManager.h"
#include "platform/framework/Inventory.h"
#include "platform/framework/InventoryDetails.h"
#include "platform/framework/InventoryDisplay.h"
#include "platform/framework/InventoryEvents.h"
#include "platform/framework/InventoryItem.h"
#include "platform/framework/InventorySlot.h"
#include "platform/input/Input.h"
#include "platform/scene/ReflectionImpl.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Seq.h"
#include "platform/store/ProfileKeys.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/UiElements.h"

namespace miasto {

namespace {
// Objects that are not set are skipped, so a scene can leave out parts of the screen.
void setActive(const Ref<GameObject>& o, bool active) {
    if (GameObject* g = o.get()) g->setActive(active);
}
void show(const Ref<Text>& t, const std::string& s) {
    if (Text* text = t.get()) text->text = s;
}
// Without a store each value reads 0.
int profile(Services& s, const char* key) { return s.store ? s.store->getInt(key) : 0; }
}  // namespace

void InventoryInputManager::reflect(Reflector<InventoryInputManager>& r) {
    r.field(FIELD(TargetInventoryContainer))
        .field(FIELD(TargetInventoryDisplay))
        .field(FIELD(ToggleInventoryButton))
        .field(FIELD(DroneButton))
        .field(FIELD(ShieldButton))
        .field(FIELD(FadeDuration))
        .field(FIELD(InventoryIsOpen))
        .field(FIELD(CurrentlySelectedInventorySlot))
        .field(FIELD(LicznikKasy))
        .field(FIELD(LicznikKasyint))
        .field(FIELD(Krysztaly))
        .field(FIELD(KrysztalyInt))
        .field(FIELD(ItemShop))
        .field(FIELD(ItemShopObj))
        .field(FIELD(ShopCanvas))
        .field(FIELD(ShopCamera))
        .field(FIELD(MainCamera))
        .field(FIELD(MainCanvas))
        .field(FIELD(InventoryCanvas))
        .field(FIELD(ItemShopLogo))
        .field(FIELD(ItemShopBuyButtonText))
        .field(FIELD(SaveInventoryy))
        .field(FIELD(LicznikSmierci))
        .field(FIELD(LicznikNowychSmierci))
        .field(FIELD(Gwiazdkii))
        .field(FIELD(Policjancii))
        .field(FIELD(Gwiazdkitimer))
        .field(FIELD(Gwizdka1))
        .field(FIELD(Gwizdka2))
        .field(FIELD(Gwizdka3))
        .field(FIELD(Player))
        .field(FIELD(_CharacterReleaseDrone))
        .field(FIELD(_CharacterReleaseShield))
        .field(FIELD(CzasCzekaniaNaDrona))
        .field(FIELD(CzasCzekaniaNaDronaUstawiany))
        .field(FIELD(CzasCzekaniaDrona))
        .field(FIELD(CzasCzekaniaDronaObj))
        .field(FIELD(DronPrzycisk))
        .field(FIELD(mytimer))
        .field(FIELD(aktywacjatimera))
        .field(FIELD(CzasCzekaniaNaShielda))
        .field(FIELD(CzasCzekaniaNaShieldaUstawiany))
        .field(FIELD(CzasCzekaniaShielda))
        .field(FIELD(CzasCzekaniaShieldaObj))
        .field(FIELD(ShieldPrzycisk))
        .field(FIELD(mytimer2))
        .field(FIELD(aktywacjatimera2))
        .op(OP(OpenInventory))
        .op(OP(CloseInventory))
        .op(OP(ToggleInventory))
        .op(OP(Buy))
        .op(OP(Sell))
        .op(OP(UseSelected))
        .op(OP(AktywujDrona))
        .op(OP(AktywujShielda));
}

// update() refreshes crystals but not money, so code that changes the money must call this to
// bring the counter up to date.
void InventoryInputManager::ShowMoney() {
    LicznikKasyint = profile(services(), ProfileKeys::LicznikKasy);
    show(LicznikKasy, std::to_string(LicznikKasyint));
}

void InventoryInputManager::start() {
    for (Ref<GameObject>* o : {&Gwizdka1, &Gwizdka2, &Gwizdka3, &CzasCzekaniaDronaObj, &CzasCzekaniaShieldaObj})
        setActive(*o, false);
    ShowMoney();
    startCoroutine(Starter());
    // The framework's own start: the screen begins closed.
    InventoryIsOpen = false;
    // The container is hidden directly, with no fade and no InventoryCloses event, since nothing
    // was open.
    if (CanvasGroup* g = TargetInventoryContainer.get()) {
        g->alpha = 0;
        g->setTakesInput(false);
    }
}

// The shop objects keep their scene state for the first second and are then hidden.
Seq InventoryInputManager::Starter() {
    co_await WaitSeconds{1};
    setActive(ItemShop, false);
    setActive(ItemShopObj, false);
}

void InventoryInputManager::HandleInventoryInput() {
    Input* in = services().input;
    if (!in) return;
    // An empty button name turns the keyboard toggle off.
    if (!ToggleInventoryButton.empty() && in->getButtonDown(ToggleInventoryButton)) ToggleInventory();
    // The keyboard and controller press the gadget buttons, and only while they are on screen.
    if (GameObject* b = DronPrzycisk.get(); b && b->activeInHierarchy() && in->getButtonDown(DroneButton))
        AktywujDrona();
    if (GameObject* b = ShieldPrzycisk.get(); b && b->activeInHierarchy() && in->getButtonDown(ShieldButton))
        AktywujShielda();
}

// One cool-down, shared by both gadgets through references to their fields. The count drops by at
// most one per call, and the timer restarts from 0, so a count of 3 needs three stretches of at
// least a second each.
void InventoryInputManager::Countdown(bool& running, float& timer, int& count, Ref<GameObject>& display,
                                      Ref<GameObject>& button, GadgetRelease* release) {
    if (running) {
        setActive(display, true);
        timer += time().deltaTime;
        if (timer >= 1) {
            timer = 0;
            count -= 1;
        }
    }
    // This also runs each frame while idle, keeping the display hidden. The button returns only
    // once the count is out and the gadget has no release pending; before the first press release
    // is none and the button is left alone.
    if (count < 1) {
        setActive(display, false);
        running = false;
        if (release && release->releasesPending() == 0) setActive(button, true);
    }
}

void InventoryInputManager::update() {
    KrysztalyInt = profile(services(), ProfileKeys::Crystals);
    show(Krysztaly, std::to_string(KrysztalyInt));

    HandleInventoryInput();

    // Kills map to stars: 0 or 1 change nothing, 2 and 3 give one, 4 to 6 give two, 7 and up give
    // three.
    if (LicznikSmierci == 2 || LicznikSmierci == 3) {
        Gwiazdkii = 1;
        setActive(Gwizdka1, true);
    } else if (LicznikSmierci >= 4 && LicznikSmierci <= 6) {
        Gwiazdkii = 2;
        setActive(Gwizdka2, true);
    } else if (LicznikSmierci > 6) {
        Gwiazdkii = 3;
        setActive(Gwizdka3, true);
    }
    if (Gwiazdkii > 0) {
        // LicznikNowychSmierci is the kill count seen last. While it matches, the quiet time adds
        // up; a new kill makes them differ, which copies the count and restarts the 50 seconds. A
        // kill at 49 s therefore means another full wait.
        if (LicznikSmierci == LicznikNowychSmierci) {
            Gwiazdkitimer += time().deltaTime;
            if (Gwiazdkitimer >= 50) {
                // Both counts must go to 0 together, or the next frame would take the difference
                // for a new kill.
                Gwiazdkii = LicznikSmierci = LicznikNowychSmierci = 0;
                Gwiazdkitimer = 0;
                setActive(Gwizdka1, false);
                setActive(Gwizdka2, false);
                setActive(Gwizdka3, false);
                Policjancii = 0;
            }
        } else {
            LicznikNowychSmierci = LicznikSmierci;
            Gwiazdkitimer = 0;
        }
    }

    // Runs after the input handling, so a gadget pressed this frame starts counting in the same
    // frame.
    Countdown(aktywacjatimera, mytimer, CzasCzekaniaNaDrona, CzasCzekaniaDronaObj, DronPrzycisk,
              _CharacterReleaseDrone.get());
    Countdown(aktywacjatimera2, mytimer2, CzasCzekaniaNaShielda, CzasCzekaniaShieldaObj, ShieldPrzycisk,
              _CharacterReleaseShield.get());
    show(CzasCzekaniaDrona, std::to_string(CzasCzekaniaNaDrona));
    show(CzasCzekaniaShielda, std::to_string(CzasCzekaniaNaShielda));
}

// The player is looked up again on each press, and either gadget is reached through the
// GadgetRelease type they share.
GadgetRelease* InventoryInputManager::FindRelease(const char* typeName) {
    Player = scene().find("PlayerA");
    return dynamic_cast<GadgetRelease*>(Player->getComponentByTypeName(typeName));
}

void InventoryInputManager::AktywujDrona() {
    _CharacterReleaseDrone = FindRelease("CharacterReleaseDrone");
    GadgetRelease& drone = *_CharacterReleaseDrone;
    // A release still pending ignores the press, leaving the running count and the button as they
    // are.
    if (drone.releasesPending() != 0) return;
    // The wait covers the gadget's active time plus the set cool-down: 10 active seconds and 20
    // set start the count at 30.
    CzasCzekaniaNaDrona = drone.activeSeconds() + CzasCzekaniaNaDronaUstawiany;
    setActive(DronPrzycisk, false);
    drone.release();
    aktywacjatimera = true;
}

// Works as AktywujDrona() does, on the shield's own count, timer and flag, so both cool-downs can
// run at once.
void InventoryInputManager::AktywujShielda() {
    _CharacterReleaseShield = FindRelease("CharacterReleaseShield");
    GadgetRelease& shield = *_CharacterReleaseShield;
    if (shield.releasesPending() != 0) return;
    CzasCzekaniaNaShielda = shield.activeSeconds() + CzasCzekaniaNaShieldaUstawiany;
    setActive(ShieldPrzycisk, false);
    shield.release();
    aktywacjatimera2 = true;
}

void InventoryInputManager::OpenInventory() {
    // Other values leave the shop's title and button text as they were last set.
    const int request = profile(services(), ProfileKeys::rodzajsklepu);
    if (request == 1) {
        show(ItemShopLogo, "Item Shop");
        show(ItemShopBuyButtonText, "Buy Items");
    } else if (request == 2) {
        show(ItemShopLogo, "Cars Shop");
        show(ItemShopBuyButtonText, "Buy Cars");
    }
    ShowMoney();
    // The framework's opening.
    InventoryIsOpen = true;
    gameManager(services()).paused = true;
    if (CanvasGroup* g = TargetInventoryContainer.get()) g->setTakesInput(true);
    if (InventoryDisplay* d = TargetInventoryDisplay.get()) d->Redraw();
    // Sent after the flags are set and the slots redrawn, so listeners find the screen already
    // open.
    if (EventBus* bus = services().events) bus->trigger(InventoryEvent{InventoryEventType::InventoryOpens});
    // Starting from the current alpha lets a reopening during the closing fade go on without a
    // jump.
    startCoroutine(Fade(TargetInventoryContainer ? float(TargetInventoryContainer->alpha) : 0.0f, 1));
}

// Input and pause end at once, while the panel may still be fading out.
void InventoryInputManager::CloseInventory() {
    setActive(ItemShop, false);
    InventoryIsOpen = false;
    gameManager(services()).paused = false;
    if (CanvasGroup* g = TargetInventoryContainer.get()) g->setTakesInput(false);
    if (EventBus* bus = services().events) {
        bus->trigger(InventoryEvent{InventoryEventType::InventoryCloses});
        // The save request follows the closing event, and only when SaveInventoryy is set.
        if (SaveInventoryy) bus->trigger(GameEvent{"Save"});
    }
    startCoroutine(Fade(TargetInventoryContainer ? float(TargetInventoryContainer->alpha) : 1.0f, 0));
}

void InventoryInputManager::ToggleInventory() {
    if (InventoryIsOpen)
        CloseInventory();
    else
        OpenInventory();
}

// Each call takes a new run number, and an older fade stops when it sees the number has moved on,
// so two fades never fight over alpha. With a duration of 0.2 and 0.05 s elapsed, t is 0.25 and a
// fade from 0 to 1 stands at 0.25.
Seq InventoryInputManager::Fade(float from, float to) {
    const uint32_t run = ++m_fadeRun;
    float elapsed = 0;
    while (run == m_fadeRun) {
        // A duration of 0 or less sets the final alpha on the first pass, without dividing by it.
        const float t = FadeDuration > 0 ? elapsed / FadeDuration : 1.0f;
        if (CanvasGroup* g = TargetInventoryContainer.get()) g->alpha = from + (to - from) * std::min(t, 1.0f);
        if (t >= 1) break;
        co_await NextFrame{};
        // Unscaled time keeps the fade's length independent of the game's time scale.
        elapsed += time().unscaledDeltaTime;
    }
}

// Swaps the main canvas and camera for the shop's.
void InventoryInputManager::Buy() {
    setActive(ItemShopObj, true);
    setActive(MainCanvas, false);
    setActive(ShopCanvas, true);
    setActive(ShopCamera, true);
    setActive(MainCamera, false);
    // Closing also lifts the pause flag and hides the ItemShop panel.
    if (InventoryIsOpen) CloseInventory();
}

void InventoryInputManager::UseSelected() { CurrentlySelectedInventorySlot->Use(); }

// The counter is read again after the sale, because the store holds the new sum only then.
void InventoryInputManager::Sell() {
    CurrentlySelectedInventorySlot->Sell();
    ShowMoney();
}

}  // namespace miasto
