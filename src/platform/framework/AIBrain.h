// The brain of an AI character: a list of states written in the scene, each with the actions it
// runs every frame and the transitions it checks after them. The first state runs from the start.
// Whether a character is AI-driven is read from its brain being present and enabled; BrainActive
// pauses its thinking, Target is what it pursues.
#pragma once

#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/framework/AIAction.h"
#include "platform/framework/AICondition.h"
#include "platform/scene/Component.h"
#include "platform/scene/Reflection.h"

namespace miasto {

struct AITransition {
    Ref<AICondition> Condition;
    std::string IfTrue;   // state to go to when the condition holds; empty stays
    std::string IfFalse;  // state to go to when it does not; empty stays
};

struct AIState {
    std::string Name;
    std::vector<Ref<AIAction>> Actions;
    std::vector<AITransition> Transitions;
};

class AIBrain : public Component {
public:
    std::vector<AIState> States;
    bool BrainActive = true;
    Ref<GameObject> Target;
    float TimeInThisState = 0;        // seconds, counted while the brain thinks
    std::string CurrentStateName;     // the state running now; empty before the start
    Vec3 _lastKnownTargetPosition;    // where the target was last seen
    bool ResetBrainOnEnable = false;  // back to the first state whenever the object is switched on

    void start() override;
    void onEnable() override;
    void update() override;

    // Leaves the current state and enters the named one; an unknown name or the current one
    // changes nothing.
    void TransitionToState(std::string newStateName);
    // Back to the first state, with no target.
    void ResetBrain();
    const AIState* CurrentState() const;

    // Defined beside the readers of States, in AIBrainFields.h.
    static void reflect(Reflector<AIBrain>& r);

private:
    int findState(const std::string& name) const;
    void enterState(int index);
    void exitState();
    void initializeParts();
    int m_current = -1;
    bool m_initialized = false;
};

}  // namespace miasto
