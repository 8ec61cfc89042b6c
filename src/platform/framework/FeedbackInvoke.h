// Effect: calls component operations, written like a button's bindings
// ([{"ref": ID, "component": TYPE, "op": OPERATION}]): a death that kills an AI for its respawn.
#pragma once

#include <vector>

#include "platform/framework/Feedback.h"
#include "platform/scene/OpBinding.h"

namespace miasto {

class FeedbackInvoke : public Feedback {
public:
    std::vector<OpBinding> Calls;

    void Play(Vec3, float) override { invokeBindings(Calls); }

    static void reflect(Reflector<FeedbackInvoke>& r) { r.field(FIELD(Calls)); }
};

}  // namespace miasto
