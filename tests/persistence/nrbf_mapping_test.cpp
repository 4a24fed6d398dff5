/*
 * Checks that NRBF streams map onto typed C++ values and back. Bytes from the stored vectors go
 * through DecodePeer, where the reader first parses them into a Document and a Decoder then builds
 * the requested type from it. EncodePeer takes the way back through Encoder and writer, so
 * comparing its result with the file covers both directions at once. Rejections are judged by the
 * text of the SaveFormatError, and for the negative vectors also by its byte offset.
 */
#include <gtest/gtest.h>

#include "PeerRecords.h"
#include "VectorFiles.h"
#include "persistence/SavingDataCodec.h"
#include "persistence/nrbf/Decoder.h"
#include "persistence/nrbf/Encoder.h"
#include "persistence/nrbf/Reader.h"
#include "persistence/nrbf/Writer.h"

#include <filesystem>
#include <limits>
#include <string>
#include <vector>

namespace rh {
namespace {

using test::kPeerLibrary;
using test::PeerEnum;
using test::PeerRecord;
using PeerList = std::vector<std::shared_ptr<PeerRecord>>;
using PeerMap = InsertionOrderedMap<PeerEnum, float>;

// Damage to the stream itself throws from ReadDocument, before a Decoder exists; a mismatch with M
// throws from the decoder. M is the type expected at the root, so the caller has to name it.
template <class M> M DecodePeer(const std::vector<std::uint8_t>& bytes) {
    const nrbf::Document doc = nrbf::ReadDocument(bytes);
    nrbf::Decoder decoder(doc, kPeerLibrary, bytes.size());
    return decoder.DecodeRoot<M>();
}

template <class M> std::vector<std::uint8_t> EncodePeer(const M& root) {
    nrbf::Encoder encoder(kPeerLibrary);
    return nrbf::WriteDocument(encoder.Encode(root));
}

TEST(NrbfMapping, HandWrittenRecordReadsIntoTheMappedClasses) {
    const auto r = DecodePeer<PeerRecord>(test::ReadVector("handmade_record.bin"));
    EXPECT_EQ(r.id, 42);
    EXPECT_EQ(r.name, "hand made");
    EXPECT_EQ(r.weight, 0.5f);
    EXPECT_TRUE(r.active);
    EXPECT_EQ(r.when.Kind(), DateTimeKind::Utc);
    EXPECT_EQ(r.when.Year(), 2024);
    EXPECT_EQ(r.kind, PeerEnum::Gamma);
    // ASSERT rather than EXPECT, because the next lines dereference the pointer.
    ASSERT_NE(r.child, nullptr);
    EXPECT_EQ(r.child->depth, 1);
    EXPECT_EQ(r.child->label, "kid");
}

TEST(NrbfMapping, PeerListReadsWithSharingNullsAndKinds) {
    const auto list = DecodePeer<PeerList>(test::ReadVector("mono_list_of_myrecord.bin"));
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0]->name, "first");
    EXPECT_EQ(list[0]->when.Kind(), DateTimeKind::Utc);
    EXPECT_EQ(list[1]->when.Kind(), DateTimeKind::Unspecified);
    EXPECT_EQ(list[2]->when.Kind(), DateTimeKind::Local);
    EXPECT_EQ(list[2]->weight, std::numeric_limits<float>::max());
    EXPECT_FALSE(list[2]->name.has_value());
    EXPECT_EQ(list[2]->child, nullptr);
    ASSERT_NE(list[0]->child, nullptr);
    // This compares pointers, not contents: two equal copies of the child would fail here.
    EXPECT_EQ(list[0]->child, list[1]->child) << "one child object referenced twice";
    EXPECT_EQ(list[0]->child->label, "shared child");
}

// The encoder numbers, orders and shares exactly as the peer's formatter did.
TEST(NrbfMapping, EncodingWhatAPeerWroteGivesItsBytes) {
    // The root type is a template argument, so list files and dictionary files need separate
    // loops. Each loop also takes an empty container, where the metadata has to come out right
    // without any element.
    for (const char* name : {"mono_list_of_myrecord.bin", "mono_list_empty.bin"}) {
        SCOPED_TRACE(name);
        const auto bytes = test::ReadVector(name);
        EXPECT_EQ(EncodePeer(DecodePeer<PeerList>(bytes)), bytes);
    }
    for (const char* name : {"mono_dictionary_myenum_float.bin", "mono_dictionary_empty.bin"}) {
        SCOPED_TRACE(name);
        const auto bytes = test::ReadVector(name);
        EXPECT_EQ(EncodePeer(DecodePeer<PeerMap>(bytes)), bytes);
    }
}

