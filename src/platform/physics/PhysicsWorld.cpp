/*
 * Settings, stepping and event delivery for the world, all kept in one shared Impl. A step
 * advances Bullet by the fixed time, brings the triggers up to date and then turns the contacts
 * into events, which queue in the Impl until takeEvents() empties it. The busy count marks the
 * time a step is under way, and the work queued during it is run once the count has dropped again.
 */
#include "platform/physics/PhysicsWorld.h"

#include "platform/physics/internal/WorldImpl.h"

#include "platform/core/Assert.h"

namespace miasto {

PhysicsWorld::PhysicsWorld(const PhysicsSettings& settings) : m_impl(std::make_unique<Impl>(settings)) {
    m_impl->owner = this;
}

PhysicsWorld::~PhysicsWorld() = default;

const PhysicsSettings& PhysicsWorld::settings() const { return m_impl->settings; }

void PhysicsWorld::setGravity(Vec3 gravity) {
    Impl& w = *m_impl;
    w.settings.gravity = gravity;
    w.world->setGravity(detail::toBt(gravity));
    // Bullet hands the new gravity to awake bodies only.
    w.bodies.forEach([&](uint32_t, detail::BodyRec& b) {
        if (b.type == BodyType::Dynamic && b.useGravity) b.body->setGravity(detail::toBt(gravity));
    });
}

void PhysicsWorld::setFixedDeltaTime(float seconds) {
    Impl& w = *m_impl;
    w.settings.fixedDeltaTime = seconds;
    // Damping depends on the step length as well as on drag: drag 2 keeps 0.96 of the velocity at
    // h = 0.02 but 0.98 at 0.01.
    w.bodies.forEach([&](uint32_t, detail::BodyRec& b) { w.applyDamping(b); });
}

const LayerMatrix& PhysicsWorld::layerMatrix() const { return m_impl->matrix; }

void PhysicsWorld::setLayerMatrix(const LayerMatrix& matrix) {
    Impl& w = *m_impl;
    if (w.matrix == matrix) return;
    // The matrix is captured by value because the change may run after the caller's reference has
    // ended.
    w.deferOrRun([&w, matrix] {
        w.matrix = matrix;
        ++w.fixedSolidChanges;
        w.refilterAll();
    });
}

void PhysicsWorld::step() {
    Impl& w = *m_impl;
    MIASTO_ASSERT(w.busy == 0, "the world is not stepped from inside a step or a move");
    ++w.busy;
    const float h = w.settings.fixedDeltaTime;
    w.world->refreshBounds();  // every pose written before the step is in force for all of it
    // With zero substeps allowed, Bullet takes h as one whole step, without saving up time or
    // interpolating poses.
    w.world->stepSimulation(h, 0, h);
    ++w.steps;
    w.syncAllTriggers();
    w.contacts.update(w, w.events);
    --w.busy;
    // Must follow the decrement, so that the queued changes find the world idle.
    w.runDeferred();
}

std::vector<ContactEvent> PhysicsWorld::takeEvents() {
    std::vector<ContactEvent> out;
    out.swap(m_impl->events);
    return out;
}

void PhysicsWorld::flushEndedPairs() { m_impl->contacts.flushEnded(m_impl->events); }

uint64_t PhysicsWorld::stepCount() const { return m_impl->steps; }

void PhysicsWorld::setSkipCleanStarts(bool on) { m_impl->skipCleanStarts = on; }

uint64_t PhysicsWorld::skippedStartChecks() const { return m_impl->skippedStartChecks; }

void PhysicsWorld::setLeaveStillTriggerPairs(bool on) { m_impl->dispatcher->setLeaveStillPairs(on); }

uint64_t PhysicsWorld::stillTriggerPairsLeft() const { return m_impl->dispatcher->pairsLeftAlone(); }

}  // namespace miasto
