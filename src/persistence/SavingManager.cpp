#include "persistence/SavingManager.h"

namespace rh {

void SavingManager::StartLoadData() {
    isLoaded = true;
}

} // namespace rh
