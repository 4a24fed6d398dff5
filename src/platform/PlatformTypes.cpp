/*
 * Makes the platform's component types known by name and fills an engine with the systems that run
 * them. The component names go into the one shared type registry, while the systems belong to the
 * engine passed in, which takes each by unique_ptr. AddSystem calls run from pointer events
 * through to drawing, and their sequence here is the only place that sets that order.
 */
#include "platform/PlatformTypes.h"

#include "platform/animation/AnimationSystem.h"
#include "platform/animation/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/effects/EffectsSystem.h"
#include "platform/effects/LineRenderer.h"
#include "platform/effects/Outline.h"
#include "platform/effects/ParticleSystem.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavMeshModifier.h"
#include "platform/navigation/NavMeshObstacle.h"
#include "platform/navigation/NavMeshSurface.h"
#include "platform/navigation/recast/RecastNavigation.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/ShapeRenderer.h"
#include "platform/services/ServiceLocator.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/UiTypes.h"

namespace rh {

// The names are literals, so renaming a C++ class leaves its registered name as it was until the
// string is edited too.
void RegisterPlatformComponents() {
    auto& r = TypeRegistry::Instance();
    r.RegisterComponent<BoxCollider>("BoxCollider");
    r.RegisterComponent<SphereCollider>("SphereCollider");
    r.RegisterComponent<CapsuleCollider>("CapsuleCollider");
    r.RegisterComponent<Rigidbody>("Rigidbody");
    r.RegisterComponent<NavMeshAgent>("NavMeshAgent");
    r.RegisterComponent<NavMeshObstacle>("NavMeshObstacle");
    r.RegisterComponent<NavMeshSurface>("NavMeshSurface");
    r.RegisterComponent<NavMeshModifier>("NavMeshModifier");
    r.RegisterComponent<Camera>("Camera");
    r.RegisterComponent<AudioSource>("AudioSource");
    r.RegisterComponent<Animator>("Animator");
    r.RegisterComponent<ParticleSystem>("ParticleSystem");
    r.RegisterComponent<LineRenderer>("LineRenderer");
    r.RegisterComponent<Outline>("Outline");
    r.RegisterComponent<ShapeRenderer>("ShapeRenderer");
    RegisterUiComponents();
}

// The back ends come by value because their pointers are moved out one by one; one set serves one
// engine.
void AddPlatformSystems(Engine& engine, PlatformBackends backends) {
    // An empty pointer leaves the engine's present screen-sleep service in place instead of
    // overwriting it with null.
    if (backends.screenSleep)
        engine.services().SetScreenSleep(std::move(backends.screenSleep));
    engine.AddSystem(std::make_unique<EventSystem>(engine));
    engine.AddSystem(std::make_unique<PhysicsSystem>(engine));
    // A supplied navigation system replaces RecastNavigation; the two are not added together.
    if (backends.navigation)
        engine.AddSystem(std::move(backends.navigation));
    else
        engine.AddSystem(std::make_unique<RecastNavigation>());
    engine.AddSystem(std::make_unique<AnimationSystem>());
    engine.AddSystem(std::make_unique<EffectsSystem>());
    // Passed on even when empty, so the constructor has to accept null.
    engine.AddSystem(std::make_unique<AudioSystem>(std::move(backends.audio)));
    engine.AddSystem(
        std::make_unique<RenderSystem>(std::move(backends.renderer), backends.width, backends.height));
}

} // namespace rh
