// The base of every character controller: the state the character's abilities read and write
// (requested movement, measured speed, grounding, knock-back) and the operations they call. The
// walking controller and the car controller derive from it and do the actual moving.
#pragma once

#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/Reflection.h"

namespace miasto {

class TopDownController : public Component {
public:
    float Gravity = -30;  // pull per second; a positive value pulls down
    bool GravityActive = true;
    float CrouchedRaycastLengthMultiplier = 1;  // length factor of the headroom ray
    Vec3 Speed;                                 // measured at the end of each frame, two decimals
    Vec3 Velocity;                              // units/s, recomputed by every stepping pass
    Vec3 VelocityLastFrame;
    bool Grounded = false;
    bool JustGotGrounded = false;
    Vec3 CurrentMovement;      // velocity asked for by the movement ability
    Vec3 CurrentDirection;     // unit direction of the last non-zero movement
    Vec3 AddedForce;           // added once by the next stepping pass
    bool FreeMovement = true;  // false: the stepping pass does nothing

    Vec3 AppliedImpact() const { return _impact; }

    virtual Vec3 ColliderCenter() const { return transform().position(); }
    virtual Vec3 ColliderBottom() const { return transform().position(); }
    virtual Vec3 ColliderTop() const { return transform().position(); }

    void awake() override;
    void lateUpdate() override;

    virtual void DetermineDirection();
    virtual void CheckIfGrounded();
    virtual void Impact(Vec3 direction, float force);
    virtual void AddForce(Vec3 movement) { AddedForce += movement; }
    virtual void SetMovement(Vec3 movement) { CurrentMovement = movement; }
    virtual void MovePosition(Vec3 newPosition) { transform().setPosition(newPosition); }
    virtual void ResizeCollider(float) {}
    virtual void ResetColliderSize() {}
    virtual bool CanGoBackToOriginalSize() { return true; }
    virtual void CollisionsOn() {}
    virtual void CollisionsOff() {}
    virtual void SetKinematic(bool) {}
    virtual void HandleFriction() {}
    virtual void Reset();

    // Speed = displacement since the last measurement over the frame time, rounded to two
    // decimals with halves to even. A frame of zero length (a pause) keeps the last value.
    void ComputeSpeed();

    static void reflect(Reflector<TopDownController>& r) {
        r.field(FIELD(Gravity))
            .field(FIELD(GravityActive))
            .field(FIELD(CrouchedRaycastLengthMultiplier))
            .field(FIELD(Speed))
            .field(FIELD(Velocity))
            .field(FIELD(VelocityLastFrame))
            .field(FIELD(Grounded))
            .field(FIELD(JustGotGrounded))
            .field(FIELD(CurrentMovement))
            .field(FIELD(CurrentDirection))
            .field(FIELD(AddedForce))
            .field(FIELD(FreeMovement));
    }

    Vec3 _positionLastFrame;
    bool _groundedLastFrame = false;

protected:
    Vec3 _impact;
};

}  // namespace miasto
