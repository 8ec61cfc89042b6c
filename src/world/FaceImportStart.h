// Shows the face of the character the player has chosen ("NumerPostaci"); the other faces keep
// the active flags the scene gave them.
#pragma once

#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Reflection.h"

namespace miasto {

class FaceImportStart : public Component {
public:
    std::vector<Ref<GameObject>> _CharactersFaces;  // one face per character index
    int numerpostaci = 0;                           // the index read at start

    void start() override;

    static void reflect(Reflector<FaceImportStart>& r) { r.field(FIELD(_CharactersFaces)).field(FIELD(numerpostaci)); }
};

}  // namespace miasto
