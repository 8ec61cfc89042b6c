#include "world/FaceImportStart.h"

#include "platform/scene/Services.h"
#include "platform/store/SettingsStore.h"

namespace miasto {

void FaceImportStart::start() {
    numerpostaci = services().store ? services().store->getInt("NumerPostaci") : 0;
    // An index outside the list shows no face.
    if (numerpostaci < 0 || size_t(numerpostaci) >= _CharactersFaces.size()) return;
    _CharactersFaces[size_t(numerpostaci)]->setActive(true);
}

}  // namespace miasto
