#pragma once
#include <cstddef>
#include <cstdint>

namespace rh {

// How far authored content may go. Each limit is far beyond any level we ship (the first level has 105
// objects nesting 6 deep, its largest template 27 objects), and each is checked before the loader builds
// anything, so a file past one is refused in moments, with its place, instead of filling the memory or
// the stack. docs/content.md lists them for the people who make levels.

// Bytes in one content file (scene, template, asset, localisation table).
inline constexpr std::uintmax_t kMaxContentFileBytes = std::uintmax_t{64} << 20;
// Arrays and objects inside one another in one JSON file.
inline constexpr std::size_t kMaxJsonDepth = 256;
// Scene objects inside one another (a root alone is 1 deep), template copies included.
inline constexpr int kMaxObjectDepth = 64;

// What one load may make: objects and components, copies of templates counted in full.
struct ObjectBudget {
    std::size_t objects;
    std::size_t components;
    const char* unit; // "scene", "template": for the messages
};
// What a load makes or would make: objects, their components, and how deep the objects nest.
struct ObjectCensus {
    std::size_t objects = 0;
    std::size_t components = 0;
    int depth = 0;
};

// Per scene load.
inline constexpr ObjectBudget kSceneBudget{250'000, 1'000'000, "scene"};
// Per template, and so per copy of it made while the game runs.
inline constexpr ObjectBudget kTemplateBudget{10'000, 40'000, "template"};

} // namespace rh
