// The save file on disk: the previous save kept as the backup, unreadable files moved aside and never
// deleted, the backup read when the file is broken.
#include "persistence/SaveFile.h"

#include "../TestTempDir.h"

#include "platform/io/Log.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <stdexcept>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace rh {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

// Copies by the string's own length, so zero bytes inside it are kept.
Bytes B(const std::string& s) {
    return Bytes(s.begin(), s.end());
}

// A toy format: "SAVE" and then anything.
void ToyReader(std::span<const std::uint8_t> bytes) {
    // The length is tested first, so that begin() + 4 stays inside the data. Throwing is how a
    // reader tells SaveFile that the contents are broken. What follows the first four bytes is not
    // looked at, so a file padded with zeros still counts as a save.
    if (bytes.size() < 4 || std::string(bytes.begin(), bytes.begin() + 4) != "SAVE")
        throw std::runtime_error("not a save");
}

// Every test gets a folder of its own and works on real files in it. The helpers touch the disk
// directly, without going through SaveFile, so they can prepare states it would not write itself
// and check its results independently.
class SaveFileTest : public ::testing::Test {
protected:
    fs::path Main() const { return dir_ / "SavedData"; }
    fs::path Backup() const { return dir_ / "SavedData.bak"; }
    // Returns a new object each time, so a Load after a Write has only the disk to go by, as after
    // a restart.
    SaveFile File() const { return SaveFile(Main(), ToyReader); }
    // A missing file reads as an empty string, so tests that care about absence ask fs::exists.
    static std::string Read(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    // Replaces any earlier contents, and the unnamed stream is closed before the function returns.
    static void Put(const fs::path& p, const std::string& text) {
        std::ofstream(p, std::ios::binary) << text;
    }
    // Finds what was moved aside from either the save or the backup, since both names contain this
    // marker. Sorting makes the result independent of directory order.
    std::vector<fs::path> KeptAside() const {
        std::vector<fs::path> out;
        for (auto& e : fs::directory_iterator(dir_.path()))
            if (e.path().filename().string().find(".unreadable-") != std::string::npos)
                out.push_back(e.path());
        std::sort(out.begin(), out.end());
        return out;
    }
    std::string Loaded(const SaveFile::LoadResult& r) const {
        return std::string(r.bytes.begin(), r.bytes.end());
    }

    test::TestTempDir dir_{"savefile"};
    Log::Capture log_;
};

TEST_F(SaveFileTest, EachWriteKeepsThePreviousSaveAsTheBackup) {
    SaveFile file = File();
    std::string error;
    ASSERT_TRUE(file.Write(B("SAVE one"), &error)) << error;
    EXPECT_EQ(Read(Main()), "SAVE one");
    EXPECT_FALSE(fs::exists(Backup())) << "a first save has nothing before it";
    // After this write the files hold "two" and "one"; after the next they hold "three" and "two".
    // Only one older save is kept, so "one" is gone by then.
    ASSERT_TRUE(file.Write(B("SAVE two"), &error)) << error;
    ASSERT_TRUE(file.Write(B("SAVE three"), &error)) << error;
    EXPECT_EQ(Read(Main()), "SAVE three");
    EXPECT_EQ(Read(Backup()), "SAVE two");
    // Both temporary names must be gone once a write has succeeded.
    EXPECT_FALSE(fs::exists(dir_ / "SavedData.tmp"));
    EXPECT_FALSE(fs::exists(dir_ / "SavedData.bak.tmp"));

    SaveFile::LoadResult r = File().Load();
    EXPECT_EQ(r.source, SaveFile::Source::main);
    EXPECT_EQ(Loaded(r), "SAVE three");
    EXPECT_TRUE(r.problems.empty());
}

TEST_F(SaveFileTest, WhatIsFoundDecidesWhereTheCampComesFrom) {
    struct Case {
        const char* what;
        // No value means that the file does not exist, while an empty string means a file of zero
        // bytes, which counts as broken and is moved aside.
        std::optional<std::string> main, backup;
        SaveFile::Source source;
        std::string loaded;
        // Stands for two numbers that must agree: the problems reported and the files found with
        // the unreadable marker.
        int keptAside;
    };
    const std::vector<Case> cases = {
        {"nothing at all", std::nullopt, std::nullopt, SaveFile::Source::none, "", 0},
        {"a good file", "SAVE a", "SAVE b", SaveFile::Source::main, "SAVE a", 0},
        {"a broken file and a good backup", "junk", "SAVE b", SaveFile::Source::backup, "SAVE b", 1},
        {"an empty file and a good backup", "", "SAVE b", SaveFile::Source::backup, "SAVE b", 1},
        {"only a backup", std::nullopt, "SAVE b", SaveFile::Source::backup, "SAVE b", 0},
        {"both broken", "junk", "more junk", SaveFile::Source::none, "", 2},
        {"a broken file alone", "junk", std::nullopt, SaveFile::Source::none, "", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Files kept aside by the previous case would otherwise be counted in this one.
        dir_.Clear();
        if (c.main)
            Put(Main(), *c.main);
        if (c.backup)
            Put(Backup(), *c.backup);
        // Exists asks only whether a file is there, not whether it can be read: with both files
        // broken it is still true, although Load then finds no source.
        EXPECT_EQ(File().Exists(), c.main || c.backup);
        SaveFile::LoadResult r = File().Load();
        EXPECT_EQ(r.source, c.source);
        EXPECT_EQ(Loaded(r), c.loaded);
        ASSERT_EQ(static_cast<int>(r.problems.size()), c.keptAside);
        std::vector<fs::path> kept = KeptAside();
        ASSERT_EQ(static_cast<int>(kept.size()), c.keptAside);
        for (const SaveFile::Problem& p : r.problems) {
            ASSERT_TRUE(p.keptAs);
            // The reported path must be one of the files really in the folder, not just a
            // plausible name.
            EXPECT_NE(std::find(kept.begin(), kept.end(), *p.keptAs), kept.end());
            EXPECT_FALSE(fs::exists(p.file)) << "moved, not copied";
            EXPECT_NE(p.reason.find("not a save"), std::string::npos) << p.reason;
        }
        // What was moved aside is byte for byte what was there.
        if (c.keptAside >= 1) {
            // Problems are listed with the save before the backup, so the first one belongs to the
            // main file. Every case that keeps something aside has a main file, which makes the
            // dereference valid.
            EXPECT_EQ(Read(r.problems[0].keptAs.value()), *c.main);
        }
    }
}

TEST_F(SaveFileTest, AFileThatCannotBeReadAtAllIsMovedAsideToo) {
    fs::create_directories(Main()); // reading a folder fails with an I/O error
    Put(Backup(), "SAVE b");
    SaveFile::LoadResult r = File().Load();
    EXPECT_EQ(r.source, SaveFile::Source::backup);
    ASSERT_EQ(r.problems.size(), 1u);
    EXPECT_NE(r.problems[0].reason.find("a directory"), std::string::npos) << r.problems[0].reason;
    ASSERT_EQ(KeptAside().size(), 1u);
    // The folder is moved as a whole and is still a folder afterwards.
    EXPECT_TRUE(fs::is_directory(KeptAside()[0]));
}

// What is no regular file of a save's size is kept aside before a byte of it is read: a pipe would
// wait for ever, a device never ends, a huge file fills the memory.
TEST_F(SaveFileTest, OnlyARegularFileOfASavesSizeIsRead) {
    struct Case {
        const char* what;
        // Creates the unusual file at the path it is given, so the same case can stand in for the
        // save or for the backup.
        std::function<void(const fs::path&)> make;
        const char* reason;
    };
    const Case cases[] = {
        {"a pipe", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }, "a pipe"},
        {"a link to an endless device", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); },
         "a device"},
        {"a file one byte over the limit",
         [](const fs::path& p) {
             Put(p, "SAVE");
             fs::resize_file(p, SaveFile::kMaxBytes + 1); // sparse: no disk is used
         },
         "larger than"},
    };
    // As the backup, the file is only reached if the save fails first, which is why "junk" is put
    // in its place. That makes two problems, and the one about the backup is the last.
    for (const Case& c : cases)
        for (bool backup : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (backup ? " as the backup" : " as the save"));
            dir_.Clear();
            c.make(backup ? Backup() : Main());
            if (backup)
                Put(Main(), "junk");
            SaveFile::LoadResult r = File().Load();
            EXPECT_EQ(r.source, SaveFile::Source::none);
            ASSERT_EQ(r.problems.size(), backup ? 2u : 1u);
            EXPECT_NE(r.problems.back().reason.find(c.reason), std::string::npos) << r.problems.back().reason;
            EXPECT_EQ(KeptAside().size(), backup ? 2u : 1u);
            // exists follows a link to its target, while is_symlink looks at the link itself; both
            // are asked so that a link left behind would be noticed.
            EXPECT_FALSE(fs::exists(Main()) || fs::is_symlink(Main()));
            EXPECT_FALSE(fs::exists(Backup()) || fs::is_symlink(Backup()));
        }
    // The limit itself is a save's size.
    dir_.Clear();
    // The toy reader accepts "SAVE" followed by the zeros that resize_file adds. A file of exactly
    // kMaxBytes must load, and one byte more was refused above.
    Put(Main(), "SAVE");
    fs::resize_file(Main(), SaveFile::kMaxBytes);
    EXPECT_EQ(File().Load().source, SaveFile::Source::main);
}

