// Draws a scene each frame: its drawing components through the Renderer, then its interface
// model through a UiPainter. Give the painter UiFit::Stretch, so that its canvas is the
// interface's 1280 x 720 reference stretched to the window exactly as pointer events are.
// Needs a current GL context.
#pragma once

#include <string>

#include <memory>
#include <vector>

#include "platform/render/RenderList.h"
#include "platform/render/SceneInterface.h"
#include "platform/render/SceneRenderList.h"
#include "platform/render/components/MaterialLibrary.h"

namespace miasto {

class Renderer;
class Scene;
class UiPainter;

struct FrameSize {
    int windowWidth = 1280, windowHeight = 720;      // points
    int drawableWidth = 1280, drawableHeight = 720;  // pixels
};

class SceneRenderer {
public:
    SceneRenderer(Renderer& renderer, UiPainter& painter) : m_renderer(renderer), m_painter(painter) {}

    MaterialLibrary& materials() { return m_materials; }
    void draw(const Scene& scene, const FrameSize& size, const InterfacePointer& pointer, float dt);
    // A line of text drawn over the interface on a dark band near the top; empty draws none.
    void setNotice(std::string text) { m_notice = std::move(text); }
    // What the last draw() sent, for tests and tools.
    const RenderList& lastList() const { return m_list; }
    const std::vector<PaintCommand>& lastInterface() const { return m_interface; }

private:
    Renderer& m_renderer;
    UiPainter& m_painter;
    MaterialLibrary m_materials;
    RenderList m_list;
    MotionWatch m_motion;
    std::vector<PaintCommand> m_interface;
    std::string m_notice;
};

}  // namespace miasto
