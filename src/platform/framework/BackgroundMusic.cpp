/*
 * Gives its object a looping audio source and has the scene's sound manager play it. Each frame
 * the radio button is polled; a press swaps the clip on that same source, hands it to the manager
 * again and locks further changes until a coroutine lifts the lock.
 */
#include "platform/framework/BackgroundMusic.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/framework/SoundManager.h"
#include "platform/input/Input.h"
#include "platform/scene/ReflectionImpl.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Seq.h"

namespace miasto {

void BackgroundMusic::reflect(Reflector<BackgroundMusic>& r) {
    r.field(FIELD(SoundClip))
        .field(FIELD(clipnumber))
        .field(FIELD(allclipnumber))
        .field(FIELD(blokada))
        .field(FIELD(ScenazAutami))
        .field(FIELD(SoundControl))
        .field(FIELD(_SoundManager))
        .field(FIELD(_source))
        .field(FIELD(RadioButton))
        .op(OP(ChangeClip))
        .op(OP(StopMusic));
}

void BackgroundMusic::start() {
    // Counted from the list, so a value set in the scene is overwritten.
    allclipnumber = int(SoundClip.size());
    clipnumber = mathf::clamp(clipnumber, 0, allclipnumber);
    // Without tracks no source is made here, and ChangeClip() returns early for want of one.
    if (SoundClip.empty()) {
        logging::warning(describe() + ": no tracks, no music");
        return;
    }
    AudioSource* source = gameObject().addComponent<AudioSource>();
    source->playOnAwake = false;
    source->loop = true;
    source->clip = SoundClip.front();
    _source = source;
    // Even in a scene with cars the source is ready by now, so the radio button can start the
    // music later.
    if (!ScenazAutami) {
        if (SoundManager* m = SoundManager::find(scene())) m->PlayBackgroundMusic(source, true);
    } else {
        StopMusic();
    }
}

void BackgroundMusic::update() {
    Input* in = services().input;
    if (in && !RadioButton.empty() && in->getButtonDown(RadioButton)) ChangeClip();
}

void BackgroundMusic::ChangeClip() {
    if (blokada || !_source) return;
    // Wraps after the last track: with three tracks the number goes 0, 1, 2, 0.
    clipnumber = clipnumber + 1 >= allclipnumber ? 0 : clipnumber + 1;
    _source->clip = SoundClip[size_t(clipnumber)];
    if (SoundManager* m = SoundManager::find(scene())) m->PlayBackgroundMusic(_source.get(), true);
    blokada = true;
    startCoroutine(Blokowacz());
}

Seq BackgroundMusic::Blokowacz() {
    co_await WaitSeconds{1};
    blokada = false;
}

void BackgroundMusic::StopMusic() {
    SoundControl = scene().findWithTag("SoundManager");
    // When no tagged object is found, a manager already held is kept and still told to stop.
    if (GameObject* o = SoundControl.get()) _SoundManager = o->getComponent<SoundManager>();
    if (SoundManager* m = _SoundManager.get()) m->StopBackgroundMusic();
}

}  // namespace miasto
