/*
 * Draws entries from a weighted table and spawns their copies with a push. Play stores the
 * position, SpawnLoot makes the picks, PickEntry turns each draw into an index, and Spawn places
 * one copy. The draws rely on LootObjectWeightTotal, which Initialize sums once, so weights
 * changed later need another Initialize.
 */
#include "platform/framework/LootDropsFeedback.h"

#include "platform/core/Random.h"
#include "platform/framework/LootEntryTraits.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/Scene.h"

namespace miasto {

void LootDropsFeedback::reflect(Reflector<LootDropsFeedback>& r) {
    r.field(FIELD(ListOfLootToInstantiate))
        .field(FIELD(minimumNumberOfLootToSpawn))
        .field(FIELD(maximumNumberOfLootToSpawn))
        .field(FIELD(LootPositionOffset))
        .field(FIELD(wyrzucaczLudzi))
        .field(FIELD(lootSpawnForceMaxRadius))
        .field(FIELD(extraForceToPickup))
        .field(FIELD(extraForceToPickupRadius))
        .field(FIELD(forceMode))
        .field(FIELD(LootObjectWeightTotal))
        .field(FIELD(LastSpawned));
}

void LootDropsFeedback::Initialize() {
    m_initialized = true;
    if (ListOfLootToInstantiate.empty()) return;
    LootObjectWeightTotal = 0;
    for (const LootEntry& e : ListOfLootToInstantiate) LootObjectWeightTotal += e.weightedChance;
}

// Subtracts weights until the draw goes negative. With weights 5, 3 and 2, a draw of 6 becomes 1,
// then -2, and picks index 1; draws 0 to 4 pick index 0. A draw at or above the sum gives -1.
int LootDropsFeedback::PickEntry(int r) const {
    // The first entry whose share the draw falls in, so the last entry gets its whole weight too.
    for (size_t i = 0; i < ListOfLootToInstantiate.size(); ++i) {
        r -= ListOfLootToInstantiate[i].weightedChance;
        if (r < 0) return int(i);
    }
    return -1;
}

void LootDropsFeedback::SpawnLoot() {
    // Covers a Play that comes before start().
    if (!m_initialized) Initialize();
    Random& random = *services().random;
    const int picks = random.range(minimumNumberOfLootToSpawn, maximumNumberOfLootToSpawn);
    for (int p = 0; p < picks; ++p) {
        if (LootObjectWeightTotal <= 0) return;
        const int entry = PickEntry(random.range(0, LootObjectWeightTotal));
        if (entry < 0) continue;
        const LootEntry& e = ListOfLootToInstantiate[size_t(entry)];
        if (GameObject* original = e.Loot.get())
            for (int i = 0; i < e.amount; ++i) Spawn(*original, m_playPosition);
    }
}

void LootDropsFeedback::Spawn(GameObject& original, Vec3 position) {
    Random& random = *services().random;
    // LootPositionOffset applies only to the play position, not to wyrzucaczLudzi.
    Vec3 at = wyrzucaczLudzi ? wyrzucaczLudzi->transform().position() : position + LootPositionOffset;
    Vec3 scatter;
    // Redraws until the point lies within the unit sphere, which keeps the scatter even in all
    // directions: (0.9, 0.9, 0.9) has squared length 2.43 and is rejected.
    do scatter = {random.range(-1.0f, 1.0f), random.range(-1.0f, 1.0f), random.range(-1.0f, 1.0f)};
    while (scatter.sqrLength() > 1);
    at += scatter * lootSpawnForceMaxRadius;
    GameObject* copy = scene().instantiate(original, at, original.transform().rotation());
    copy->setActive(true);
    LastSpawned = copy;
    // The push starts from this component's own position, wherever the copy appeared.
    if (Rigidbody* body = copy->getComponent<Rigidbody>())
        body->addExplosionForce(extraForceToPickup, transform().position(), extraForceToPickupRadius, 1.0f, forceMode);
}

void LootDropsFeedback::Play(Vec3 position, float) {
    if (!Active) return;
    m_playPosition = position;
    SpawnLoot();
}

}  // namespace miasto
