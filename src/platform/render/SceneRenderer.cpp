/*
 * Turns a scene into a finished frame. The scene is read into a render list and drawn first; the
 * interface is then gathered as paint commands, with bars put before them and the notice after
 * them, and the painter plays them in order, so later commands cover earlier ones. Both lists are
 * members and keep their contents until the next draw.
 */
#include "platform/render/SceneRenderer.h"

#include "platform/render/HealthBars.h"
#include "platform/render/Renderer.h"
#include "platform/render/SceneRenderList.h"
#include "platform/render/UiPainter.h"

namespace miasto {

void SceneRenderer::draw(const Scene& scene, const FrameSize& size, const InterfacePointer& pointer, float dt) {
    buildRenderList(scene, m_materials, m_list, &m_motion);
    m_renderer.render(m_list, size.drawableWidth, size.drawableHeight);
    collectInterface(scene, pointer, m_interface);
    // Bars over the characters go under the interface.
    std::vector<PaintCommand> bars;
    // Needs the camera that buildRenderList() has just filled in. The height is held at 1 or more
    // against dividing by zero.
    collectHealthBars(scene, m_list.camera, float(size.drawableWidth) / float(std::max(size.drawableHeight, 1)), bars);
    m_interface.insert(m_interface.begin(), bars.begin(), bars.end());
    if (!m_notice.empty()) {
        // Centred across the 1280-wide canvas: 190 + 900 + 190.
        const PaintRect band{190, 96, 900, 64};
        m_interface.push_back(PaintRectangle{band, Color{0.05f, 0.06f, 0.1f, 0.8f}, 12});
        PaintText line;
        line.rect = band;
        line.text = m_notice;
        line.size = 28;
        line.hAlign = PaintHAlign::Center;
        line.vAlign = PaintVAlign::Middle;
        m_interface.push_back(line);
    }
    m_painter.beginFrame(size.windowWidth, size.windowHeight, size.drawableWidth, size.drawableHeight, dt);
    for (const PaintCommand& command : m_interface) {
        std::visit(
            [&](const auto& c) {
                using T = std::decay_t<decltype(c)>;
                if constexpr (std::is_same_v<T, PaintRectangle>)
                    m_painter.rectangle(c);
                else if constexpr (std::is_same_v<T, PaintText>)
                    m_painter.text(c);
                else
                    m_painter.image(c);
            },
            command);
    }
    m_painter.endFrame();
}

}  // namespace miasto
