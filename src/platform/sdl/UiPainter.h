#pragma once
#include "platform/math/Rect.h"
#include "platform/math/Vector2.h"

#include <functional>
#include <ostream>
#include <string>
#include <unordered_map>
#include <unordered_set>

struct ImDrawList;

namespace rh {

class Engine;
class GameObject;
class IconAtlas;
class Image;
class RectTransform;
class Scene;
class Text;
class UiFonts;

// Draws the widget tree of every active screen canvas with Dear ImGui, over the world: canvases by
// sorting order, then each tree in hierarchy order (a later sibling over an earlier one), only active
// objects and enabled graphics.
//
// - An Image without a sprite is a rounded rectangle of its colour; with one, the atlas's icon tinted by
//   its colour (an unknown name draws the rectangle and is logged once). A filled image shows its
//   fillAmount: from the left, from the bottom, or clockwise from the top (radial).
// - A Text is DejaVu Sans at its fontSize (canvas units, so it scales with the canvas), wrapped to its
//   rectangle and placed by its alignment.
// - Colours are the graphics' drawn colours: a button's state tint is already in them.
// - A RectMask's cut is a clip rectangle.
//
// It reads the tree and draws; the pointer events stay the event system's.
class UiPainter {
public:
    // What IconCell answers for sprites the atlas does not draw.
    static constexpr int kUnknownSprite = -1; // a rounded rectangle, reported once
    static constexpr int kPlainFrame = -2;    // a kit frame (panel, button, bar): a rounded rectangle
    static constexpr int kDisc = -3;          // a ring or badge: a disc
    // Corner radius of plain rectangles, canvas units.
    static constexpr float kCornerRadius = 6.0f;

    UiPainter(const UiFonts& fonts, const IconAtlas* icons, std::ostream& log);

    // Lays the canvases out for this frame's state and draws them into `list`, whose units are window
    // points (`pixelsPerPoint` drawable pixels each).
    void Paint(Engine& engine, ImDrawList& list, Vector2 pixelsPerPoint);

    // Maps a sprite name the atlas does not know to one it does (the game's authored icon names to
    // resource types); an empty answer leaves it unknown.
    using SpriteResolver = std::function<std::string(const std::string&)>;
    void SetSpriteResolver(SpriteResolver resolver);

    // Graphics drawn by the last Paint.
    int drawnLastFrame() const { return drawn_; }

private:
    struct Frame; // one Paint's drawing state
    void PaintObject(GameObject& obj, Frame& f);
    void PaintImage(const Image& image, const RectTransform& rt, Frame& f);
    void PaintText(const Text& text, const RectTransform& rt, Frame& f);
    // The icon's cell, or -1 (logged the first time) when the atlas has no such name.
    // The atlas cell of a sprite, or one of the shapes below for names that are not pictures.
    int IconCell(const std::string& sprite, const GameObject& owner);

    const UiFonts& fonts_;
    const IconAtlas* icons_;
    std::ostream& log_;
    SpriteResolver spriteResolver_;
    // Sprite name to atlas cell (-1: none), for the scene it was worked out in.
    std::unordered_map<std::string, int> iconCells_;
    const Scene* cellsScene_ = nullptr;
    std::unordered_set<std::string> reported_;
    int drawn_ = 0;
};

} // namespace rh
