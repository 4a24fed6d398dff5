#include "platform/sdl/UiPainter.h"

#include "platform/engine/Engine.h"
#include "platform/sdl/IconAtlas.h"
#include "platform/sdl/UiFonts.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

#include <imgui.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <numbers>
#include <vector>

namespace rh {

namespace {

ImU32 ToImColor(Color c) {
    auto byte = [](float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    return IM_COL32(byte(c.r), byte(c.g), byte(c.b), byte(c.a));
}

bool Invisible(Color c) {
    return c.a <= 0.5f / 255.0f;
}

// A rectangle in ImGui's space: window points from the top-left corner, y down.
struct Box {
    ImVec2 min, max;
    float width() const { return max.x - min.x; }
    float height() const { return max.y - min.y; }
    bool empty() const { return width() <= 0 || height() <= 0; }
};

Box Intersect(const Box& a, const Box& b) {
    return {{std::max(a.min.x, b.min.x), std::max(a.min.y, b.min.y)},
            {std::min(a.max.x, b.max.x), std::min(a.max.y, b.max.y)}};
}

// Where a ray from the centre of a rounded box (half-extents h, corner radius r) in direction d leaves it.
ImVec2 RoundedBoxExit(ImVec2 d, ImVec2 h, float r) {
    const float ax = std::abs(d.x), ay = std::abs(d.y);
    const float t = std::min(ax > 1e-6f ? h.x / ax : FLT_MAX, ay > 1e-6f ? h.y / ay : FLT_MAX);
    ImVec2 p{d.x * t, d.y * t};
    if (r > 0 && std::abs(p.x) > h.x - r && std::abs(p.y) > h.y - r) {
        // In a corner: the far crossing of the corner's circle.
        const ImVec2 k{std::copysign(h.x - r, p.x), std::copysign(h.y - r, p.y)};
        const float dk = d.x * k.x + d.y * k.y;
        const float s = dk + std::sqrt(std::max(dk * dk - (k.x * k.x + k.y * k.y) + r * r, 0.0f));
        p = {d.x * s, d.y * s};
    }
    return p;
}

// The part `amount` of a box swept clockwise from straight up about its centre, as a fan of triangles
// with texture coordinates spread over `uv0`..`uv1` (the white pixel for a plain fill).
void RadialFill(ImDrawList& list, const Box& b, float rounding, float amount, ImVec2 uv0, ImVec2 uv1,
                ImU32 col) {
    if (amount <= 0 || b.empty())
        return;
    constexpr float kTau = 2.0f * std::numbers::pi_v<float>;
    constexpr int kSteps = 64; // per full turn
    const ImVec2 c{(b.min.x + b.max.x) * 0.5f, (b.min.y + b.max.y) * 0.5f};
    const ImVec2 h{b.width() * 0.5f, b.height() * 0.5f};
    const float end = std::min(amount, 1.0f) * kTau;
    std::vector<float> angles;
    for (int i = 0; i <= kSteps; ++i) {
        const float a = kTau * static_cast<float>(i) / kSteps;
        if (a >= end)
            break;
        angles.push_back(a);
    }
    // The corners are where a square sweep bends; with rounded corners the steps follow the curve.
    for (float cx : {1.0f, -1.0f})
        for (float cy : {1.0f, -1.0f}) {
            float a = std::atan2(cx * h.x, -cy * h.y);
            if (a < 0)
                a += kTau;
            if (a < end)
                angles.push_back(a);
        }
    angles.push_back(end);
    std::sort(angles.begin(), angles.end());
    auto uvAt = [&](ImVec2 p) {
        return ImVec2(uv0.x + (p.x - b.min.x) / b.width() * (uv1.x - uv0.x),
                      uv0.y + (p.y - b.min.y) / b.height() * (uv1.y - uv0.y));
    };
    const int n = static_cast<int>(angles.size());
    list.PrimReserve((n - 1) * 3, n + 1);
    const ImDrawIdx base = static_cast<ImDrawIdx>(list._VtxCurrentIdx);
    list.PrimWriteVtx(c, uvAt(c), col);
    for (float a : angles) {
        const ImVec2 e = RoundedBoxExit({std::sin(a), -std::cos(a)}, h, rounding);
        const ImVec2 p{c.x + e.x, c.y + e.y};
        list.PrimWriteVtx(p, uvAt(p), col);
    }
    for (int i = 0; i + 1 < n; ++i) {
        list.PrimWriteIdx(base);
        list.PrimWriteIdx(static_cast<ImDrawIdx>(base + 1 + i));
        list.PrimWriteIdx(static_cast<ImDrawIdx>(base + 2 + i));
    }
}

// The byte length of the UTF-8 sequence starting at `s`.
int Utf8Length(const char* s, const char* end) {
    const auto c = static_cast<unsigned char>(*s);
    const int n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 1;
    return static_cast<int>(std::min<std::ptrdiff_t>(n, end - s));
}

bool Blank(char c) {
    return c == ' ' || c == '\t' || c == '\r';
}

float Snap(float v, float pixelsPerPoint) {
    return std::round(v * pixelsPerPoint) / pixelsPerPoint;
}

} // namespace

struct UiPainter::Frame {
    ImDrawList& list;
    Vector2 pixelsPerPoint;
    float screenHeight; // pixels: the canvases' screen, whose y runs up
    Box screen;
    ImVec2 whiteUv;

