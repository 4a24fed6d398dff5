#pragma once
// AnnounceService, for the services' own .cpp files.
#include "core/world/Main.h"
#include "platform/scene/Scene.h"

namespace rh {

template <class T> void AnnounceService(T* self) {
    T::shared = self->template RefAs<T>();
    // Main may not be created yet when another service wakes: look it up in the scene.
    Main* main = self->gameObject().scene() ? self->scene().template FindObjectOfType<Main>() : nullptr;
    if (main)
        main->AddReadySharedObject(self);
}

} // namespace rh
