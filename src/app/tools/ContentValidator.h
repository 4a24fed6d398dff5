#pragma once
#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

namespace rh {

// Checks a content folder the way the game will meet it: every scene, template and asset is loaded by the
// game's own loader (so its problems are the loader's), and then what the code looks up in them is
// checked: the 14 services of a level, ids the save matches by, a storage for every kind of unit a level
// yields, the tagged values the code reads, the localisation keys in every language, the names and tags
// the code finds objects by. Each problem is one line, "file: json-pointer: message"; none means the
// content is sound. Needs the game's types registered (RegisterEverything()).
std::vector<std::string> ValidateContent(const std::filesystem::path& contentDir);

// `railhaven-headless --validate [DIR]`: prints the problems on `err` and a summary on `out`; the exit
// code is 0 for sound content, 1 otherwise.
int RunValidate(const std::filesystem::path& contentDir, std::ostream& out, std::ostream& err);

} // namespace rh
