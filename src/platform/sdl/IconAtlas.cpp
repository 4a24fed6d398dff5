#include "platform/sdl/IconAtlas.h"

#include "platform/sdl/Gl.h"
#include "platform/sdl/IconArt.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <cmath>
#include <thread>
#include <vector>

namespace rh {

namespace {
int Columns(int count) {
    return std::max(1, static_cast<int>(std::ceil(std::sqrt(static_cast<double>(count)))));
}
int Rows(int count, int columns) {
    return std::max(1, (count + columns - 1) / columns);
}
} // namespace

std::string IconAtlas::NormalisedName(std::string_view name) {
    std::string key;
    key.reserve(name.size());
    for (char c : name)
        if (std::isalnum(static_cast<unsigned char>(c)))
            key.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    return key;
}

IconAtlas::IconAtlas()
    : columns_(Columns(static_cast<int>(IconRecipes().size()))),
      count_(static_cast<int>(IconRecipes().size())),
      sheet_(columns_ * kCellPixels, Rows(count_, columns_) * kCellPixels), sheetWidth_(sheet_.width()),
      sheetHeight_(sheet_.height()) {
    const auto start = std::chrono::steady_clock::now();
    const auto recipes = IconRecipes();
    // Every icon is drawn on its own small sheet and copied into its cell, so the icons can be drawn
    // side by side on the machine's cores: start-up pays a fraction of the drawing.
    std::atomic<int> next{0};
    auto work = [&] {
        IconRaster cell(kCellPixels, kCellPixels);
        for (int i = next++; i < count_; i = next++) {
            const IconRecipe& recipe = recipes[static_cast<size_t>(i)];
            cell.Clear();
            cell.SetCell(0, 0, kCellPixels, kInsetPixels);
            const bool picture = recipe.style == IconStyle::Picture;
            if (picture)
                cell.BeginOutline(kRimPixels);
            recipe.draw(cell);
            if (picture)
                cell.EndOutline(Rgba::Hex(0x1E2228));
            const Cell c = CellAt(i);
            sheet_.Blit(cell, c.x, c.y); // cells do not overlap: no two workers write the same bytes
        }
    };
    const int workers = std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1, kMaxWorkers);
    std::vector<std::thread> helpers;
    for (int i = 1; i < workers; ++i)
        helpers.emplace_back(work);
    work();
    for (std::thread& t : helpers)
        t.join();
    for (int i = 0; i < count_; ++i)
        cells_.emplace(NormalisedName(recipes[static_cast<size_t>(i)].name), i);
    for (const IconAlias& a : IconAliases())
        if (auto it = cells_.find(NormalisedName(a.icon)); it != cells_.end())
            cells_.emplace(NormalisedName(a.alias), it->second);
    buildMilliseconds_ =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

IconAtlas::~IconAtlas() {
    if (texture_)
        glDeleteTextures(1, &texture_);
}

IconAtlas::Cell IconAtlas::CellAt(int cell) const {
    return {(cell % columns_) * kCellPixels, (cell / columns_) * kCellPixels, kCellPixels};
}

IconUv IconAtlas::Uv(int cell) const {
    const Cell c = CellAt(cell);
    const float w = static_cast<float>(sheetWidth_), h = static_cast<float>(sheetHeight_);
    return {static_cast<float>(c.x) / w, static_cast<float>(c.y) / h, static_cast<float>(c.x + c.size) / w,
            static_cast<float>(c.y + c.size) / h};
}

std::optional<int> IconAtlas::Find(std::string_view name) const {
    if (auto it = cells_.find(NormalisedName(name)); it != cells_.end())
        return it->second;
    return std::nullopt;
}

bool IconAtlas::Upload(bool keepPixels) {
    if (texture_)
        return true;
    while (glGetError() != GL_NO_ERROR) {
        // Errors of earlier calls are not this upload's.
    }
    glGenTextures(1, &texture_);
    if (!texture_)
        return false;
    GLint previous = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &previous);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, sheet_.width(), sheet_.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 sheet_.pixels().data());
    // Icons are drawn from full size down to a third of it: a couple of mipmap levels keep the small ones
    // smooth, and the cells' borders stay whole at those levels (96 halves cleanly).
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 2);
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(previous));
    if (!keepPixels)
        sheet_ = IconRaster(1, 1);
    return glGetError() == GL_NO_ERROR;
}

} // namespace rh
