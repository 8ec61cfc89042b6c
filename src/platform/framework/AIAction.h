// What an AI brain does while one of its states runs. The brain initialises its actions once at
// its start, calls PerformAction every frame its current state holds the action, and tells the
// action when that state is entered and left.
#pragma once

#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/Reflection.h"

namespace miasto {

class AIBrain;

class AIAction : public Component {
public:
    std::string Label;              // a designer's name for the action; not used by the code
    bool ActionInProgress = false;  // between entering and leaving a state that holds it

    virtual void Initialization() {}
    virtual void PerformAction() {}
    virtual void OnEnterState() { ActionInProgress = true; }
    virtual void OnExitState() { ActionInProgress = false; }

    // The brain whose state holds this action; none before the brain has started.
    AIBrain* brain() const;
    void SetBrain(AIBrain* brain);

    static void reflect(Reflector<AIAction>& r) { r.field(FIELD(Label)).field(FIELD(ActionInProgress)); }

protected:
    // The brain's target, none without one.
    GameObject* target() const;

private:
    Ref<AIBrain> _brain;
};

}  // namespace miasto
