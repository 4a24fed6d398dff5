/*
 * Locates the stored test streams from the compile-time RH_TEST_FIXTURES path and loads them whole
 * as bytes; binary mode keeps every byte, and a file that cannot be opened throws instead of
 * yielding an empty vector.
 */
#include "VectorFiles.h"

#include <fstream>
#include <iterator>
#include <stdexcept>

namespace rh::test {

std::filesystem::path VectorDir() {
    return std::filesystem::path(RH_TEST_FIXTURES).parent_path() / "persistence" / "vectors";
}

std::vector<std::uint8_t> ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot open " + path.string());
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::uint8_t> ReadVector(const std::string& relative) {
    return ReadBytes(VectorDir() / relative);
}

} // namespace rh::test
