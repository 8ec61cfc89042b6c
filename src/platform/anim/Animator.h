// Animation state as the game sees it: named bool, float, int and trigger parameters. The windowed
// front end poses models from them; tests and the dump read them back.
#pragma once

#include <map>
#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/Reflection.h"

namespace miasto {

struct AnimatorParameters {
    std::map<std::string, float> values;       // bools read 0/1, ints as whole numbers
    std::map<std::string, int> triggerCounts;  // how many times each trigger was set
};

class Animator : public Component {
public:
    std::string controller;  // name of the animation set, for the front end
    float speed = 1;
    AnimatorParameters parameters;

    void SetBool(const std::string& name, bool v) { parameters.values[name] = v ? 1.0f : 0.0f; }
    void SetFloat(const std::string& name, float v) { parameters.values[name] = v; }
    void SetInteger(const std::string& name, int v) { parameters.values[name] = static_cast<float>(v); }
    void SetTrigger(const std::string& name) {
        parameters.values[name] = 1;
        ++parameters.triggerCounts[name];
    }
    void ResetTrigger(const std::string& name) { parameters.values[name] = 0; }
    bool GetBool(const std::string& name) const { return get(name) != 0; }
    float GetFloat(const std::string& name) const { return get(name); }
    int GetInteger(const std::string& name) const { return static_cast<int>(get(name)); }
    int triggerCount(const std::string& name) const {
        auto it = parameters.triggerCounts.find(name);
        return it == parameters.triggerCounts.end() ? 0 : it->second;
    }

    static void reflect(Reflector<Animator>& r);  // in AnimTypes.cpp, beside its parameters' format

private:
    float get(const std::string& name) const {
        auto it = parameters.values.find(name);
        return it == parameters.values.end() ? 0.0f : it->second;
    }
};

void registerAnimTypes();

}  // namespace miasto
