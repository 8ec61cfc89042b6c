// Shows the character model selected in the profile ("NumerPostaci") and hides the others.
#pragma once

#include <vector>

#include "platform/framework/CharacterAbility.h"

namespace miasto {

class CharacterChangeApereance : public CharacterAbility {
public:
    std::vector<Ref<GameObject>> _Characterss;  // the models under the player, indexed like the shop's list
    int postacinumer = 0;                       // the index shown

    void start() override;
    void ZmienPostac();

    static void reflect(Reflector<CharacterChangeApereance>& r) {
        r.field(FIELD(_Characterss)).field(FIELD(postacinumer)).op(OP(ZmienPostac));
    }
};

}  // namespace miasto
