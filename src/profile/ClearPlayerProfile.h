// Resets the player profile when its object starts: wipe every key, then set the social level and
// the money, in that order.
#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Reflection.h"

namespace miasto {

class ClearPlayerProfile : public Component {
public:
    bool clear = false;   // delete every key of the store
    bool social = false;  // "SocialLevel" = 35
    bool cash = false;    // "LicznikKasy" = 200000

    void start() override;

    static void reflect(Reflector<ClearPlayerProfile>& r) {
        r.field(FIELD(clear)).field(FIELD(social)).field(FIELD(cash));
    }
};

}  // namespace miasto
