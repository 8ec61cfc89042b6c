// A small mission scene: the social level display, the guidance arrow, the message panel, the
// timer, three gates, a marker and a hover car whose door scripts are switched off, so a test
// sets their Autodziala by hand. Missions are added by the tests themselves.
#pragma once

#include "platform/scene/TestWorld.h"

namespace miasto::test {

inline json textObj(const std::string& id) {
    return {{"id", id}, {"name", id}, {"components", {{{"type", "RectTransform"}}, {{"type", "Text"}}}}};
}

inline json missionScene(const json& missions) {
    json objects = {
        {{"id", "sp"},
         {"name", "SocialPass"},
         {"tag", "SocialPass"},
         {"components", {{{"type", "SocialPassLevel"}, {"Poziom", {{"ref", "spText"}}}}}},
         {"children", {textObj("spText")}}},
        {{"id", "arrow"},
         {"name", "Arrow"},
         {"components", {{{"type", "NavigationArrows"}, {"Strzalka1", {{"ref", "arrowModel"}}}}}},
         {"children", {{{"id", "arrowModel"}, {"name", "ArrowModel"}}}}},
        {{"id", "info"}, {"name", "MissionInfo"}, {"active", false}, {"children", {textObj("title"), textObj("body")}}},
        {{"id", "timer"}, {"name", "Timer"}, {"children", {textObj("timerText"), textObj("recordText")}}},
        {{"id", "g1"}, {"name", "Gate1"}, {"position", {10, 0, 0}}},
        {{"id", "g2"}, {"name", "Gate2"}, {"position", {20, 0, 0}}},
        {{"id", "g3"}, {"name", "Gate3"}, {"position", {30, 0, 0}}},
        {{"id", "icon"}, {"name", "MissionIcon"}},
        {{"id", "car"},
         {"name", "HoverCar"},
         {"components",
          {{{"type", "CharacterEnterCar"}, {"enabled", false}}, {{"type", "Prawedrzwiskrypt"}, {"enabled", false}}}}},
        {{"id", "wcar"},
         {"name", "WheeledCar"},
         {"components",
          {{{"type", "CharacterEnterCarKola"}, {"enabled", false}},
           {{"type", "PrawedrzwiskryptKola"}, {"enabled", false}}}}},
    };
    for (const auto& m : missions) objects.push_back(m);
    return {{"name", "Missions"}, {"objects", objects}};
}

// The fields every mission of this scene shares; watch "car" (hover) or "wcar" (wheeled).
inline json missionFields(const std::string& type, const std::string& car) {
    json m = {{"type", type},
              {"MissionInfo", {{"ref", "info"}}},
              {"MissionIcon", {{"ref", "icon"}}},
              {"MissionTitle", {{"ref", "title"}}},
              {"MissionText", {{"ref", "body"}}},
              {"MyTextTitle", "Race"},
              {"MyTextArea", "Three gates"},
              {"MyTextYouWin", "Won"},
              {"MyTextAreaWin", "Paid"},
              {"Gather1", {{"ref", "g1"}}},
              {"Gather2", {{"ref", "g2"}}},
              {"Gather3", {{"ref", "g3"}}},
              {"WartoscWygranej", 500},
              {"SetSocialLevel", 1},
              {"_NavigationArrows", {{"ref", "arrow"}}}};
    if (car == "car") {
        m["autohoover"] = {{"ref", "car"}};
        m["_CharacterEnterCar"] = {{"ref", "car"}};
        m["_Prawedrzwiskrypt"] = {{"ref", "car"}};
    } else {
        m["autozkolami"] = {{"ref", "wcar"}};
        m["_CharacterEnterCarKola"] = {{"ref", "wcar"}};
        m["_PrawedrzwiskryptKola"] = {{"ref", "wcar"}};
    }
    return m;
}

}  // namespace miasto::test
