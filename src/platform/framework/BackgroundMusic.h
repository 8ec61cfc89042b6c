// The background music: a list of tracks played in a loop through the sound manager; the car
// radio button steps to the next track (at most once a second). In a scene with cars the music is
// stopped when the scene starts.
#pragma once

#include <string>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Reflection.h"

namespace miasto {

class AudioSource;
class Seq;
class SoundManager;

class BackgroundMusic : public Component {
public:
    std::vector<std::string> SoundClip;  // the tracks
    int clipnumber = 0;
    int allclipnumber = 0;
    bool blokada = false;       // the track change is locked for a second after a change
    bool ScenazAutami = false;  // a scene with cars: the music stops at start
    Ref<GameObject> SoundControl;
    Ref<SoundManager> _SoundManager;
    Ref<AudioSource> _source;
    std::string RadioButton = "Radio";  // the input button that works the radio

    void start() override;
    void update() override;
    void ChangeClip();
    void StopMusic();

    static void reflect(Reflector<BackgroundMusic>& r);

private:
    Seq Blokowacz();
};

}  // namespace miasto
