// The minimap in a corner: the streets around the player, the player as a white dot with a tick
// where it heads, parked cars, police and mission targets, placed from the scene each frame
// (north up). Which objects are cars or police is gathered again only when the scene gains,
// renames or loses objects or components, not by walking the whole city every frame. Put it on an interface element with a MapView; the settings' minimap switch shows
// or hides it, and it grows with the interface size like every element.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Reflection.h"

namespace miasto {

class Minimap : public Component {
public:
    float range = 90;                         // world units across the map
    std::string streetPrefix = "Road";        // objects named so are the streets (their scale is their size)
    std::string policeName = "Police";        // police cars
    std::string targetTag = "MissionTarget";  // where a mission wants the player
    int marksShown = 0;                       // marks on the map in the last frame
    int targetsShown = 0;                     // of which mission targets

    void start() override;
    void lateUpdate() override;

    static void reflect(Reflector<Minimap>& r) {
        r.field(FIELD(range))
            .field(FIELD(streetPrefix))
            .field(FIELD(policeName))
            .field(FIELD(targetTag))
            .field(FIELD(marksShown))
            .field(FIELD(targetsShown));
    }

private:
    struct Street {
        Vec3 centre, size;
    };
    std::vector<Street> m_streets;
    // The cars (their movers, in scene order, hover cars first) and the police, as last gathered.
    struct Tracked {
        GameObject* object;
        const Component* component;  // none for the police, marked by name
    };
    std::vector<Tracked> m_cars, m_police;
    uint64_t m_gatheredAt = UINT64_MAX;
    std::string m_gatheredPoliceName;
    void gather();
};

}  // namespace miasto
