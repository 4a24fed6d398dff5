#pragma once
#include "core/PlayerSettings.h"

#include <optional>
#include <string>
#include <string_view>

namespace rh {

class ICampSaver;
class MainRefs;

enum class SoundSwitch { sound, music };

// The saved prompt state for the settings, rating, consent and story components, through the world's
// save service; none while the level has no save service.
std::optional<PlayerSettings> ReadSettings(const MainRefs& from);
ICampSaver* CampSaverOf(const MainRefs& from);
void WriteSettings(const MainRefs& from, const PlayerSettings& prompts);
// Sets the sound or music switch in the save record (written with its next save) and applies it at once,
// as the settings panel does. Without a save service the switch is applied for this launch only.
void SetSoundSwitch(ICampSaver* saver, SoundSwitch which, bool on);
// Switches every text to `language` (a table name, "en", "ru") and keeps the choice in the preference
// store ("language"), which the next start reads. False, with an error logged, for a language that
// cannot be loaded.
bool ChooseLanguage(const std::string& language);
// The switch as the save record has it, else as the sound service plays.
bool SoundSwitchOn(const ICampSaver* saver, SoundSwitch which);

// Opens a web page of the settings in the system browser. The address comes from the preference store
// (`preferenceKey`) when set there, else from the level's content (`authored`); only http and https
// addresses are opened. The attempt is logged either way, so a headless run shows it.
bool OpenSettingsPage(std::string_view what, std::string_view preferenceKey, const std::string& authored);

} // namespace rh
