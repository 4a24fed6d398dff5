/*
 * Fills a component's service fields from the class-wide slots and tells whether all of them are
 * set.
 */
#include "core/MainRefs.h"

#include "core/Services.h"

namespace rh {

// Overwrites every field, so a slot that is still empty leaves its field null.
void MainRefs::SetRefs() {
    main = Main::shared;
    resourceManager = ResourceManager::shared;
    ui = UI::shared;
    tutorial = Tutorial::shared;
    expeditionTransportManager = ExpeditionTransportManager::shared;
    adsHandler = AdsHandler::shared;
    logger = Logger::shared;
    sharedObjects = SharedObjects::shared;
    clickablesContainersHandler = ClickablesContainersHandler::shared;
    expeditionHandler = ExpeditionHandler::shared;
    soundMusic = SoundMusic::shared;
    goldenDropHandler = GoldenDropHandler::shared;
    appYAnalytics = AnalyticsEventReporter::shared;
    gameEventsManager = GameEventsManager::shared;
}

bool MainRefs::AllRefsSet() const {
    bool all = true;
    // The fold walks the member pointers in kServiceFields; after the first null, no further field
    // is read.
    std::apply([&](auto... field) { ((all = all && static_cast<bool>(this->*field)), ...); }, kServiceFields);
    return all;
}

} // namespace rh
