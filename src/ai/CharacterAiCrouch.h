// Crouching and crawling for AI characters. A crouch is started by the crouch button of a bound
// input manager or by Crouch/CrouchStart; afterwards the main phase only picks Crouching or
// Crawling from the character's movement. Standing up is CheckExitCrouch's, when there is room.
#pragma once

#include <vector>

#include "platform/core/Math.h"
#include "platform/framework/CharacterAbility.h"

namespace miasto {

class CharacterMovement;

class CharacterAiCrouch : public CharacterAbility {
public:
    bool CrawlAuthorized = true;  // moving while crouched crawls; false crouches at speed 0
    float CrawlSpeed = 4;         // movement speed set by a crouch
    bool ResizeColliderWhenCrouched = false;
    float CrouchedColliderHeight = 1.25f;
    std::vector<Ref<GameObject>> ObjectsToOffset;
    Vec3 OffsetCrouch;
    Vec3 OffsetCrawl;
    float OffsetSpeed = 5;
    bool InATunnel = false;  // the last try to stand up found no room
    std::vector<Vec3> _objectsToOffsetOriginalPositions;

    void Initialization() override;
    void InitializeAnimatorParameters() override;
    void HandleInput() override;
    void ProcessAbility() override;
    void UpdateAnimator() override;
    virtual void Crouch();
    virtual void CrouchStart() { Crouch(); }
    virtual void OffsetObjects();
    virtual void DetermineState();
    virtual void CheckExitCrouch();

    static void reflect(Reflector<CharacterAiCrouch>& r) {
        r.field(FIELD(CrawlAuthorized))
            .field(FIELD(CrawlSpeed))
            .field(FIELD(ResizeColliderWhenCrouched))
            .field(FIELD(CrouchedColliderHeight))
            .field(FIELD(ObjectsToOffset))
            .field(FIELD(OffsetCrouch))
            .field(FIELD(OffsetCrawl))
            .field(FIELD(OffsetSpeed))
            .field(FIELD(InATunnel))
            .op(OP(Crouch))
            .op(OP(CrouchStart))
            .op(OP(CheckExitCrouch));
    }

private:
    bool crouched() const;
    float horizontalInput() const;
    CharacterMovement* movement() const;
};

}  // namespace miasto
