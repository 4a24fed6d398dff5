/*
 * Appends the library, class, array and string records that the encoder's templates ask for.
 * Library and string ids are drawn from the shared counter at the moment of the call, so call
 * order decides the numbers written.
 */
#include "persistence/nrbf/Encoder.h"

namespace rh::nrbf {

std::int32_t Encoder::LibraryId() {
    if (libraryId_ == 0) {
        // Written just before the record being built, which is the first to name it.
        libraryId_ = NextId();
        Library lib;
        lib.id = libraryId_;
        lib.name = Keep(std::string(names_.library()));
        lib.beforeRecord = static_cast<std::uint32_t>(doc_.records.size());
        doc_.libraries.push_back(lib);
    }
    return libraryId_;
}

Encoder::ClassSlot& Encoder::AddSlot(const void* key, ClassInfo info) {
    // The class index is read before the push below, so it names the entry about to be added. The
    // returned reference holds until the next AddSlot.
    slots_.push_back({key, static_cast<std::uint32_t>(doc_.classes.size()), false});
    doc_.classes.push_back(std::move(info));
    return slots_.back();
}

std::uint32_t Encoder::BeginClass(ClassSlot& slot, std::int32_t id, bool nested) {
    ClassInfo& c = doc_.classes[slot.classIndex];
    Record r;
    r.id = id;
    r.nested = nested;
    r.info = slot.classIndex;
    if (slot.written) {
        r.type = RecordType::ClassWithId;
    } else {
        r.type = c.system ? RecordType::SystemClassWithMembersAndTypes : RecordType::ClassWithMembersAndTypes;
        // Later ClassWithId records point back to this first record through its id.
        c.metadataId = id;
        slot.written = true;
    }
    const auto count = c.memberNames.size();
    // The whole range is reserved before members are encoded, so it stays contiguous while nested
    // records append their own values behind it.
    r.first = static_cast<std::uint32_t>(doc_.values.Grow(count));
    doc_.records.push_back(r);
    return r.first;
}

std::uint32_t Encoder::BeginArray(ArrayInfo info, RecordType type, std::int32_t id) {
    Record r;
    r.type = type;
    r.id = id;
    r.info = static_cast<std::uint32_t>(doc_.arrays.size());
    doc_.arrays.push_back(info);
    const auto index = static_cast<std::uint32_t>(doc_.records.size());
    doc_.records.push_back(r);
    return index;
}

Value Encoder::StringValue(std::string_view s) {
    std::int32_t& slot = stringIds_[s];
    // Must be read before LookUp, which fills in a zero slot.
    const bool added = slot == 0;
    const std::int32_t id = LookUp(slot);
    if (!added)
        return Value::Reference(id);
    Record r;
    r.type = RecordType::BinaryObjectString;
    r.id = id;
    r.nested = true;
    r.info = static_cast<std::uint32_t>(s.size());
    r.text = s.data();
    const auto index = static_cast<std::uint32_t>(doc_.records.size());
    doc_.records.push_back(r);
    return Value::InlineRecord(index);
}

} // namespace rh::nrbf
