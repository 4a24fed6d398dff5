#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace rh::test {

// The save-format streams kept with the tests (see tests/persistence/vectors/README.md).
std::filesystem::path VectorDir();
std::vector<std::uint8_t> ReadVector(const std::string& relative);
std::vector<std::uint8_t> ReadBytes(const std::filesystem::path& path);

} // namespace rh::test
