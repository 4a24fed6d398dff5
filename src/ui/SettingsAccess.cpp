/*
 * Gives settings code one route to three stores: the player record behind the camp saver, the
 * SoundMusic service and the engine's preferences. The record helpers go through CampSaverOf and
 * cope with its null, so callers need no check of their own. A sound switch is written to the
 * record first and then applied to the running service, while a language or page address has to
 * pass a check before it is kept or opened.
 */
#include "ui/SettingsAccess.h"

#include "audio/SoundMusic.h"
#include "core/ICampSaver.h"
#include "core/world/Main.h"
#include "platform/engine/Engine.h"
#include "platform/io/Log.h"
#include "platform/services/Preferences.h"
#include "platform/services/ServiceLocator.h"
#include "platform/text/Printable.h"

namespace rh {

ICampSaver* CampSaverOf(const MainRefs& from) {
    Main* m = from.Get<Main>();
    return m ? m->GetCampSaver() : nullptr;
}

std::optional<PlayerSettings> ReadSettings(const MainRefs& from) {
    const ICampSaver* s = CampSaverOf(from);
    return s ? std::optional(s->GetPlayerSettings()) : std::nullopt;
}

void WriteSettings(const MainRefs& from, const PlayerSettings& prompts) {
    if (ICampSaver* s = CampSaverOf(from))
        s->SetPlayerSettings(prompts);
}

void SetSoundSwitch(ICampSaver* saver, SoundSwitch which, bool on) {
    if (saver) {
        // The whole record is read, one flag changed and the record written back, so the other
        // settings in it survive.
        PlayerSettings p = saver->GetPlayerSettings();
        (which == SoundSwitch::sound ? p.isSoundOn : p.isMusicOn) = on;
        saver->SetPlayerSettings(p);
    }
    if (SoundMusic* s = SoundMusic::shared.Get()) {
        if (which == SoundSwitch::sound)
            s->SetSoundEnable(on);
        else
            s->SetMusicEnable(on);
    }
}

bool ChooseLanguage(const std::string& language) {
    if (!Services().localisation().SetLanguage(language)) {
        Log::Error("the language " + Quoted(language) + " cannot be loaded; the texts stay as they are");
        return false;
    }
    // Reached once the table has loaded, so a name that fails is not stored for the next start.
    if (Engine* e = EngineContext::Current().engine()) {
        e->preferences().SetString("language", language);
        e->preferences().Save();
    }
    return true;
}

bool SoundSwitchOn(const ICampSaver* saver, SoundSwitch which) {
    if (saver) {
        const PlayerSettings p = saver->GetPlayerSettings();
        return which == SoundSwitch::sound ? p.isSoundOn : p.isMusicOn;
    }
    // With neither a saver nor a sound service the switch counts as on.
    const SoundMusic* s = SoundMusic::shared.Get();
    return !s || (which == SoundSwitch::sound ? s->isSoundOn : s->isMusicOn);
}

bool OpenSettingsPage(std::string_view what, std::string_view preferenceKey, const std::string& authored) {
    std::string url = authored;
    // The authored address doubles as the default of the lookup, and the check below covers
    // whichever of the two comes back.
    if (Engine* e = EngineContext::Current().engine())
        url = e->preferences().GetString(preferenceKey, authored);
    if (!IsWebUrl(url)) {
        Log::Error(std::string("the ") + std::string(what) + " address " + Quoted(url) +
                   " is not an http or https address; it is not opened (set " + std::string(preferenceKey) +
                   " in the preferences)");
        return false;
    }
    const bool opened = Services().browser().Open(url);
    Log::Info(std::string("opening the ") + std::string(what) + " " + url +
              (opened ? " in the browser" : ": no browser here, not opened"));
    return opened;
}

} // namespace rh
