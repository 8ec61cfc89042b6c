// The interface's drawing back end over Dear ImGui: rectangles, text, icon images and buttons
// given as plain structs in canvas units, drawn on top of the 3D frame. Pointer input (mouse
// and touch) comes in as WindowEvents. Needs a current GL context from init() to shutdown().
#pragma once

#include <memory>
#include <string>

#include "platform/render/PaintTypes.h"
#include "platform/render/WindowEvent.h"

namespace miasto {

// How the canvas meets a window of another shape than the reference.
enum class UiFit {
    Expand,   // one uniform scale; the canvas grows along the window's longer side
    Stretch,  // the canvas is always the reference size, scaled across and down separately
};

struct UiSettings {
    Vec2 referenceSize{1280, 720};  // canvas units
    UiFit fit = UiFit::Expand;
    std::string fontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";  // else ImGui's own
};

class UiPainter {
public:
    UiPainter();
    ~UiPainter();
    UiPainter(const UiPainter&) = delete;
    UiPainter& operator=(const UiPainter&) = delete;

    bool init(const UiSettings& settings = {});
    void shutdown();
    bool isReady() const;
    bool usesTrueTypeFont() const;  // false when the font file was missing (default font)

    void handleEvent(const WindowEvent& event);  // pointer, wheel and text events; others ignored

    // Window size in points and drawable size in pixels; dt in seconds.
    void beginFrame(int windowWidth, int windowHeight, int drawableWidth, int drawableHeight, float dt);
    void rectangle(const PaintRectangle& r);
    void text(const PaintText& t);
    void image(const PaintImage& i);
    PaintButtonState button(const PaintButton& b);
    void endFrame();  // draws everything into the current framebuffer

    Vec2 canvasSize() const;   // canvas units covering the window
    Vec2 canvasScale() const;  // window points per canvas unit, across and down
    Vec2 pointer() const;      // canvas units
    bool pointerDown() const;
    Vec2 measureText(const std::string& text, float size) const;  // canvas units, one line each '\n'

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

}  // namespace miasto
