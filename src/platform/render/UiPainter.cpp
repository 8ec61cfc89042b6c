/*
 * Paints a flat interface of rectangles, text, icons and buttons through one ImGui window that
 * fills the screen. handleEvent() gathers input between frames; beginFrame() works out the canvas
 * scale, hands the input to ImGui and opens the window. The drawing calls then turn canvas units
 * into window points and add to that window's draw list, which endFrame() renders. Outside a begun
 * frame the drawing calls do nothing, and beginFrame() itself does nothing until init() has
 * succeeded.
 */
#include "platform/render/UiPainter.h"
#include "platform/core/Log.h"

#include <backends/imgui_impl_opengl3.h>
#include <fmt/format.h>
#include <imgui.h>

#include <algorithm>
#include <cfloat>
#include <cstring>
#include <filesystem>
#include <unordered_map>
#include <vector>

namespace miasto {

namespace {

// Pixel sizes baked into the font atlas; text picks the smallest that is at least its size,
// so large headings stay sharp and small labels do not shimmer.
constexpr float kFontSizes[] = {16, 28, 48, 80};

// Latin-1 and Latin Extended-A (the game's Polish letters), general punctuation.
const ImWchar kGlyphRanges[] = {0x0020, 0x00FF, 0x0100, 0x017F, 0x2010, 0x205E, 0};

ImU32 toU32(Color c) { return ImGui::ColorConvertFloat4ToU32(ImVec4(c.r, c.g, c.b, std::clamp(c.a, 0.0f, 1.0f))); }

// A factor above 1 may push a channel past 1; ImGui saturates it when the colour is packed.
Color shade(Color c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }

// A slice of the laid-out string, not a copy, so the string must outlive it. The width is in
// window points, without trailing blanks.
struct Line {
    const char* begin;
    const char* end;
    float width;
};

}  // namespace

struct UiPainter::Impl {
    UiSettings settings;
    ImGuiContext* context = nullptr;
    bool backendReady = false;
    bool trueType = false;
    std::vector<ImFont*> fonts;  // one per kFontSizes entry
    bool inFrame = false;

    float sx = 1, sy = 1;  // window points per canvas unit, across and down
    float scale = 1;       // for sizes: text, corners, icons (the vertical scale)
    int windowWidth = 1280, windowHeight = 720;
    // ImGui reads -FLT_MAX as no mouse at all, so nothing is hovered before the first pointer
    // event.
    Vec2 mouse{-FLT_MAX, -FLT_MAX};
    bool down = false, pressedThisFrame = false, releaseNextFrame = false;
    // The finger that acts as the pointer, or -1 when there is none.
    int64_t finger = -1;
    float wheel = 0;
    std::string typed;
    // How many buttons have used each id so far this frame.
    std::unordered_map<std::string, int> idUses;

    ImVec2 toPoints(float x, float y) const { return {x * sx, y * sy}; }

    // Relies on the fonts being in ascending size: 30 points takes the 48 font and scales it down.
    // Text larger than the biggest font uses that one scaled up. The list must not be empty, which
    // init() sees to.
    ImFont* fontFor(float pointSize) const {
        for (ImFont* f : fonts)
            if (f->FontSize >= pointSize) return f;
        return fonts.back();
    }

