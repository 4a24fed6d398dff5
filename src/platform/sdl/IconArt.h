#pragma once
#include <span>
#include <string_view>

namespace rh {

class IconRaster;

// How an icon is finished: a coloured picture gets a dark rim so that it reads on any panel; a glyph
// is plain white, so that the image colour it is drawn with is exactly the colour seen.
enum class IconStyle { Picture, Glyph };

// One icon of the sheet: its sprite name and how it is drawn on the 100 x 100 icon square.
struct IconRecipe {
    std::string_view name;
    IconStyle style;
    void (*draw)(IconRaster&);
};

// Every icon the game draws: one per resource type (named as the type is spelled in authored data,
// "buildingMaterial"), one per path block type, the bonuses ("bonusSurvivors", "bonusSpeed",
// "bonusGoldenDrop") and the interface glyphs ("close", "check", "lock", "arrowRight" and the other
// three directions, "clock", "star", "plus", "minus").
std::span<const IconRecipe> IconRecipes();

// Other names designers use for the same icons: {alias, icon}.
struct IconAlias {
    std::string_view alias;
    std::string_view icon;
};
std::span<const IconAlias> IconAliases();

} // namespace rh