TEST(NrbfMapping, PeerDictionaryKeepsItsOrder) {
    const auto map = DecodePeer<PeerMap>(test::ReadVector("mono_dictionary_myenum_float.bin"));
    ASSERT_EQ(map.size(), 2u);
    // The first entry in iteration must be the first one in the stream, Gamma; Alpha is then
    // looked up by key, so its place does not matter.
    EXPECT_EQ(map.begin()->first, PeerEnum::Gamma);
    EXPECT_EQ(map.begin()->second, 2.5f);
    EXPECT_EQ(map.at(PeerEnum::Alpha), -1.0f);
}

// The offset must match exactly, while the reason only has to occur somewhere in the message.
struct NegativeCase {
    const char* file;
    std::size_t offset;
    const char* reason;
};

// The reader rejects the damaged streams; the well-formed ones whose layout differs from the classes
// are rejected by the typed mapping, at the class record that differs.
TEST(NrbfMapping, EveryNegativeStreamIsRejectedWithItsReason) {
    // Offsets count from the start of the stream. In the first case 9 is the header's version
    // field: one record type byte and two 4-byte ids come before it. In the trailing garbage case
    // MessageEnd is byte 356, so the surplus begins at 357.
    const NegativeCase cases[] = {
        {"bad_bad_header_version.bin", 9, "header version 1.2 is not 1.0"},
        {"bad_bad_record_type.bin", 356, "unknown record type 19"},
        {"bad_bool_is_2.bin", 237, "Boolean byte 2 is neither 0 nor 1"},
        {"bad_dangling_reference.bin", 292, "reference to object 99, which the stream never defines"},
        {"bad_duplicate_object_id.bin", 218, "object id 1 is defined twice"},
        {"bad_no_message_end.bin", 356, "stream ends inside a record type (no MessageEnd)"},
        {"bad_trailing_garbage.bin", 357, "2 bytes after MessageEnd"},
        {"bad_truncated.bin", 352, "stream ends inside a string"},
        {"bad_undefined_library.bin", 184, "names library 2, which is not defined before it"},
        {"msnet_tvarney_primitives_untrimmed_trailing_bytes.bin", 352, "2669 bytes after MessageEnd"},
        {"bad_schema_renamed_member.bin", 86, "class 'PeerSamples.MyRecord' has no member 'Active'"},
        {"bad_schema_weight_as_int32.bin", 86,
         "member PeerSamples.MyRecord.Weight is declared as Int32, where Single is expected"},
        {"bad_schema_enum_int16.bin", 246,
         "member PeerSamples.MyEnum.value__ is declared as Int16, where Int32"},
    };
    // The comparison adds 1 for a .bin file and 0 for anything else, so the total must equal the
    // 13 cases above. A new negative file without a row fails here instead of going untested.
    std::size_t listed = 0;
    for (const auto& e : std::filesystem::directory_iterator(test::VectorDir() / "negative"))
        listed += e.path().extension() == ".bin";
    EXPECT_EQ(listed, std::size(cases)) << "a negative stream without a case";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const auto bytes = test::ReadVector(std::string("negative/") + c.file);
        try {
            DecodePeer<PeerRecord>(bytes);
            // This records a failure without throwing, so the handler below is not entered and the
            // remaining cases still run.
            ADD_FAILURE() << "accepted";
        } catch (const SaveFormatError& e) {
            EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << e.what();
            EXPECT_EQ(e.offset(), c.offset) << e.what();
        }
        // The game's own codec gets the same bytes; here only the exception type counts, not its
        // text or offset.
        EXPECT_THROW(DecodeSavingData(bytes), SaveFormatError);
    }
}

TEST(NrbfMapping, ARootOfAnotherClassOrLibraryIsRejected) {
    const auto record = test::ReadVector("handmade_record.bin");
    try {
        DecodePeer<test::PeerChild>(record);
        ADD_FAILURE() << "accepted";
    } catch (const SaveFormatError& e) {
        EXPECT_NE(std::string(e.what()).find("class 'PeerSamples.MyRecord' where 'PeerSamples.Child'"),
                  std::string::npos)
            << e.what();
    }
    // The class is the right one this time and only the library name differs, so a decoder that
    // compared class names alone would let this through.
    const nrbf::Document doc = nrbf::ReadDocument(record);
    nrbf::Decoder other(doc, "otherlib, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null",
                        record.size());
    EXPECT_THROW(other.DecodeRoot<PeerRecord>(), SaveFormatError);
}

} // namespace
} // namespace rh
