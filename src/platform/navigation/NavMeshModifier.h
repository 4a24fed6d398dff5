#pragma once
#include "platform/navigation/NavMeshTypes.h"
#include "platform/reflect/Fields.h"
#include "platform/scene/Component.h"

#include <algorithm>
#include <vector>

namespace rh {

// Changes how the geometry under its object is built: another area, or left out of the build.
class NavMeshModifier : public Component {
public:
    bool overrideArea = false;
    int area = NavMesh::WalkableArea;
    bool ignoreFromBuild = false;
    // Agent types it applies to; -1 in the list means every type.
    std::vector<int> affectedAgents{-1};

    bool AffectsAgentType(int agentTypeID) const {
        return std::find(affectedAgents.begin(), affectedAgents.end(), -1) != affectedAgents.end() ||
               std::find(affectedAgents.begin(), affectedAgents.end(), agentTypeID) != affectedAgents.end();
    }

    template <class V> static void Fields(V& v) {
        v("overrideArea", &NavMeshModifier::overrideArea);
        v("area", &NavMeshModifier::area);
        v("ignoreFromBuild", &NavMeshModifier::ignoreFromBuild);
        v("affectedAgents", &NavMeshModifier::affectedAgents);
    }
};

} // namespace rh
