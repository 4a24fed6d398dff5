#pragma once
#include "platform/base/Ref.h"
#include "platform/reflect/Fields.h"
#include "platform/scene/Component.h"

#include <string>
#include <tuple>
#include <vector>

namespace rh {

class Main;
class ResourceManager;
class UI;
class Tutorial;
class AbstractTransportManager;
class AdsHandler;
class Logger;
class SharedObjects;
class ClickablesContainersHandler;
class ExpeditionHandler;
class ISoundMusic;
class GoldenDropHandler;
class AnalyticsEventReporter;
class GameEventsManager;

// Base of nearly every game component: a reference to each of the scene's services.
class MainRefs : public Component {
public:
    Ref<Main> main;
    Ref<ResourceManager> resourceManager;
    Ref<UI> ui;
    Ref<Tutorial> tutorial;
    Ref<AbstractTransportManager> expeditionTransportManager;
    Ref<AdsHandler> adsHandler;
    Ref<Logger> logger;
    Ref<SharedObjects> sharedObjects;
    Ref<ClickablesContainersHandler> clickablesContainersHandler;
    Ref<ExpeditionHandler> expeditionHandler;
    Ref<ISoundMusic> soundMusic;
    Ref<GoldenDropHandler> goldenDropHandler;
    Ref<AnalyticsEventReporter> appYAnalytics;
    Ref<GameEventsManager> gameEventsManager;

    // The service reference fields; their number is how many services must report before the scene
    // initialises.
    static constexpr auto kServiceFields =
        std::make_tuple(&MainRefs::main, &MainRefs::resourceManager, &MainRefs::ui, &MainRefs::tutorial,
                        &MainRefs::expeditionTransportManager, &MainRefs::adsHandler, &MainRefs::logger,
                        &MainRefs::sharedObjects, &MainRefs::clickablesContainersHandler,
                        &MainRefs::expeditionHandler, &MainRefs::soundMusic, &MainRefs::goldenDropHandler,
                        &MainRefs::appYAnalytics, &MainRefs::gameEventsManager);
    static constexpr int kServiceCount = static_cast<int>(std::tuple_size_v<decltype(kServiceFields)>);

    // Derived components that start must call MainRefs::Start() first.
    void Start() override { SetRefs(); }
    virtual void SetRefsInit() { SetRefs(); }
    virtual void OnInitializeFinished() {}
    // Copies every service's shared instance into the reference fields.
    void SetRefs();
    bool AllRefsSet() const;
    // The class names of the services none of `reported` is, in the order of the reference fields.
    static std::vector<std::string> MissingServices(const std::vector<Ref<MainRefs>>& reported);
};

// A service's creation step: store itself as the class-wide instance and report ready to Main.
template <class T> void AnnounceService(T* self);

} // namespace rh
