/*
 * Enters seven survivor components into the shared type registry, each under a string that equals
 * its class name. The calls hand over only a type and its name, so a class renamed in code keeps
 * its registered name until the string here changes too.
 */
#include "survivors/SurvivorTypes.h"

#include "platform/reflect/TypeRegistry.h"
#include "sources/AbstractResourceProducer.h"
#include "survivors/AbstractResourceCollector.h"
#include "survivors/CampEntrance.h"
#include "survivors/FootStepPath.h"
#include "survivors/HumanCollector.h"
#include "survivors/HumanCraft.h"
#include "survivors/ResourceManager.h"
#include "survivors/Zombie.h"

namespace rh {

void RegisterSurvivorTypes() {
    auto& r = TypeRegistry::Instance();
    r.RegisterComponent<ResourceManager>("ResourceManager");
    r.RegisterComponent<AbstractResourceCollector>("AbstractResourceCollector");
    r.RegisterComponent<HumanCollector>("HumanCollector");
    r.RegisterComponent<Zombie>("Zombie");
    r.RegisterComponent<HumanCraft>("HumanCraft");
    r.RegisterComponent<CampEntrance>("CampEntrance");
    r.RegisterComponent<FootStepPath>("FootStepPath");
}

} // namespace rh
