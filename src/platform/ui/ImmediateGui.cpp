/*
 * Queues boxes, labels and buttons for painting and answers button clicks from a press position
 * and release flag that beforeUpdate must have stored first.
 */
#include "platform/ui/ImmediateGui.h"

#include "platform/input/Input.h"
#include "platform/scene/Scene.h"
#include "platform/ui/UiSystem.h"

namespace miasto {

ImmediateGui* ImmediateGui::of(Scene& scene) { return scene.system<ImmediateGui>(); }

Vec2 ImmediateGui::pointer() const {
    UiSystem* ui = m_scene.system<UiSystem>();
    // Without a UiSystem the raw pointer position serves as it is.
    return ui ? ui->toReference(m_input.pointerPosition()) : m_input.pointerPosition();
}

void ImmediateGui::beforeUpdate() {
    // Kept until the next press, so a release many frames later can still be matched with its
    // start.
    if (m_input.pointerDown()) m_pressedAt = pointer();
    m_released = m_input.pointerUp();
}

void ImmediateGui::box(GuiRect rect, std::string text) {
    m_items.push_back({GuiItem::Kind::Box, rect, std::move(text)});
}

void ImmediateGui::label(GuiRect rect, std::string text) {
    m_items.push_back({GuiItem::Kind::Label, rect, std::move(text)});
}

bool ImmediateGui::button(GuiRect rect, std::string text) {
    m_items.push_back({GuiItem::Kind::Button, rect, std::move(text)});
    return m_released && rect.contains(m_pressedAt) && rect.contains(pointer());
}

}  // namespace miasto
