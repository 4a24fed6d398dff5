/*
 * Checks the record layer alone, without mapping to classes: what the reader accepts must be
 * written back unchanged, and malformed input must end in SaveFormatError. Stored peer streams
 * supply the realistic input. The Bytes builder supplies small streams for cases no formatter
 * would produce, chained as a header, some records and an end record. The last tests use it for
 * very deep nesting and for references to objects defined later.
 */
#include <gtest/gtest.h>

#include "VectorFiles.h"
#include "persistence/SavingDataCodec.h"
#include "persistence/nrbf/Reader.h"
#include "persistence/nrbf/Writer.h"

#include <algorithm>
#include <string>
#include <vector>

namespace rh {
namespace {

namespace fs = std::filesystem;

// The listing does not descend, so the streams in the negative subfolder stay out. It is sorted
// because directory order is unspecified.
std::vector<std::string> PositiveVectors() {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(test::VectorDir()))
        if (e.is_regular_file() && e.path().extension() == ".bin")
            names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

TEST(NrbfStream, EveryPeerStreamReadsAndWritesBackByteForByte) {
    const auto names = PositiveVectors();
    // Without this minimum a wrong or empty folder would let the loop below pass without checking
    // anything.
    ASSERT_GE(names.size(), 16u);
    for (const auto& name : names) {
        SCOPED_TRACE(name);
        const auto bytes = test::ReadVector(name);
        // Declared outside the macro, whose statement has a scope of its own, so that the next
        // check can still use it.
        nrbf::Document doc;
        ASSERT_NO_THROW(doc = nrbf::ReadDocument(bytes));
        EXPECT_EQ(nrbf::WriteDocument(doc), bytes);
    }
}

} // namespace
} // namespace rh

