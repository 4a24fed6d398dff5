// libFuzzer target for the authored-data loader: any bytes, read as a scene, a template, an asset and a
// localisation table with every type the game registers, are loaded or refused with errors that name their
// file and place; never a crash, an exception, a hang or a refusal without a word (see LoaderFuzz.h).
#include "LoaderFuzz.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static rh::fuzz::LoaderFuzz fuzz(RH_DEFAULT_CONTENT_DIR);
    const auto broken = fuzz.Feed({data, size});
    for (const auto& b : broken)
        std::fprintf(stderr, "loader_fuzz: %s\n", b.c_str());
    if (!broken.empty())
        std::abort();
    return 0;
}
