#pragma once
#include "core/Enums.h"
#include "core/PlayerSettings.h"
#include "platform/time/DateTime.h"

#include <cstdint>

namespace rh {

// What the camp asks of the save service (Main hands it out: Main::GetCampSaver): a save after a change,
// what survivors carry, whether the stored camp has been pushed into the scene yet, and which level the
// player finished last, and when the running expedition started.
class ICampSaver {
public:
    virtual ~ICampSaver() = default;
    // Writes the file, after collecting every subsystem's state when `collectParams` is set.
    virtual void SaveData(bool collectParams) = 0;
    // What survivors carry right now, so that a restart delivers it instead of losing it.
    virtual void AddResourceToBackpack(ResourceType type, float count) = 0;
    virtual void RemoveResourceFromBackpack(ResourceType type, float count) = 0;
    virtual bool IsSavingDataLoadComplete() const = 0;
    // The saved record's finishedSceneIndex: the end of a level records it, the hub reads it.
    virtual std::int32_t GetFinishedSceneIndex() const = 0;
    virtual void SetFinishedSceneIndex(std::int32_t sceneIndex) = 0;
    // When the running expedition started; the minimum date (year 1) while none runs.
    virtual DateTime GetStartExpeditionDateTime() const = 0;
    virtual void SetStartExpeditionDateTime(DateTime start) = 0;
    // The saved record's sceneIndex: a record made beyond the first level offers the bonuses at once.
    virtual std::int32_t GetStoredSceneIndex() const = 0;
    // The prompts' state in the saved record; written to disk with the next save.
    virtual PlayerSettings GetPlayerSettings() const = 0;
    virtual void SetPlayerSettings(const PlayerSettings& prompts) = 0;
};

} // namespace rh
