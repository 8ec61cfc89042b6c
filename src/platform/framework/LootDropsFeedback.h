// Effect: throws copies out where it plays, picked from a weighted loot table: between the
// minimum (included) and the maximum (excluded) number of picks, each pick a copy or several of
// one entry, scattered a little and pushed away from the effect.
#pragma once

#include <vector>

#include "platform/framework/Feedback.h"
#include "platform/physics/PhysicsTypes.h"

namespace miasto {

struct LootEntry {
    Ref<GameObject> Loot;  // copied
    int amount = 1;        // copies per pick
    int weightedChance = 1;
};

class LootDropsFeedback : public Feedback {
public:
    std::vector<LootEntry> ListOfLootToInstantiate;
    int minimumNumberOfLootToSpawn = 1;
    int maximumNumberOfLootToSpawn = 1;
    Vec3 LootPositionOffset;
    Ref<GameObject> wyrzucaczLudzi;  // when set, copies appear here instead
    float lootSpawnForceMaxRadius = 1;
    float extraForceToPickup = 5;
    float extraForceToPickupRadius = 5;
    ForceMode forceMode = ForceMode::Impulse;
    int LootObjectWeightTotal = 0;
    Ref<GameObject> LastSpawned;

    void start() override { Initialize(); }
    void Play(Vec3 position, float intensity) override;
    virtual void Initialize();
    // The entry a draw r in [0, total) falls on: each entry takes as many draws as its weight.
    int PickEntry(int r) const;

    static void reflect(Reflector<LootDropsFeedback>& r);

protected:
    void SpawnLoot();
    void Spawn(GameObject& original, Vec3 position);
    bool m_initialized = false;
    Vec3 m_playPosition;
};

}  // namespace miasto
