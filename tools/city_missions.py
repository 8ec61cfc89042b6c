"""The city's missions and services: the MISSIONS panel with its choices and exit, the message
panel and race timer, the social level display, the guidance arrow, a street race for the hover
car north of the start, a parcel run for the wheeled car west of it, the city gate that opens at
social level 35, a loot chest, the rewarded-advert buttons with their timers, and the panels the
games service and the adverts show over the game. make_city.py puts these into the city."""

RACE_GATES = [(0, 0, 12), (0, 0, 24), (0, 0, 35)]      # up the street at x = 0, northwards, past the crates
PARCELS = [(-14, 0, 0), (-22, 0, 0), (-30, 0, 0)]            # along the street at z = 0, westwards
CHEST = (4.6, 0, -4.6)
CITY_GATE = (0, 0, -30)

# Spots the buildings leave free: the chest's corner.
KEEP_CLEAR = [(CHEST[0] + 1, CHEST[2] - 1, 3.5)]


def rect(amin, amax=None, size=(0, 0), pos=(0, 0)):
    return {"type": "RectTransform", "anchorMin": list(amin), "anchorMax": list(amax or amin),
            "sizeDelta": list(size), "anchoredPosition": list(pos)}


def text(oid, name, value, anchor=(0, 0), amax=(1, 1), size=(0, 0), font=28, colour=None, align=None):
    t = {"type": "Text", "text": value, "fontSize": font}
    if colour:
        t["color"] = colour
    if align:
        t["alignment"] = align
    return {"id": oid, "name": name, "components": [rect(anchor, amax, size), t]}


def button(oid, name, anchor, size, colour, label, ops, group=False, font=28):
    comps = [rect(anchor, size=size)]
    if group:
        comps.append({"type": "CanvasGroup"})
    comps += [{"type": "Image", "color": colour}, {"type": "Button", "onClick": ops}]
    return {"id": oid, "name": name, "components": comps, "children": [text(oid + "Label", "Label", label, font=font)]}


def op(ref, component, name):
    return [{"ref": ref, "component": component, "op": name}]


MISSIONS = [  # (button id, label, social level needed, start point)
    ("missionRaceButton", "STREET RACE  (hover car north of the start)", 0, "raceStart"),
    ("missionParcelButton", "PARCEL RUN  (wheeled car west of the start)", 0, "parcelStart"),
    ("missionGateButton", "THE CITY GATE  (social level 35)", 35, "cityGate"),
]


def mission_canvas():
    """The panel the MISSIONS button opens: a choice per mission, greyed out below its level."""
    buttons = [button(bid, "Mission%d" % i, (0.5, 0.3 + 0.17 * i), (640, 64), [0.18, 0.42, 0.75, 1], label,
                      [], group=True, font=26)  # the selector binds each button to its choice
               for i, (bid, label, _, _) in enumerate(MISSIONS)]
    close = button("missionExitButton", "Exit", (0.5, 0.88), (260, 56), [0.55, 0.25, 0.25, 1], "CLOSE",
                   op("missionCanvas", "MissionSelector", "Exit"))
    selector = {"type": "MissionSelector", "MissionCanvas": {"ref": "missionCanvas"},
                "MisjaButton": [{"ref": b[0]} for b in MISSIONS], "MisjaButtonCanvas": [{"ref": b[0]} for b in MISSIONS],
                "WymaganeSpMisji": [b[2] for b in MISSIONS], "Portalimisji": [{"ref": b[3]} for b in MISSIONS],
                "_NavigationArrows": {"ref": "navigationArrow"}}
    return {"id": "missionCanvas", "name": "MissionCanvas", "active": False,
            "components": [rect((0.5, 0.5), size=(760, 460)), {"type": "Image", "color": [0.08, 0.1, 0.16, 0.92], "cornerRadius": 16},
                           selector],
            "children": [text("missionTitle", "Title", "Missions", (0.5, 0.12), (0.5, 0.12), (700, 60), 40)] + buttons + [close]}


