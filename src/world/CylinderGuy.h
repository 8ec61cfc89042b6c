// A talking NPC's opening line, picked at random: run as an action of its conversation's first
// node, it puts one of that node's extra variables in as the first line and tells the quest log
// which one it picked.
#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Reflection.h"

namespace miasto {

class CylinderGuy : public Component {
public:
    void ModifyText();

    static void reflect(Reflector<CylinderGuy>& r) { r.op(OP(ModifyText)); }
};

}  // namespace miasto