TEST_F(SaveFileTest, FilesKeptAsideNeverReplaceEachOther) {
    // The three loads can easily fall within the same second, so a name made from the time alone
    // would not be enough to keep the files apart.
    for (int i = 0; i < 3; ++i) {
        Put(Main(), "junk " + std::to_string(i));
        File().Load();
    }
    std::vector<fs::path> kept = KeptAside();
    ASSERT_EQ(kept.size(), 3u);
    std::vector<std::string> contents;
    for (auto& p : kept)
        contents.push_back(Read(p));
    std::sort(contents.begin(), contents.end());
    EXPECT_EQ(contents, (std::vector<std::string>{"junk 0", "junk 1", "junk 2"}));
    const std::string name = kept[0].filename().string();
    // "SavedData.unreadable-" then a UTC time such as 20261223T163000Z.
    ASSERT_GE(name.size(), 21u + 16u);
    // The prefix has 21 characters, so the T after the eight date digits is at index 29 and the Z
    // at index 36. The minimum length of 37 leaves room for anything that follows the time.
    EXPECT_EQ(name.substr(21 + 8, 1), "T");
    EXPECT_EQ(name.substr(21 + 15, 1), "Z");
}

TEST_F(SaveFileTest, AnUnreadableFileFoundAtSaveTimeIsMovedAsideNotMadeTheBackup) {
    // Write has to check the file it is about to replace. If the junk were simply turned into the
    // backup, it would overwrite "SAVE old", the only good earlier save.
    Put(Backup(), "SAVE old");
    Put(Main(), "junk written by someone else");
    std::string error;
    ASSERT_TRUE(File().Write(B("SAVE new"), &error)) << error;
    EXPECT_EQ(Read(Main()), "SAVE new");
    EXPECT_EQ(Read(Backup()), "SAVE old") << "the good backup is kept";
    ASSERT_EQ(KeptAside().size(), 1u);
    EXPECT_EQ(Read(KeptAside()[0]), "junk written by someone else");
}