def hud():
    """The message panel, the race timer, the social level and the advert buttons."""
    info = {"id": "missionInfo", "name": "MissionInfo", "active": False,
            "components": [rect((0.5, 0.2), size=(720, 150)), {"type": "Image", "color": [0.06, 0.08, 0.14, 0.88], "cornerRadius": 14}],
            "children": [text("missionInfoTitle", "Title", "", (0, 0), (1, 0.45), font=38, colour=[1, 0.85, 0.3, 1]),
                         text("missionInfoText", "Text", "", (0, 0.45), (1, 1), font=26)]}
    timer = {"id": "raceTimer", "name": "Timer", "active": False,
             "components": [rect((0.5, 0.06), size=(360, 56)), {"type": "Image", "color": [0.06, 0.08, 0.14, 0.8], "cornerRadius": 12}],
             "children": [text("raceTimerLabel", "Label", "TIME", (0, 0), (0.25, 1), font=22),
                          text("raceTimerText", "TimerText", "0", (0.25, 0), (0.5, 1), font=34),
                          text("raceRecordLabel", "Label", "TO BEAT", (0.5, 0), (0.8, 1), font=20),
                          text("raceRecordText", "RecordTimerText", "32", (0.8, 0), (1, 1), font=34)]}
    social = {"id": "socialPass", "name": "SocialPass", "tag": "SocialPass",
              "components": [rect((0.2, 0.05), size=(150, 48)), {"type": "Image", "color": [0.45, 0.25, 0.7, 0.9], "cornerRadius": 12},
                             {"type": "SocialPassLevel", "Poziom": {"ref": "socialPassText"}}],
              "children": [text("socialPassLabel", "Label", "SP", (0, 0), (0.4, 1), font=24),
                           text("socialPassText", "Level", "0", (0.4, 0), (1, 1), font=30)]}
    ads = {"id": "adsManager", "name": "AdsManager",
           "components": [rect((0.06, 0.3), size=(150, 130)),
                          {"type": "AdsManagerMoj", "ButtonRewarding": {"ref": "adButton1"}, "ButtonRewarding2": {"ref": "adButton2"}},
                          {"type": "NextAdTimer", "ButtonRewarding": {"ref": "adButton1"}, "NextAdTimeIntSet": 30, "NextAdTime": {"ref": "adTimer1"}},
                          {"type": "NextAdTimer2", "ButtonRewarding2": {"ref": "adButton2"}, "NextAdTimeIntSet": 60, "NextAdTime": {"ref": "adTimer2"}}],
           "children": [text("adTimer1", "NextAdTime", "", (0, 0), (1, 0.5), font=26, colour=[0.7, 0.9, 1, 1]),
                        text("adTimer2", "NextAdTime2", "", (0, 0.5), (1, 1), font=26, colour=[0.7, 0.9, 1, 1]),
                        button("adButton1", "ButtonRewarding", (0.5, 0.25), (150, 56), [0.2, 0.65, 0.75, 1], "AD: +1 CRYSTAL",
                               op("adsManager", "AdsManagerMoj", "ShowRewardedAd"), font=18),
                        button("adButton2", "ButtonRewarding2", (0.5, 0.75), (150, 56), [0.2, 0.55, 0.85, 1], "AD: +1 CRYSTAL",
                               op("adsManager", "AdsManagerMoj", "ShowRewardedAd"), font=18)]}
    chest_prompt = text("chestPrompt", "ChestPrompt", "E: open the chest", (0.5, 0.7), (0.5, 0.7), (500, 50), 30)
    chest_prompt["active"] = False
    return [info, timer, social, ads, chest_prompt]


