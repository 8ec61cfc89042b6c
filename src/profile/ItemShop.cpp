/*
 * Runs the shop screen: one showroom with five views (cars, characters, drones and shields, guns,
 * furniture), where a flag picks the view and an index picks the item shown. Opening it loads the
 * indices from the profile; update then takes up a pending shop request, lets ShowView work out
 * name and price, and sets the buttons from that price. Browsing moves the index, while buying,
 * selecting and upgrading write to the profile, from which later frames read ownership and
 * crystals back. The item lists are parallel, so one index must mean the same item in the models,
 * prices, names and descriptions.
 */
#include "profile/ItemShop.h"

#include "framework_ext/CharacterChangeApereance.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/framework/FeedbackPlayer.h"
#include "platform/framework/Health.h"
#include "platform/framework/InputManager.h"
#include "platform/scene/ReflectionImpl.h"
#include "platform/scene/Scene.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/UiElements.h"
#include "profile/ProfileKeys.h"

namespace miasto {

namespace {
// An unset reference is skipped, so callers can switch optional scene objects without checking
// them.
void setActive(const Ref<GameObject>& o, bool active) {
    if (GameObject* g = o.get()) g->setActive(active);
}
// An index outside the list gives an empty value: 0 for a price, an empty string for a name, an
// unset reference for an object.
template <class T> T at(const std::vector<T>& list, int i) {
    return i >= 0 && i < int(list.size()) ? list[size_t(i)] : T{};
}
// The bounds check matters where an index from one list is used on another, such as _Furniture
// against _RealFurniture, which may differ in length.
void setActiveAt(const std::vector<Ref<GameObject>>& list, int i, bool active) {
    if (i >= 0 && i < int(list.size())) setActive(list[size_t(i)], active);
}
void setAll(const std::vector<Ref<GameObject>>& list, bool active) {
    for (const Ref<GameObject>& o : list) setActive(o, active);
}
void show(const Ref<Text>& t, const std::string& s) { t->text = s; }
}  // namespace

// One field is registered under an explicit string: "auto" is a C++ keyword, so the member itself
// has to be called auto_.
void ItemShop::reflect(Reflector<ItemShop>& r) {
    r.field(FIELD(_Cars))
        .field(FIELD(_RealCars))
        .field(FIELD(cenyaut))
        .field(FIELD(nazwyaut))
        .field(FIELD(opisyaut))
        .field(FIELD(_Characters))
        .field(FIELD(_CharactersFaces))
        .field(FIELD(cenypostaci))
        .field(FIELD(_Drones))
        .field(FIELD(cenydronow))
        .field(FIELD(nazwyadronow))
        .field(FIELD(opisydronow))
        .field(FIELD(_Guns))
        .field(FIELD(cenybroni))
        .field(FIELD(nazwybroni))
        .field(FIELD(opisybroni))
        .field(FIELD(_Furniture))
        .field(FIELD(_RealFurniture))
        .field(FIELD(cenymebli))
        .field(FIELD(nazwymebli))
        .field(FIELD(opisymebli))
        .field(FIELD(numerauta))
        .field(FIELD(numerpostaci))
        .field(FIELD(numerdrona))
        .field(FIELD(numerbroni))
        .field(FIELD(numermebli))
        .field(FIELD(carsAct))
        .field(FIELD(characterAct))
        .field(FIELD(dronesAct))
        .field(FIELD(gunsAct))
        .field(FIELD(furnitureAct))
        .field(FIELD(currentObject))
        .field(FIELD(bierzacecenyInt))
        .field(FIELD(LicznikKasyint))
        .field(FIELD(CrystalsValueInt))
        .field(FIELD(HealthValueInt))
        .field(FIELD(DroneTimeInt))
        .field(FIELD(currentShop))
        .field(FIELD(DropPointFeedbacks))
        .field("auto", &ItemShop::auto_)
        .field(FIELD(player))
        .field(FIELD(_Health))
        .field(FIELD(_CharacterChangeApereance))
        .field(FIELD(rotationVector))
        .field(FIELD(CameraSpeed))
        .field(FIELD(bierzaceceny))
        .field(FIELD(kupiona))
        .field(FIELD(_kupPrzycisk))
        .field(FIELD(_SelectPrzycisk))
        .field(FIELD(_Shopcamera))
        .field(FIELD(_ShopCanvas))
        .field(FIELD(ItemShopObj))
        .field(FIELD(MainCamera))
        .field(FIELD(MainCanvas))
        .field(FIELD(_CarsButton))
        .field(FIELD(_GunsButton))
        .field(FIELD(_DroneButton))
        .field(FIELD(_FurnitureButton))
        .field(FIELD(MainTitle))
        .field(FIELD(Nazwa))
        .field(FIELD(Opis))
        .field(FIELD(LicznikKasy))
        .field(FIELD(CrystalsValue))
        .field(FIELD(upgrades))
        .field(FIELD(UpgradeName))
        .field(FIELD(UpgradeValue))
        .field(FIELD(Upgradenamepostac))
        .field(FIELD(Upgradenamedron))
        .field(FIELD(upgradeButtonHealth))
        .field(FIELD(upgradeButtonDrone))
        .field(FIELD(clicked))
        .field(FIELD(wrong))
        .field(FIELD(select))
        .field(FIELD(_audioSource))
        .op(OP(Cars))
        .op(OP(Characters))
        .op(OP(Drones))
        .op(OP(Guns))
        .op(OP(Furnitures))
        .op(OP(Next))
        .op(OP(Previous))
        .op(OP(Buy))
        .op(OP(Select))
        .op(OP(BuyUpgrades))
        .op(OP(AdToGetCrystals))
        .op(OP(Exit));
}

void ItemShop::Play(const std::string& clip) {
    if (AudioSource* a = _audioSource.get()) a->PlayOneShot(clip, 0.7f);
}

// Turns a stored selection into a usable index. With 5 cars a stored 4 is kept, while 5 or -1
// gives 0 and a warning; the profile itself is not corrected.
int ItemShop::StoredIndex(const char* key, size_t listSize, const char* what) {
    const int stored = Profile::get(*services().store, key);
    if (stored >= 0 && stored < int(listSize)) return stored;
    // An empty list with nothing but 0 stored is an ordinary state and stays quiet.
    if (listSize > 0 || stored != 0)
        logging::warning(std::string("ItemShop: stored ") + key + " " + std::to_string(stored) + " is beyond the " +
                         std::to_string(listSize) + " " + what + "; showing the first");
    return 0;
}

void ItemShop::onEnable() {
    SettingsStore& store = *services().store;
    // Hides the unbought pieces, then shows the bought ones. A flag other than 0 or 1 leaves the
    // piece as the scene has it, as in FurnitureActivator.
    for (size_t i = 0; i < _Furniture.size(); ++i)
        if (Profile::get(store, Profile::indexed(ProfileKeys::mebelaktywny, int(i))) == 0)
            setActiveAt(_RealFurniture, int(i), false);
    for (size_t i = 0; i < _Furniture.size(); ++i)
        if (Profile::get(store, Profile::indexed(ProfileKeys::mebelaktywny, int(i))) == 1)
            setActiveAt(_RealFurniture, int(i), true);
    if (!_audioSource) _audioSource = getComponent<AudioSource>();
    player = scene().find("PlayerA");
    LicznikKasyint = Profile::get(store, ProfileKeys::LicznikKasy);
    show(LicznikKasy, std::to_string(LicznikKasyint));
    // The same target Characters() uses, matching the view switched on below.
    rotationVector = {8, 90, 0};
    setAll(_Cars, false);
    numerauta = StoredIndex(ProfileKeys::NumerAuta, _Cars.size(), "cars");
    setActiveAt(_Cars, numerauta, true);
    // Characters are the starting view; View clears this flag when update finds a request for guns
    // or cars.
    characterAct = true;
    setAll(_Characters, false);
    setAll(_CharactersFaces, false);
    numerpostaci = StoredIndex(ProfileKeys::NumerPostaci, _Characters.size(), "characters");
    setActiveAt(_Characters, numerpostaci, true);
    setActiveAt(_CharactersFaces, numerpostaci, true);
    setAll(_Drones, false);
    numerdrona = StoredIndex(ProfileKeys::numerdrona, _Drones.size(), "drones and shields");
    setActiveAt(_Drones, numerdrona, true);
    setAll(_Guns, false);
    numerbroni = StoredIndex(ProfileKeys::numerbroni, _Guns.size(), "guns");
    setActiveAt(_Guns, numerbroni, true);
    setAll(_Furniture, false);
    numermebli = StoredIndex(ProfileKeys::numermebli, _Furniture.size(), "pieces of furniture");
    setActiveAt(_Furniture, numermebli, true);
}

// The order matters: a request may change the view, ShowView then sets bierzacecenyInt for that
// view, and the buttons after it depend on that price.
void ItemShop::update() {
    SettingsStore& store = *services().store;
    // Comes from the cached count, which onEnable and Buy refresh from the profile.
    show(LicznikKasy, std::to_string(LicznikKasyint));
    // Looked up again in each update, so Select removes the car now in the scene and not one
    // remembered from earlier.
    auto_ = scene().findWithTag("PlayerCar");
    // The values match what the entrances return from request(): 1 for InventoryShop, 2 for
    // CarShop.
    const int request = Profile::get(store, ProfileKeys::rodzajsklepu);
    if (request == 1) {
        Guns();
        setActive(_CarsButton, false);
        setActive(_GunsButton, true);
        setActive(_DroneButton, false);
        setActive(_FurnitureButton, true);
        Profile::set(store, ProfileKeys::rodzajsklepu, 55);
    }
    if (request == 2) {
        Cars();
        setActive(_GunsButton, false);
        setActive(_CarsButton, true);
        setActive(_DroneButton, true);
        setActive(_FurnitureButton, false);
        // Cars() does not clear the request as Guns() does. If it stayed at 2, the view would
        // reopen and its sound replay in each update, undoing any change of tab.
        Profile::set(store, ProfileKeys::rodzajsklepu, 55);
    }
    currentShop = scene().findWithTag("ShopDrop");
    // Without a tagged shop the previous feedback player is kept, which is why HandOut has a
    // fallback position.
    if (GameObject* shop = currentShop.get()) DropPointFeedbacks = shop->getComponent<FeedbackPlayer>();
    if (GameObject* cam = _Shopcamera.get()) {
        Transform& t = cam->transform();
        // rotationVector is only the target. Scaling the step by the frame time keeps the turning
        // speed independent of the frame rate.
        t.setRotation(Quat::rotateTowards(t.rotation(), Quat::euler(rotationVector), CameraSpeed * time().deltaTime));
    }
    ShowView();
    // A price of 0 stands for an owned item, so the kupiona text replaces the number.
    show(bierzaceceny, bierzacecenyInt != 0 ? std::to_string(bierzacecenyInt) : kupiona);
    // Furniture is put in place by Buy itself, so there is nothing to select.
    if (furnitureAct) setActive(_SelectPrzycisk, false);
    // Guns can be bought again and again, so their buy button stays whatever the price.
    if (gunsAct) {
        setActive(_SelectPrzycisk, false);
        setActive(_kupPrzycisk, true);
    } else {
        // Buying is offered for a price other than 0, and selecting is then hidden. The select
        // button is not switched on here, because Select hides it after a choice and it has to
        // stay hidden until the player browses on.
        setActive(_kupPrzycisk, bierzacecenyInt != 0);
        if (bierzacecenyInt != 0) setActive(_SelectPrzycisk, false);
    }
    CrystalsValueInt = Profile::get(store, ProfileKeys::Crystals);
    show(CrystalsValue, std::to_string(CrystalsValueInt));
    // The profile holds only the gain over a base: a stored 12 shows as 150 + 12 = 162 health, and
    // a stored 9 as 20 + 9 = 29 drone time. ShowView has already run, so it displays these values
    // one update later.
    HealthValueInt = Profile::get(store, ProfileKeys::PlayerHealth) + 150;
    DroneTimeInt = Profile::get(store, ProfileKeys::DroneTime) + 20;
}

void ItemShop::ShowView() {
    SettingsStore& store = *services().store;
    // The profile flag decides ownership: an item listed at 500 costs 500 until its flag is 1,
    // then 0, whatever the list holds.
    auto price = [&](const char* prefix, const std::vector<int>& list, int index) {
        return Profile::get(store, Profile::indexed(prefix, index)) == 1 ? 0 : at(list, index);
    };
    if (carsAct) {
        // Taken from _RealCars, while the model on display comes from _Cars; numerauta indexes
        // both.
        currentObject = at(_RealCars, numerauta);
        bierzacecenyInt = price(ProfileKeys::cenyaut, cenyaut, numerauta);
        show(MainTitle, "CARS");
        show(Nazwa, at(nazwyaut, numerauta));
        show(Opis, at(opisyaut, numerauta));
        setActive(upgrades, false);
    }
    if (characterAct) {
        currentObject = at(_Characters, numerpostaci);
        bierzacecenyInt = price(ProfileKeys::cenypostaci, cenypostaci, numerpostaci);
        show(MainTitle, "CHARACTERS");
        show(Nazwa, "");
        show(Opis, "");
        setActive(upgrades, true);
        show(UpgradeName, Upgradenamepostac);
        show(UpgradeValue, std::to_string(HealthValueInt));
        setActive(upgradeButtonHealth, true);
        setActive(upgradeButtonDrone, false);
    }
    if (dronesAct) {
        currentObject = at(_Drones, numerdrona);
        bierzacecenyInt = price(ProfileKeys::cenydronow, cenydronow, numerdrona);
        show(MainTitle, "DRONES/SHIELDS");
        show(Nazwa, at(nazwyadronow, numerdrona));
        show(Opis, at(opisydronow, numerdrona));
        setActive(upgrades, true);
        show(UpgradeName, Upgradenamedron);
        show(UpgradeValue, std::to_string(DroneTimeInt));
        setActive(upgradeButtonHealth, false);
        setActive(upgradeButtonDrone, true);
    }
    if (gunsAct) {
        // Read straight from the list with no ownership flag, since a gun is never marked as
        // bought.
        bierzacecenyInt = at(cenybroni, numerbroni);
        currentObject = at(_Guns, numerbroni);
        show(MainTitle, "ITEMS");
        show(Nazwa, at(nazwybroni, numerbroni));
        show(Opis, at(opisybroni, numerbroni));
        setActive(upgrades, false);
    }
    if (furnitureAct) {
        currentObject = at(_Furniture, numermebli);
        bierzacecenyInt = price(ProfileKeys::cenymebli, cenymebli, numermebli);
        show(MainTitle, "FURNITURE");
        show(Nazwa, at(nazwymebli, numermebli));
        show(Opis, at(opisymebli, numermebli));
        setActive(upgrades, false);
    }
}

// The flag is a reference to one of the five view members, so it must be set after the clearing
// line, or it would be wiped with the rest and no view would be active.
void ItemShop::View(bool& flag, Vec3 rotation) {
    carsAct = characterAct = dronesAct = gunsAct = furnitureAct = false;
    flag = true;
    setActive(_Shopcamera, true);
    setActive(_ShopCanvas, true);
    rotationVector = rotation;
    Play(select);
}

void ItemShop::Cars() { View(carsAct, {8, 180, 0}); }
void ItemShop::Characters() { View(characterAct, {8, 90, 0}); }
void ItemShop::Drones() { View(dronesAct, {8, 0, 0}); }
void ItemShop::Guns() {
    View(gunsAct, {8, -90, 0});
    Profile::set(*services().store, ProfileKeys::rodzajsklepu, 55);
}
void ItemShop::Furnitures() {
    View(furnitureAct, {102, -180, 0});
    // Also drops a pending request, which the next update would otherwise follow away from this
    // tab.
    Profile::set(*services().store, ProfileKeys::rodzajsklepu, 55);
}

namespace {
void step(int& index, const std::vector<Ref<GameObject>>& models, const std::vector<Ref<GameObject>>* faces,
          bool forward) {
    const int last = int(models.size()) - 1;
    // Stops at both ends without wrapping. With 5 models last is 4: forward from 4 clamps to 3 and
    // adds 1, staying at 4; backward from 0 clamps to 1 and subtracts 1, staying at 0.
    index = forward ? mathf::clamp(index, 0, last - 1) + 1 : mathf::clamp(index, 1, last) - 1;
    setAll(models, false);
    // Faces are only hidden while browsing; Select shows the face of the character chosen.
    if (faces) setAll(*faces, false);
    setActiveAt(models, index, true);
}
}  // namespace

void ItemShop::Next() {
    // Shown for any item at first; update hides it again for guns, furniture and whatever still
    // has a price.
    setActive(_SelectPrzycisk, true);
    Play(select);
    if (carsAct) step(numerauta, _Cars, nullptr, true);
    if (characterAct) step(numerpostaci, _Characters, &_CharactersFaces, true);
    if (dronesAct) step(numerdrona, _Drones, nullptr, true);
    if (gunsAct) step(numerbroni, _Guns, nullptr, true);
    if (furnitureAct) step(numermebli, _Furniture, nullptr, true);
}

void ItemShop::Previous() {
    setActive(_SelectPrzycisk, true);
    Play(select);
    if (carsAct) step(numerauta, _Cars, nullptr, false);
    if (characterAct) step(numerpostaci, _Characters, &_CharactersFaces, false);
    if (dronesAct) step(numerdrona, _Drones, nullptr, false);
    if (gunsAct) step(numerbroni, _Guns, nullptr, false);
    if (furnitureAct) step(numermebli, _Furniture, nullptr, false);
}

// Plays the drop point's feedbacks at the shop, or at the feedback player's own position when the
// shop object is gone. Without a drop point nothing happens.
void ItemShop::HandOut() {
    FeedbackPlayer* f = DropPointFeedbacks.get();
    if (!f) return;
    GameObject* shop = currentShop.get();
    f->PlayFeedbacks(shop ? shop->transform().position() : f->transform().position(), 1);
}

void ItemShop::Buy() {
    SettingsStore& store = *services().store;
    // Reads the money afresh from the profile before deciding. With 700 and a price of 500 it
    // stores 200; with 400 it plays the wrong sound, writes nothing and returns false, so the
    // caller skips the handover. An exact amount is enough.
    auto pay = [&](const std::vector<int>& prices, int index) {
        LicznikKasyint = Profile::get(store, ProfileKeys::LicznikKasy);
        const int price = at(prices, index);
        if (LicznikKasyint < price) {
            Play(wrong);
            return false;
        }
        LicznikKasyint -= price;
        Profile::set(store, ProfileKeys::LicznikKasy, LicznikKasyint);
        show(LicznikKasy, std::to_string(LicznikKasyint));
        return true;
    };
    // Records ownership twice: the list entry in memory becomes 1, and the profile flag becomes 1.
    // ShowView goes by the flag and so reports 0, not the 1 left in the list.
    auto markBought = [&](std::vector<int>& prices, const char* prefix, int index) {
        if (index >= 0 && index < int(prices.size())) prices[size_t(index)] = 1;
        Profile::set(store, Profile::indexed(prefix, index), 1);
        setActive(_SelectPrzycisk, true);
    };
    if (carsAct && pay(cenyaut, numerauta)) {
        markBought(cenyaut, ProfileKeys::cenyaut, numerauta);
        Play(clicked);
    }
    if (characterAct && pay(cenypostaci, numerpostaci)) {
        markBought(cenypostaci, ProfileKeys::cenypostaci, numerpostaci);
        Play(clicked);
    }
    if (dronesAct && pay(cenydronow, numerdrona)) {
        markBought(cenydronow, ProfileKeys::cenydronow, numerdrona);
        // Drones and shields share one list: indices 0 to 3 are drones, 4 and up are shields.
        // Select splits them at the same place.
        Profile::set(store, numerdrona <= 3 ? ProfileKeys::PierwszyDron : ProfileKeys::PierwszyShield, 1);
        Play(clicked);
    }
    // No markBought here, so the gun keeps its price and can be bought again; the drop point
    // delivers it.
    if (gunsAct && pay(cenybroni, numerbroni)) {
        HandOut();
        setActive(_SelectPrzycisk, true);
        Play(clicked);
    }
    // Does the marking itself because markBought would bring up the select button. The extra
    // mebelaktywny flag is what onEnable and FurnitureActivator read to show the piece later.
    if (furnitureAct && pay(cenymebli, numermebli)) {
        if (numermebli >= 0 && numermebli < int(cenymebli.size())) cenymebli[size_t(numermebli)] = 1;
        Profile::set(store, Profile::indexed(ProfileKeys::cenymebli, numermebli), 1);
        Profile::set(store, Profile::indexed(ProfileKeys::mebelaktywny, numermebli), 1);
        setActiveAt(_RealFurniture, numermebli, true);
        Play(clicked);
    }
}

void ItemShop::Select() {
    SettingsStore& store = *services().store;
    if (characterAct) {
        player = scene().find("PlayerA");
        _CharacterChangeApereance = player->getComponent<CharacterChangeApereance>();
        // Stored before ZmienPostac runs, which is given no index of its own.
        Profile::set(store, ProfileKeys::NumerPostaci, numerpostaci);
        _CharacterChangeApereance->ZmienPostac();
        setActive(_SelectPrzycisk, false);
        setActiveAt(_CharactersFaces, numerpostaci, true);
        Play(clicked);
    }
    if (carsAct) {
        Profile::set(store, ProfileKeys::NumerAuta, numerauta);
        // The old car goes before the drop point plays, and by then the new number is already in
        // the profile.
        if (GameObject* car = auto_.get()) scene().destroy(car);
        HandOut();
        setActive(_SelectPrzycisk, false);
        Play(clicked);
    }
    if (dronesAct) {
        // The shared list index is stored unshifted, so a shield at index 5 is saved as 5, not as
        // 1.
        Profile::set(store, numerdrona > 3 ? ProfileKeys::NumerShielda : ProfileKeys::NumerDrona, numerdrona);
        setActive(_SelectPrzycisk, false);
        Play(clicked);
    }
}

void ItemShop::BuyUpgrades() {
    SettingsStore& store = *services().store;
    // The stored crystals decide, so two presses within one frame cannot spend what is not there.
    const auto canPay = [&] { return Profile::get(store, ProfileKeys::Crystals) >= 2 && CrystalsValueInt >= 2; };
    if (characterAct) {
        if (canPay()) {
            // A temporary raise for the display; update recomputes it from the profile, where 6
            // more health and 2 fewer crystals are recorded below.
            HealthValueInt += 6;
            Profile::add(store, ProfileKeys::PlayerHealth, 6);
            Profile::add(store, ProfileKeys::Crystals, -2);
            player = scene().find("PlayerA");
            _Health = player->getComponent<Health>();
            // Called once the higher PlayerHealth is stored, on the Health of the figure in the
            // scene now.
            _Health->GetMaxHealth();
            Play(clicked);
        } else {
            Play(wrong);
        }
    }
    if (dronesAct) {
        if (canPay()) {
            // Works like the health upgrade: 2 crystals buy 3 more, so the first purchase takes
            // the shown time from 20 to 23.
            DroneTimeInt += 3;
            Profile::add(store, ProfileKeys::DroneTime, 3);
            Profile::add(store, ProfileKeys::Crystals, -2);
            Play(clicked);
        } else {
            Play(wrong);
        }
    }
}

void ItemShop::Exit() {
    // Select may have hidden this button, so it is restored for the next visit.
    setActive(_SelectPrzycisk, true);
    setActive(_Shopcamera, false);
    setActive(MainCamera, true);
    setActive(MainCanvas, true);
    setActive(ItemShopObj, false);
    setActive(_ShopCanvas, false);
    Play(select);
}

}  // namespace miasto
