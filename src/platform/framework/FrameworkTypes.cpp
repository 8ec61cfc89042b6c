#include "platform/framework/FrameworkTypes.h"

#include "platform/framework/Character.h"
#include "platform/framework/CharacterAbility.h"
#include "platform/framework/InputManager.h"
#include "platform/framework/LevelExitPoint.h"
#include "platform/framework/LevelManager.h"
#include "platform/framework/LevelSelector.h"
#include "platform/framework/TouchJoystick.h"
#include "platform/scene/ReflectionImpl.h"

namespace miasto {

void registerFrameworkTypes() {
    auto& t = TypeRegistry::instance();
    t.add<Character>("Character");
    t.add<CharacterAbility>("CharacterAbility");
    t.add<InputManager>("InputManager");
    t.add<TouchJoystick>("TouchJoystick");
    t.add<LevelManager>("LevelManager");
    t.add<LevelSelector>("LevelSelector");
    t.add<LevelExitPoint>("LevelExitPoint");
}

}  // namespace miasto
