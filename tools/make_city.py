#!/usr/bin/env python3
"""Writes scenes/MiastoBeta.json, the city: its interface camera with the on-screen controls, the
level manager with the houses' points of entry, and the player. Run it after changing the layout;
the JSON it writes is committed so the game needs no Python."""
import json
import os

import city_layout

import city_cars

import city_missions
import city_night

import city_economy

import city_police

import city_shops

HOUSES = [  # house number -> where its door is (the point of entry stands in front of it)
    (1, (-24, 0, 18)), (2, (-8, 0, 18)), (3, (11, 0, 18)), (4, (24, 0, 18)), (5, (-24, 0, -18)),
]


def rect(amin, amax=None, size=(0, 0), pos=(0, 0)):
    return {"type": "RectTransform", "anchorMin": list(amin), "anchorMax": list(amax or amin),
            "sizeDelta": list(size), "anchoredPosition": list(pos)}


def label(oid, text, size=28):
    return {"id": oid, "name": "Label", "components": [rect((0, 0), (1, 1)), {"type": "Text", "text": text, "fontSize": size}]}


def pad_button(oid, name, anchor, colour, text, ops=None, active=True):
    # The word is the image's picture, so it shows and hides with the image.
    comps = [rect(anchor, size=(110, 110)), {"type": "CanvasGroup"},
             {"type": "Image", "color": colour, "cornerRadius": 55, "sprite": text}]
    if ops:
        comps.append({"type": "Button", **ops})
    obj = {"id": oid, "name": name, "components": comps}
    if not active:
        obj["active"] = False
    return obj


def im(op):
    return [{"ref": "uiCamera", "component": "InputManager", "op": op}]


def interface():
    buttons = [
        pad_button("buttonPistol", "ButtonPistol", (0.92, 0.78), [0.85, 0.25, 0.2, 0.9], "FIRE",
                   {"onPress": city_economy.fire("ShootStart"), "onRelease": city_economy.fire("ShootStop")}),
        pad_button("buttonThunder", "ButtonThunder", (0.82, 0.86), [0.95, 0.75, 0.15, 0.9], "ZAP"),
        pad_button("buttonRun", "ButtonRun", (0.92, 0.6), [0.3, 0.75, 0.35, 0.9], "RUN"),
        pad_button("buttonDoors", "ButtonDoors", (0.92, 0.78), [0.25, 0.55, 0.95, 0.9], "DOOR",
                   {"onPress": im("WejdzAuto"), "onRelease": im("OdcisnijWejdzAuto")}),
        pad_button("buttonRadio", "ButtonRadio", (0.82, 0.86), [0.6, 0.35, 0.85, 0.9], "RADIO",
                   {"onClick": city_economy.radio()}),
    ]
    gadgets = []  # the drone and shield buttons are on the HUD for every device (city_economy)
    interact = {"id": "interactButton", "name": "InteractButton",
                "components": [rect((0.92, 0.42), size=(120, 120)), {"type": "Image", "color": [1, 1, 1, 0.85], "cornerRadius": 60},
                               {"type": "Button", "onPress": im("WejdzAuto"), "onRelease": im("OdcisnijWejdzAuto")}],
                "children": [label("interactLabel", "E", 40)]}
    joystick = {"id": "joystick", "name": "Joystick",
                "components": [rect((0.13, 0.78), size=(220, 220)), {"type": "CanvasGroup"},
                               {"type": "Image", "color": [1, 1, 1, 0.25], "cornerRadius": 110},
                               {"type": "TouchJoystick", "MaxRange": 90, "onValueChanged": im("SetMovemento2")}]}
    arrows = {"id": "arrows", "name": "Arrows",
              "components": [rect((0.13, 0.78), size=(260, 220)), {"type": "CanvasGroup", "alpha": 0, "interactable": False, "blocksRaycasts": False},
                             {"type": "Image", "color": [1, 1, 1, 0.2], "cornerRadius": 20},
                             {"type": "TouchJoystick", "MaxRange": 110, "onValueChanged": im("SetMovement1")}]}
    aim = {"id": "aimStick", "name": "AimStick",
           "components": [rect((0.78, 0.6), size=(160, 160)), {"type": "Image", "color": [1, 1, 1, 0.12], "cornerRadius": 80},
                          {"type": "TouchJoystick", "MaxRange": 70, "onValueChanged": im("SetSecondaryMovement")}]}
    mission_button = {"id": "missionButton", "name": "MissionButton",
                      "components": [rect((0.06, 0.1), size=(150, 70)), {"type": "Image", "color": [0.95, 0.55, 0.15, 0.95]},
                                     {"type": "Button", "onClick": im("Misje")}],
                      "children": [label("missionLabel", "MISSIONS", 24)]}
    mission_canvas = city_missions.mission_canvas()
    touch = {"id": "touchControls", "name": "TouchControls",
             "components": [rect((0, 0), (1, 1)), {"type": "MobileOnly"}],
             "children": [joystick, arrows, aim, interact] + buttons + gadgets}
    pause = {"id": "pausePanel", "name": "PausePanel", "active": False,
             "components": [rect((0, 0), (1, 1)), {"type": "Image", "color": [0.05, 0.06, 0.1, 0.6], "cornerRadius": 0}],
             "children": [{"id": "pauseTitle", "name": "Title",
                           "components": [rect((0.5, 0.3), size=(600, 90)), {"type": "Text", "text": "Paused", "fontSize": 64}]},
                          menu_button("resumeButton", "Resume", (0.5, 0.5), [0.15, 0.55, 0.95, 1], "RESUME", "Resume"),
                          settings_button("settingsButton", (0.5, 0.63)),
                          menu_button("quitButton", "Quit", (0.5, 0.76), [0.8, 0.3, 0.3, 1], "QUIT", "Quit")]}
    service_components, service_panels = city_missions.service_panels("ui")
    return {"id": "ui", "name": "Interface",
            "components": [{"type": "Canvas"}, {"type": "PauseMenu", "panel": {"ref": "pausePanel"}},
                           {"type": "SettingsMenu", "returnTo": {"ref": "pausePanel"}}, {"type": "ControlsMenu"}] + service_components,
            "children": [touch, mission_button, mission_canvas] + city_missions.hud() + city_economy.hud()
                        + [prompt_label(), minimap(), pause] + service_panels}


