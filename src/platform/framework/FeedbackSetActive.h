// Effect: switches objects on, off, or over.
#pragma once

#include <array>
#include <vector>

#include "platform/framework/Feedback.h"

namespace miasto {

enum class SetActiveModes { Activate, Deactivate, Toggle };
// The names stand in the same order as the enumerators, so index 2 gives Toggle for both; a new
// mode needs its name added at the same position.
inline auto enumNames(SetActiveModes) { return std::array{"Activate", "Deactivate", "Toggle"}; }

class FeedbackSetActive : public Feedback {
public:
    std::vector<Ref<GameObject>> Targets;
    SetActiveModes Mode = SetActiveModes::Activate;

    void Play(Vec3 position, float intensity) override;

    static void reflect(Reflector<FeedbackSetActive>& r) { r.field(FIELD(Targets)).field(FIELD(Mode)); }
};

}  // namespace miasto
