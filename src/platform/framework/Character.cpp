/*
 * Drives a character's abilities through their phases and hands them their input. Waking collects
 * the abilities and gives each a pointer back to the character; starting binds an input manager
 * and passes it on; each update then runs the phases in a fixed order. Abilities set themselves up
 * once, from their own start or from the character's first update that finds them live, whichever
 * comes first.
 */
#include "platform/framework/Character.h"

#include "platform/framework/CharacterAbility.h"
#include "platform/framework/InputManager.h"
#include "platform/scene/Scene.h"

#include <array>
#include <span>

namespace miasto {

void CharacterAbility::start() {
    if (!_character) _character = gameObject().getComponentInParent<Character>();
    if (_character && !_inputManager) _inputManager = _character->LinkedInputManager.get();
    if (!_initialized) {
        // Set before the set-up calls, so another call of start() cannot run them twice.
        _initialized = true;
        Initialization();
        InitializeAnimatorParameters();
    }
}

void Character::awake() { RefreshAbilities(); }

void Character::RefreshAbilities() {
    m_abilities.clear();
    for (CharacterAbility* a : gameObject().getComponentsInChildren<CharacterAbility>(true)) {
        a->_character = this;
        m_abilities.push_back(a);
    }
}

// Returns a separate list without the destroyed abilities, so a caller may refresh the character's
// own list while walking it.
std::vector<CharacterAbility*> Character::abilities() const {
    std::vector<CharacterAbility*> out;
    for (const auto& r : m_abilities)
        if (CharacterAbility* a = r.get()) out.push_back(a);
    return out;
}

void Character::SetInputManager(InputManager* manager) {
    LinkedInputManager = manager;
    for (CharacterAbility* a : abilities()) a->_inputManager = manager;
}

void Character::start() {
    // Only a player searches by id; an AI keeps the manager it was given, or none.
    if (!LinkedInputManager && CharacterType == CharacterTypes::Player) {
        for (InputManager* m : scene().findObjectsOfType<InputManager>())
            if (m->PlayerID == PlayerID) {
                LinkedInputManager = m;
                break;
            }
    }
    SetInputManager(LinkedInputManager.get());
}

// Unlike start(), this replaces a manager already linked, and when no id matches it clears the
// link in the abilities too.
void Character::SetPlayerID(const std::string& newPlayerID) {
    PlayerID = newPlayerID;
    InputManager* found = nullptr;
    for (InputManager* m : scene().findObjectsOfType<InputManager>())
        if (m->PlayerID == PlayerID) {
            found = m;
            break;
        }
    SetInputManager(found);
}

void Character::update() {
    // Abilities run in three passes so early results (grounding, input) feed the main pass.
    auto live = [](CharacterAbility* a) { return a->isActiveAndEnabled() && a->AbilityPermitted; };
    // Taken first, as an ability may refresh the list; on the stack for the usual few.
    std::array<CharacterAbility*, 16> few;
    std::vector<CharacterAbility*> many;
    std::span<CharacterAbility*> all(few);
    // Up to 16 entries fit on the stack; 17 or more go to the vector.
    if (m_abilities.size() > few.size()) {
        many.resize(m_abilities.size());
        all = many;
    }
    size_t count = 0;
    // Destroyed abilities are skipped and the rest packed to the front, so the passes below meet
    // no gaps.
    for (const auto& r : m_abilities)
        if (CharacterAbility* a = r.get()) all[count++] = a;
    const std::span<CharacterAbility*> list = all.first(count);
    for (CharacterAbility* a : list) {
        if (!live(a)) continue;
        // The character may update before an ability has started; its set-up must come before its
        // first phase.
        if (!a->_initialized) a->start();
        // Input and early processing run ability by ability, so one ability's early phase comes
        // before the next one's input.
        scene().guarded(*a, "HandleInput", [&] { a->HandleInput(); });
        scene().guarded(*a, "EarlyProcessAbility", [&] { a->EarlyProcessAbility(); });
    }
    // Permission is tested again in each pass, so an ability switched off earlier in the frame
    // skips the rest.
    for (CharacterAbility* a : list)
        if (live(a)) scene().guarded(*a, "ProcessAbility", [&] { a->ProcessAbility(); });
    for (CharacterAbility* a : list)
        if (live(a)) scene().guarded(*a, "LateProcessAbility", [&] { a->LateProcessAbility(); });
    for (CharacterAbility* a : list)
        if (live(a)) scene().guarded(*a, "UpdateAnimator", [&] { a->UpdateAnimator(); });
}

void Character::Reset() {
    ConditionState = CharacterStates::Normal;
    MovementState = MovementStates::Idle;
    for (CharacterAbility* a : abilities()) a->ResetAbility();
}

}  // namespace miasto