def minimap():
    # North up, the player in the middle, on the left below the advert buttons; the settings switch it off.
    return {"id": "minimap", "name": "Minimap",
            "components": [rect((0, 0), size=(220, 220), pos=(130, 420)), {"type": "MapView"}, {"type": "Minimap"}]}


def prompt_label():
    # Where "E: get in" shows while the player stands at a car door (any InteractPrompt).
    return {"id": "promptLabel", "name": "PromptLabel",
            "components": [rect((0.5, 0.8), size=(420, 64)),
                           {"type": "Image", "color": [0.05, 0.06, 0.1, 0.75], "cornerRadius": 12, "raycastTarget": False, "enabled": False},
                           {"type": "PromptLabel", "label": {"ref": "promptText"}, "background": {"ref": "promptLabel"}}],
            "children": [{"id": "promptText", "name": "Text",
                          "components": [rect((0, 0), (1, 1)), {"type": "Text", "text": "", "fontSize": 32, "enabled": False}]}]}


def menu_button(oid, name, anchor, colour, text, op):
    return {"id": oid, "name": name,
            "components": [rect(anchor, size=(300, 80)), {"type": "Image", "color": colour},
                           {"type": "Button", "onClick": [{"ref": "ui", "component": "PauseMenu", "op": op}]}],
            "children": [label(oid + "Label", text, 36)]}


def settings_button(oid, anchor):
    return {"id": oid, "name": "Settings",
            "components": [rect(anchor, size=(300, 80)), {"type": "Image", "color": [0.3, 0.6, 0.4, 1]},
                           {"type": "Button", "onClick": [{"ref": "ui", "component": "SettingsMenu", "op": "Open"}]}],
            "children": [label(oid + "Label", "SETTINGS", 36)]}


def ui_camera():
    im_fields = {
        "type": "InputManager",
        "arrowsobj": {"ref": "arrows"}, "joystickobj": {"ref": "joystick"},
        "CarCamera": {"ref": "carCamera"}, "MissionCanvas": {"ref": "missionCanvas"}, "MissionButton": {"ref": "missionButton"},
        "ButtonDronO": {"ref": "buttonDron"}, "ButtonShieldO": {"ref": "buttonShield"}, "AimStick": {"ref": "aimStick"},
    }
    for short, oid in [("Pistol", "buttonPistol"), ("Thunder", "buttonThunder"), ("Doors", "buttonDoors"),
                       ("Radio", "buttonRadio"), ("Run", "buttonRun"), ("Dron", "buttonDron"), ("Shield", "buttonShield")]:
        im_fields["Button" + short] = {"ref": oid}
        im_fields["Button" + short + "im"] = {"ref": oid}
    return {"id": "uiCamera", "name": "UiCamera", "tag": "UiCamera", "position": [0, 30, -22], "rotation": [55, 0, 0],
            "components": [im_fields], "children": [city_layout.car_camera()]}


def level():
    entries = [None] + [{"ref": "entry%d" % n} for n, _ in HOUSES]
    points = [{"id": "entry%d" % n, "name": "PointOfEntry%d" % n, "position": [p[0], p[1], p[2] - 3]} for n, p in HOUSES]
    return [
        {"id": "levelManager", "name": "LevelManager",
         "components": [{"type": "LevelManager", "InitialSpawnPointobj": {"ref": "spawn"}, "PointsOfEntry": entries}]},
        {"id": "spawn", "name": "InitialSpawnPoint", "position": [0, 0, 0]},
        {"id": "pointsOfEntry", "name": "PointsOfEntry", "children": points},
        {"id": "houses", "name": "Houses",
         "children": [{"id": "house%d" % n, "name": "House%d" % n, "position": list(p)} for n, p in HOUSES]},
    ]


