/*
 * Makes the interface's components known to the type registry, so that each can be found by name.
 * The opacity trait lets CanvasGroup's reflected alpha be stored as a bare number.
 */
#include "platform/ui/UiTypes.h"
#include "platform/ui/HealthBar.h"
#include "platform/ui/MapView.h"

#include "platform/scene/ReflectionImpl.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiElements.h"

namespace miasto {

// Must stand before CanvasGroup::reflect(), which relies on it; copying ignores the remap because
// an opacity refers to no object.
template <> struct FieldTraits<Opacity> {
    static std::string name() { return "float"; }
    static void load(Opacity& f, const json& v, RefResolver&) { f = detail::number(v); }
    static void dump(const Opacity& f, json& out, const RefNamer&) { out = f.value; }
    static void copy(Opacity& d, const Opacity& s, const RefRemap&) { d = s; }
};

void CanvasGroup::reflect(Reflector<CanvasGroup>& r) {
    r.field(FIELD(alpha)).field(FIELD(interactable)).field(FIELD(blocksRaycasts));
}

void registerUiTypes() {
    auto& t = TypeRegistry::instance();
    t.add<RectTransform>("RectTransform");
    t.add<Canvas>("Canvas");
    t.add<Text>("Text");
    t.add<MapView>("MapView");
    t.add<Image>("Image");
    t.add<CanvasGroup>("CanvasGroup");
    t.add<Button>("Button");
    t.add<HealthBar>("HealthBar");
}

}  // namespace miasto
