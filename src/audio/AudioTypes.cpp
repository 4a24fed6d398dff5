/*
 * Registers the two audio components with the type registry under the names SoundMusic and
 * SoundHelper.
 */
#include "audio/AudioTypes.h"

#include "audio/SoundHelper.h"
#include "audio/SoundMusic.h"
#include "platform/reflect/TypeRegistry.h"

namespace rh {

void RegisterAudioTypes() {
    auto& r = TypeRegistry::Instance();
    r.RegisterComponent<SoundMusic>("SoundMusic");
    r.RegisterComponent<SoundHelper>("SoundHelper");
}

} // namespace rh