def first_mission_exit():
    """The first mission's way out: walking (or driving) into the glowing ring at the crossing north
    east of the start marks the game started and brings the city back, so the next PLAY goes
    straight in."""
    glow = lambda oid, pos, scale, colour, emission: {
        "id": oid, "name": "Glow", "position": pos, "scale": scale,
        "components": [{"type": "MeshRenderer", "shape": "Cylinder", "color": colour, "emission": emission}]}
    return {"id": "firstMissionExit", "name": "FirstMissionExit", "position": [16, 0, 16],
            "components": [{"type": "BoxCollider", "isTrigger": True, "size": [3, 3, 3], "center": [0, 1.5, 0]},
                           {"type": "LevelExitPoint", "LevelName": "MiastoBeta", "PierwszaMisja": True}],
            "children": [glow("firstMissionExitPad", [0, 0.05, 0], [3, 0.1, 3], [0.3, 1, 0.55, 1], 0.9),
                         glow("firstMissionExitColumn", [0, 1.5, 0], [0.4, 3, 0.4], [0.3, 1, 0.55, 0.5], 0.6)]}


def player():
    return {"id": "player", "name": "PlayerA", "tag": "Player", "layer": "Characters", "position": [0, 0, 0],
            "components": [{"type": "Character", "PlayerID": "Player1"},
                           {"type": "CharacterChangeApereance", "_Characterss": [{"ref": "male"}, {"ref": "female"}]},
                           {"type": "CharacterInteract"}]
            + city_cars.walking_components() + city_economy.player_components(),
            "children": [figure("male", "Male", [0.2, 0.45, 0.85, 1], [0.2, 0.2, 0.25, 1], True),
                         figure("female", "Female", [0.9, 0.3, 0.45, 1], [0.35, 0.22, 0.15, 1], False)]
            + city_economy.player_children()}


def figure(oid, name, shirt, hair, active):
    """A player model: body, head and hair, shown or hidden as one."""
    part = lambda pid, pname, pos, scale, shape, colour: {
        "id": pid, "name": pname, "position": pos, "scale": scale,
        "components": [{"type": "MeshRenderer", "shape": shape, "color": colour}]}
    return {"id": oid, "name": name, "active": active,
            "children": [part(oid + "Body", "Body", [0, 0.75, 0], [0.7, 0.75, 0.7], "Capsule", shirt),
                         part(oid + "Head", "Head", [0, 1.65, 0], [0.42, 0.42, 0.42], "Sphere", [0.96, 0.8, 0.66, 1]),
                         part(oid + "Hair", "Hair", [0, 1.78, -0.04], [0.44, 0.26, 0.44], "Sphere", hair),
                         part(oid + "Nose", "Nose", [0, 1.62, 0.2], [0.08, 0.08, 0.1], "Box", [0.9, 0.7, 0.58, 1])]}


def city():
    # Keep the spawn and the houses' doorsteps free of buildings.
    clear = ([(0, 0, 7)] + [(p[0], p[2], 5) for _, p in HOUSES] + city_cars.KEEP_CLEAR + city_missions.KEEP_CLEAR
             + city_shops.KEEP_CLEAR)
    return city_layout.sky_and_sun() + city_layout.cameras() + [city_layout.ground(), city_layout.blocks(clear), city_layout.lamps()]


def scene():
    return {
        "name": "MiastoBeta",
        "physics": {"fixedDeltaTime": 0.02, "gravity": [0, -9.81, 0],
                    "ignoreLayerCollisions": city_police.ignored_layer_pairs()},
        "layers": {"Characters": 9, "Cars": 10, "Ground": 8, **city_cars.LAYERS, **city_police.LAYERS},
        "objects": [ui_camera(), interface()] + city() + level() + [city_police.arm_player(player())]
                   + city_police.arm_cars(city_cars.objects()) + city_missions.world() + city_police.objects()
                   + city_economy.city_objects() + [city_economy.home_furniture(HOUSES[0][1]), first_mission_exit()],
        "templates": city_cars.templates() + city_missions.templates() + city_economy.templates() + city_police.templates(),
    }


def wheeled_cars(city):
    """Two wheeled cars parked on the streets west and south of the start, facing away from it:
    instances of scenes/templates/WheeledCar.json, which goes into the city's templates."""
    here = os.path.dirname(os.path.abspath(__file__))
    with open(os.path.join(here, "..", "scenes", "templates", "WheeledCar.json")) as f:
        city["templates"].append(json.load(f))
    city["objects"] += [
        {"id": "wheeledCar1", "name": "WheeledCar", "instance": "wheeledCar", "position": [-8, 0, 0], "rotation": [0, 270, 0]},
        {"id": "wheeledCar2", "name": "WheeledCarGreen", "instance": "wheeledCar", "position": [0, 0, -8],
         "rotation": [0, 180, 0], "overrides": {"wheeledShell": {"MeshRenderer": {"color": [0.25, 0.62, 0.35, 1]}}}},
    ]
    return city


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out = os.path.join(here, "..", "scenes", "MiastoBeta.json")
    with open(out, "w") as f:
        json.dump(city_night.add(city_shops.add_to(wheeled_cars(scene()))), f, indent=1)
        f.write("\n")


if __name__ == "__main__":
    main()