    // Cuts text into lines at newlines and, when wrapWidth is above 0, also where a line grows too
    // wide. Blank lines are kept, but a final newline adds none: "a\n\nb" gives three lines, "a\n"
    // one.
    void layout(ImFont* font, float size, const std::string& text, float wrapWidth, std::vector<Line>& out) const {
        const char* s = text.data();
        const char* end = s + text.size();
        const float fontScale = size / font->FontSize;
        while (s < end) {
            const char* lineEnd = static_cast<const char*>(std::memchr(s, '\n', size_t(end - s)));
            if (!lineEnd) lineEnd = end;
            const char* next = lineEnd < end ? lineEnd + 1 : end;
            if (wrapWidth > 0) {
                const char* wrap = font->CalcWordWrapPositionA(fontScale, s, lineEnd, wrapWidth);
                if (wrap <= s) {  // not even one character fits: take one anyway
                    // Steps over UTF-8 continuation bytes too, so a letter of several bytes is not
                    // cut in half. Taking at least one character also keeps the loop moving. On a
                    // blank line this lands past lineEnd, and the next test ignores it.
                    wrap = s + 1;
                    while (wrap < lineEnd && (static_cast<unsigned char>(*wrap) & 0xC0) == 0x80) ++wrap;
                }
                if (wrap < lineEnd) {
                    lineEnd = wrap;
                    next = wrap;
                    while (next < end && (*next == ' ' || *next == '\t')) ++next;
                }
            }
            // Trailing blanks would shift centred and right-aligned lines, and the '\r' of a
            // Windows line end would be drawn as a glyph.
            const char* visibleEnd = lineEnd;
            while (visibleEnd > s && (visibleEnd[-1] == ' ' || visibleEnd[-1] == '\r')) --visibleEnd;
            out.push_back({s, visibleEnd, font->CalcTextSizeA(size, FLT_MAX, 0, s, visibleEnd).x});
            s = next;
        }
    }

    // Lines are stacked exactly one text size apart. The size follows the vertical scale alone,
    // while the box and the wrap width use both, so an unevenly stretched canvas moves text
    // without distorting its letters.
    void drawText(const PaintText& t) {
        if (t.text.empty() || t.size <= 0 || t.color.a <= 0) return;
        const float size = t.size * scale;
        ImFont* font = fontFor(size);
        std::vector<Line> lines;
        layout(font, size, t.text, t.wrap ? t.rect.width * sx : 0, lines);
        const ImVec2 origin = toPoints(t.rect.x, t.rect.y);
        const float boxWidth = t.rect.width * sx, boxHeight = t.rect.height * sy;
        const float total = size * float(lines.size());
        float y = origin.y;
        // A single 28-point line in a box 64 points high starts (64 - 28) / 2 = 18 points down.
        // Text taller than the box sticks out equally above and below.
        if (t.vAlign == PaintVAlign::Middle) y += (boxHeight - total) * 0.5f;
        if (t.vAlign == PaintVAlign::Bottom) y += boxHeight - total;
        ImDrawList* draw = ImGui::GetWindowDrawList();
        const ImU32 color = toU32(t.color);
        // Tied to the text's own alpha, so that fading text takes its shadow with it.
        const ImU32 shadow = toU32({0, 0, 0, t.color.a * 0.55f});
        const float shadowOffset = std::max(1.0f, size * 0.06f);
        for (const Line& line : lines) {
            float x = origin.x;
            if (t.hAlign == PaintHAlign::Center) x += (boxWidth - line.width) * 0.5f;
            if (t.hAlign == PaintHAlign::Right) x += boxWidth - line.width;
            if (t.shadow) draw->AddText(font, size, {x + shadowOffset, y + shadowOffset}, shadow, line.begin, line.end);
            draw->AddText(font, size, {x, y}, color, line.begin, line.end);
            y += size;
        }
    }

