#include "platform/sdl/UiFonts.h"

#include <imgui.h>

#include <algorithm>

namespace rh {

namespace {
// Latin (with Latin-1 and Extended-A), the modern Cyrillic alphabets (Russian, Ukrainian, Belarusian,
// Serbian, Bulgarian...), the general punctuation that translations use (dashes, quotes, the ellipsis),
// the euro, rouble and numero signs, arrows and check marks. Kept for the atlas's whole life, as ImGui asks.
constexpr ImWchar kRanges[] = {0x0020, 0x017F, 0x0400, 0x045F, 0x0490, 0x0491, 0x2010,
                               0x2027, 0x2030, 0x203A, 0x20AC, 0x20AC, 0x20BD, 0x20BD,
                               0x2116, 0x2116, 0x2190, 0x2193, 0x2713, 0x2714, 0};

ImFont* Add(ImFontAtlas& atlas, const std::filesystem::path& file, float pixels) {
    ImFontConfig config;
    // Text is placed on whole pixels, so horizontal oversampling would only grow the atlas.
    config.OversampleH = 1;
    config.OversampleV = 1;
    return atlas.AddFontFromFileTTF(file.string().c_str(), pixels, &config, kRanges);
}

bool Readable(const std::filesystem::path& file) {
    std::error_code ec;
    return std::filesystem::is_regular_file(file, ec);
}
} // namespace

std::filesystem::path UiFonts::DefaultDirectory() {
    return "/usr/share/fonts/truetype/dejavu";
}

UiFonts::UiFonts(ImFontAtlas& atlas, const std::filesystem::path& directory, float hudPixels,
                 std::ostream& log) {
    atlas.Flags |= ImFontAtlasFlags_NoPowerOfTwoHeight;
    atlas.TexDesiredWidth = 2048;
    const auto regularFile = directory / kRegularFile;
    const auto boldFile = directory / kBoldFile;
    const bool haveRegular = Readable(regularFile), haveBold = Readable(boldFile);
    for (const auto& [have, file] : {std::pair{haveRegular, regularFile}, std::pair{haveBold, boldFile}})
        if (!have)
            log << "railhaven: the UI font " << file.string() << " is missing; "
                << (haveRegular || haveBold ? "using the other face instead\n" : "using the built-in font\n");
    // The first font added is ImGui's default: the debug panel's.
    if (haveRegular || haveBold)
        hud_ = Add(atlas, haveRegular ? regularFile : boldFile, hudPixels);
    if (!hud_) {
        builtIn_ = atlas.AddFontDefault();
        hud_ = builtIn_;
    }
    for (float size : kSizes) {
        if (haveRegular)
            if (ImFont* f = Add(atlas, regularFile, size))
                regular_.push_back(f);
        if (haveBold)
            if (ImFont* f = Add(atlas, boldFile, size))
                bold_.push_back(f);
    }
}

ImFont* UiFonts::Pick(float pixels, bool bold) const {
    const std::vector<ImFont*>& faces = bold && !bold_.empty() ? bold_ : regular_.empty() ? bold_ : regular_;
    if (faces.empty())
        return builtIn_ ? builtIn_ : hud_;
    // A slight enlargement (under a tenth) is invisible; anything more takes the next size up.
    for (ImFont* f : faces)
        if (f->FontSize >= pixels * 0.92f)
            return f;
    return faces.back();
}

} // namespace rh
