/*
 * Registers the AI components, abilities and actions with the type registry, each under a string
 * name and, where one is given, with its base type. All registrations go to the one registry that
 * TypeRegistry::instance() returns, in a single call of registerAiTypes. The AI headers only
 * forward-declare classes such as FeedbackPlayer and Health, and here their full headers are
 * included alongside ReflectionImpl.h.
 */
#include "ai/AiTypes.h"

#include "ai/AIActionCrouch.h"
#include "ai/AIActionMoveAwayTarget3D.h"
#include "ai/AIActionMoveTowardsTarget3DCar.h"
#include "ai/AIActionPathfinderToTargetAway3D.h"
#include "ai/AIActivator.h"
#include "ai/AIFollowTarget.h"
#include "ai/AutoRespawnAI.h"
#include "ai/CharacterAiCrouch.h"
#include "ai/CharacterPathfinderAway3D.h"
#include "ai/CharacterReleasePoliceman.h"
#include "ai/DamageOnTouchCar.h"
#include "ai/WylaczacPolicjantow.h"
#include "platform/framework/AIAction.h"
#include "platform/framework/CharacterMovement.h"
#include "platform/framework/FeedbackPlayer.h"
#include "platform/framework/Health.h"
#include "platform/framework/InventoryInputManager.h"
#include "platform/framework/TopDownController.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/components/RenderComponent.h"
#include "platform/scene/Collider.h"
#include "platform/scene/ReflectionImpl.h"
#include "platform/ui/HealthBar.h"
#include "vehicles/CharacterCarMovement.h"
#include "vehicles/TopDownController3DCar.h"

namespace miasto {
void registerAiTypes() {
    auto& t = TypeRegistry::instance();
    t.add<CharacterReleasePoliceman, CharacterAbility>("CharacterReleasePoliceman");
    // The base is the type registered just above. This class's own reflect lists only Auto; the
    // drop places and feedback fields are in the base's list.
    t.add<CharacterReleasePolicemanCar, CharacterReleasePoliceman>("CharacterReleasePolicemanCar");
    t.add<WylaczacPolicjantow>("WylaczacPolicjantow");
    t.add<AIActivator>("AIActivator");
    // The class also derives from Respawnable, but the registration names no base.
    t.add<AutoRespawnAI>("AutoRespawnAI");
    t.add<AIActionMoveTowardsTarget3DCar, AIAction>("AIActionMoveTowardsTarget3DCar");
    t.add<AIActionMoveAwayTarget3D, AIAction>("AIActionMoveAwayTarget3D");
    t.add<AIActionPathfinderToTargetAway3D, AIAction>("AIActionPathfinderToTargetAway3D");
    t.add<CharacterPathfinderAway3D>("CharacterPathfinderAway3D");
    t.add<AIFollowTarget>("AIFollowTarget");
    t.add<CharacterAiCrouch, CharacterAbility>("CharacterAiCrouch");
    t.add<AIActionCrouch, AIAction>("AIActionCrouch");
    t.add<AIActionStopCrouch, AIAction>("AIActionStopCrouch");
    t.add<DamageOnTouchCar>("DamageOnTouchCar");
}
}  // namespace miasto