namespace rh {
namespace {

// Builds small streams by hand.
struct Bytes {
    std::vector<std::uint8_t> b;
    // Each method returns the same object, so a whole stream can be written as one expression.
    Bytes& U8(std::uint8_t v) {
        b.push_back(v);
        return *this;
    }
    // Writes the lowest byte first, whatever the machine's byte order. The cast to unsigned makes
    // the shifts work on the plain bit pattern: -1 becomes FF FF FF FF and 0x7FFFFFFF becomes FF
    // FF FF 7F.
    Bytes& I32(std::int32_t v) {
        for (int i = 0; i < 4; ++i)
            b.push_back(static_cast<std::uint8_t>(static_cast<std::uint32_t>(v) >> (8 * i)));
        return *this;
    }
    // The length prefix is a single byte, which is a complete 7-bit encoded length only up to 127,
    // so longer strings need their prefix written with U8.
    Bytes& Str(std::string_view s) {
        U8(static_cast<std::uint8_t>(s.size()));
        b.insert(b.end(), s.begin(), s.end());
        return *this;
    }
    // Writes 17 bytes: record type 0, the root id, header id -1 and version 1.0. The root id can
    // be changed to name an object that is invalid or is never defined.
    Bytes& Header(std::int32_t root = 1) { return U8(0).I32(root).I32(-1).I32(1).I32(0); }
    Bytes& End() { return U8(11); }
};

struct StrictCase {
    const char* name;
    std::vector<std::uint8_t> stream;
    const char* reason;
};

TEST(NrbfStream, HostileCountsLengthsAndIdsAreRejectedBeforeAnythingIsAllocated) {
    // The reasons carry numbers worked out from the input. 2147483647 elements of 4 bytes make the
    // 8589934588 bytes in the array case. The length bytes FF 7F give 127 + 127 * 128 = 16383. The
    // bytes 81 00 mean 1, which fits in one byte, so the longer form is refused even though its
    // value is usable.
    const StrictCase cases[] = {
        {"empty", {}, "empty stream"},
        {"no header", Bytes().U8(11).b, "does not start with a SerializationHeader"},
        {"huge primitive array", Bytes().Header().U8(15).I32(1).I32(0x7FFFFFFF).U8(8).End().b,
         "array of 2147483647 Int32 needs 8589934588 bytes"},
        {"negative array length", Bytes().Header().U8(16).I32(1).I32(-1).End().b,
         "array length -1 is negative"},
        {"huge member count", Bytes().Header().U8(4).I32(1).Str("C").I32(1000000).End().b,
         "member count 1000000 is more than"},
        {"string longer than the stream", Bytes().Header().U8(6).I32(1).U8(0xFF).U8(0x7F).End().b,
         "string of 16383 bytes is longer than the"},
        {"7-bit length of six bytes",
         Bytes().Header().U8(6).I32(1).U8(0xFF).U8(0xFF).U8(0xFF).U8(0xFF).U8(0xFF).b,
         "not a valid 7-bit encoded 31-bit number"},
        {"overlong 7-bit length", Bytes().Header().U8(6).I32(1).U8(0x81).U8(0x00).U8(65).End().b,
         "not minimally 7-bit encoded"},
        {"null run past the array", Bytes().Header().U8(16).I32(1).I32(3).U8(14).I32(4).End().b,
         "a run of 4 nulls does not fit the 3 elements left"},
        {"null run among members",
         Bytes().Header().U8(2).I32(1).Str("C").I32(2).Str("a").Str("b").U8(13).U8(2).End().b,
         "a run of nulls stands among class members"},
        {"object id 0", Bytes().Header(0).U8(6).I32(0).Str("x").End().b, "object id 0 is not a valid id"},
        {"root never defined", Bytes().Header(7).U8(6).I32(1).Str("x").End().b,
         "root object 7 is not defined"},
        {"reference at the top level", Bytes().Header().U8(9).I32(1).End().b,
         "MemberReference record cannot stand at the top level"},
        {"class id without metadata", Bytes().Header().U8(1).I32(1).I32(5).End().b,
         "refers to class metadata 5, which no earlier class record defines"},
        {"library before a null", Bytes().Header().U8(16).I32(1).I32(1).U8(12).I32(2).Str("L").U8(10).End().b,
         "a library record must be followed by a class, array or string record"},
        {"string array holding a class",
         Bytes().Header().U8(17).I32(1).I32(1).U8(4).I32(2).Str("C").I32(0).End().b,
         "a string array holds a SystemClassWithMembersAndTypes record"},
        {"rank 2 for a single array", Bytes().Header().U8(7).I32(1).U8(0).I32(2).End().b,
         "array rank 2 is not valid"},
        {"unknown primitive", Bytes().Header().U8(15).I32(1).I32(1).U8(4).End().b,
         "unknown primitive type 4"},
        {"boolean array byte 7", Bytes().Header().U8(15).I32(1).I32(2).U8(1).U8(1).U8(7).End().b,
         "Boolean byte 7 is neither 0 nor 1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            nrbf::ReadDocument(c.stream);
            ADD_FAILURE() << "accepted";
        } catch (const SaveFormatError& e) {
            // Only part of the message is compared, so wording around it may change; the offset is
            // not checked here.
            EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << e.what();
        }
    }
}

// Each array holds the next one inline: the depth follows the file, the reader's and writer's stacks do
// not follow the machine's.
TEST(NrbfStream, DeepNestingIsReadAndWrittenWithoutRecursion) {
    // Arrays 1 to 200000 have one element each, and that element is the next array's record; the
    // string with id 200001 ends the chain. A reader or writer that called itself once per level
    // would risk overflowing the stack here.
    constexpr int kDepth = 200000;
    Bytes s;
    s.Header();
    for (int i = 1; i <= kDepth; ++i)
        s.U8(16).I32(i).I32(1);
    s.U8(6).I32(kDepth + 1).Str("bottom").End();
    const nrbf::Document doc = nrbf::ReadDocument(s.b);
    // The 200000 arrays and the string are counted; the header and the end record are not.
    EXPECT_EQ(doc.records.size(), static_cast<std::size_t>(kDepth + 1));
    EXPECT_EQ(nrbf::WriteDocument(doc), s.b);
}

TEST(NrbfStream, ForwardReferencesResolveAtTheEnd) {
    Bytes s;
    // Array 1 has two elements: a reference to object 2, which follows only after the array, and a
    // reference to array 1 itself. Neither target is complete when its reference is read.
    s.Header().U8(16).I32(1).I32(2).U8(9).I32(2).U8(9).I32(1).U8(6).I32(2).Str("later").End();
    const nrbf::Document doc = nrbf::ReadDocument(s.b);
    const nrbf::Record& root = doc.records[doc.RootRecord()];
    const nrbf::ArrayInfo& a = doc.ArrayOf(root);
    // Elements lie in the shared values list starting at firstValue, and Target turns a reference
    // held there into an index into records.
    EXPECT_EQ(doc.records[doc.Target(doc.values[a.firstValue])].Text(), "later");
    EXPECT_EQ(doc.Target(doc.values[a.firstValue + 1]), doc.RootRecord()) << "a reference to itself";
}

} // namespace
} // namespace rh
