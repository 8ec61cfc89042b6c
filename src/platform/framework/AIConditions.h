// The framework's own AI conditions, for brains written in scenes.
#pragma once

#include <string>

#include "platform/core/Math.h"
#include "platform/framework/AICondition.h"
#include "platform/scene/LayerMask.h"

namespace miasto {

// True once the brain has been in its state for a time drawn between the two bounds on entry.
class AIConditionTimeInState : public AICondition {
public:
    float AfterTimeMin = 2;  // seconds
    float AfterTimeMax = 2;  // seconds
    float _randomTime = 2;   // the time drawn for this visit of the state

    void Initialization() override;
    void OnEnterState() override;
    bool Check() override;

    static void reflect(Reflector<AIConditionTimeInState>& r) {
        r.field(FIELD(AfterTimeMin)).field(FIELD(AfterTimeMax)).field(FIELD(_randomTime));
    }

private:
    void draw();
};

enum class ComparisonModes { StrictlyLowerThan, LowerThan, Equals, GreaterThan, StrictlyGreaterThan };
inline auto enumNames(ComparisonModes) {
    return std::array{"StrictlyLowerThan", "LowerThan", "Equals", "GreaterThan", "StrictlyGreaterThan"};
}

// Compares the distance to the brain's target with Distance; false without a target.
class AIConditionDistanceToTarget : public AICondition {
public:
    ComparisonModes ComparisonMode = ComparisonModes::LowerThan;
    float Distance = 5;  // units

    bool Check() override;

    static void reflect(Reflector<AIConditionDistanceToTarget>& r) {
        r.field(FIELD(ComparisonMode)).field(FIELD(Distance));
    }
};

// True while the target exists, is switched on and, when it has a health, has hit points left.
class AIConditionTargetIsAlive : public AICondition {
public:
    bool Check() override;
};

// Looks for something of TargetLayerMask (and TargetTag, when set) within Radius and, with
// ObstacleDetection, in plain sight past ObstacleMask; the nearest one seen becomes the brain's
// target. Nothing seen leaves the target as it was.
class AIConditionDetectTargetRadius3D : public AICondition {
public:
    float Radius = 3;            // units
    Vec3 DetectionOriginOffset;  // from the character's position
    LayerMask TargetLayerMask = LayerMask::none();
    std::string TargetTag;          // empty: any tag
    bool ObstacleDetection = true;  // the line of sight must be clear
    LayerMask ObstacleMask = LayerMask::none();
    bool CanTargetSelf = false;

    bool Check() override;

    static void reflect(Reflector<AIConditionDetectTargetRadius3D>& r) {
        r.field(FIELD(Radius))
            .field(FIELD(DetectionOriginOffset))
            .field(FIELD(TargetLayerMask))
            .field(FIELD(TargetTag))
            .field(FIELD(ObstacleDetection))
            .field(FIELD(ObstacleMask))
            .field(FIELD(CanTargetSelf));
    }
};

}  // namespace miasto
