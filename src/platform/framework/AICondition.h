// A question an AI brain asks while one of its states runs: each of the state's transitions asks
// its condition every frame and moves the brain to the state named for the answer.
#pragma once

#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/Reflection.h"

namespace miasto {

class AIBrain;

class AICondition : public Component {
public:
    std::string Label;                 // a designer's name for the condition; not used by the code
    bool ConditionInProgress = false;  // between entering and leaving a state that asks it

    virtual void Initialization() {}
    virtual bool Check() { return false; }
    virtual void OnEnterState() { ConditionInProgress = true; }
    virtual void OnExitState() { ConditionInProgress = false; }

    AIBrain* brain() const;
    void SetBrain(AIBrain* brain);

    static void reflect(Reflector<AICondition>& r) { r.field(FIELD(Label)).field(FIELD(ConditionInProgress)); }

protected:
    GameObject* target() const;

private:
    Ref<AIBrain> _brain;
};

}  // namespace miasto
