/*
 * Builds a JSON snapshot from a live engine by reading its services in turn. dumpState gathers the
 * run-wide values and hands the loaded scene to dumpObjects, which walks the objects and their
 * components and writes each reflected field with that field's own dump function. Object
 * references in those fields pass through one shared namer, so they come out as text and not as
 * raw handles. Each call builds a fresh document, so several can be taken during one run.
 */
#include "platform/engine/Dump.h"

#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/scene/Component.h"
#include "platform/scene/ReflectionImpl.h"

namespace miasto {

namespace {
// Gives a referenced object's id, or its path when the id is empty. A handle that no longer
// resolves becomes null.
struct IdOrPath : RefNamer {
    nlohmann::json name(Handle h) const override {
        auto* o = static_cast<GameObject*>(HandleTable::instance().get(h));
        if (!o) return nullptr;
        return o->id().empty() ? json(o->path()) : json(o->id());
    }
};
}  // namespace

json dumpObjects(Scene& scene) {
    IdOrPath namer;
    json objects = json::array();
    for (GameObject* o : scene.objects()) {
        if (o->isDestroyed()) continue;
        json jo;
        jo["id"] = o->id().empty() ? json(nullptr) : json(o->id());
        jo["name"] = o->name();
        jo["path"] = o->path();
        jo["active"] = o->activeSelf();
        jo["activeInHierarchy"] = o->activeInHierarchy();
        jo["tag"] = o->tag();
        jo["layer"] = o->layer();
        json pos, rot;
        FieldTraits<Vec3>::dump(o->transform().position(), pos, namer);
        FieldTraits<Quat>::dump(o->transform().rotation(), rot, namer);
        jo["position"] = pos;
        jo["rotation"] = rot;
        json comps = json::array();
        for (const auto& c : o->components()) {
            if (c->destroyed()) continue;
            json fields = json::object();
            for (const FieldInfo* f : c->typeInfo().fields()) {
                json v;
                f->dump(*c, v, namer);
                fields[f->name] = std::move(v);
            }
            comps.push_back({{"type", c->typeName()}, {"enabled", c->enabled()}, {"fields", std::move(fields)}});
        }
        jo["components"] = std::move(comps);
        objects.push_back(std::move(jo));
    }
    return objects;
}

json dumpState(Engine& engine) {
    json d;
    Scene* scene = engine.scene();
    d["scene"] = scene ? json(scene->name()) : json(nullptr);
    d["frame"] = engine.framesRun();
    d["time"] = engine.elapsed();
    d["scenesLoaded"] = engine.scenesLoaded();
    d["quit"] = engine.quitRequested();
    // Made an object explicitly, because a default json value is null and an empty profile would
    // print as null instead of {}. The lists below start as arrays for the same reason.
    json profile = json::object();
    for (auto& [k, v] : engine.store().all()) profile[k] = v;
    d["profile"] = profile;
    // With no scene the key stays and holds an empty list, while the scene name above is null.
    d["objects"] = scene ? dumpObjects(*scene) : json::array();
    json log = json::array();
    for (const LogLine& l : logging::captured())
        log.push_back({{"level", logging::levelName(l.level)}, {"text", l.text}});
    d["log"] = log;
    GamesService& g = engine.games();
    json scores = json::array();
    for (auto& s : g.scores()) scores.push_back({{"leaderboard", s.leaderboard}, {"score", s.score}});
    json achievements = json::array();
    for (auto& a : g.unlocked()) achievements.push_back(a.id);
    d["services"] = {
        {"signedIn", g.signedIn()}, {"achievements", achievements}, {"scores", scores}, {"screens", g.screens()}};
    json shown = json::array();
    for (auto& s : engine.ads().shown())
        shown.push_back({{"placement", s.placement}, {"result", adResultName(s.result)}});
    d["ads"] = {{"shown", shown}};
    json sounds = json::array();
    for (const SoundEvent& e : engine.audio().events()) {
        // Stop and pitch events are left out, so a clip that is played, repitched and stopped does
        // not show up as three sounds.
        if (e.kind == SoundEvent::Kind::Stop || e.kind == SoundEvent::Kind::Pitch) continue;
        sounds.push_back({{"clip", e.clip}, {"volume", detail::cleanFloat(e.volume)}, {"object", e.object}});
    }
    d["sounds"] = sounds;
    return d;
}

}  // namespace miasto
