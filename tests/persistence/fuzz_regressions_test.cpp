#include <gtest/gtest.h>

#include "VectorFiles.h"
#include "persistence/SavingDataCodec.h"
#include "persistence/nrbf/Reader.h"
#include "persistence/nrbf/Writer.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace rh {
namespace {

namespace fs = std::filesystem;

// Inputs the fuzzer (scripts/fuzz.sh) found or that guard what it once found: each is read or rejected
// with SaveFormatError, never anything else, and what the reader accepts writes back byte for byte.
TEST(FuzzRegressions, EveryKeptInputIsReadOrRejected) {
    const fs::path dir = test::VectorDir().parent_path() / "fuzz-regressions";
    std::vector<fs::path> files;
    for (const auto& e : fs::directory_iterator(dir))
        if (e.path().extension() == ".bin")
            files.push_back(e.path());
    std::sort(files.begin(), files.end());
    ASSERT_FALSE(files.empty()) << dir;
    for (const auto& f : files) {
        SCOPED_TRACE(f.filename().string());
        const auto bytes = test::ReadBytes(f);
        try {
            const nrbf::Document doc = nrbf::ReadDocument(bytes);
            EXPECT_EQ(nrbf::WriteDocument(doc), bytes);
        } catch (const SaveFormatError&) {
        }
        try {
            const SavingData camp = DecodeSavingData(bytes);
            EXPECT_NO_THROW(DecodeSavingData(EncodeSavingData(camp)));
        } catch (const SaveFormatError&) {
        }
    }
}

} // namespace
} // namespace rh
