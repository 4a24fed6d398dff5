// The bot's play of the first level is the game's trajectory: the same seed and date must give the same
// moves and the same world at the end, whatever the engine does to get there faster. What the run prints
// (every bot move, the progress lines and the dump of the whole world at the end) is reduced to a digest
// kept in tests/fixtures/world-digest.txt. A change that means to change the game (new content, new
// behaviour) records the digests again: scripts/record_world_digest.sh. A change that only means to be
// faster must leave them alone.
//
// The hour is played in release builds; the sanitizer builds play its first three minutes, the same
// trajectory at a twentieth of the cost (an hour there takes well over a minute).
#include "../TestCaseNames.h"
#include "../platform/HeadlessKit.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

namespace rh {
namespace {

const std::filesystem::path kDigestFile = std::filesystem::path(RH_TEST_FIXTURES) / "world-digest.txt";

std::string Fnv1a64(const std::string& text) {
    std::uint64_t h = 1469598103934665603ull;
    for (unsigned char c : text) {
        h ^= c;
        h *= 1099511628211ull;
    }
    char buf[17];
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(h));
    return buf;
}

// "SCENE SECONDS" -> digest, from the fixture's lines "SCENE SECONDS DIGEST" (# starts a comment).
std::map<std::string, std::string> ReadDigests() {
    std::map<std::string, std::string> out;
    std::ifstream in(kDigestFile);
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream words(line);
        std::string scene, seconds, digest;
        if (words >> scene >> seconds >> digest)
            out[scene + " " + seconds] = digest;
    }
    return out;
}

void WriteDigest(const std::string& key, const std::string& digest) {
    std::ifstream in(kDigestFile);
    std::string kept;
    for (std::string line; std::getline(in, line);)
        if (line.rfind(key + " ", 0) != 0)
            kept += line + "\n";
    in.close();
    std::ofstream(kDigestFile, std::ios::binary) << kept << key << " " << digest << "\n";
}

struct DigestCase {
    const char* name;
    const char* scene;
    int seconds;
    bool sanitizerBuilds; // also played under the sanitizers
};

class WorldDigest : public test::HeadlessTest, public ::testing::WithParamInterface<DigestCase> {};

TEST_P(WorldDigest, BotPlayEndsInTheRecordedWorld) {
    const DigestCase& c = GetParam();
#ifndef NDEBUG
    if (!c.sanitizerBuilds)
        GTEST_SKIP() << "played by the release pass only";
#endif
    test::TestTempDir data("digest-data");
    // The camp's checks read the world and never change it; switched off, the two build types play alike.
    const std::string script = "check off\nautoplay " + std::to_string(c.seconds) + "\ndump\n";
    const test::ProcessResult r =
        RunScript(std::string("--scene ") + c.scene + " --seed 1 --date 2026-06-01 --data-dir '" +
                      data.path().string() + "'",
                  script);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    ASSERT_NE(r.out.find("\"objects\""), std::string::npos) << "the run printed no world:\n" << r.out;
    const std::string key = std::string(c.scene) + " " + std::to_string(c.seconds);
    const std::string digest = Fnv1a64(r.out);
    if (const char* rec = std::getenv("RH_RECORD_WORLD_DIGEST"); rec && std::string(rec) == "1") {
        WriteDigest(key, digest);
        std::printf("recorded %s %s\n", key.c_str(), digest.c_str());
        return;
    }
    const auto digests = ReadDigests();
    const auto it = digests.find(key);
    ASSERT_NE(it, digests.end()) << "no digest recorded for " << key << " in " << kDigestFile.string()
                                 << " (scripts/record_world_digest.sh)";
    EXPECT_EQ(digest, it->second)
        << "the bot's play of " << key << " s went another way than recorded. If the change means to change "
        << "the game, record the digests again (scripts/record_world_digest.sh); a change that only makes "
           "it faster must not change them.";
}

INSTANTIATE_TEST_SUITE_P(Levels, WorldDigest,
                         ::testing::Values(DigestCase{"FirstLevelThreeMinutes", "Scene_0", 180, true},
                                           DigestCase{"FirstLevelHour", "Scene_0", 3600, false}),
                         test::NamedBy<&DigestCase::name>());

} // namespace
} // namespace rh
