/*
 * Answers whether a seasonal event is on at a given UTC moment. On waking it parses each authored
 * date pair once, logs the ones that fail and flags them in a list that runs parallel to the
 * preferences. Later queries parse the text again and pass over flagged entries, so a sound later
 * entry of the same type can still supply the window.
 */
#include "seasonal/GameEventsManager.h"

#include "core/MainRefs.inl"
#include "platform/io/Log.h"
#include "platform/time/Time.h"

namespace rh {

namespace {
constexpr EnumEntry<GameEventType> kGameEventTypeEntries[] = {
    {GameEventType::none, "none"},
    {GameEventType::NewYear_Christmas, "NewYear_Christmas"},
    {GameEventType::Always, "Always"},
};
} // namespace

std::span<const EnumEntry<GameEventType>> EnumTraits<GameEventType>::Entries() {
    return kGameEventTypeEntries;
}

void GameEventsManager::Awake() {
    AnnounceService(this);
    broken_.assign(gameEventPreferences.size(), false);
    for (std::size_t i = 0; i < gameEventPreferences.size(); ++i) {
        const GameEventPreference& p = gameEventPreferences[i];
        std::string problem;
        if (!EventWindow::Parse(p.startDate, p.endDate, &problem)) {
            broken_[i] = true;
            Log::Error("GameEventsManager on \"" + gameObject().name() + "\": gameEventPreferences[" +
                       std::to_string(i) + "] (" + EnumName(p.gameEventType) + "): " + problem +
                       "; the entry is skipped");
        }
    }
}

const GameEventsManager::GameEventPreference*
GameEventsManager::GetGameEventPreference(GameEventType type) const {
    for (const auto& p : gameEventPreferences)
        if (p.gameEventType == type)
            return &p;
    return nullptr;
}

std::optional<EventWindow> GameEventsManager::WindowOf(GameEventType type) const {
    for (std::size_t i = 0; i < gameEventPreferences.size(); ++i) {
        const GameEventPreference& p = gameEventPreferences[i];
        // The size test covers a query made before Awake has filled the flags, or for an entry
        // added since; the parse below then decides alone.
        if (p.gameEventType != type || (i < broken_.size() && broken_[i]))
            continue;
        if (auto w = EventWindow::Parse(p.startDate, p.endDate))
            return w;
    }
    return std::nullopt;
}

bool GameEventsManager::IsEventOn(GameEventType type, std::optional<DateTime> utc) const {
    // Settled before the window lookup, so neither value needs an entry in the preferences.
    if (type == GameEventType::Always)
        return true;
    if (type == GameEventType::none)
        return false;
    auto w = WindowOf(type);
    return w && w->Contains(utc.value_or(Time::UtcNow()));
}

} // namespace rh