def service_panels(canvas_ref):
    """The games service's screens and the advert placeholder, drawn over everything else."""
    screen = {"id": "gamesScreen", "name": "GamesServiceScreen", "active": False,
              "components": [rect((0, 0), (1, 1)), {"type": "Image", "color": [0.03, 0.04, 0.08, 0.85], "cornerRadius": 0}],
              "children": [text("gamesScreenTitle", "Title", "", (0.5, 0.14), (0.5, 0.14), (900, 70), 48, [1, 0.85, 0.3, 1]),
                           text("gamesScreenBody", "Body", "", (0.5, 0.5), (0.5, 0.5), (900, 420), 28),
                           button("gamesScreenClose", "Close", (0.5, 0.88), (260, 64), [0.55, 0.25, 0.25, 1], "CLOSE",
                                  op(canvas_ref, "GamesServiceScreen", "Close"))]}
    advert = {"id": "advertPanel", "name": "AdvertPanel", "active": False,
              "components": [rect((0, 0), (1, 1)), {"type": "Image", "color": [0.1, 0.1, 0.12, 0.97], "cornerRadius": 0}],
              "children": [text("advertTitle", "Title", "ADVERT", (0.5, 0.3), (0.5, 0.3), (900, 90), 64, [0.95, 0.95, 0.6, 1]),
                           text("advertSub", "Sub", "(a stand-in: nothing leaves this machine)", (0.5, 0.42), (0.5, 0.42), (900, 50), 26),
                           text("advertCountdown", "Countdown", "", (0.5, 0.55), (0.5, 0.55), (900, 60), 40),
                           button("advertSkip", "Skip", (0.5, 0.75), (260, 64), [0.45, 0.45, 0.5, 1], "SKIP",
                                  op(canvas_ref, "AdvertPanel", "Skip"))]}
    comps = [{"type": "GamesServiceScreen", "panel": {"ref": "gamesScreen"}, "title": {"ref": "gamesScreenTitle"},
              "body": {"ref": "gamesScreenBody"}},
             {"type": "AdvertPanel", "panel": {"ref": "advertPanel"}, "countdown": {"ref": "advertCountdown"}}]
    return comps, [screen, advert]


# Mission start flags, race gates, parcels and the chest: the minimap shows what carries this tag
# while it is out in the street.
TARGET = "MissionTarget"


def marker(oid, name, pos, colour, active=True):
    obj = {"id": oid, "name": name, "tag": TARGET, "position": list(pos),
           "children": [{"id": oid + "Pole", "name": "Pole", "position": [0, 1.5, 0], "scale": [0.15, 3, 0.15],
                         "components": [{"type": "MeshRenderer", "shape": "Cylinder", "color": [0.9, 0.9, 0.9, 1]}]},
                        {"id": oid + "Flag", "name": "Flag", "position": [0.5, 2.7, 0], "scale": [1, 0.6, 0.08],
                         "components": [{"type": "MeshRenderer", "shape": "Box", "color": colour, "emission": 0.4}]}]}
    if not active:
        obj["active"] = False
    return obj


def gate(oid, name, pos, colour, number, items, across_x=True):
    """A gate or parcel: a trigger the driven car passes through, two posts and a bar."""
    width = 6
    post = lambda pid, x: {"id": pid, "name": "Post", "position": [x, 1.25, 0], "scale": [0.3, 2.5, 0.3],
                           "components": [{"type": "MeshRenderer", "shape": "Box", "color": colour, "emission": 0.5}]}
    return {"id": oid, "name": name, "tag": TARGET, "position": list(pos), "rotation": [0, 0 if across_x else 90, 0],
            "components": [{"type": "BoxCollider", "isTrigger": True, "size": [width, 3, 1.5], "center": [0, 1.5, 0]},
                           {"type": "CharacterGatheringMissionObject", "itemnumber": number,
                            "item1": {"ref": items[0]}, "item2": {"ref": items[1]}, "item3": {"ref": items[2]}}],
            "children": [post(oid + "L", -width / 2), post(oid + "R", width / 2),
                         {"id": oid + "Bar", "name": "Bar", "position": [0, 2.6, 0], "scale": [width, 0.25, 0.25],
                          "components": [{"type": "MeshRenderer", "shape": "Box", "color": colour, "emission": 0.6}]}]}


def parcel(oid, name, pos, number, items):
    return {"id": oid, "name": name, "tag": TARGET, "position": list(pos),
            "components": [{"type": "SphereCollider", "isTrigger": True, "radius": 2.2, "center": [0, 1, 0]},
                           {"type": "CharacterGatheringMissionObject", "itemnumber": number,
                            "item1": {"ref": items[0]}, "item2": {"ref": items[1]}, "item3": {"ref": items[2]}}],
            "children": [{"id": oid + "Box", "name": "Parcel", "position": [0, 0.9, 0], "rotation": [0, 30, 0], "scale": [1.1, 1.1, 1.1],
                          "components": [{"type": "MeshRenderer", "shape": "Box", "color": [0.85, 0.6, 0.3, 1], "emission": 0.35}]}]}


def mission_common(car_fields):
    return {"MissionInfo": {"ref": "missionInfo"}, "MissionTitle": {"ref": "missionInfoTitle"}, "MissionText": {"ref": "missionInfoText"},
            "_NavigationArrows": {"ref": "navigationArrow"}, "GateFeedbacks": {"ref": "gateFeedback"}, "WinFeedbacks": {"ref": "winFeedback"},
            **car_fields}


