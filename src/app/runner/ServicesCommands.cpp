// Runner commands for the player's settings and for what the sound and analytics services were asked.
#include "app/runner/ServicesCommands.h"

#include "analytics/AnalyticsEventReporter.h"
#include "app/runner/Runner.h"
#include "audio/SoundMusic.h"
#include "core/ICampSaver.h"
#include "core/world/Main.h"
#include "platform/engine/Engine.h"
#include "platform/reflect/Enum.h"
#include "platform/scene/Scene.h"
#include "platform/services/ServiceLocator.h"
#include "platform/text/Printable.h"
#include "ui/SettingsAccess.h"

#include <nlohmann/json.hpp>

namespace rh {
namespace {

// Reports the missing SoundMusic itself, so a caller that gets null only has to return false.
SoundMusic* Sound(Runner& r) {
    SoundMusic* s = r.engine().scene().FindObjectOfType<SoundMusic>();
    if (!s)
        r.err() << "error: the scene " << Quoted(r.engine().scene().name()) << " has no SoundMusic\n";
    return s;
}

// An empty result means the word was neither and the error is already printed. Test the optional
// before its value: "off" gives a filled optional holding false. The match is exact, so "On" is
// refused.
std::optional<bool> OnOff(Runner& r, const std::string& word) {
    if (word == "on")
        return true;
    if (word == "off")
        return false;
    r.err() << "error: a switch is on or off, not " << Quoted(word) << "\n";
    return std::nullopt;
}

// With no arguments it prints the current values, with two it changes one. A single argument, as
// in "settings sound", passes the optional parameters of the registration and is refused here by
// the size check.
bool Settings(Runner& r, const std::vector<std::string>& a) {
    if (a.empty()) {
        // The ordered type prints keys as inserted; plain nlohmann::json would sort them and put
        // analytics first.
        nlohmann::ordered_json out;
        const Main* m = SharedService<Main>();
        const ICampSaver* saver = m ? m->GetCampSaver() : nullptr;
        out["sound"] = SoundSwitchOn(saver, SoundSwitch::sound) ? "on" : "off";
        out["music"] = SoundSwitchOn(saver, SoundSwitch::music) ? "on" : "off";
        out["analytics"] = AnalyticsEventReporter::RecordingEnabled() ? "on" : "off";
        out["language"] = Services().localisation().CurrentLanguage();
        r.out() << out.dump() << "\n";
        return true;
    }
    if (a.size() != 2) {
        r.err() << "error: settings takes a switch and a value: settings sound|music|analytics on|off\n";
        return false;
    }
    // Must come before OnOff, which would refuse a language name as neither on nor off.
    if (a[0] == "language") {
        if (!ChooseLanguage(a[1])) {
            r.err() << "error: there is no language " << Quoted(a[1]) << "\n";
            return false;
        }
        r.out() << "language " << a[1] << "\n";
        return true;
    }
    // The value is checked before the setting's name, so "settings foo maybe" complains about
    // "maybe", and only "settings foo on" reaches the unknown setting error.
    auto on = OnOff(r, a[1]);
    if (!on)
        return false;
    if (a[0] == "analytics") {
        AnalyticsEventReporter::SetRecordingEnabled(*on);
    } else if (a[0] == "sound" || a[0] == "music") {
        // Only a presence check: the switch is written through the camp saver below. Without a
        // SoundMusic the command fails before anything changes.
        if (!Sound(r))
            return false;
        Main* m = SharedService<Main>();
        SetSoundSwitch(m ? m->GetCampSaver() : nullptr,
                       a[0] == "sound" ? SoundSwitch::sound : SoundSwitch::music, *on);
    } else {
        r.err() << "error: there is no setting " << Quoted(a[0]) << " (sound, music, analytics, language)\n";
        return false;
    }
    r.out() << a[0] << " " << a[1] << "\n";
    return true;
}

// Writes one JSON object per request instead of an array, so with no requests it prints nothing
// and still succeeds.
bool Sounds(Runner& r, const std::vector<std::string>&) {
    SoundMusic* s = Sound(r);
    if (!s)
        return false;
    for (const SoundMusic::Request& q : s->TakeRequests()) {
        nlohmann::ordered_json line;
        line["kind"] = RequestKindName(q.kind);
        line["type"] = EnumName(q.type);
        line["owner"] = q.owner;
        line["clip"] = q.clip;
        line["heard"] = q.audible;
        line["volume"] = q.volume;
        r.out() << line.dump() << "\n";
    }
    return true;
}

// The reporter's lines are already text and go out unchanged. Having none to print is a success;
// having no reporter is a failure.
bool Events(Runner& r, const std::vector<std::string>&) {
    AnalyticsEventReporter* a = r.engine().scene().FindObjectOfType<AnalyticsEventReporter>();
    if (!a) {
        r.err() << "error: the scene " << Quoted(r.engine().scene().name())
                << " has no AnalyticsEventReporter\n";
        return false;
    }
    for (const std::string& line : a->TakeSentLines())
        r.out() << line << "\n";
    return true;
}

} // namespace

// AddCommand is static, so these commands belong to no single Runner.
void RegisterServicesCommands() {
    Runner::AddCommand(
        "settings",
        {"settings [sound|music|analytics on|off | language LANGUAGE]",
         "shows the player's settings, or switches one as the settings panel does", Settings,
         std::vector{CommandParam::Word("SETTING").Optional(), CommandParam::Word("VALUE").Optional()}});
    Runner::AddCommand("sounds",
                       {"sounds", "prints the sounds asked for since the last call, one JSON line each",
                        Sounds, std::vector<CommandParam>{}});
    Runner::AddCommand("events",
                       {"events", "prints the analytics events sent since the last call, one JSON line each",
                        Events, std::vector<CommandParam>{}});
}

} // namespace rh
