// A component that samples the input every frame and notes the operations called on it.
#pragma once

#include <string>
#include <vector>

#include "platform/input/Input.h"
#include "platform/scene/TestComponents.h"
#include "platform/scene/TestWorld.h"

namespace miasto::test {

struct InputSample {
    uint64_t frame;
    bool held, down, up;
    float axis;
    bool keyHeld, keyDown, keyUp;
    bool downInStep;  // "Jump" read as down by a physics step of this frame
};

// The vector is a single static shared by everything in the test binary and nothing here empties
// it, so a test clears it before a run whose samples it counts or compares.
inline std::vector<InputSample>& samples() {
    static std::vector<InputSample> s;
    return s;
}

class Probe : public Component {
public:
    bool sawDownInStep = false;
    // A frame may run several physics steps before update, so the flag is ORed: one step that saw
    // the press is enough. update copies it into the sample and then resets it.
    void fixedUpdate() override { sawDownInStep |= services().input->getButtonDown("Jump"); }
    void update() override {
        Input& in = *services().input;
        samples().push_back({time().frameCount, in.getButton("Auto"), in.getButtonDown("Auto"), in.getButtonUp("Auto"),
                             in.getAxis("Vertical"), in.getKey("w"), in.getKeyDown("w"), in.getKeyUp("w"),
                             sawDownInStep});
        sawDownInStep = false;
    }
    void Ping() { events().push_back("ping@" + std::to_string(time().frameCount)); }
    void Note(std::string text) { events().push_back(text + "@" + std::to_string(time().frameCount)); }
    void WaitASecond() { startCoroutine(waitASecond()); }
    Seq waitASecond() {
        events().push_back("wait@" + std::to_string(time().frameCount));
        co_await WaitSeconds{1};
        events().push_back("waited@" + std::to_string(time().frameCount));
    }
    static void reflect(Reflector<Probe>& r) { r.op(OP(Ping)).op(OP(Note)).op(OP(WaitASecond)); }
};

// Call this before parsing a script or loading a scene that names Probe, since both look the type
// up by that name.
inline void registerProbe() {
    registerTestedTypes();
    registerTestComponents();
    TypeRegistry::instance().add<Probe>("Probe");
}

}  // namespace miasto::test
