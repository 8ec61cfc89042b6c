/*
 * Enters the framework's component types in the shared type registry, pairing each class with a
 * name spelled like the class. A second template argument states the base class, and in this list
 * a base is entered ahead of the types that name it. The function keeps no state of its own: it
 * fills the registry from top to bottom and then hands over to the dialogue types' own
 * registration.
 */
#include "platform/framework/FrameworkTypes.h"
#include "platform/framework/CheckpointManager.h"

#include "platform/audio/AudioSource.h"
#include "platform/framework/AIActionNextWaypoint.h"
#include "platform/framework/AIActionSelfDestroy.h"
#include "platform/framework/AIActions.h"
#include "platform/framework/AIBrain.h"
#include "platform/framework/AIBrainFields.h"
#include "platform/framework/AIConditions.h"
#include "platform/framework/AddDeathPointFeedback.h"
#include "platform/framework/BackgroundMusic.h"
#include "platform/framework/Character.h"
#include "platform/framework/CharacterAbility.h"
#include "platform/framework/CharacterHandleWeapon.h"
#include "platform/framework/CharacterInteract.h"
#include "platform/framework/CharacterInventory.h"
#include "platform/framework/CharacterMovement.h"
#include "platform/framework/CharacterOrientation3D.h"
#include "platform/framework/CharacterPathfinder3D.h"
#include "platform/framework/CheckPoint.h"
#include "platform/framework/Coin.h"
#include "platform/framework/DamageOnTouch.h"
#include "platform/framework/Feedback.h"
#include "platform/framework/FeedbackInstantiate.h"
#include "platform/framework/FeedbackInvoke.h"
#include "platform/framework/FeedbackPlayer.h"
#include "platform/framework/FeedbackSetActive.h"
#include "platform/framework/FeedbackSound.h"
#include "platform/framework/GadgetRelease.h"
#include "platform/framework/Health.h"
#include "platform/framework/InputManager.h"
#include "platform/framework/InteractZone.h"
#include "platform/framework/Inventory.h"
#include "platform/framework/InventoryDetails.h"
#include "platform/framework/InventoryDisplay.h"
#include "platform/framework/InventoryInputManager.h"
#include "platform/framework/InventoryItem.h"
#include "platform/framework/InventorySlot.h"
#include "platform/framework/KeyCardZone.h"
#include "platform/framework/LevelExitPoint.h"
#include "platform/framework/LevelManager.h"
#include "platform/framework/LevelSelector.h"
#include "platform/framework/LootDropsFeedback.h"
#include "platform/framework/MovingPlatform3D.h"
#include "platform/framework/PickableWeapon.h"
#include "platform/framework/PooledProjectile.h"
#include "platform/framework/SaveManager.h"
#include "platform/framework/SoundManager.h"
#include "platform/framework/TopDownController.h"
#include "platform/framework/TopDownController3D.h"
#include "platform/framework/TouchJoystick.h"
#include "platform/framework/Weapon.h"
#include "platform/framework/WeaponAim.h"
#include "platform/framework/dialogue/DialogueTypes.h"
#include "platform/physics/CharacterController.h"
#include "platform/scene/ReflectionImpl.h"
#include "platform/ui/UiElements.h"

