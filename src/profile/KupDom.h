// The buyer of one house: unlocks the house's door when the profile says it was bought, and buys
// it for money when the player asks at the locked door.
#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Reflection.h"

namespace miasto {

class DoorSliding;
class Text;

class KupDom : public Component {
public:
    int numerdomu = 0;              // house number
    int cenadomu = 0;               // price in money
    Ref<DoorSliding> _DoorSliding;  // the house's door
    Ref<Text> LicznikKasy;          // shows the money after a purchase; optional
    int kupiony = 0;                // "kupiony" + numerdomu as read at start
    int LicznikKasyints = 0;        // money after the last purchase

    void start() override;
    void BuyHouse();

    static void reflect(Reflector<KupDom>& r) {
        r.field(FIELD(numerdomu))
            .field(FIELD(cenadomu))
            .field(FIELD(_DoorSliding))
            .field(FIELD(LicznikKasy))
            .field(FIELD(kupiony))
            .field(FIELD(LicznikKasyints))
            .op(OP(BuyHouse));
    }
};

}  // namespace miasto
