// Components that exist only in the test programs: they write what the frame loop does to them
// into one shared list of events, so a test can compare the order with the rules.
#pragma once

#include <string>
#include <vector>

#include "platform/scene/ReflectionImpl.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Seq.h"

namespace miasto::test {

inline std::vector<std::string>& events() {
    static std::vector<std::string> e;
    return e;
}

inline std::vector<std::string> eventsMatching(const std::string& part) {
    std::vector<std::string> out;
    for (const auto& e : events())
        if (e.find(part) != std::string::npos) out.push_back(e);
    return out;
}

// Logs every lifecycle hook as "<label or object name>.<hook>".
class Recorder : public Component {
public:
    std::string label;
    int value = 0;
    bool sequences = false;  // also run one sequence per resume point
    int startValue = -1;
    int fixedCount = 0;

    std::string who() const { return label.empty() ? gameObject().name() : label; }
    void log(const std::string& hook) { events().push_back(who() + "." + hook); }

    void awake() override { log("awake"); }
    void onEnable() override { log("onEnable"); }
    void onDisable() override { log("onDisable"); }
    void start() override {
        startValue = value;
        log("start");
        if (sequences) {
            startCoroutine(everyFrame());
            startCoroutine(everyFixedStep());
            startCoroutine(everyEndOfFrame());
        }
    }
    void fixedUpdate() override {
        ++fixedCount;
        log("fixed");
    }
    void update() override { log("update"); }
    void lateUpdate() override { log("late"); }
    void endOfFrame() override { log("end"); }
    void onDestroy() override { log("onDestroy"); }
    void Mark() { log("mark"); }

    Seq everyFrame() {
        for (;;) {
            co_await NextFrame{};
            log("seqFrame");
        }
    }
    Seq everyFixedStep() {
        for (;;) {
            co_await NextFixedStep{};
            log("seqFixed");
        }
    }
    Seq everyEndOfFrame() {
        for (;;) {
            co_await WaitEndOfFrame{};
            log("seqEnd");
        }
    }

    static void reflect(Reflector<Recorder>& r) {
        r.field(FIELD(label)).field(FIELD(value)).field(FIELD(sequences)).op(OP(Mark));
    }
};

enum class WaitMode { Seconds, FixedStep, Frame };
inline auto enumNames(WaitMode) { return std::array{"Seconds", "FixedStep", "Frame"}; }

// Starts one sequence at its start: logs "W.begin@F", waits, optionally reaches through `target`,
// then logs "W.resume@F" (F is the frame number).
class Waiter : public Component {
public:
    WaitMode mode = WaitMode::Seconds;
    float seconds = 0;
    bool reach = false;
    Ref<GameObject> target;
    bool inStart = false;

    void log(const std::string& what) {
        events().push_back(gameObject().name() + "." + what + "@" + std::to_string(time().frameCount));
    }
    void start() override {
        inStart = true;
        startCoroutine(run());
        inStart = false;
    }
    Seq run() {
        log(inStart ? "begin-in-start" : "begin");
        if (mode == WaitMode::Seconds)
            co_await WaitSeconds{seconds};
        else if (mode == WaitMode::FixedStep)
            co_await NextFixedStep{};
        else
            co_await NextFrame{};
        if (reach) log("reached-" + target->name());
        log("resume");
    }

    static void reflect(Reflector<Waiter>& r) {
        r.field(FIELD(mode)).field(FIELD(seconds)).field(FIELD(reach)).field(FIELD(target));
    }
};

// Reaches through its reference every frame.
class Reacher : public Component {
public:
    Ref<GameObject> target;
    void update() override { events().push_back("reacher saw " + target->name()); }
    static void reflect(Reflector<Reacher>& r) { r.field(FIELD(target)); }
};

// One field of each kind a scene file can set.
class Holder : public Component {
public:
    int count = 7;
    float speed = 1.5f;
    bool flag = false;
    std::string note = "plain";
    Vec3 offset;
    Ref<GameObject> part;
    Ref<GameObject> outside;
    Ref<Recorder> recorder;
    std::vector<Ref<GameObject>> parts;
    static void reflect(Reflector<Holder>& r) {
        r.field(FIELD(count))
            .field(FIELD(speed))
            .field(FIELD(flag))
            .field(FIELD(note))
            .field(FIELD(offset))
            .field(FIELD(part))
            .field(FIELD(outside))
            .field(FIELD(recorder))
            .field(FIELD(parts));
    }
};

inline void registerTestComponents() {
    auto& t = TypeRegistry::instance();
    t.add<Recorder>("Recorder");
    t.add<Waiter>("Waiter");
    t.add<Reacher>("Reacher");
    t.add<Holder>("Holder");
}

}  // namespace miasto::test
