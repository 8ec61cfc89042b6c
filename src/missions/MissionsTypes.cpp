/*
 * Adds the mission components to the shared type registry, each under a string equal to its class
 * name. The component headers only forward-declare types behind some of their Ref fields, such as
 * Animator in ChestLoot, so the wider include list brings in the full definitions where add<T>()
 * is instantiated.
 */
#include "missions/MissionsTypes.h"

#include "frontend/SocialPassLevel.h"
#include "missions/CharacterGatheringMission.h"
#include "missions/CharacterGatheringMissionObject.h"
#include "missions/CharacterRacingMission.h"
#include "missions/CheckPointEvent.h"
#include "missions/ChestLoot.h"
#include "missions/ChestOpenZone.h"
#include "missions/GoToLevelActivator.h"
#include "missions/IntroScript.h"
#include "missions/MissionSelector.h"
#include "missions/NavigationArrows.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/framework/CheckpointManager.h"
#include "platform/framework/FeedbackPlayer.h"
#include "platform/render/components/SpriteRenderer.h"
#include "platform/scene/ReflectionImpl.h"
#include "vehicles/CharacterEnterCar.h"
#include "vehicles/CharacterEnterCarKola.h"
#include "vehicles/Prawedrzwiskrypt.h"
#include "vehicles/PrawedrzwiskryptKola.h"

namespace miasto {
// A new mission component needs its own line here and its header above. The string is separate
// from the class name, so renaming a class does not change the name it is registered under.
void registerMissionsTypes() {
    auto& t = TypeRegistry::instance();
    t.add<NavigationArrows>("NavigationArrows");
    t.add<MissionSelector>("MissionSelector");
    t.add<GoToLevelActivator>("GoToLevelActivator");
    t.add<IntroScript>("IntroScript");
    t.add<CharacterGatheringMission>("CharacterGatheringMission");
    t.add<CharacterGatheringMissionObject>("CharacterGatheringMissionObject");
    t.add<CharacterRacingMission>("CharacterRacingMission");
    t.add<CheckPointEvent>("CheckPointEvent");
    t.add<ChestLoot>("ChestLoot");
    t.add<ChestOpenZone>("ChestOpenZone");
}
}  // namespace miasto