namespace miasto {

// A new component type needs its header included above and a line here; without the line, this
// function makes no entry for it. Keep the name string equal to the class name, as in the existing
// entries.
void registerFrameworkTypes() {
    // Taken by reference, so the entries go into the shared registry and not into a copy.
    auto& t = TypeRegistry::instance();
    t.add<Character>("Character");
    t.add<CheckpointManager>("CheckpointManager");
    // Entered with no base argument, and before the movement, weapon, interact and inventory
    // abilities, which name it as theirs.
    t.add<CharacterAbility>("CharacterAbility");
    t.add<InputManager>("InputManager");
    t.add<TouchJoystick>("TouchJoystick");
    t.add<LevelManager>("LevelManager");
    t.add<LevelSelector>("LevelSelector");
    t.add<LevelExitPoint>("LevelExitPoint");
    t.add<SaveManager>("SaveManager");
    // Walking, cars and what they touch.
    t.add<TopDownController>("TopDownController");
    // The base argument has to follow the class declaration: when the parent of a class changes,
    // the pair here must change with it.
    t.add<TopDownController3D, TopDownController>("TopDownController3D");
    t.add<CharacterMovement, CharacterAbility>("CharacterMovement");
    t.add<CharacterOrientation3D, CharacterAbility>("CharacterOrientation3D");
    t.add<CharacterHandleWeapon, CharacterAbility>("CharacterHandleWeapon");
    t.add<WeaponAim>("WeaponAim");
    // Health derives straight from Component and is given no base argument; InputManager above is
    // entered the same way.
    t.add<Health>("Health");
    t.add<Weapon>("Weapon");
    t.add<PooledProjectile>("PooledProjectile");
    t.add<AIBrain>("AIBrain");
    // AIAction and AICondition come ahead of the entries built on them: the actions below name the
    // former as their base, the conditions the latter.
    t.add<AIAction>("AIAction");
    t.add<AICondition>("AICondition");
    t.add<AIActionDoNothing, AIAction>("AIActionDoNothing");
    t.add<AIActionMoveTowardsTarget3D, AIAction>("AIActionMoveTowardsTarget3D");
    t.add<AIActionSelfDestroy, AIAction>("AIActionSelfDestroy");
    t.add<AIConditionTimeInState, AICondition>("AIConditionTimeInState");
    t.add<AIConditionDistanceToTarget, AICondition>("AIConditionDistanceToTarget");
    t.add<AIConditionTargetIsAlive, AICondition>("AIConditionTargetIsAlive");
    t.add<AIConditionDetectTargetRadius3D, AICondition>("AIConditionDetectTargetRadius3D");
    t.add<AIActionPathfinderToTarget3D, AIAction>("AIActionPathfinderToTarget3D");
    t.add<AIActionShoot3D, AIAction>("AIActionShoot3D");
    t.add<AIActionNextWaypoint, AIAction>("AIActionNextWaypoint");
    t.add<CharacterPathfinder3D>("CharacterPathfinder3D");
    t.add<CheckPoint>("CheckPoint");
    t.add<DamageOnTouch>("DamageOnTouch");
    t.add<MovingPlatform3D>("MovingPlatform3D");
    t.add<SoundManager>("SoundManager");
    t.add<FeedbackPlayer>("FeedbackPlayer");
    // The base of the effects is entered here; effects further down, including those placed among
    // the zones and the inventory types, name it as their base.
    t.add<Feedback>("Feedback");
    t.add<FeedbackInstantiate, Feedback>("FeedbackInstantiate");
    t.add<FeedbackSound, Feedback>("FeedbackSound");
    t.add<FeedbackSetActive, Feedback>("FeedbackSetActive");
    // Zones the player works with the interact button.
    t.add<InteractZone>("InteractZone");
    // KeyCardZone is entered as a kind of InteractZone, so its base stands directly above it.
    t.add<KeyCardZone, InteractZone>("KeyCardZone");
    t.add<CharacterInteract, CharacterAbility>("CharacterInteract");
    t.add<FeedbackInvoke, Feedback>("FeedbackInvoke");
    // The inventory screen, its items and what pays into it.
    t.add<InventoryItem>("InventoryItem");
    t.add<InventoryHealthItem, InventoryItem>("InventoryHealthItem");
    t.add<Inventory>("Inventory");
    t.add<InventorySlot>("InventorySlot");
    t.add<InventoryDisplay>("InventoryDisplay");
    t.add<InventoryDetails>("InventoryDetails");
    t.add<InventoryInputManager>("InventoryInputManager");
    t.add<CharacterInventory, CharacterAbility>("CharacterInventory");
    t.add<Coin>("Coin");
    // This type and the next are effects although they stand among the inventory types, hence
    // Feedback as the base.
    t.add<AddDeathPointFeedback, Feedback>("AddDeathPointFeedback");
    t.add<LootDropsFeedback, Feedback>("LootDropsFeedback");
    t.add<PickableWeapon>("PickableWeapon");
    t.add<BackgroundMusic>("BackgroundMusic");
    // The dialogue types are entered by their own function, so one call to registerFrameworkTypes
    // covers them too.
    registerDialogueTypes();
}

}  // namespace miasto
