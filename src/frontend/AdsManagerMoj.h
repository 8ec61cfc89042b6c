// The advert buttons: a rewarded advert watched to the end pays 1 crystal and hides both reward
// buttons (the NextAdTimer pair brings them back); a plain advert can be asked for too, in one
// variant after posting the social level to its leaderboard.
#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Reflection.h"

namespace miasto {

enum class AdResult;

class AdsManagerMoj : public Component {
public:
    Ref<GameObject> ButtonRewarding;   // the first reward button (NextAdTimer's)
    Ref<GameObject> ButtonRewarding2;  // the second (NextAdTimer2's)
    int Poziomints = 0;                // the social level last posted

    void ShowRewardedAd();
    void ShowDefaultAd();
    void ShowDefaultAdQuit();
    void HandleShowResult(AdResult result);
    void F_Reward();

    static void reflect(Reflector<AdsManagerMoj>& r) {
        r.field(FIELD(ButtonRewarding))
            .field(FIELD(ButtonRewarding2))
            .field(FIELD(Poziomints))
            .op(OP(ShowRewardedAd))
            .op(OP(ShowDefaultAd))
            .op(OP(ShowDefaultAdQuit))
            .op(OP(F_Reward));
    }
};

}  // namespace miasto
