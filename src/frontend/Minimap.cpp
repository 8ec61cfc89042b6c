/*
 * Rebuilds the map's marks each frame in map coordinates, where 0 to 1 spans the view and the
 * player sits at 0.5, 0.5. Streets come from a list read at start, cars and police from lists
 * refreshed by gather(), and targets from a tag look-up. Marks are added in drawing order, streets
 * first and the player last.
 */
#include "frontend/Minimap.h"

#include <cmath>

#include "platform/engine/UserSettings.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Services.h"
#include "platform/ui/MapView.h"
#include "platform/ui/UiElements.h"
#include "vehicles/TopDownController3DCar.h"
#include "vehicles/WheelVehicle.h"

namespace miasto {

// The name test is a prefix match: with "Road", "Road12" counts and "MainRoad" does not.
void Minimap::start() {
    // Streets do not move: read once.
    for (GameObject* o : scene().objects())
        if (!o->isDestroyed() && o->name().rfind(streetPrefix, 0) == 0)
            m_streets.push_back({o->transform().position(), o->transform().lossyScale()});
}

// Does not test whether objects are active; lateUpdate() does so each frame, so switching a car
// off needs no new gathering.
void Minimap::gather() {
    m_cars.clear();
    m_police.clear();
    for (GameObject* o : scene().objects())
        for (const TopDownController3DCar* car : o->getComponents<TopDownController3DCar>()) m_cars.push_back({o, car});
    for (GameObject* o : scene().objects())
        for (const WheelVehicle* car : o->getComponents<WheelVehicle>()) m_cars.push_back({o, car});
    for (GameObject* o : scene().objects())
        if (o->name() == policeName) m_police.push_back({o, nullptr});
    m_gatheredAt = scene().structureVersion();
    m_gatheredPoliceName = policeName;
}

void Minimap::lateUpdate() {
    MapView* map = gameObject().getComponent<MapView>();
    if (!map) return;
    const SettingsFile* settings = services().userSettings;
    const bool shown = !settings || settings->values().minimap;
    map->setEnabled(shown);
    if (Image* frame = gameObject().getComponent<Image>()) frame->setEnabled(shown);
    // Emptied before the early return, so a hidden map or an absent player leaves no old marks or
    // counts.
    map->marks.clear();
    marksShown = targetsShown = 0;
    GameObject* player = scene().findWithTag("Player");
    if (!shown || !player) return;
    const Vec3 centre = player->transform().position();
    // Map widths per world unit. At range 90, a car 45 units east lands at x = 0.5 + 45/90 = 1,
    // the right edge. The lower limit of 1 prevents division by zero.
    const float k = 1.0f / std::max(range, 1.0f);
    // World x to the right, world z up the map.
    auto at = [&](Vec3 p) { return Vec2{0.5f + (p.x - centre.x) * k, 0.5f - (p.z - centre.z) * k}; };
    // Drops a mark whose centre is more than a tenth of the map outside the edge, 9 units at range
    // 90; the margin keeps marks that overlap the border.
    auto mark = [&](Vec3 p, float size, Color c, bool round) {
        const Vec2 m = at(p);
        if (m.x < -0.1f || m.x > 1.1f || m.y < -0.1f || m.y > 1.1f) return;
        map->marks.push_back({m, {size, size}, c, round});
    };
    // Streets skip the distance test in mark(), since a long street can cross the map while its
    // centre lies far outside.
    for (const Street& s : m_streets)
        map->marks.push_back({at(s.centre), {s.size.x * k, s.size.z * k}, {0.45f, 0.47f, 0.52f, 1}, false});

    // Must run before the lists are read. The police name is compared separately because editing
    // that field is not a change to the scene's structure.
    if (m_gatheredAt != scene().structureVersion() || m_gatheredPoliceName != policeName) gather();
    // Switched off or destroyed since they were gathered: not shown, as the scene's own look-ups.
    auto shows = [&](const GameObject* o) { return !o->isDestroyed() && o->activeInHierarchy() && o != player; };
    for (const Tracked& car : m_cars)
        if (shows(car.object) && !car.component->destroyed())
            mark(car.object->transform().position(), 0.05f, {0.3f, 0.7f, 1, 1}, false);
    for (const Tracked& police : m_police)
        if (shows(police.object)) mark(police.object->transform().position(), 0.06f, {1, 0.2f, 0.25f, 1}, true);
    for (GameObject* t : scene().findAllWithTag(targetTag)) {
        // The growth of the list is 1 or 0, so targets outside the map are not counted.
        const size_t before = map->marks.size();
        mark(t->transform().position(), 0.07f, {1, 0.85f, 0.2f, 1}, true);
        targetsShown += int(map->marks.size() - before);
    }

    // The player last, on top: a dot and a tick ahead of it.
    Vec3 ahead = player->transform().forward();
    ahead.y = 0;
    mark(centre, 0.06f, Color::white(), true);
    // Dividing by k puts the tick 0.06 of the map ahead at any range, 5.4 units at range 90. A
    // player facing straight up or down has no flat direction to normalise, so the tick is left
    // out.
    if (ahead.length() > 1e-3f) mark(centre + ahead.normalized() * (0.06f / k), 0.03f, Color::white(), true);
    marksShown = int(map->marks.size());
}

}  // namespace miasto