    // Icons keep their proportions: they are drawn in a square as wide as the rectangle's shorter
    // side, centred in it. h is half that side, and y grows downwards, so c.y - h is the top.
    void drawIcon(PaintIcon icon, const PaintRect& r, ImU32 color) {
        ImDrawList* d = ImGui::GetWindowDrawList();
        const float side = std::min(r.width * sx, r.height * sy);
        const ImVec2 c = toPoints(r.x + r.width * 0.5f, r.y + r.height * 0.5f);
        const float h = side * 0.5f;
        const float stroke = std::max(1.5f, side * 0.14f);
        switch (icon) {
            case PaintIcon::None: break;
            case PaintIcon::Circle: d->AddCircleFilled(c, h, color, 32); break;
            case PaintIcon::Coin:
                d->AddCircleFilled(c, h, color, 32);
                d->AddCircle(c, h * 0.72f, toU32({0, 0, 0, 0.25f}), 32, stroke * 0.5f);
                break;
            case PaintIcon::Triangle:
                // Filled corners are listed clockwise on screen, here and below, because ImGui's
                // smoothed edges depend on that order.
                d->AddTriangleFilled({c.x, c.y - h}, {c.x + h, c.y + h}, {c.x - h, c.y + h}, color);
                break;
            case PaintIcon::ArrowRight:
                d->AddTriangleFilled({c.x - h * 0.6f, c.y - h}, {c.x + h * 0.8f, c.y}, {c.x - h * 0.6f, c.y + h},
                                     color);
                break;
            case PaintIcon::ArrowLeft:
                d->AddTriangleFilled({c.x + h * 0.6f, c.y - h}, {c.x + h * 0.6f, c.y + h}, {c.x - h * 0.8f, c.y},
                                     color);
                break;
            case PaintIcon::Cross:
                d->AddLine({c.x - h * 0.8f, c.y - h * 0.8f}, {c.x + h * 0.8f, c.y + h * 0.8f}, color, stroke);
                d->AddLine({c.x + h * 0.8f, c.y - h * 0.8f}, {c.x - h * 0.8f, c.y + h * 0.8f}, color, stroke);
                break;
            case PaintIcon::Check: {
                ImVec2 points[] = {
                    {c.x - h * 0.8f, c.y}, {c.x - h * 0.25f, c.y + h * 0.6f}, {c.x + h * 0.85f, c.y - h * 0.65f}};
                d->AddPolyline(points, 3, color, 0, stroke);
                break;
            }
            case PaintIcon::Star:
                // Five convex pieces: a pentagon and its five points.
                for (int i = 0; i < 5; ++i) {
                    // k counts fifths of a turn clockwise from the top: 0 gives -90 degrees,
                    // straight up, and 0.5 gives -54, the notch between two points. Notches lie at
                    // 0.4 of the outer radius.
                    auto at = [&](float k, float radius) {
                        float a = (k * 72.0f - 90.0f) * kDeg2Rad;
                        return ImVec2(c.x + std::cos(a) * radius, c.y + std::sin(a) * radius);
                    };
                    d->AddTriangleFilled(at(float(i), h), at(float(i) + 0.5f, h * 0.4f), at(float(i) - 0.5f, h * 0.4f),
                                         color);
                    d->AddTriangleFilled(c, at(float(i) - 0.5f, h * 0.4f), at(float(i) + 0.5f, h * 0.4f), color);
                }
                break;
            case PaintIcon::Heart:
                // The two circles overlap in the middle and reach 0.95 h to each side; the
                // triangle below closes them to a point.
                d->AddCircleFilled({c.x - h * 0.45f, c.y - h * 0.3f}, h * 0.5f, color, 24);
                d->AddCircleFilled({c.x + h * 0.45f, c.y - h * 0.3f}, h * 0.5f, color, 24);
                d->AddTriangleFilled({c.x - h * 0.93f, c.y - h * 0.1f}, {c.x + h * 0.93f, c.y - h * 0.1f},
                                     {c.x, c.y + h * 0.9f}, color);
                break;
        }
    }
};

UiPainter::UiPainter() : m_impl(std::make_unique<Impl>()) {}

UiPainter::~UiPainter() { shutdown(); }

// May be called again: the old context is dropped first. The OpenGL back end needs a current GL
// context. On failure the new context is torn down again.
bool UiPainter::init(const UiSettings& settings) {
    shutdown();
    Impl& u = *m_impl;
    u.settings = settings;
    u.context = ImGui::CreateContext();
    ImGui::SetCurrentContext(u.context);
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // nothing of the interface is saved between runs
    io.LogFilename = nullptr;
    io.ConfigFlags |= ImGuiConfigFlags_NoMouseCursorChange;
    ImGui::StyleColorsDark();
    ImGui::GetStyle().WindowPadding = {0, 0};
    ImGui::GetStyle().WindowBorderSize = 0;

    std::error_code ec;
    // With the error code, a path that cannot be examined counts as no font instead of throwing.
    u.trueType = !settings.fontPath.empty() && std::filesystem::is_regular_file(settings.fontPath, ec);
    for (float size : kFontSizes) {
        ImFontConfig config;
        config.OversampleH = 2;
        config.OversampleV = 1;
        ImFont* font = nullptr;
        if (u.trueType) {
            // ImGui keeps the pointer to the glyph ranges until the atlas is built, so they must
            // not be a local array.
            font = io.Fonts->AddFontFromFileTTF(settings.fontPath.c_str(), size, &config, kGlyphRanges);
        } else {
            config.SizePixels = size;
            font = io.Fonts->AddFontDefault(&config);
        }
        if (font) u.fonts.push_back(font);
    }
    // fontFor() falls back on the last font, so there has to be one even when none of the sizes
    // loaded.
    if (u.fonts.empty()) u.fonts.push_back(io.Fonts->AddFontDefault());
    io.Fonts->Build();  // glyph metrics are needed by measureText() before the first frame
    if (!u.trueType)
        logging::warning(fmt::format("ui: font '{}' not found; using ImGui's built-in font", settings.fontPath));

    // This line heads ImGui's shaders, so the context must support GLSL 3.30.
    u.backendReady = ImGui_ImplOpenGL3_Init("#version 330 core");
    if (!u.backendReady) {
        logging::error("ui: the OpenGL 3 ImGui back end did not start");
        shutdown();
        return false;
    }
    return true;
}

// Without a context this returns at once, so repeated calls do no harm. The back end has to go
// before the context, since it keeps its data there.
void UiPainter::shutdown() {
    Impl& u = *m_impl;
    if (!u.context) return;
    ImGui::SetCurrentContext(u.context);
    if (u.inFrame) ImGui::EndFrame();
    if (u.backendReady) ImGui_ImplOpenGL3_Shutdown();
    ImGui::DestroyContext(u.context);
    u.context = nullptr;
    u.backendReady = false;
    u.inFrame = false;
    u.fonts.clear();
}

bool UiPainter::isReady() const { return m_impl->backendReady; }

bool UiPainter::usesTrueTypeFont() const { return m_impl->trueType; }

// Only records input; ImGui sees it at the next beginFrame(). Mouse events carry window points,
// touch events fractions of the window, which are scaled by the size the last frame had.
void UiPainter::handleEvent(const WindowEvent& e) {
    Impl& u = *m_impl;
    auto press = [&] {
        u.down = true;
        u.pressedThisFrame = true;
        // A new press cancels a release still waiting, or the next frame would let go of a button
        // that is down.
        u.releaseNextFrame = false;
    };
    // A press and release within one frame must still give a click: hold the release a frame.
    auto release = [&] {
        // With press and release both before frame N, frame N still shows the button down and
        // frame N + 1 shows it up, which ImGui counts as a click. A release after beginFrame() has
        // taken the press acts directly.
        if (u.pressedThisFrame)
            u.releaseNextFrame = true;
        else
            u.down = false;
    };
    switch (e.type) {
        case WindowEventType::MouseMove: u.mouse = {e.x, e.y}; break;
        case WindowEventType::MouseDown:
            u.mouse = {e.x, e.y};
            if (e.button == 1) press();
            break;
        case WindowEventType::MouseUp:
            u.mouse = {e.x, e.y};
            if (e.button == 1) release();
            break;
        case WindowEventType::MouseWheel: u.wheel += e.wheelY; break;
        case WindowEventType::TouchDown:
            if (u.finger >= 0) break;  // the first finger down is the pointer
            u.finger = e.fingerId;
            u.mouse = {e.x * float(u.windowWidth), e.y * float(u.windowHeight)};
            press();
            break;
        case WindowEventType::TouchMove:
            if (e.fingerId == u.finger) u.mouse = {e.x * float(u.windowWidth), e.y * float(u.windowHeight)};
            break;
        case WindowEventType::TouchUp:
            if (e.fingerId != u.finger) break;
            // The pointer stays where the finger left, so the release still falls on the button
            // beneath it.
            u.mouse = {e.x * float(u.windowWidth), e.y * float(u.windowHeight)};
            u.finger = -1;
            release();
            break;
        case WindowEventType::TextInput: u.typed += e.text; break;
        default: break;
    }
}

void UiPainter::beginFrame(int windowWidth, int windowHeight, int drawableWidth, int drawableHeight, float dt) {
    Impl& u = *m_impl;
    if (!u.backendReady) return;
    ImGui::SetCurrentContext(u.context);
    // A frame begun but never ended is closed without being rendered.
    if (u.inFrame) ImGui::EndFrame();
    u.windowWidth = std::max(windowWidth, 1);
    u.windowHeight = std::max(windowHeight, 1);
    const Vec2 ref = u.settings.referenceSize;
    u.sx = float(u.windowWidth) / std::max(ref.x, 1.0f);
    u.sy = float(u.windowHeight) / std::max(ref.y, 1.0f);
    // For a 1600 x 720 window and a 1280 x 720 reference the scales are 1.25 and 1. Expand takes 1
    // for both, which widens the canvas to 1600 units; otherwise the canvas stays 1280 wide and is
    // stretched.
    if (u.settings.fit == UiFit::Expand) u.sx = u.sy = std::min(u.sx, u.sy);
    u.scale = u.sy;

    ImGuiIO& io = ImGui::GetIO();
    io.DisplaySize = ImVec2(float(u.windowWidth), float(u.windowHeight));
    // Pixels per window point, 2 when a 1280-point window has 2560 pixels across. Coordinates stay
    // in points, and the back end applies this factor.
    io.DisplayFramebufferScale = ImVec2(float(std::max(drawableWidth, 1)) / float(u.windowWidth),
                                        float(std::max(drawableHeight, 1)) / float(u.windowHeight));
    // ImGui does not accept a frame that takes no time, so a zero or negative step becomes a
    // sixtieth of a second.
    io.DeltaTime = dt > 0 ? dt : 1.0f / 60.0f;
    io.MousePos = ImVec2(u.mouse.x, u.mouse.y);
    io.MouseDown[0] = u.down;
    io.MouseWheel = u.wheel;
    u.wheel = 0;
    if (!u.typed.empty()) io.AddInputCharactersUTF8(u.typed.c_str());
    u.typed.clear();
    u.pressedThisFrame = false;
    // Has to come after MouseDown was set above: ImGui gets the press in this frame and the
    // release in the next.
    if (u.releaseNextFrame) {
        u.down = false;
        u.releaseNextFrame = false;
    }
    // Counting starts afresh, so buttons drawn in the same order keep the same ImGui identity from
    // frame to frame.
    u.idUses.clear();

    // The back end goes first, as it creates its GL objects there if they are not made yet.
    ImGui_ImplOpenGL3_NewFrame();
    ImGui::NewFrame();
    u.inFrame = true;
    ImGui::SetNextWindowPos({0, 0});
    ImGui::SetNextWindowSize(io.DisplaySize);
    ImGui::Begin("##canvas", nullptr,
                 ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoBackground | ImGuiWindowFlags_NoMove |
                     ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoBringToFrontOnFocus |
                     ImGuiWindowFlags_NoFocusOnAppearing | ImGuiWindowFlags_NoNav | ImGuiWindowFlags_NoScrollWithMouse);
}

void UiPainter::rectangle(const PaintRectangle& r) {
    Impl& u = *m_impl;
    if (!u.inFrame || r.rect.width <= 0 || r.rect.height <= 0) return;
    ImDrawList* d = ImGui::GetWindowDrawList();
    ImVec2 a = u.toPoints(r.rect.x, r.rect.y), b = u.toPoints(r.rect.x + r.rect.width, r.rect.y + r.rect.height);
    // The smaller scale keeps corners round, not oval, when the canvas is stretched unevenly.
    const float rounding = r.cornerRadius * std::min(u.sx, u.sy);
    if (r.color.a > 0) d->AddRectFilled(a, b, toU32(r.color), rounding);
    if (r.outlineWidth > 0 && r.outlineColor.a > 0)
        d->AddRect(a, b, toU32(r.outlineColor), rounding, 0, r.outlineWidth * std::min(u.sx, u.sy));
}

void UiPainter::text(const PaintText& t) {
    if (m_impl->inFrame) m_impl->drawText(t);
}

// An icon ignores fill and corner radius. Without one, the image is a plain rectangle cut to its
// filled part from the left: 200 units wide at a fill of 0.25 draws 50, and at 0 nothing.
void UiPainter::image(const PaintImage& i) {
    Impl& u = *m_impl;
    if (!u.inFrame || i.rect.width <= 0 || i.rect.height <= 0 || i.color.a <= 0) return;
    if (i.icon != PaintIcon::None) {
        u.drawIcon(i.icon, i.rect, toU32(i.color));
        return;
    }
    PaintRectangle r;
    r.rect = i.rect;
    r.rect.width *= std::clamp(i.fill, 0.0f, 1.0f);
    r.color = i.color;
    r.cornerRadius = i.cornerRadius;
    rectangle(r);
}

// Handles input and drawing in one call, so the returned state belongs to this frame. A button
// that is not interactable is never registered with ImGui; it is only drawn, greyed, and its state
// keeps the defaults.
PaintButtonState UiPainter::button(const PaintButton& b) {
    Impl& u = *m_impl;
    PaintButtonState state;
    if (!u.inFrame || b.rect.width <= 0 || b.rect.height <= 0) return state;
    if (b.interactable) {
        const std::string& id = b.id.empty() ? b.label : b.id;
        ImGui::PushID(id.c_str());
        // Two buttons labelled "Buy" become ("Buy", 0) and ("Buy", 1). The number follows call
        // order, so drawing another one ahead of them shifts their identities.
        ImGui::PushID(u.idUses[id]++);  // the same id twice in a frame stays two buttons
        ImGui::SetCursorScreenPos(u.toPoints(b.rect.x, b.rect.y));
        state.clicked = ImGui::InvisibleButton("##button", {b.rect.width * u.sx, b.rect.height * u.sy});
        state.hovered = ImGui::IsItemHovered();
        // ImGui keeps a pressed item active while the pointer is dragged off it; such a button
        // should not look pressed.
        state.held = ImGui::IsItemActive() && state.hovered;
        ImGui::PopID();
        ImGui::PopID();
    }
    Color face = b.color;
    if (!b.interactable)
        face = {face.r * 0.55f + 0.2f, face.g * 0.55f + 0.2f, face.b * 0.55f + 0.2f, face.a * 0.6f};
    else if (state.held)
        face = shade(face, 0.8f);
    else if (state.hovered)
        face = shade(face, 1.12f);
    PaintRectangle r;
    r.rect = b.rect;
    r.color = face;
    r.cornerRadius = b.cornerRadius;
    r.outlineColor = {0, 0, 0, 0.25f * face.a};
    r.outlineWidth = 1.5f;
    rectangle(r);
    PaintText label;
    label.rect = b.rect;
    label.text = b.label;
    label.size = b.textSize;
    label.color =
        b.interactable ? b.textColor : Color{b.textColor.r, b.textColor.g, b.textColor.b, b.textColor.a * 0.6f};
    label.hAlign = PaintHAlign::Center;
    label.vAlign = PaintVAlign::Middle;
    u.drawText(label);
    return state;
}

// Draws into whichever framebuffer is bound now, over what it already holds.
void UiPainter::endFrame() {
    Impl& u = *m_impl;
    if (!u.inFrame) return;
    ImGui::End();
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
    u.inFrame = false;
}

// With separate scales this gives back the reference size; with Expand, one direction may be
// larger. Before the first frame both scales are 1.
Vec2 UiPainter::canvasSize() const {
    const Impl& u = *m_impl;
    return {float(u.windowWidth) / u.sx, float(u.windowHeight) / u.sy};
}

Vec2 UiPainter::canvasScale() const { return {m_impl->sx, m_impl->sy}; }

Vec2 UiPainter::pointer() const { return {m_impl->mouse.x / m_impl->sx, m_impl->mouse.y / m_impl->sy}; }

bool UiPainter::pointerDown() const { return m_impl->down; }

// Measures without wrapping, using the font and size that drawText() would use. Each direction is
// divided by its own scale: at scales 1.25 and 1, text 100 points wide measures 80 units.
Vec2 UiPainter::measureText(const std::string& text, float size) const {
    const Impl& u = *m_impl;
    if (u.fonts.empty() || text.empty()) return {0, 0};
    const float points = size * u.sy;
    std::vector<Line> lines;
    ImFont* font = u.fontFor(points);
    u.layout(font, points, text, 0, lines);
    float width = 0;
    for (const Line& l : lines) width = std::max(width, l.width);
    return Vec2{width / u.sx, points * float(lines.size()) / u.sy};
}

}  // namespace miasto
