// The interface model: data that the game writes and the windowed front end draws.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/OpBinding.h"
#include "platform/scene/Reflection.h"

namespace miasto {

enum class TextAlign {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};
inline auto enumNames(TextAlign) {
    return std::array{"UpperLeft",   "UpperCenter", "UpperRight",  "MiddleLeft", "MiddleCenter",
                      "MiddleRight", "LowerLeft",   "LowerCenter", "LowerRight"};
}

// A root of interface elements; its order decides what is drawn on top.
class Canvas : public Component {
public:
    int sortingOrder = 0;  // higher draws later, on top
    static void reflect(Reflector<Canvas>& r) { r.field(FIELD(sortingOrder)); }
};

class Text : public Component {
public:
    std::string text;     // shown as written
    float fontSize = 24;  // reference pixels
    Color color = Color::white();
    TextAlign alignment = TextAlign::MiddleCenter;
    static void reflect(Reflector<Text>& r) {
        r.field(FIELD(text)).field(FIELD(fontSize)).field(FIELD(color)).field(FIELD(alignment));
    }
};

// Its enabled flag shows or hides it.
class Image : public Component {
public:
    Color color = Color::white();
    std::string sprite;         // icon name; empty draws a plain rectangle
    bool raycastTarget = true;  // catches pointer presses
    float cornerRadius = 8;     // reference pixels
    static void reflect(Reflector<Image>& r) {
        r.field(FIELD(color)).field(FIELD(sprite)).field(FIELD(raycastTarget)).field(FIELD(cornerRadius));
    }
};

// An opacity that clamps itself to [0, 1] on every write, so the game's 100 and 40 read back as 1.
struct Opacity {
    float value = 1;
    Opacity() = default;
    Opacity(float v) : value(mathf::clamp(v, 0.0f, 1.0f)) {}
    Opacity& operator=(float v) {
        value = mathf::clamp(v, 0.0f, 1.0f);
        return *this;
    }
    operator float() const { return value; }
};

// Opacity and input for a whole subtree.
class CanvasGroup : public Component {
public:
    Opacity alpha;
    bool interactable = true;
    bool blocksRaycasts = true;
    // "Takes input" sets interactable and blocksRaycasts together.
    void setTakesInput(bool takes) { interactable = blocksRaycasts = takes; }
    bool takesInput() const { return interactable && blocksRaycasts; }
    static void reflect(Reflector<CanvasGroup>& r);  // in UiTypes.cpp, beside the opacity's format
};

class Button : public Component {
public:
    bool interactable = true;
    std::vector<OpBinding> onClick;    // after a press and release over the button
    std::vector<OpBinding> onPress;    // when the pointer goes down on it
    std::vector<OpBinding> onRelease;  // when the pointer that pressed it goes up
    void click();                      // a full press, release and click
    // A handler added by code (not a scene binding), run after onClick on every click.
    void addListener(std::function<void()> handler) { m_listeners.push_back(std::move(handler)); }
    void notifyClick();  // onClick, then the added handlers: what a click runs
    void press();
    void release();
    // Interactable itself and under every ancestor CanvasGroup that takes input.
    bool acceptsInput() const;
    static void reflect(Reflector<Button>& r) {
        r.field(FIELD(interactable)).field(FIELD(onClick)).field(FIELD(onPress)).field(FIELD(onRelease)).op(OP(click));
    }

private:
    std::vector<std::function<void()>> m_listeners;
};

// Opacity of an element: the product of its ancestors' CanvasGroup alphas.
float effectiveAlpha(const GameObject& o);

}  // namespace miasto
