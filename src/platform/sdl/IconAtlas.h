#pragma once
#include "platform/sdl/IconRaster.h"

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace rh {

// Where one icon lies on the atlas texture, in texture coordinates (v down, as the pixels are stored).
struct IconUv {
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
};

// The game's icons, drawn by our own code at start-up (IconArt) into one RGBA sheet, a square cell each,
// then uploaded once as an OpenGL texture for the UI to draw from.
//
// Names are matched without regard to case, spaces, dashes or underscores, so "BuildingMaterial",
// "building_material" and "buildingMaterial" are one icon.
class IconAtlas {
public:
    static constexpr int kCellPixels = 96;    // one icon, its rim and an empty border
    static constexpr int kInsetPixels = 5;    // the border: room for the rim, and no bleeding between cells
    static constexpr float kRimPixels = 3.0f; // the dark outline of the pictures
    static constexpr int kMaxWorkers = 4;     // threads drawing the icons at start-up

    // Draws every icon on the CPU (on up to kMaxWorkers threads).
    IconAtlas();
    ~IconAtlas();
    IconAtlas(const IconAtlas&) = delete;
    IconAtlas& operator=(const IconAtlas&) = delete;

    // Needs a current OpenGL context; once. The CPU copy is kept only when `keepPixels`.
    bool Upload(bool keepPixels = false);
    unsigned texture() const { return texture_; }

    // The icon's cell number, or none.
    std::optional<int> Find(std::string_view name) const;
    IconUv Uv(int cell) const;
    int count() const { return count_; }
    // The square of pixels a cell covers on the sheet (x, y from the top-left corner, side).
    struct Cell {
        int x, y, size;
    };
    Cell CellAt(int cell) const;
    // The drawn pixels (until an upload lets them go).
    const IconRaster& sheet() const { return sheet_; }
    // How long drawing the sheet took.
    double buildMilliseconds() const { return buildMilliseconds_; }
    // The key names are looked up by.
    static std::string NormalisedName(std::string_view name);

private:
    int columns_ = 1;
    int count_ = 0;
    IconRaster sheet_;
    int sheetWidth_ = 1, sheetHeight_ = 1; // the sheet's size also once its pixels are let go
    std::unordered_map<std::string, int> cells_;
    unsigned texture_ = 0;
    double buildMilliseconds_ = 0;
};

} // namespace rh
