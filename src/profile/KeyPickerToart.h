// A key card lying in the city: the player touching it gets the green card, the blue one or both
// (the card's icon on the interface shows), and the pickup vanishes.
#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Reflection.h"

namespace miasto {

class FeedbackPlayer;
class Image;

class KeyPickerToart : public Component {
public:
    bool zielony = false;                 // gives the green card
    bool niebieski = false;               // gives the blue card
    Ref<FeedbackPlayer> PickedFeedbacks;  // optional
    Ref<GameObject> Ikona;                // the card icon last granted
    Ref<Image> IkonaImg;

    void start() override;
    void onTriggerEnter(Collider& other) override;
    virtual void Effects();

    static void reflect(Reflector<KeyPickerToart>& r) {
        r.field(FIELD(zielony))
            .field(FIELD(niebieski))
            .field(FIELD(PickedFeedbacks))
            .field(FIELD(Ikona))
            .field(FIELD(IkonaImg));
    }

private:
    bool grant(const char* tag);
};

}  // namespace miasto
