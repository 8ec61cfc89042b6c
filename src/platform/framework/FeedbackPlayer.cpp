/*
 * Gathers the Feedback components of its object and plays them as a list, either immediately or
 * through a coroutine that waits out InitialDelay. The list is built by start or by the first
 * PlayFeedbacks, whichever comes first, unless a component called Initialization earlier.
 */
#include "platform/framework/FeedbackPlayer.h"

#include "platform/framework/Feedback.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Seq.h"

namespace miasto {

void FeedbackPlayer::start() {
    if (!m_initialized) Initialization(&gameObject());
}

void FeedbackPlayer::Initialization(GameObject* owner) {
    m_initialized = true;
    m_owner = owner;
    // Cleared first, so initialising again with another owner doesn't list an effect twice.
    m_feedbacks.clear();
    for (Feedback* f : gameObject().getComponentsInChildren<Feedback>(true)) {
        f->Initialization(owner);
        m_feedbacks.push_back(f);
    }
}

void FeedbackPlayer::PlayFeedbacks(Vec3 position, float intensity) {
    if (!m_initialized) Initialization(&gameObject());
    // A copy of the list: an effect may create or destroy objects.
    const std::vector<Ref<Feedback>> list = m_feedbacks;
    for (const Ref<Feedback>& r : list) {
        Feedback* f = r.get();
        if (!f || !f->Active) continue;
        if (f->InitialDelay > 0)
            startCoroutine(PlayDelayed(f, position, intensity));
        else
            scene().guarded(*f, "Play", [&] { f->Play(position, intensity); });
    }
}

Seq FeedbackPlayer::PlayDelayed(Feedback* effect, Vec3 position, float intensity) {
    // Held as a reference because the effect may be destroyed during the wait; it is then skipped,
    // but the pending count still goes down.
    Ref<Feedback> ref(effect);
    ++m_pending;
    IsPlaying = true;
    co_await WaitSeconds{effect->InitialDelay};
    // The count covers overlapping delays: with effects waiting 1 s and 3 s, IsPlaying stays true
    // until the second wait ends.
    if (--m_pending == 0) IsPlaying = false;
    if (Feedback* f = ref.get()) scene().guarded(*f, "Play", [&] { f->Play(position, intensity); });
}

void FeedbackPlayer::StopFeedbacks() {
    for (const Ref<Feedback>& r : m_feedbacks)
        if (Feedback* f = r.get()) f->Stop();
}

}  // namespace miasto
