#include "persistence/SavingDataCodec.h"

#include "persistence/SaveRecordClasses.h"
#include "persistence/nrbf/Decoder.h"
#include "persistence/nrbf/Encoder.h"
#include "persistence/nrbf/Reader.h"
#include "persistence/nrbf/Writer.h"

namespace rh {

std::vector<std::uint8_t> EncodeSavingData(const SavingData& data) {
    nrbf::Encoder encoder(kSaveRecordLibrary);
    return nrbf::WriteDocument(encoder.Encode(data));
}

SavingData DecodeSavingData(std::span<const std::uint8_t> bytes, std::string* library) {
    const nrbf::Document doc = nrbf::ReadDocument(bytes);
    // Every record class sits in the library of the root's class; a root that is no library class is
    // refused by the decoder under our own name.
    std::string_view recordLibrary = kSaveRecordLibrary;
    if (const nrbf::Record& root = doc.records[doc.RootRecord()]; nrbf::IsClassRecord(root.type))
        if (const nrbf::ClassInfo& c = doc.classes[root.info]; !c.system)
            if (const nrbf::Library* lib = doc.FindLibrary(c.libraryId))
                recordLibrary = lib->name;
    if (library)
        *library = std::string(recordLibrary);
    nrbf::Decoder decoder(doc, recordLibrary, bytes.size());
    SavingData data = decoder.DecodeRoot<SavingData>();
    // A new camp always has its skill record; a file may hold a null instead.
    if (!data.collectorCraftData)
        data.collectorCraftData = std::make_shared<CollectorCraftData>();
    return data;
}

} // namespace rh
