#pragma once
#include <filesystem>
#include <ostream>
#include <span>
#include <vector>

struct ImFont;
struct ImFontAtlas;

namespace rh {

// The UI's typefaces in Dear ImGui's font atlas: DejaVu Sans and DejaVu Sans Bold (Latin and Cyrillic)
// rasterised at a few pixel sizes, and the debug panel's own size. Text is drawn with the baked size
// nearest above the wanted one, scaled down to it, so that glyphs are never blown up much.
//
// A missing font file is reported once, naming it; its text then uses the other face, or ImGui's
// built-in font when neither file is there.
class UiFonts {
public:
    // The pixel sizes baked for the UI's text.
    static constexpr float kSizes[] = {13.0f, 18.0f, 26.0f, 38.0f, 56.0f};

    // Adds the fonts to `atlas` (before its texture is built). `hudPixels` is the debug panel's text
    // size in drawable pixels; its font becomes the atlas's default.
    UiFonts(ImFontAtlas& atlas, const std::filesystem::path& directory, float hudPixels, std::ostream& log);

    // Where the fonts live on a Debian system (fonts-dejavu-core).
    static std::filesystem::path DefaultDirectory();
    static constexpr const char* kRegularFile = "DejaVuSans.ttf";
    static constexpr const char* kBoldFile = "DejaVuSans-Bold.ttf";

    ImFont* hud() const { return hud_; }
    // The font to draw text of `pixels` height with (then drawn at exactly that size).
    ImFont* Pick(float pixels, bool bold) const;
    // Whether the text falls back to ImGui's built-in font (neither file could be read).
    bool builtIn() const { return regular_.empty() && bold_.empty(); }

private:
    // A face at every baked size, empty when its file is missing.
    std::vector<ImFont*> regular_, bold_;
    ImFont* hud_ = nullptr;
    ImFont* builtIn_ = nullptr;
};

} // namespace rh
