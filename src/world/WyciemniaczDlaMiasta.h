// The city's opening blackout: a dark cover over the screen and a hidden interface for the first
// three seconds. The canvases are only faded; whether they take input stays as it was.
#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Reflection.h"
#include "platform/scene/Seq.h"
#include "platform/ui/UiElements.h"

namespace miasto {

class WyciemniaczDlaMiasta : public Component {
public:
    Ref<CanvasGroup> MainCanvas;
    Ref<CanvasGroup> InventoryCanvas;
    Ref<GameObject> Wyciemniacz;  // the dark cover

    void start() override;

    static void reflect(Reflector<WyciemniaczDlaMiasta>& r) {
        r.field(FIELD(MainCanvas)).field(FIELD(InventoryCanvas)).field(FIELD(Wyciemniacz));
    }

private:
    Seq Odslon();
};

}  // namespace miasto
