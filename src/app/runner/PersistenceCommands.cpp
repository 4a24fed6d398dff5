// Runner commands that save and restore the camp the way the game's own events do, and the driver of the
// kill test (scripts/kill_save_test.sh).
#include "app/runner/PersistenceCommands.h"

#include "app/runner/Runner.h"
#include "core/world/Main.h"
#include "persistence/SaveFile.h"
#include "persistence/SavingDataCodec.h"
#include "persistence/SavingManager.h"
#include "platform/engine/Engine.h"
#include "platform/scene/Scene.h"
#include "platform/text/Printable.h"

#include <cstdio>
#include <nlohmann/json.hpp>

namespace rh {
namespace {

// Searches the scene that is current at the moment of the call. A pointer got here must not be
// kept across a scene load, which is why the load command asks only after the new scene is in
// place.
SavingManager* Saver(Runner& r) {
    SavingManager* s = r.engine().scene().FindObjectOfType<SavingManager>();
    if (!s)
        r.err() << "error: the scene " << Quoted(r.engine().scene().name()) << " has no SavingManager\n";
    return s;
}

// Gives sixteen lower-case digits with leading zeros, so 255 becomes 00000000000000ff; the
// buffer's seventeenth byte holds the terminator. The cast makes the argument match the format on
// platforms where the 64-bit type is not unsigned long long.
std::string Hex(std::uint64_t v) {
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(v));
    return text;
}

// An empty `loadedFrom` is shown as "none" and its digest as empty text, so a leftover number is
// not taken for the digest of a loaded file. No load problem is printed as null.
nlohmann::json Status(const SavingManager& s) {
    nlohmann::json out;
    out["file"] = s.SaveFilePath().string();
    out["loadedFrom"] = s.loadedFrom.empty() ? "none" : s.loadedFrom;
    out["digest"] = s.loadedFrom.empty() ? "" : Hex(s.loadedDigest);
    out["loadProblem"] = s.loadProblem ? nlohmann::json(*s.loadProblem) : nlohmann::json();
    out["isSavingDataLoadComplete"] = s.isSavingDataLoadComplete;
    out["saveFailed"] = s.saveFailed;
    return out;
}

bool Save(Runner& r, const std::vector<std::string>&) {
    SavingManager* s = Saver(r);
    if (!s)
        return false;
    // Whether the write happened is read from the counter: if `savesWritten` is the same after the
    // call, nothing was written, and the message adds the two causes that can be told from the
    // manager's state.
    const int before = s->savesWritten;
    s->SaveData(true);
    if (s->savesWritten == before) {
        r.err() << "error: the camp was not written"
                << (s->dontSave ? " (saving is off after the level's end)" : "")
                << (s->SaveFilePath().empty() ? " (the game has no data directory)" : "") << "\n";
        return false;
    }
    r.out() << "saved " << s->SaveFilePath().string() << "\n";
    return true;
}

bool Load(Runner& r, const std::vector<std::string>&) {
    // A copy, because the name is still needed for the error text after the scene it came from has
    // been asked to load again.
    const std::string name = r.engine().scene().name();
    auto result = r.engine().LoadScene(name);
    if (!result.ok()) {
        for (auto& e : result.errors)
            r.err() << e << "\n";
        r.err() << "error: the scene " << Quoted(name) << " could not be loaded again\n";
        return false;
    }
    // A level that cannot be played is not started, as at launch.
    if (!r.CheckScenePlayable(r.err()))
        return false;
    // The first frame starts every component, as at launch.
    r.engine().Frame(0.0);
    SavingManager* s = Saver(r);
    if (!s)
        return false;
    r.out() << Status(*s).dump() << "\n";
    return true;
}

// Only delivers the event and succeeds in any case; a script that wants to know about the save has
// to look with another command.
bool FocusLost(Runner& r, const std::vector<std::string>&) {
    r.engine().SendApplicationFocus(false);
    return true;
}

bool SaveStatus(Runner& r, const std::vector<std::string>&) {
    SavingManager* s = Saver(r);
    if (!s)
        return false;
    r.out() << Status(*s).dump() << "\n";
    return true;
}

// Writes the record COUNT times without collecting, a counter changed before each write so that every
// save has bytes of its own, and names each by the digest of its bytes before and after the write.
bool SaveLoop(Runner& r, const std::vector<std::string>& a) {
    SavingManager* s = Saver(r);
    if (!s)
        return false;
    // Dereferenced without a test, which relies on COUNT being declared below as a count of at
    // least 1.
    const long long count = *ParseScriptCount(a[0]);
    for (long long i = 1; i <= count; ++i) {
        s->savingData.totalPlayTime += 1;
        // The digest is taken after the counter has changed and before the write, so it names the
        // bytes about to be saved. Both lines are flushed at once: if the process dies between
        // them, the output ends with "saving" and no matching "saved", and the digest tells which
        // record was in progress.
        const std::string digest = Hex(SaveFile::Digest(EncodeSavingData(s->savingData)));
        r.out() << "saving " << i << " " << digest << "\n";
        r.out().flush();
        const int before = s->savesWritten;
        s->SaveData(false);
        // The first write that does not raise the counter ends the loop, so every "saved" line
        // stands for a write that was counted.
        if (s->savesWritten == before) {
            r.err() << "error: save " << i << " was not written\n";
            return false;
        }
        r.out() << "saved " << i << " " << digest << "\n";
        r.out().flush();
    }
    return true;
}

} // namespace

void RegisterPersistenceCommands() {
    const std::vector<CommandParam> none;
    Runner::AddCommand(
        "save", {"save", "collects the camp and writes the save file, as the game's events do", Save, none});
    Runner::AddCommand(
        "load", {"load", "starts the scene again from the save file, as a new launch does", Load, none});
    Runner::AddCommand(
        "focus-lost",
        {"focus-lost", "tells the game it lost the focus (it saves, as on a phone)", FocusLost, none});
    Runner::AddCommand("save-status",
                       {"save-status", "prints where the camp came from: the file, its backup or nothing",
                        SaveStatus, none});
    Runner::AddCommand("save-loop",
                       {"save-loop COUNT", "writes the save COUNT times in a row (the kill test)", SaveLoop,
                        std::vector{CommandParam::Count("COUNT", 1, 1000000000)}});
}

} // namespace rh
