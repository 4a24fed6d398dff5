#pragma once
#include "platform/base/Ref.h"
#include "platform/engine/EngineContext.h"
#include "platform/reflect/Fields.h"
#include "platform/scene/Component.h"

#include <string>
#include <tuple>
#include <type_traits>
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

// A service's class-wide `shared` slot. It holds nothing itself: the instance is kept in the current
// engine context, so each game has its own services and they go with its engine.
template <class T> class ServiceSlot {
public:
    T* Get() const { return Cell().Get(); }
    T* operator->() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    Ref<T> ref() const { return Cell(); }
    void Set(Ref<T> instance) const { Cell() = std::move(instance); }

private:
    struct Held {
        Ref<T> instance;
    };
    static Ref<T>& Cell() { return EngineContext::Current().Local<Held>().instance; }
};

// Base of nearly every game component: a reference to each of the scene's services. Code reads a
// service through Get<T>() (field, else the service's slot), never through the fields or slots directly.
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
    template <class T, class Field>
    static constexpr bool IsFieldOf = std::is_same_v<Field, Ref<T> MainRefs::*>;

    // The one way to a service: this component's own reference once it is set, else the scene's instance
    // from the service's class-wide slot (a component that has not started yet, or one whose reference
    // went with an earlier scene). `T` is the type of the reference field.
    template <class T> T* Get() const;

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

// The scene's instance of a service, from its class-wide `shared` slot: for code that is no MainRefs
// component (the runner, tools, static operations). `T` is the type of the MainRefs reference field.
template <class T> T* SharedService();
template <> Main* SharedService<Main>();
template <> ResourceManager* SharedService<ResourceManager>();
template <> UI* SharedService<UI>();
template <> Tutorial* SharedService<Tutorial>();
template <> AbstractTransportManager* SharedService<AbstractTransportManager>();
template <> AdsHandler* SharedService<AdsHandler>();
template <> Logger* SharedService<Logger>();
template <> SharedObjects* SharedService<SharedObjects>();
template <> ClickablesContainersHandler* SharedService<ClickablesContainersHandler>();
template <> ExpeditionHandler* SharedService<ExpeditionHandler>();
template <> ISoundMusic* SharedService<ISoundMusic>();
template <> GoldenDropHandler* SharedService<GoldenDropHandler>();
template <> AnalyticsEventReporter* SharedService<AnalyticsEventReporter>();
template <> GameEventsManager* SharedService<GameEventsManager>();

template <class T> T* MainRefs::Get() const {
    static_assert(
        std::apply([](auto... field) { return (IsFieldOf<T, decltype(field)> || ...); }, kServiceFields),
        "Get<T>: T is the type of one of the service reference fields");
    T* own = nullptr;
    std::apply(
        [&](auto... field) {
            auto read = [&](auto f) {
                if constexpr (IsFieldOf<T, decltype(f)>)
                    own = (this->*f).Get();
            };
            (read(field), ...);
        },
        kServiceFields);
    return own ? own : SharedService<T>();
}

// A service's creation step: store itself as the class-wide instance and report ready to Main.
template <class T> void AnnounceService(T* self);

} // namespace rh
