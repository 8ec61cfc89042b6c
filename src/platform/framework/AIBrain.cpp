/*
 * Runs the brain as a state machine: an update performs the current state's actions, then takes
 * the first transition that leads to another existing state. m_current is the index of the running
 * state, or -1 for none, and changes of state go through exitState() and enterState() so the
 * parts' hooks run. The brain and target lookups of actions and conditions are here too; they give
 * null until initializeParts() has told the part its brain.
 */
#include "platform/framework/AIBrain.h"

#include <unordered_set>

#include "platform/scene/Scene.h"

namespace miasto {

void AIAction::SetBrain(AIBrain* brain) { _brain = brain; }
AIBrain* AIAction::brain() const { return _brain.get(); }

GameObject* AIAction::target() const {
    AIBrain* b = _brain.get();
    return b ? b->Target.get() : nullptr;
}

void AICondition::SetBrain(AIBrain* brain) { _brain = brain; }
AIBrain* AICondition::brain() const { return _brain.get(); }

GameObject* AICondition::target() const {
    AIBrain* b = _brain.get();
    return b ? b->Target.get() : nullptr;
}

void AIBrain::start() {
    // Comes before enterState(), so entry hooks can already use brain() and what Initialization()
    // prepared.
    initializeParts();
    m_current = -1;
    if (!States.empty()) enterState(0);
}

void AIBrain::onEnable() {
    // Before start() has run there is nothing to reset, and start() enters the first state itself.
    if (ResetBrainOnEnable && m_initialized) ResetBrain();
}

// Every action and condition the states name is told its brain and initialised once, even when
// several states share it.
void AIBrain::initializeParts() {
    if (m_initialized) return;
    // Set before the loops, so a call that comes back here from an Initialization() returns at
    // once.
    m_initialized = true;
    std::unordered_set<const Component*> seen;
    for (const AIState& s : States) {
        for (const Ref<AIAction>& a : s.Actions)
            if (AIAction* action = a.get(); action && seen.insert(action).second) {
                action->SetBrain(this);
                action->Initialization();
            }
        for (const AITransition& t : s.Transitions)
            if (AICondition* c = t.Condition.get(); c && seen.insert(c).second) {
                c->SetBrain(this);
                c->Initialization();
            }
    }
}

void AIBrain::update() {
    if (!BrainActive || m_current < 0) return;
    const int state = m_current;
    // An action may move the brain on; the old state's remaining actions then wait.
    for (const Ref<AIAction>& a : States[state].Actions) {
        if (m_current != state) break;
        if (AIAction* action = a.get(); action && action->enabled()) action->PerformAction();
    }
    // If an action has moved the brain on, the new state's transitions wait for the next update.
    if (m_current == state) {
        for (const AITransition& t : States[state].Transitions) {
            AICondition* c = t.Condition.get();
            if (!c) continue;
            const std::string& next = c->Check() ? t.IfTrue : t.IfFalse;
            // An empty name, the state's own name or an unknown one does not end the search; the
            // next transition is asked.
            if (!next.empty() && next != States[state].Name && findState(next) >= 0) {
                TransitionToState(next);
                break;
            }
        }
    }
    // Runs after a change of state too: with a frame of 0.02 s, a state entered in this update
    // already shows 0.02.
    TimeInThisState += time().deltaTime;
    if (GameObject* target = Target.get()) _lastKnownTargetPosition = target->transform().position();
}

int AIBrain::findState(const std::string& name) const {
    for (size_t i = 0; i < States.size(); ++i)
        if (States[i].Name == name) return static_cast<int>(i);
    return -1;
}

const AIState* AIBrain::CurrentState() const { return m_current >= 0 ? &States[m_current] : nullptr; }

void AIBrain::TransitionToState(std::string newStateName) {
    const int next = findState(newStateName);
    if (next < 0 || next == m_current) return;
    // A transition may be requested before start(), so the parts are made ready here as well.
    initializeParts();
    exitState();
    enterState(next);
}

void AIBrain::enterState(int index) {
    m_current = index;
    CurrentStateName = States[index].Name;
    TimeInThisState = 0;
    for (const Ref<AIAction>& a : States[index].Actions)
        if (AIAction* action = a.get()) action->OnEnterState();
    for (const AITransition& t : States[index].Transitions)
        if (AICondition* c = t.Condition.get()) c->OnEnterState();
}

void AIBrain::exitState() {
    if (m_current < 0) return;
    const AIState& s = States[m_current];
    for (const Ref<AIAction>& a : s.Actions)
        if (AIAction* action = a.get()) action->OnExitState();
    for (const AITransition& t : s.Transitions)
        if (AICondition* c = t.Condition.get()) c->OnExitState();
    // Cleared last, so CurrentState() still gives the old state while the exit hooks run.
    m_current = -1;
}

// Unlike TransitionToState(), this leaves and enters again even when the first state is already
// running, so its hooks run anew. The target is gone before the exit hooks are called.
void AIBrain::ResetBrain() {
    Target = nullptr;
    if (m_initialized && !States.empty()) {
        exitState();
        enterState(0);
    }
    TimeInThisState = 0;
}

}  // namespace miasto
