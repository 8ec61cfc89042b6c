// The shop's 3D view: one item at a time on a turntable seen by the shop's own camera, in five
// views (cars, characters, drones and shields, guns, furniture). The player browses a view, buys
// the shown item with money, selects a bought car, character, drone or shield, and buys the two
// crystal upgrades (health in the characters view, gadget time in the drones view).
#pragma once

#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/Reflection.h"

namespace miasto {

class AudioSource;
class CharacterChangeApereance;
class FeedbackPlayer;
class Health;
class Text;

class ItemShop : public Component {
public:
    // The views' lists, parallel within each view.
    std::vector<Ref<GameObject>> _Cars, _RealCars;
    std::vector<int> cenyaut;
    std::vector<std::string> nazwyaut, opisyaut;
    std::vector<Ref<GameObject>> _Characters, _CharactersFaces;
    std::vector<int> cenypostaci;
    std::vector<Ref<GameObject>> _Drones;  // 0..3 drones, 4 and up shields
    std::vector<int> cenydronow;
    std::vector<std::string> nazwyadronow, opisydronow;
    std::vector<Ref<GameObject>> _Guns;
    std::vector<int> cenybroni;
    std::vector<std::string> nazwybroni, opisybroni;
    std::vector<Ref<GameObject>> _Furniture, _RealFurniture;
    std::vector<int> cenymebli;
    std::vector<std::string> nazwymebli, opisymebli;

    // Browsing.
    int numerauta = 0, numerpostaci = 0, numerdrona = 0, numerbroni = 0, numermebli = 0;
    bool carsAct = false, characterAct = false, dronesAct = false, gunsAct = false, furnitureAct = false;
    Ref<GameObject> currentObject;
    int bierzacecenyInt = 0;  // price of the shown item; 0 = bought
    int LicznikKasyint = 0;
    int CrystalsValueInt = 0;
    int HealthValueInt = 0;
    int DroneTimeInt = 0;
    Ref<GameObject> currentShop;  // the object tagged "ShopDrop"
    Ref<FeedbackPlayer> DropPointFeedbacks;
    Ref<GameObject> auto_;  // the object tagged "PlayerCar" ("auto" in scenes)
    Ref<GameObject> player;
    Ref<Health> _Health;
    Ref<CharacterChangeApereance> _CharacterChangeApereance;
    Vec3 rotationVector;    // the shop camera's target, Euler degrees
    float CameraSpeed = 0;  // degrees per second

    // Interface and sounds.
    Ref<Text> bierzaceceny;
    std::string kupiona;  // shown instead of the price of a bought item
    Ref<GameObject> _kupPrzycisk, _SelectPrzycisk, _Shopcamera, _ShopCanvas, ItemShopObj, MainCamera, MainCanvas;
    Ref<GameObject> _CarsButton, _GunsButton, _DroneButton, _FurnitureButton;
    Ref<Text> MainTitle, Nazwa, Opis, LicznikKasy, CrystalsValue;
    Ref<GameObject> upgrades;
    Ref<Text> UpgradeName, UpgradeValue;
    std::string Upgradenamepostac, Upgradenamedron;
    Ref<GameObject> upgradeButtonHealth, upgradeButtonDrone;
    std::string clicked, wrong, select;
    Ref<AudioSource> _audioSource;

    void onEnable() override;
    void update() override;

    void Cars();
    void Characters();
    void Drones();
    void Guns();
    void Furnitures();
    void Next();
    void Previous();
    void Buy();
    void Select();
    void BuyUpgrades();
    void AdToGetCrystals() {}
    void Exit();

    static void reflect(Reflector<ItemShop>& r);

private:
    void Play(const std::string& clip);
    void View(bool& flag, Vec3 rotation);
    void ShowView();
    void HandOut();
    int StoredIndex(const char* key, size_t listSize, const char* what);
};

}  // namespace miasto