TEST_F(SaveFileTest, AWriteThatCannotStartLeavesTheSaveAsItWas) {
    Put(Main(), "SAVE kept");
    // A folder with the temporary file's name makes the write fail at its first step, before the
    // save or the backup has been touched.
    fs::create_directories(dir_ / "SavedData.tmp"); // the temporary file cannot be created
    std::string error;
    EXPECT_FALSE(File().Write(B("SAVE lost"), &error));
    EXPECT_NE(error.find("SavedData.tmp"), std::string::npos) << error;
    EXPECT_EQ(Read(Main()), "SAVE kept");
    EXPECT_FALSE(fs::exists(Backup()));
}

TEST_F(SaveFileTest, ATemporaryFileOfAnUnfinishedWriteIsNotASave) {
    Put(Main(), "SAVE done");
    // The contents would pass the toy reader, so it is the name alone that keeps this file from
    // being loaded. Load also clears it away.
    Put(dir_ / "SavedData.tmp", "SAVE half");
    SaveFile::LoadResult r = File().Load();
    EXPECT_EQ(Loaded(r), "SAVE done");
    EXPECT_FALSE(fs::exists(dir_ / "SavedData.tmp"));
}

TEST_F(SaveFileTest, RemoveDeletesTheSaveAndItsBackupButNotWhatWasKeptAside) {
    Put(Main(), "junk");
    // Moves the junk aside first. The two writes that follow then leave both a save and a backup,
    // so Remove has two files to delete and one that it must leave.
    File().Load();
    SaveFile file = File();
    std::string error;
    ASSERT_TRUE(file.Write(B("SAVE 1"), &error)) << error;
    ASSERT_TRUE(file.Write(B("SAVE 2"), &error)) << error;
    ASSERT_TRUE(file.Remove(&error)) << error;
    EXPECT_FALSE(fs::exists(Main()));
    EXPECT_FALSE(fs::exists(Backup()));
    EXPECT_FALSE(file.Exists());
    EXPECT_EQ(KeptAside().size(), 1u);
}

TEST_F(SaveFileTest, DigestsTellSavesApart) {
    EXPECT_EQ(SaveFile::Digest(B("SAVE 1")), SaveFile::Digest(B("SAVE 1")));
    EXPECT_NE(SaveFile::Digest(B("SAVE 1")), SaveFile::Digest(B("SAVE 2")));
    // The two inputs differ only in length, so the digest has to tell no data from a single zero
    // byte.
    EXPECT_NE(SaveFile::Digest(B("")), SaveFile::Digest(B(std::string(1, '\0'))));
}

} // namespace
} // namespace rh
