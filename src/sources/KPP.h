#pragma once
#include "economy/SimpleCraftItem.h"

#include <string>

namespace rh {

class KPPResourceProducer;

// The checkpoint: a building whose salesman sells building material and parts for food or fuel. It is
// placed built and never offers an upgrade; its stock follows its level.
class KPP : public SimpleCraftItem {
public:
    Ref<KPPResourceProducer> kppResourceProducer; // its stock
    Ref<GameObject> spawnPoint;                   // where bought goods are put down
    Ref<GameObject> salesman;
    Ref<GameObject> helpIconPoint;

    // What one sale did: the goods booked and the price paid; nothing booked and nothing paid when it
    // could not be made (`why` says why).
    struct Sale {
        float buildingMaterial = 0;
        float parts = 0;
        float price = 0;
        GameObject* pile = nullptr;
        std::string why;
        explicit operator bool() const { return pile != nullptr; }
    };

    void Start() override;
    void Update() override;
    // Only a level below 0 could be raised: the checkpoint never offers an upgrade.
    bool CanIImproveLevel(const Object*) override { return level < 0; }
    void OnAssemblingCompleteProcedure() override;

    // Food or fuel per unit of goods, from the asset of the goods' pile template; 0 when it has none.
    float ExchangeRate(ResourceType payWith) const;
    // The price of `goods` units paid with `payWith`, rounded up.
    float Price(float goods, ResourceType payWith) const;
    // A whole sale: the amounts are cut to the stock, the price is taken from a storage that holds it,
    // the sale is booked on the stock and the goods are put down as a pile.
    Sale Trade(float buildingMaterial, float parts, ResourceType payWith);
    // Books the goods on the stock (at most what it holds) and puts the booked goods down as one pile.
    GameObject* GenerateResources(float buildingMaterialsCount, float partsCount);

    template <class V> static void Fields(V& v) {
        SimpleCraftItem::Fields(v);
        v("kppResourceProducer", &KPP::kppResourceProducer);
        v("spawnPoint", &KPP::spawnPoint);
        v("salesman", &KPP::salesman);
        v("helpIconPoint", &KPP::helpIconPoint);
    }

private:
    void FollowLevel();
};

} // namespace rh
