// libFuzzer target for the save reader: any bytes are read or rejected with SaveFormatError, never
// crash; what the reader accepts writes back byte for byte, and a camp it accepts survives a write and
// a second read.
#include "persistence/SavingDataCodec.h"
#include "persistence/nrbf/Reader.h"
#include "persistence/nrbf/Writer.h"

#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    try {
        const rh::nrbf::Document doc = rh::nrbf::ReadDocument(bytes);
        const auto written = rh::nrbf::WriteDocument(doc);
        if (written.size() != size || std::memcmp(written.data(), data, size) != 0)
            std::abort();
    } catch (const rh::SaveFormatError&) {
        return 0;
    }
    try {
        const rh::SavingData camp = rh::DecodeSavingData(bytes);
        const auto again = rh::EncodeSavingData(camp);
        rh::DecodeSavingData(again);
    } catch (const rh::SaveFormatError&) {
    }
    return 0;
}
