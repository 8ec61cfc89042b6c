// A coin lying in the city: the player touching it takes it. It gives the framework's points and
// pays Wartosc money into the profile, then its object goes.
#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Reflection.h"

namespace miasto {

class FeedbackPlayer;

class Coin : public Component {
public:
    int PointsToAdd = 10;
    int Wartosc = 0;  // money it pays
    Ref<FeedbackPlayer> PickedFeedbacks;
    bool DisableObjectOnPick = true;

    void onTriggerEnter(Collider& other) override;
    void Pick();

    static void reflect(Reflector<Coin>& r);
};

}  // namespace miasto
