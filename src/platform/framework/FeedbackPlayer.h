// Plays a list of effects at a position with an intensity: a hit, a spawn, a pick-up. Its effects
// are the Feedback components on its object and below it, in scene order, gathered when it is
// initialised; it initialises itself at start (owner: its own object) unless a component did first.
#pragma once

#include <vector>

#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/Reflection.h"

namespace miasto {

class Feedback;
class Seq;

class FeedbackPlayer : public Component {
public:
    bool IsPlaying = false;  // set while delayed effects are pending

    void start() override;
    void Initialization(GameObject* owner);
    void PlayFeedbacks(Vec3 position, float intensity = 1);
    void PlayFeedbacksHere() { PlayFeedbacks(transform().position(), 1); }  // at its own position
    void StopFeedbacks();
    bool Initialized() const { return m_initialized; }
    GameObject* Owner() const { return m_owner.get(); }
    const std::vector<Ref<Feedback>>& Feedbacks() const { return m_feedbacks; }

    static void reflect(Reflector<FeedbackPlayer>& r) {
        r.field(FIELD(IsPlaying)).op("PlayFeedbacks", &FeedbackPlayer::PlayFeedbacksHere).op(OP(StopFeedbacks));
    }

private:
    Seq PlayDelayed(Feedback* effect, Vec3 position, float intensity);
    std::vector<Ref<Feedback>> m_feedbacks;
    Ref<GameObject> m_owner;
    bool m_initialized = false;
    int m_pending = 0;
};

}  // namespace miasto
