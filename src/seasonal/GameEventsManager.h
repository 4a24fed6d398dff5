#pragma once
#include "core/MainRefs.h"
#include "platform/reflect/Enum.h"
#include "seasonal/EventWindow.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace rh {

enum class GameEventType : std::int32_t { none = 0, NewYear_Christmas = 1, Always = 2 };

template <> struct EnumTraits<GameEventType> {
    static constexpr std::string_view typeName = "GameEventType";
    static std::span<const EnumEntry<GameEventType>> Entries();
};

// The dates of the seasonal events, authored once per level, compared with the game's UTC clock.
class GameEventsManager : public MainRefs {
public:
    static inline ServiceSlot<GameEventsManager> shared;
    static constexpr int kExecutionOrder = 100; // services wake after the components they serve

    struct GameEventPreference {
        GameEventType gameEventType = GameEventType::none;
        std::string startDate;
        std::string endDate;
        template <class V> static void Fields(V& v) {
            v("gameEventType", &GameEventPreference::gameEventType);
            v("startDate", &GameEventPreference::startDate);
            v("endDate", &GameEventPreference::endDate);
        }
    };

    std::vector<GameEventPreference> gameEventPreferences;

    void Awake() override;

    // The first preference of `type`, or none.
    const GameEventPreference* GetGameEventPreference(GameEventType type) const;
    // The window of the first preference of `type` whose dates parse; none when there is no such entry.
    std::optional<EventWindow> WindowOf(GameEventType type) const;
    // Whether the event is on at `utc` (now, on the game's clock, when left out). `Always` always is;
    // `none` and an event without a usable window never are.
    bool IsEventOn(GameEventType type, std::optional<DateTime> utc = std::nullopt) const;

    template <class V> static void Fields(V& v) {
        v("gameEventPreferences", &GameEventsManager::gameEventPreferences);
    }

private:
    // Entries whose dates do not parse, found when the service wakes; they are logged once and skipped.
    std::vector<bool> broken_;
};

} // namespace rh
