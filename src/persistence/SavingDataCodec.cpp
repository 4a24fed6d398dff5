#include "persistence/SavingDataCodec.h"

#include "persistence/SaveRecordClasses.h"
#include "persistence/nrbf/Decoder.h"
#include "persistence/nrbf/Encoder.h"
#include "persistence/nrbf/Reader.h"
#include "persistence/nrbf/Writer.h"

namespace rh {

SaveFormatError::SaveFormatError(std::size_t offset, const std::string& reason)
    : std::runtime_error("offset " + std::to_string(offset) + ": " + reason), offset_(offset) {}

std::vector<std::uint8_t> EncodeSavingData(const SavingData& data) {
    nrbf::Encoder encoder(kSaveRecordLibrary);
    return nrbf::WriteDocument(encoder.Encode(data));
}

SavingData DecodeSavingData(std::span<const std::uint8_t> bytes) {
    const nrbf::Document doc = nrbf::ReadDocument(bytes);
    nrbf::Decoder decoder(doc, kSaveRecordLibrary, bytes.size());
    SavingData data = decoder.DecodeRoot<SavingData>();
    // A new camp always has its skill record; a file may hold a null instead.
    if (!data.collectorCraftData)
        data.collectorCraftData = std::make_shared<CollectorCraftData>();
    return data;
}

} // namespace rh
