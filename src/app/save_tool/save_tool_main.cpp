// railhaven-save: looks into save files. `dump FILE` prints any binary object-graph stream as JSON,
// `check FILE` tells whether the game would load it, `bench FILE [N]` times reading and writing it.
#include "DocumentJson.h"

#include "persistence/SaveFile.h"
#include "persistence/SavingDataCodec.h"
#include "persistence/nrbf/Reader.h"
#include "platform/io/DataDirectory.h"
#include "platform/text/Utf8.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace {

// Exit status 1 means the bytes were read but did not decode; 2 covers wrong arguments and a file
// that could not be read at all.
constexpr int kBadFile = 1;
constexpr int kUsage = 2;
constexpr long long kMaxRounds = 1000000;

int Usage() {
    std::cerr << "usage: railhaven-save dump FILE\n"
                 "       railhaven-save check FILE\n"
                 "       railhaven-save bench FILE [N]   (N read+write rounds, default 1000)\n";
    return kUsage;
}

// Names and reasons may carry bytes of the file itself: they reach the terminal escaped.
void Problem(const std::string& path, std::string_view what) {
    std::cerr << rh::EscapeForDisplay(path) << ": " << rh::EscapeForDisplay(what) << "\n";
}

// The file as the game reads a save: a regular file no larger than a save can be.
std::optional<std::vector<std::uint8_t>> ReadFile(const std::string& path) {
    std::string error;
    auto text = rh::ReadWholeFile(path, &error, nullptr, rh::SaveFile::kMaxBytes);
    if (!text) {
        std::cerr << "railhaven-save: " << rh::EscapeForDisplay(error) << "\n";
        return std::nullopt;
    }
    return std::vector<std::uint8_t>(text->begin(), text->end());
}

int Dump(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    try {
        const rh::nrbf::Document doc = rh::nrbf::ReadDocument(bytes);
        // With `replace`, bytes that are not valid UTF-8 come out as U+FFFD; by default dump would
        // throw on them, and the whole output would be lost to one odd name.
        std::cout << rh::DocumentToJson(doc).dump(2, ' ', false, nlohmann::json::error_handler_t::replace)
                  << "\n";
        return 0;
    } catch (const std::exception& e) {
        Problem(path, e.what());
        return kBadFile;
    }
}

int Check(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    try {
        // The decoded save is dropped: decoding throws when it refuses the data, and that alone
        // decides the answer.
        rh::DecodeSavingData(bytes);
        std::cout << "ok\n";
        return 0;
    } catch (const std::exception& e) {
        Problem(path, e.what());
        return kBadFile;
    }
}

// Needs `rounds` of at least 1, which main ensures, because the median is read from the list
// without a check for empty. A failure in any round ends the run with no figures printed.
int Bench(const std::string& path, const std::vector<std::uint8_t>& bytes, long long rounds) {
    std::vector<double> micros;
    micros.reserve(static_cast<std::size_t>(rounds));
    std::size_t written = 0;
    try {
        for (long long i = 0; i < rounds; ++i) {
            // Decoding and encoding both lie between the two clock readings; storing the sample
            // does not.
            const auto start = std::chrono::steady_clock::now();
            const rh::SavingData data = rh::DecodeSavingData(bytes);
            const auto out = rh::EncodeSavingData(data);
            const auto end = std::chrono::steady_clock::now();
            written = out.size();
            micros.push_back(std::chrono::duration<double, std::micro>(end - start).count());
        }
    } catch (const std::exception& e) {
        Problem(path, e.what());
        return kBadFile;
    }
    // Only the middle element has to be in its sorted place, so a partial sort is enough. For 1000
    // rounds that is index 500, the upper of the two middle values.
    std::nth_element(micros.begin(), micros.begin() + static_cast<long>(micros.size() / 2), micros.end());
    std::cout << "median read+write: " << micros[micros.size() / 2] << " us (" << rounds << " rounds, "
              << bytes.size() << " bytes read, " << written << " bytes written)\n";
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3)
        return Usage();
    const std::string command = argv[1];
    const std::string path = argv[2];
    long long rounds = 1000;
    if (command == "bench" && argc == 4) {
        char* end = nullptr;
        // strtoll sets errno on overflow but does not clear it, so it is reset first. The end
        // pointer catches an empty argument and trailing characters: `10x` stops at the x and is
        // refused.
        errno = 0;
        rounds = std::strtoll(argv[3], &end, 10);
        if (end == argv[3] || *end != '\0' || errno == ERANGE || rounds < 1 || rounds > kMaxRounds) {
            std::cerr << "railhaven-save: N must be a whole number from 1 to " << kMaxRounds << ", not \""
                      << rh::EscapeForDisplay(argv[3]) << "\"\n";
            return kUsage;
        }
    } else if (argc != 3 || (command != "dump" && command != "check" && command != "bench")) {
        // Also reached when dump or check gets an extra argument, since only bench takes a number
        // after the file.
        return Usage();
    }
    const auto bytes = ReadFile(path);
    if (!bytes)
        return kUsage;
    if (command == "dump")
        return Dump(path, *bytes);
    if (command == "check")
        return Check(path, *bytes);
    return Bench(path, *bytes, rounds);
}