    // A screen rectangle of the canvases (pixels, y up) in ImGui's space.
    Box ToBox(const Rect& r) const {
        return {{r.x / pixelsPerPoint.x, (screenHeight - r.yMax()) / pixelsPerPoint.y},
                {r.xMax() / pixelsPerPoint.x, (screenHeight - r.y) / pixelsPerPoint.y}};
    }
};

UiPainter::UiPainter(const UiFonts& fonts, const IconAtlas* icons, std::ostream& log)
    : fonts_(fonts), icons_(icons), log_(log) {}

void UiPainter::SetSpriteResolver(SpriteResolver resolver) {
    spriteResolver_ = std::move(resolver);
    iconCells_.clear();
}

void UiPainter::Paint(Engine& engine, ImDrawList& list, Vector2 pixelsPerPoint) {
    drawn_ = 0;
    if (cellsScene_ != &engine.scene()) {
        // Another scene may author other icon names.
        cellsScene_ = &engine.scene();
        iconCells_.clear();
    }
    EventSystem* es = EventSystem::Of(engine);
    if (!es)
        return;
    std::vector<Canvas*> roots;
    for (Canvas* c : es->canvases())
        if (c->IsRoot() && c->isActiveAndEnabled())
            roots.push_back(c);
    if (roots.empty())
        return;
    // The tree as this frame's updates left it: panels opened or moved since the frame began are drawn
    // where they now are. The next frame's pointer events are laid out afresh by the event system anyway.
    es->Layout();
    std::stable_sort(roots.begin(), roots.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    const Vector2 size = es->ScreenSize();
    Frame f{list, pixelsPerPoint, size.y, {}, ImGui::GetFontTexUvWhitePixel()};
    f.screen = {{0, 0}, {size.x / pixelsPerPoint.x, size.y / pixelsPerPoint.y}};
    for (Canvas* c : roots)
        PaintObject(c->gameObject(), f);
}

void UiPainter::PaintObject(GameObject& obj, Frame& f) {
    const RectTransform* rt = RectTransform::Of(obj);
    if (rt && rt->laidOut()) {
        Box clip = f.screen;
        if (rt->clipped())
            clip = Intersect(clip, f.ToBox(rt->clipRect()));
        const Box box = f.ToBox(rt->screenRect());
        const Box seen = Intersect(box, clip);
        if (!clip.empty() && !seen.empty()) {
            bool pushed = false;
            for (const auto& c : obj.Components()) {
                if (c->IsDestroyRequested() || !c->isActiveAndEnabled())
                    continue;
                const Image* image = dynamic_cast<const Image*>(c.get());
                const Text* text = image ? nullptr : dynamic_cast<const Text*>(c.get());
                if (!image && !text)
                    continue;
                if (!pushed && rt->clipped()) {
                    f.list.PushClipRect(clip.min, clip.max, true);
                    pushed = true;
                }
                if (image)
                    PaintImage(*image, *rt, f);
                else
                    PaintText(*text, *rt, f);
            }
            if (pushed)
                f.list.PopClipRect();
        }
    }
    for (int i = 0, n = obj.childCount(); i < n; ++i)
        if (GameObject* child = obj.GetChild(i); child->activeSelf())
            PaintObject(*child, f);
}

namespace {
// Frame sprites name a shape, not a picture: the panels, buttons, counters and bars of the hub's kit
// draw as rounded rectangles of their colour, and rings and badges as discs.
bool StartsWith(std::string_view s, std::string_view prefix) {
    return s.substr(0, prefix.size()) == prefix;
}
int FrameShape(std::string_view sprite) {
    if (sprite.find("circle") != std::string_view::npos || StartsWith(sprite, "badge") ||
        sprite == "slider_handle")
        return UiPainter::kDisc;
    for (std::string_view kit : {"panel", "button", "btn", "counter", "slider"})
        if (StartsWith(sprite, kit))
            return UiPainter::kPlainFrame;
    return UiPainter::kUnknownSprite;
}
} // namespace

int UiPainter::IconCell(const std::string& sprite, const GameObject& owner) {
    if (auto it = iconCells_.find(sprite); it != iconCells_.end())
        return it->second;
    // "icon_food" is the food icon: authored names may carry the kit's prefix.
    const std::string_view bare =
        StartsWith(sprite, "icon_") ? std::string_view(sprite).substr(5) : std::string_view(sprite);
    std::optional<int> cell = icons_ ? icons_->Find(bare) : std::nullopt;
    if (!cell && spriteResolver_)
        if (std::string other = spriteResolver_(sprite); !other.empty() && icons_)
            cell = icons_->Find(other);
    if (!cell) {
        const int shape = FrameShape(sprite);
        if (shape != kUnknownSprite)
            return iconCells_[sprite] = shape;
        if (reported_.insert(sprite).second)
            log_ << "railhaven: no icon named \"" << sprite << "\" (image " << owner.Path()
                 << "); drawing a plain rectangle\n";
    }
    return iconCells_[sprite] = cell.value_or(kUnknownSprite);
}

void UiPainter::PaintImage(const Image& image, const RectTransform& rt, Frame& f) {
    const Color colour = image.DrawnColor();
    if (Invisible(colour))
        return;
    const Box box = f.ToBox(rt.screenRect());
    const ImU32 col = ToImColor(colour);
    const int cell = image.sprite.empty() ? -1 : IconCell(image.sprite, image.gameObject());
    const bool icon = cell >= 0 && icons_ && icons_->texture() != 0;
    const float radius = cell == kDisc ? std::min(box.width(), box.height()) * 0.5f
                                       : std::min(kCornerRadius * rt.screenScale().y / f.pixelsPerPoint.y,
                                                  std::min(box.width(), box.height()) * 0.5f);
    const float amount = image.filled ? std::clamp(image.fillAmount, 0.0f, 1.0f) : 1.0f;
    if (amount <= 0)
        return;
    ++drawn_;
    ImVec2 uv0 = f.whiteUv, uv1 = f.whiteUv;
    ImTextureID texture{};
    if (icon) {
        const IconUv uv = icons_->Uv(cell);
        uv0 = {uv.u0, uv.v0};
        uv1 = {uv.u1, uv.v1};
        texture = reinterpret_cast<ImTextureID>(static_cast<intptr_t>(icons_->texture()));
        f.list.PushTextureID(texture);
    }
    if (image.filled && image.fillMethod == ImageFillMethod::Radial360 && amount < 1.0f) {
        RadialFill(f.list, box, icon ? 0.0f : radius, amount, uv0, uv1, col);
    } else {
        // Bars fill from the left or from the bottom: the shape is cut, its far end stays square.
        bool cut = false;
        if (image.filled && amount < 1.0f) {
            Box part = box;
            if (image.fillMethod == ImageFillMethod::Vertical)
                part.min.y = box.max.y - box.height() * amount;
            else
                part.max.x = box.min.x + box.width() * amount;
            f.list.PushClipRect(part.min, part.max, true);
            cut = true;
        }
        if (icon)
            f.list.AddImage(texture, box.min, box.max, uv0, uv1, col);
        else
            f.list.AddRectFilled(box.min, box.max, col, radius);
        if (cut)
            f.list.PopClipRect();
    }
    if (icon)
        f.list.PopTextureID();
}

void UiPainter::PaintText(const Text& text, const RectTransform& rt, Frame& f) {
    const Color colour = text.DrawnColor();
    if (text.text.empty() || Invisible(colour) || text.fontSize <= 0)
        return;
    const float pixels = static_cast<float>(text.fontSize) * rt.screenScale().y;
    if (pixels < 1.0f)
        return;
    ImFont* font = fonts_.Pick(pixels, text.bold);
    if (!font)
        return;
    ++drawn_;
    const Box box = f.ToBox(rt.screenRect());
    const float size = pixels / f.pixelsPerPoint.y; // points
    const float scale = size / font->FontSize;
    const float wrap = std::max(box.width(), 1.0f);

    struct Line {
        const char* begin;
        const char* end;
        float width;
    };
    std::vector<Line> lines;
    const char* s = text.text.data();
    const char* end = s + text.text.size();
    while (s <= end) {
        const char* paragraphEnd = std::find(s, end, '\n');
        const char* p = s;
        do {
            const char* eol = font->CalcWordWrapPositionA(scale, p, paragraphEnd, wrap);
            if (eol <= p && p < paragraphEnd)
                eol = p + Utf8Length(p, paragraphEnd); // a word wider than the box still shows
            const char* last = eol;
            while (last > p && Blank(last[-1]))
                --last;
            lines.push_back({p, last, font->CalcTextSizeA(size, FLT_MAX, 0.0f, p, last).x});
            p = eol;
            while (p < paragraphEnd && Blank(*p))
                ++p;
        } while (p < paragraphEnd);
        s = paragraphEnd + 1;
    }

    const float lineHeight = size;
    const float total = lineHeight * static_cast<float>(lines.size());
    const int a = static_cast<int>(text.alignment);
    const int column = a % 3, row = a / 3; // left, centre, right; upper, middle, lower
    float y = row == 0 ? box.min.y : row == 1 ? box.min.y + (box.height() - total) * 0.5f : box.max.y - total;
    const ImU32 col = ToImColor(colour);
    for (const Line& line : lines) {
        if (line.end > line.begin) {
            const float x = column == 0   ? box.min.x
                            : column == 1 ? box.min.x + (box.width() - line.width) * 0.5f
                                          : box.max.x - line.width;
            // Whole pixels keep the glyphs as sharp as they were rasterised.
            const ImVec2 at{Snap(x, f.pixelsPerPoint.x), Snap(y, f.pixelsPerPoint.y)};
            f.list.AddText(font, size, at, col, line.begin, line.end);
        }
        y += lineHeight;
    }
}

} // namespace rh
