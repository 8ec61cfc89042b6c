/*
 * Shared helpers that abilities use for sounds, for reaching the character's controller and for
 * feeding its animator. The in-progress loop is tracked by the id the sound manager returned, with
 * zero meaning that none is playing. Animator writes get through only for names registered on the
 * character beforehand.
 */
#include "platform/framework/CharacterAbility.h"

#include "platform/framework/Character.h"
#include "platform/framework/SoundManager.h"
#include "platform/framework/TopDownController.h"
#include "platform/scene/Scene.h"

namespace miasto {

void CharacterAbility::PlayAbilityStartSfx() { SoundManager::play(scene(), AbilityStartSfx, transform().position()); }

void CharacterAbility::PlayAbilityUsedSfx() {
    // Lets an ability call this every frame without stacking loops. If play returned zero, the
    // next call tries again.
    if (m_usedSfx != 0 || AbilityInProgressSfx.empty()) return;
    m_usedSfx = SoundManager::play(scene(), AbilityInProgressSfx, transform().position(), true);
}

void CharacterAbility::StopAbilityUsedSfx() {
    if (m_usedSfx == 0) return;
    SoundManager::stop(scene(), m_usedSfx);
    m_usedSfx = 0;
}

void CharacterAbility::PlayAbilityStopSfx() { SoundManager::play(scene(), AbilityStopSfx, transform().position()); }

TopDownController* CharacterAbility::controller() const {
    // Without a character, the ability's own object is searched instead.
    GameObject* owner = _character ? &_character->gameObject() : &gameObject();
    return owner->getComponent<TopDownController>();
}

void CharacterAbility::RegisterAnimatorParameter(const std::string& name) {
    // Without a character the name is dropped, so registration has to follow the look-up in
    // start().
    if (_character) _character->RegisterAnimatorParameter(name);
}

// A character without an animator (most walkers) skips the look-up of the name.
void CharacterAbility::UpdateAnimatorBool(std::string_view name, bool value) const {
    if (!_character) return;
    Animator* a = _character->CharacterAnimator.get();
    // The name is checked as a view first, so a string is built only for a registered parameter.
    if (a && _character->HasAnimatorParameter(name)) a->SetBool(std::string(name), value);
}

void CharacterAbility::UpdateAnimatorFloat(std::string_view name, float value) const {
    if (!_character) return;
    Animator* a = _character->CharacterAnimator.get();
    if (a && _character->HasAnimatorParameter(name)) a->SetFloat(std::string(name), value);
}

}  // namespace miasto
