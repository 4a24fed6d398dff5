#pragma once

namespace rh {

// Registers RequiredResourcesSO, StorageSO, ResourceProducerSO and CollectorSO under their own names.
// Calling it again changes nothing.
void RegisterConfigAssets();

} // namespace rh
