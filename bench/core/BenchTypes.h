// Component types used only by the core benchmarks, and their bare counterparts: the same work in
// plain classes with a virtual call and nothing of the scene around them.
#pragma once

#include <string>

#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/Reflection.h"
#include "platform/scene/Seq.h"

namespace miasto::bench {

// Four types so a mixed list has four call targets; the amounts differ so the compiler cannot fold
// the four bodies into one function.
template <int K> class BenchTick : public Component {
public:
    int count = 0;
    void update() override { count += K; }
};

class BenchSeqOwner : public Component {
public:
    int count = 0;
    Seq everyFrame() {
        for (;;) {
            ++count;
            co_await NextFrame{};
        }
    }
    Seq sleep(double seconds) {
        for (;;) {
            ++count;
            co_await WaitSeconds{seconds};
        }
    }
};

// The load benchmark's components: a few plain fields, and references to other objects.
class BenchMover : public Component {
public:
    float speed = 0;
    Vec3 direction{0, 0, 1};
    int lane = 0;
    std::string label;
    static void reflect(Reflector<BenchMover>& r) {
        r.field(FIELD(speed)).field(FIELD(direction)).field(FIELD(lane)).field(FIELD(label));
    }
};

class BenchLink : public Component {
public:
    Ref<GameObject> target;
    Ref<BenchMover> mover;
    float weight = 1;
    bool looped = false;
    static void reflect(Reflector<BenchLink>& r) {
        r.field(FIELD(target)).field(FIELD(mover)).field(FIELD(weight)).field(FIELD(looped));
    }
};

struct BareBase {
    virtual ~BareBase() = default;
    virtual void update() = 0;
};

template <int K> struct BareTick : BareBase {
    int count = 0;
    void update() override { count += K; }
};

void registerBenchTypes();

}  // namespace miasto::bench
