#pragma once
// AnnounceService, for the services' own .cpp files.
#include "core/IReadyRegistry.h"
#include "core/MainRefs.h"
#include "platform/scene/Scene.h"

namespace rh {

template <class T> void AnnounceService(T* self) {
    T::shared.Set(self->template RefAs<T>());
    // The registry may not be created yet when another service wakes: look it up in the scene.
    IReadyRegistry* registry =
        self->gameObject().scene() ? self->scene().template FindObjectOfType<IReadyRegistry>() : nullptr;
    if (registry)
        registry->AddReadySharedObject(self);
}

} // namespace rh
