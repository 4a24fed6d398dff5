// libFuzzer target for the runner's command reader: any bytes are a script, read and checked by the
// runner's reader and played on the first level (see CommandFuzz.h).
#include "CommandFuzz.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static rh::fuzz::CommandFuzz fuzz;
    const auto broken = fuzz.Feed({data, size});
    for (const auto& b : broken)
        std::fprintf(stderr, "command_fuzz: %s\n", b.c_str());
    if (!broken.empty())
        std::abort();
    return 0;
}
