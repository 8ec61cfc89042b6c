// Brain actions that drive an AI character's crouch: AIActionCrouch crouches every frame its state
// runs, AIActionStopCrouch stands the character up when there is room.
#pragma once

#include "platform/framework/AIAction.h"

namespace miasto {

class CharacterAiCrouch;

class AIActionCrouch : public AIAction {
public:
    int NumberOfCrouch = 1;  // not read
    Ref<CharacterAiCrouch> _CharacterAiCrouch;
    int _numberOfCrouchs = 0;

    void Initialization() override;
    void PerformAction() override;
    void OnEnterState() override;

    static void reflect(Reflector<AIActionCrouch>& r) {
        r.field(FIELD(NumberOfCrouch)).field(FIELD(_CharacterAiCrouch)).field(FIELD(_numberOfCrouchs));
    }
};

class AIActionStopCrouch : public AIAction {
public:
    int NumberOfCrouch = 1;  // not read
    Ref<CharacterAiCrouch> _CharacterAiCrouch;
    int _numberOfCrouchs = 0;

    void Initialization() override;
    void PerformAction() override;
    void OnEnterState() override;

    static void reflect(Reflector<AIActionStopCrouch>& r) {
        r.field(FIELD(NumberOfCrouch)).field(FIELD(_CharacterAiCrouch)).field(FIELD(_numberOfCrouchs));
    }
};

}  // namespace miasto
