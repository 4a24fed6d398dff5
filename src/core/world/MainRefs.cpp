/*
 * Copies the services' shared slots into the reference fields of an object and answers which
 * services are present. SetRefs takes a snapshot: a service that fills its slot later stays unset
 * in these fields until SetRefs runs again, and AllRefsSet tells whether the listed fields were
 * filled. The SharedService specialisations read the slot on each call instead, so they follow
 * later changes. MissingServices uses neither the fields nor the slots; it judges by the objects
 * that have reported.
 */
#include "core/MainRefs.h"

#include "core/world/Services.h"

namespace rh {

void MainRefs::SetRefs() {
    main = Main::shared.ref();
    resourceManager = ResourceManager::shared.ref();
    ui = UI::shared.ref();
    tutorial = Tutorial::shared.ref();
    expeditionTransportManager = ExpeditionTransportManager::shared.ref();
    adsHandler = AdsHandler::shared.ref();
    logger = Logger::shared.ref();
    sharedObjects = SharedObjects::shared.ref();
    clickablesContainersHandler = ClickablesContainersHandler::shared.ref();
    expeditionHandler = ExpeditionHandler::shared.ref();
    soundMusic = SoundMusic::shared.ref();
    goldenDropHandler = GoldenDropHandler::shared.ref();
    appYAnalytics = AnalyticsEventReporter::shared.ref();
    gameEventsManager = GameEventsManager::shared.ref();
}

namespace {

// The match is by dynamic type, so an object of a class derived from Service counts too. An entry
// whose Get() gives null cannot match, because dynamic_cast of null is null, and so it leaves its
// service missing.
template <class Service>
void IfMissing(const std::vector<Ref<MainRefs>>& reported, const char* name, std::vector<std::string>& out) {
    for (const Ref<MainRefs>& r : reported)
        if (dynamic_cast<Service*>(r.Get()))
            return;
    out.emplace_back(name);
}

} // namespace

// The names come out in the order of the calls below, and an empty result means that nothing is
// missing. A service whose slot is set but which is not among the reported objects is still
// listed.
std::vector<std::string> MainRefs::MissingServices(const std::vector<Ref<MainRefs>>& reported) {
    std::vector<std::string> out;
    IfMissing<Main>(reported, "Main", out);
    IfMissing<ResourceManager>(reported, "ResourceManager", out);
    IfMissing<UI>(reported, "UI", out);
    IfMissing<Tutorial>(reported, "Tutorial", out);
    IfMissing<ExpeditionTransportManager>(reported, "ExpeditionTransportManager", out);
    IfMissing<AdsHandler>(reported, "AdsHandler", out);
    IfMissing<Logger>(reported, "Logger", out);
    IfMissing<SharedObjects>(reported, "SharedObjects", out);
    IfMissing<ClickablesContainersHandler>(reported, "ClickablesContainersHandler", out);
    IfMissing<ExpeditionHandler>(reported, "ExpeditionHandler", out);
    IfMissing<SoundMusic>(reported, "SoundMusic", out);
    IfMissing<GoldenDropHandler>(reported, "GoldenDropHandler", out);
    IfMissing<AnalyticsEventReporter>(reported, "AnalyticsEventReporter", out);
    IfMissing<GameEventsManager>(reported, "GameEventsManager", out);
    return out;
}

template <> Main* SharedService<Main>() {
    return Main::shared.Get();
}
template <> ResourceManager* SharedService<ResourceManager>() {
    return ResourceManager::shared.Get();
}
template <> UI* SharedService<UI>() {
    return UI::shared.Get();
}
template <> Tutorial* SharedService<Tutorial>() {
    return Tutorial::shared.Get();
}
// Callers ask by the base type and get the object in the concrete class's slot, so they need not
// know which transport manager the scene uses.
template <> AbstractTransportManager* SharedService<AbstractTransportManager>() {
    return ExpeditionTransportManager::shared.Get();
}
template <> AdsHandler* SharedService<AdsHandler>() {
    return AdsHandler::shared.Get();
}
template <> Logger* SharedService<Logger>() {
    return Logger::shared.Get();
}
template <> SharedObjects* SharedService<SharedObjects>() {
    return SharedObjects::shared.Get();
}
template <> ClickablesContainersHandler* SharedService<ClickablesContainersHandler>() {
    return ClickablesContainersHandler::shared.Get();
}
template <> ExpeditionHandler* SharedService<ExpeditionHandler>() {
    return ExpeditionHandler::shared.Get();
}
// Keyed by the interface, as with the transport manager: the template argument is ISoundMusic,
// while the slot belongs to SoundMusic.
template <> ISoundMusic* SharedService<ISoundMusic>() {
    return SoundMusic::shared.Get();
}
template <> GoldenDropHandler* SharedService<GoldenDropHandler>() {
    return GoldenDropHandler::shared.Get();
}
template <> AnalyticsEventReporter* SharedService<AnalyticsEventReporter>() {
    return AnalyticsEventReporter::shared.Get();
}
template <> GameEventsManager* SharedService<GameEventsManager>() {
    return GameEventsManager::shared.Get();
}

// Folds over the member pointers in kServiceFields; after the first empty field the && reads no
// further ones. A field absent from that list is not checked, so a new service has to be added
// there as well as in SetRefs.
bool MainRefs::AllRefsSet() const {
    bool all = true;
    std::apply([&](auto... field) { ((all = all && static_cast<bool>(this->*field)), ...); }, kServiceFields);
    return all;
}

} // namespace rh
