#pragma once
#include <cstdint>
#include <initializer_list>
#include <vector>

namespace rh {

// A colour of the icon sheet: 8-bit sRGB with straight alpha.
struct Rgba {
    std::uint8_t r = 0, g = 0, b = 0, a = 0;
    // From 0xRRGGBB, opaque.
    static constexpr Rgba Hex(std::uint32_t rgb, std::uint8_t alpha = 255) {
        return {static_cast<std::uint8_t>(rgb >> 16), static_cast<std::uint8_t>(rgb >> 8),
                static_cast<std::uint8_t>(rgb), alpha};
    }
    constexpr bool operator==(const Rgba&) const = default;
};

// A point in icon units: every icon is authored on a 100 x 100 square, x to the right, y down.
struct IconPoint {
    float x = 0, y = 0;
};

// Draws vector shapes into an RGBA buffer on the CPU with anti-aliased edges: each shape is a signed
// distance in pixels, and a pixel is covered by how far its centre lies inside the edge (a one-pixel
// ramp). Shapes are composited over what is there already, in the order they are drawn. The transparent
// pixels just outside a shape take its colour, so that a filtered texture does not darken at the edges.
//
// Drawing goes to the current cell, a square of the buffer; a placement (offset and scale in icon units)
// lets one icon draw another smaller inside itself.
class IconRaster {
public:
    IconRaster(int width, int height);

    int width() const { return width_; }
    int height() const { return height_; }
    // Rows from the top, four bytes a pixel.
    const std::vector<std::uint8_t>& pixels() const { return pixels_; }
    Rgba At(int x, int y) const;
    // Everything transparent again.
    void Clear();
    // Copies all of `source` with its top-left corner at (x, y), clipped to this buffer.
    void Blit(const IconRaster& source, int x, int y);

    // Where the next shapes go: the square of `size` pixels at (x, y), nothing drawn outside it; the
    // 100 icon units span the square less `inset` pixels on every side (room for the outline). Resets
    // the placement.
    void SetCell(int x, int y, int size, int inset = 0);
    // Shapes are drawn at offset + scale * point (icon units) inside the cell.
    void SetPlacement(IconPoint offset, float scale);
    // Every shape's colours are replaced by `mapColour` of them until it is cleared (golden variants).
    using ColourMap = Rgba (*)(Rgba);
    void SetColourMap(ColourMap map) { colourMap_ = map; }

    void Circle(IconPoint centre, float radius, Rgba colour);
    void Ring(IconPoint centre, float radius, float thickness, Rgba colour);
    // The part of a ring from angle a0 to a1 (degrees, clockwise from straight up), round ends.
    void Arc(IconPoint centre, float radius, float thickness, float a0, float a1, Rgba colour);
    // An axis-aligned box with rounded corners.
    void Box(IconPoint min, IconPoint max, float rounding, Rgba colour);
    // A box of half-extents `half` about `centre`, turned clockwise by `degrees`.
    void TurnedBox(IconPoint centre, IconPoint half, float degrees, float rounding, Rgba colour);
    // A thick segment with round ends.
    void Line(IconPoint a, IconPoint b, float width, Rgba colour);
    void Polyline(std::initializer_list<IconPoint> points, float width, Rgba colour);
    // A simple polygon, convex or not.
    void Polygon(std::initializer_list<IconPoint> points, Rgba colour);
    void Polygon(const std::vector<IconPoint>& points, Rgba colour);

    // Between these, every shape also widens a rim `pixels` wide around itself; the end puts the rim
    // under what was drawn, in `colour` (the union of the widened shapes: an exact outline).
    void BeginOutline(float pixels);
    void EndOutline(Rgba colour);

private:
    struct PixelPoint {
        float x, y;
    };
    PixelPoint ToPixels(IconPoint p) const;
    float ToPixels(float length) const { return length * unit_; }
    // Fills the pixels whose signed distance (pixels, negative inside) from `distance` is below half a
    // pixel, within the box [x0, x1) x [y0, y1) clipped to the cell.
    template <class Distance>
    void Fill(float x0, float y0, float x1, float y1, Rgba colour, Distance distance);
    void Blend(int x, int y, Rgba colour, float coverage);
    std::uint8_t* Pixel(int x, int y);

    int width_, height_;
    std::vector<std::uint8_t> pixels_;
    int cellX_ = 0, cellY_ = 0, cellSize_ = 0; // the square drawing is clipped to
    float artX_ = 0, artY_ = 0, artSize_ = 0;  // the square the icon units span
    IconPoint offset_;
    float scale_ = 1.0f;
    float unit_ = 1.0f; // pixels per icon unit with the placement's scale
    ColourMap colourMap_ = nullptr;
    float rimPixels_ = 0;    // 0: no outline being gathered
    std::vector<float> rim_; // the outline's coverage over the current cell, row by row
};

} // namespace rh