def world():
    gates = ["raceGate1", "raceGate2", "raceGate3"]
    parcels = ["parcel1", "parcel2", "parcel3"]
    hover = {"autohoover": {"ref": "car1"}, "_CharacterEnterCar": {"ref": "car1/doorL"}, "_Prawedrzwiskrypt": {"ref": "car1/doorR"}}
    wheeled = {"autozkolami": {"ref": "wheeledCar1"}, "_CharacterEnterCarKola": {"ref": "wheeledCar1/wheeledDoorL"},
               "_PrawedrzwiskryptKola": {"ref": "wheeledCar1/wheeledDoorR"}}
    race = {"type": "CharacterRacingMission", **mission_common(hover),
            "MissionIcon": {"ref": "raceStart"}, "Gather1": {"ref": gates[0]}, "Gather2": {"ref": gates[1]}, "Gather3": {"ref": gates[2]},
            "MyTextTitle": "Street race", "MyTextArea": "Drive through the three gates up the street. Beat the time!",
            "MyTextYouWin": "You win!", "MyTextAreaWin": "2000 money and a social point are yours.",
            "MyTextYouLose": "Too slow", "MyTextAreaLose": "Get out and back in to try again.",
            "WartoscWygranej": 2000, "SetSocialLevel": 1, "RecordTime": 0,
            "TimerText": {"ref": "raceTimerText"}, "RecordTimerText": {"ref": "raceRecordText"}, "Timer": {"ref": "raceTimer"}}
    gathering = {"type": "CharacterGatheringMission", **mission_common(wheeled),
                 "MissionIcon": {"ref": "parcelStart"}, "Gather1": {"ref": parcels[0]}, "Gather2": {"ref": parcels[1]},
                 "Gather3": {"ref": parcels[2]},
                 "MyTextTitle": "Parcel run", "MyTextArea": "Pick up the three parcels down the street, in order.",
                 "MyTextYouWin": "Delivered!", "MyTextAreaWin": "1000 money and 3 social points are yours.",
                 "WartoscWygranej": 1000, "SetSocialLevel": 3}
    feedbacks = [{"id": "gateFeedback", "name": "GateFeedback",
                  "components": [{"type": "FeedbackPlayer"}, {"type": "FeedbackSound", "Sfx": "brama", "Volume": 0.8}]},
                 {"id": "winFeedback", "name": "WinFeedback",
                  "components": [{"type": "FeedbackPlayer"}, {"type": "FeedbackSound", "Sfx": "wygrana", "Volume": 1}]}]
    arrow = {"id": "navigationArrow", "name": "NavigationArrow",
             "components": [{"type": "NavigationArrows", "Strzalka1": {"ref": "arrowModel"}}],
             "children": [{"id": "arrowModel", "name": "Strzalka1", "active": False,
                           "children": [{"id": "arrowShaft", "name": "Shaft", "position": [0, 2.6, -2.2], "scale": [0.3, 0.12, 1.6],
                                         "components": [{"type": "MeshRenderer", "shape": "Box", "color": [1, 0.85, 0.1, 1], "emission": 0.7}]},
                                        {"id": "arrowHead", "name": "Head", "position": [0, 2.6, -3.2], "rotation": [0, 45, 0],
                                         "scale": [0.75, 0.12, 0.75],
                                         "components": [{"type": "MeshRenderer", "shape": "Box", "color": [1, 0.85, 0.1, 1], "emission": 0.7}]}]}]}
    city_gate = {"id": "cityGate", "name": "CityGate", "position": list(CITY_GATE),
                 "components": [{"type": "GoToLevelActivator", "Closed": {"ref": "cityGateClosed"}, "Open": {"ref": "cityGateOpen"},
                                 "SPRequired": 35}],
                 "children": [{"id": "cityGateClosed", "name": "Closed",
                               "children": [{"id": "cityGateBar", "name": "Bar", "position": [0, 1, 0], "scale": [6, 0.5, 0.4],
                                             "components": [{"type": "MeshRenderer", "shape": "Box", "color": [0.85, 0.15, 0.15, 1]},
                                                            {"type": "BoxCollider"}]}]},
                              {"id": "cityGateOpen", "name": "Open", "active": False,
                               "children": [{"id": "cityGateArch", "name": "Arch", "position": [0, 3.6, 0], "scale": [6.6, 0.5, 0.5],
                                             "components": [{"type": "MeshRenderer", "shape": "Box", "color": [0.2, 0.8, 0.35, 1], "emission": 0.5}]}]}]}
    chest = {"id": "chest", "name": "Chest", "tag": TARGET, "position": list(CHEST), "rotation": [0, 45, 0],
             "components": [{"type": "Animator", "controller": "chest"},
                            {"type": "ChestLoot", "ChestDropPoint": {"ref": "chestDrop1"}, "ChestDropPoint2": {"ref": "chestDrop2"},
                             "SetSocial": True, "SetSocialLevel": 1, "LootFeedbacks": {"ref": "chestLoot"},
                             "LootFeedbacks2": {"ref": "chestLoot"}, "MyTextYouWin": "Treasure!",
                             "MyTextAreaWin": "Two coins drop out, and a social point.",
                             "MissionTitle": {"ref": "missionInfoTitle"}, "MissionText": {"ref": "missionInfoText"},
                             "MissionInfo": {"ref": "missionInfo"}}],
             "children": [{"id": "chestBody", "name": "Body", "position": [0, 0.4, 0], "scale": [1.2, 0.8, 0.8],
                           "components": [{"type": "MeshRenderer", "shape": "Box", "color": [0.55, 0.35, 0.15, 1]}, {"type": "BoxCollider"}]},
                          {"id": "chestLid", "name": "Lid", "position": [0, 0.9, 0], "scale": [1.25, 0.2, 0.85],
                           "components": [{"type": "MeshRenderer", "shape": "Box", "color": [0.85, 0.65, 0.2, 1], "emission": 0.3}]},
                          {"id": "chestDrop1", "name": "Drop1", "position": [-1.6, 0, -1.6]},
                          {"id": "chestDrop2", "name": "Drop2", "position": [1.6, 0, -1.6]},
                          {"id": "chestZone", "name": "OpenZone",
                           "components": [{"type": "BoxCollider", "isTrigger": True, "size": [4.6, 2, 4.6], "center": [0, 1, 0]},
                                          {"type": "ChestOpenZone", "chest": {"ref": "chest"}, "prompt": {"ref": "chestPrompt"}}]}]}
    loot = {"id": "chestLoot", "name": "ChestLoot",
            "components": [{"type": "FeedbackPlayer"},
                           {"type": "FeedbackInstantiate", "GameObjectToInstantiate": {"template": "lootCoin"}}]}
    race_obj = {"id": "raceMission", "name": "RaceMission", "position": [0, 0, 6], "components": [race]}
    gather_obj = {"id": "parcelMission", "name": "ParcelMission", "position": [-8, 0, 0], "components": [gathering]}
    return ([{"id": "gamesService", "name": "GamesService", "components": [{"type": "GamesServiceScript"}]},
             arrow, race_obj, gather_obj,
             marker("raceStart", "RaceStart", (2.8, 0, 6), [1, 0.5, 0.1, 1]),
             marker("parcelStart", "ParcelStart", (-8, 0, 2.8), [0.3, 0.8, 0.3, 1])]
            + [gate(g, "RaceGate%d" % (i + 1), p, [1, 0.55, 0.1, 1], i + 1, gates) for i, (g, p) in enumerate(zip(gates, RACE_GATES))]
            + [parcel(p, "Parcel%d" % (i + 1), pos, i + 1, parcels) for i, (p, pos) in enumerate(zip(parcels, PARCELS))]
            + feedbacks + [city_gate, chest, loot])


def templates():
    return [{"id": "lootCoin", "name": "Coin",
             "components": [{"type": "SphereCollider", "isTrigger": True, "radius": 0.8},
                            {"type": "Coin", "Wartosc": 100}],
             "children": [{"id": "lootCoinDisc", "name": "Disc", "position": [0, 0.6, 0], "rotation": [90, 0, 0], "scale": [0.7, 0.1, 0.7],
                           "components": [{"type": "MeshRenderer", "shape": "Cylinder", "color": [1, 0.85, 0.2, 1], "emission": 0.6}]}]}]
