// The inventory screen's controls: opening and closing it (with a short fade; the pause flag is
// raised while it is open, game time goes on), the selected slot, and what the game hangs on it:
// the money and crystal counters, the shop panel and the switch to the shop's 3D view, selling,
// the drone and shield buttons with their cool-down countdowns, and the wanted level (one to three
// police stars raised by kills, cleared after 50 s without a new kill).
#pragma once

#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/Reflection.h"

namespace miasto {

class CanvasGroup;
class GadgetRelease;
class InventoryDisplay;
class InventorySlot;
class Seq;
class Text;

class InventoryInputManager : public Component {
public:
    // Framework.
    Ref<CanvasGroup> TargetInventoryContainer;  // faded in and out; takes input while open
    Ref<InventoryDisplay> TargetInventoryDisplay;
    std::string ToggleInventoryButton = "Inventory";             // input button that opens and closes it
    std::string DroneButton = "Drone", ShieldButton = "Shield";  // press the gadget buttons while shown
    float FadeDuration = 0.2f;
    bool InventoryIsOpen = false;
    Ref<InventorySlot> CurrentlySelectedInventorySlot;

    // Money, crystals and the shop panel.
    Ref<Text> LicznikKasy;
    int LicznikKasyint = 0;
    Ref<Text> Krysztaly;
    int KrysztalyInt = 0;
    Ref<GameObject> ItemShop, ItemShopObj, ShopCanvas, ShopCamera, MainCamera, MainCanvas, InventoryCanvas;
    Ref<Text> ItemShopLogo, ItemShopBuyButtonText;
    bool SaveInventoryy = false;

    // The wanted level.
    int LicznikSmierci = 0;
    int LicznikNowychSmierci = 0;
    int Gwiazdkii = 0;
    int Policjancii = 0;
    float Gwiazdkitimer = 0;
    Ref<GameObject> Gwizdka1, Gwizdka2, Gwizdka3;

    // The gadget buttons.
    Ref<GameObject> Player;
    Ref<GadgetRelease> _CharacterReleaseDrone, _CharacterReleaseShield;
    int CzasCzekaniaNaDrona = 0;
    int CzasCzekaniaNaDronaUstawiany = 0;
    Ref<Text> CzasCzekaniaDrona;
    Ref<GameObject> CzasCzekaniaDronaObj, DronPrzycisk;
    float mytimer = 0;
    bool aktywacjatimera = false;
    int CzasCzekaniaNaShielda = 0;
    int CzasCzekaniaNaShieldaUstawiany = 0;
    Ref<Text> CzasCzekaniaShielda;
    Ref<GameObject> CzasCzekaniaShieldaObj, ShieldPrzycisk;
    float mytimer2 = 0;
    bool aktywacjatimera2 = false;

    void start() override;
    void update() override;

    void OpenInventory();
    void CloseInventory();
    void ToggleInventory();
    void Buy();
    void Sell();
    void UseSelected();
    void AktywujDrona();
    void AktywujShielda();

    static void reflect(Reflector<InventoryInputManager>& r);

private:
    void ShowMoney();
    void HandleInventoryInput();
    void Countdown(bool& running, float& timer, int& count, Ref<GameObject>& display, Ref<GameObject>& button,
                   GadgetRelease* release);
    GadgetRelease* FindRelease(const char* typeName);
    Seq Starter();
    Seq Fade(float from, float to);
    uint32_t m_fadeRun = 0;
};

}  // namespace miasto
