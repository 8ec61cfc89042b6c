"""The city's evening life: the night that falls over it, flickering signs and the lamp that rides
with the player, the opening blackout, people to talk to and a quest board, spinning props, and
the turret compound on the eastern edge.
make_city.py hands the whole scene to add(), which puts these in and wires them to the interface
camera, the interface and the player."""
import json
import os


def find(objects, oid):
    for o in objects:
        if o.get("id") == oid:
            return o
        hit = find(o.get("children", []), oid)
        if hit:
            return hit
    return None


def part(oid, name, pos, scale, shape, colour, extra=(), rot=(0, 0, 0), emission=0.0):
    mesh = {"type": "MeshRenderer", "shape": shape, "color": colour}
    if emission:
        mesh["emission"] = emission
    return {"id": oid, "name": name, "position": list(pos), "rotation": list(rot), "scale": list(scale),
            "components": [mesh] + list(extra)}


def night():
    return {"id": "nightFall", "name": "NightFall",
            "components": [{"type": "NightFall", "sun": {"ref": "sun"}, "settings": {"ref": "renderSettings"},
                            "lamps": {"ref": "lamps"}, "startAfter": 15, "duration": 10}]}


def light(colour, intensity, rng, enabled=True):
    c = {"type": "Light", "lightType": "Point", "color": colour, "intensity": intensity, "range": rng, "castShadows": False}
    if not enabled:
        c["enabled"] = False
    return c


def sign(oid, name, pos, rot, size, materials, behaviour, lit=True):
    """A neon sign on a post: the panel carries the material the behaviour swaps, its light a child."""
    w, h = size
    panel = {"id": oid + "Panel", "name": "Panel", "position": [0, 2.6, 0], "scale": [w, h, 0.15],
             "components": [{"type": "MeshRenderer", "shape": "Box", "color": [1, 1, 1, 1], "materials": materials,
                             "castShadows": False}] + behaviour,
             "children": [{"id": oid + "Glow", "name": "Glow", "position": [0, 0, -2],
                           "components": [light([1, 0.35, 0.8, 1], 1.2, 6, lit)]}]}
    post = part(oid + "Post", "Post", (0, 1.1, 0), (0.1, 2.2, 0.1), "Cylinder", [0.2, 0.2, 0.22, 1])
    return {"id": oid, "name": name, "position": list(pos), "rotation": list(rot), "children": [post, panel]}


def signs():
    flicker = lambda: [{"type": "FlickeringLight", "materialIdx": 0, "onMaterial": "Neon", "offMaterial": "NeonOff",
                        "minWaitTime": 0.08, "maxWaitTime": 0.6}]
    bar = sign("signBar", "BarSign", (-2.9, 0, 13.5), (0, 0, 0), (2.4, 0.8), ["Neon"], flicker())
    motel = sign("signMotel", "MotelSign", (2.9, 0, -5), (0, 0, 0), (2.0, 0.7), ["Neon"], flicker())
    # A crackling blue one: its light goes out in a few frames now and then.
    kiosk = sign("signKiosk", "KioskSign", (13, 0, 2.9), (0, 0, 0), (1.6, 0.6), ["NeonBlue"], [])
    kiosk["children"][1]["children"][0]["components"][0]["color"] = [0.3, 0.7, 1, 1]
    kiosk["children"][1]["children"][0]["components"].append(
        {"type": "FlickeringLights", "flashingLight": {"ref": "signKioskGlow"}, "speed": 0.9})
    # A pulsing one: its light breathes on a sine wave.
    club = sign("signClub", "ClubSign", (-10, 0, -13.1), (0, 0, 0), (2.2, 0.9), ["Neon"], [])
    club["children"][1]["children"][0]["components"].append(
        {"type": "FlickeringLightsDimer", "waveFunction": "sinus", "frequency": 0.4, "amplitude": 0.6, "offset": 0.9})
    return {"id": "signs", "name": "Signs", "children": [bar, motel, kiosk, club]}


def player_lamp():
    return {"id": "nightLamp", "name": "NightLamp",
            "components": [{"type": "NightLamp"}],
            "children": [{"id": "nightLampLight", "name": "Glow", "position": [0, 2.2, 1.2],
                          "components": [light([0.8, 0.9, 1, 1], 0.7, 6)]}]}


def cover():
    return {"id": "coverCanvas", "name": "CoverCanvas",
            "components": [{"type": "Canvas", "sortingOrder": 50}],
            "children": [{"id": "cover", "name": "Wyciemniacz", "active": False,
                          "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1]},
                                         {"type": "Image", "color": [0.01, 0.01, 0.03, 1], "cornerRadius": 0,
                                          "raycastTarget": False}]},
                         ]}


def inline_conversation(conversation):
    # The city carries its conversations inline, so a copy of the scene file loads on its own; the
    # files in scenes/dialogue stay the ones to edit.
    if not isinstance(conversation, str):
        return conversation
    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "scenes", "dialogue", conversation + ".json")
    with open(path) as f:
        return json.load(f)


# NPCs stand clear of the cars' door zones: a "DialogNPC" in a zone blocks getting in there.
def person(oid, name, pos, heading, shirt, conversation, alias, extra=(), trigger=True, hat=None):
    body = part(oid + "Body", "Body", (0, 0.75, 0), (0.7, 0.75, 0.7), "Capsule", shirt)
    head = part(oid + "Head", "Head", (0, 1.65, 0), (0.42, 0.42, 0.42), "Sphere", [0.93, 0.76, 0.62, 1])
    children = [body, head]
    if hat:
        children.append(part(oid + "Hat", "Hat", (0, 1.9, 0), (0.5, 0.18, 0.5), "Cylinder", hat))
    comps = [{"type": "BoxCollider", "size": [0.8, 2.5, 0.8], "center": [0, 0.75, 0]}]
    if trigger:
        comps.append({"type": "SphereCollider", "isTrigger": True, "radius": 1.8})
    comps.append({"type": "DialogueAssignment", "conversation": inline_conversation(conversation), "alias": alias})
    return {"id": oid, "name": name, "tag": "DialogNPC", "position": list(pos), "rotation": [0, heading, 0],
            "components": comps + list(extra), "children": children}


def people():
    neighbour = person("npcNeighbour", "Sasiad", (-2.9, 0, 10.5), 180, [0.35, 0.55, 0.3, 1], "neighbour", "Pan Zenek",
                       hat=[0.3, 0.2, 0.15, 1])
    stranger = person("npcStranger", "CylinderGuy", (-4.0, 0, -3.9), 200, [0.5, 0.5, 0.55, 1], "stranger", "Nieznajomy",
                      extra=[{"type": "CylinderGuy"}])
    giver = person("npcQuestGiver", "Zleceniodawca", (2.9, 0, -11), 200, [0.75, 0.6, 0.2, 1], "quest", "Szef",
                   hat=[0.1, 0.1, 0.1, 1])
    # The "!" over the quest giver's head.
    giver["children"].append(part("npcQuestMark", "Mark", (0, 2.5, 0), (0.15, 0.45, 0.15), "Box", [1, 0.85, 0.1, 1],
                                  extra=[{"type": "RotateCube", "speed": 90}], emission=0.8))
    # The quest board south of the giver: face it from close by and press E to read the quest log.
    board = {"id": "questBoard", "name": "QuestBoard", "position": [2.9, 0, -13.5], "rotation": [0, 270, 0],
             "components": [{"type": "BoxCollider", "size": [1.6, 2.6, 0.3], "center": [0, 0.8, 0]},
                            {"type": "DialogueAssignment", "conversation": {"nodes": [{"comments": ["Zadania"], "end": True}]},
                             "alias": "QuestUI"}],
             "children": [part("questBoardPanel", "Panel", (0, 1.5, 0), (1.6, 1.1, 0.1), "Box", [0.55, 0.4, 0.25, 1]),
                          part("questBoardPost", "Post", (0, 0.5, 0), (0.12, 1.0, 0.12), "Cylinder", [0.3, 0.22, 0.15, 1]),
                          part("questBoardNote", "Note", (0, 1.55, -0.06), (0.7, 0.5, 0.02), "Box", [0.95, 0.93, 0.85, 1])]}
    return {"id": "people", "name": "People", "children": [neighbour, stranger, giver, board]}


def props():
    # A spinning sign cube over the crossing north of the start, a tumbling ring, a zone that does nothing,
    # and a poster with the face of whoever walks the city.
    cube = part("spinCube", "SpinningSign", (0, 6, 16), (1.2, 1.2, 1.2), "Box", [0.95, 0.5, 0.15, 1],
                extra=[{"type": "RotateCube", "speed": 30}], emission=0.4)
    ring = part("spinRing", "TumblingRing", (16, 4, 0), (1.6, 0.2, 1.6), "Cylinder", [0.4, 0.8, 0.95, 1],
                extra=[{"type": "RotateObjects", "speedX": 25, "speedY": 60, "speedZ": 10}], emission=0.3)
    zone = {"id": "quietZone", "name": "QuietZone", "position": [-16, 0, 16],
            "components": [{"type": "BoxCollider", "isTrigger": True, "size": [6, 3, 6]},
                           {"type": "AktywatorObiektowWPolu"}]}
    face = lambda oid, colour, hair: {"id": oid, "name": "Face", "active": False,
                                      "children": [part(oid + "Skin", "Skin", (0, 0, 0), (0.9, 0.9, 0.05), "Box", [0.96, 0.8, 0.66, 1]),
                                                   part(oid + "Hair", "Hair", (0, 0.4, 0), (1.0, 0.3, 0.06), "Box", hair),
                                                   part(oid + "Shirt", "Shirt", (0, -0.75, 0), (1.0, 0.5, 0.06), "Box", colour)]}
    poster = {"id": "poster", "name": "Poster", "position": [6, 0, 3.0], "rotation": [0, 0, 0],
              "components": [{"type": "FaceImportStart", "_CharactersFaces": [{"ref": "posterFaceMale"}, {"ref": "posterFaceFemale"}]}],
              "children": [part("posterBoard", "Board", (0, 2, 0.05), (1.4, 2.0, 0.05), "Box", [0.15, 0.15, 0.2, 1]),
                           part("posterPost", "Post", (0, 0.5, 0.1), (0.1, 1.0, 0.1), "Cylinder", [0.2, 0.2, 0.22, 1]),
                           {"id": "posterFaces", "name": "Faces", "position": [0, 2.1, 0],
                            "children": [face("posterFaceMale", [0.2, 0.45, 0.85, 1], [0.2, 0.2, 0.25, 1]),
                                         face("posterFaceFemale", [0.9, 0.3, 0.45, 1], [0.35, 0.22, 0.15, 1])]}]}
    return {"id": "props", "name": "Props", "children": [cube, ring, zone, poster]}


def add(scene):
    objects = scene["objects"]
    objects += [night(), signs(), player_lamp(), cover(), people(), props(), compound()]
    scene["templates"] += turret_templates()
    ui_camera = find(objects, "uiCamera")
    ui_camera["components"] += [{"type": "DialogueUiManager"},
                                {"type": "QuestLog", "quests": ["Dowiedz sie, co slychac na miescie",
                                                                "Znajdz wieze strazy na skraju miasta",
                                                                "Nie daj sie trafic wiezyczkom"]}]
    player = find(objects, "player")
    player["components"].append({"type": "DialoguePlayerTop", "questUI": {"ref": "uiCamera"}})
    # The opening blackout fades the interface and holds the dark cover for three seconds.
    ui = find(objects, "ui")
    ui["components"].append({"type": "CanvasGroup"})
    # The money and health panel comes back with the interface; the inventory screen keeps its own
    # shown or hidden state, which only its buttons change.
    inventory = find(objects, "hudPanel") or next((o for o in objects if o.get("tag") == "InventoryCanvas"), None)
    inventory_ref = inventory["id"] if inventory else "ui"
    if inventory and not any(c["type"] == "CanvasGroup" for c in inventory.get("components", [])):
        inventory.setdefault("components", []).append({"type": "CanvasGroup"})
    objects.append({"id": "cityCover", "name": "Wyciemniacz",
                    "components": [{"type": "WyciemniaczDlaMiasta", "MainCanvas": {"ref": "ui"},
                                    "InventoryCanvas": {"ref": inventory_ref}, "Wyciemniacz": {"ref": "cover"}}]})
    return scene


def effect(tid, name, colour, rate, lifetime, speed, size, duration):
    return {"id": tid, "name": name,
            "components": [{"type": "ParticleSystem", "looping": False, "duration": duration, "emissionRate": rate,
                            "startLifetime": lifetime, "startSpeed": speed, "startSize": size, "endSizeScale": 2.5,
                            "startColor": colour, "spread": 80, "maxParticles": 60, "destroyWhenDone": True}]}


def shot(tid, name, kind, colour, speed, extra=None, kinematic=True):
    fields = {"type": "Projectile", "fields": {"type": kind}, "speed": speed, "knockBack": 1.5, "boomTimer": 3,
              "explosion": {"template": "turretBoom"}}
    fields.update(extra or {})
    return {"id": tid, "name": name, "scale": [0.35, 0.35, 0.35],
            "components": [{"type": "MeshRenderer", "shape": "Sphere", "color": colour, "emission": 0.9, "castShadows": False},
                           {"type": "SphereCollider", "isTrigger": True, "radius": 0.6},
                           {"type": "Rigidbody", "isKinematic": kinematic, "useGravity": not kinematic}, fields]}


def turret_templates():
    return [
        effect("turretBoom", "Boom", [1, 0.55, 0.15, 1], 300, 0.45, 4, 0.5, 0.12),
        effect("turretFlash", "MuzzleFlash", [1, 0.9, 0.5, 1], 200, 0.12, 6, 0.25, 0.06),
        shot("turretShot", "TurretShot", "Single", [1, 0.35, 0.2, 1], 6),
        shot("turretHomingShot", "HomingShot", "Dual", [0.4, 0.8, 1, 1], 7, {"turnSpeed": 2.5}),
        shot("turretLobShot", "LobShot", "Catapult", [0.9, 0.9, 0.3, 1], 1, {"catapult": True, "boomTimer": 4},
             kinematic=False),
    ]


def turret(tid, name, pos, kind, cooldown, look, bullet, colour):
    base = {"id": tid + "Base", "name": "Base", "position": [0, 0.4, 0], "scale": [1.4, 0.4, 1.4],
            "components": [{"type": "MeshRenderer", "shape": "Cylinder", "color": [0.3, 0.32, 0.35, 1]}]}
    muzzles = []
    barrels = []
    offsets = [-0.25, 0.25] if kind == "Dual" else [0]
    for i, x in enumerate(offsets):
        barrels.append({"id": tid + "Barrel%d" % i, "name": "Barrel", "position": [x, 0, 0.75], "rotation": [90, 0, 0],
                        "scale": [0.16, 0.45, 0.16],
                        "components": [{"type": "MeshRenderer", "shape": "Cylinder", "color": [0.15, 0.15, 0.17, 1]}]})
        muzzles.append({"id": tid + "Muzzle%d" % i, "name": "Muzzle", "position": [x, 0, 1.3]})
    if kind == "Catapult":
        barrels = [{"id": tid + "Arm", "name": "Arm", "position": [0, 0.35, 0.3], "rotation": [-35, 0, 0], "scale": [0.2, 0.2, 1.2],
                    "components": [{"type": "MeshRenderer", "shape": "Box", "color": [0.45, 0.3, 0.15, 1]}]}]
        muzzles = [{"id": tid + "Muzzle0", "name": "Muzzle", "position": [0, 1.0, 0.8]}]
    head = {"id": tid + "Head", "name": "Head", "position": [0, 1.25, 0],
            "components": [{"type": "Animator", "controller": "Turret"}],
            "children": [{"id": tid + "Dome", "name": "Dome", "scale": [0.9, 0.7, 0.9],
                          "components": [{"type": "MeshRenderer", "shape": "Box", "color": colour}]}] + barrels + muzzles}
    fields = {"type": "TurretAI", "turreyHead": {"ref": tid + "Head"}, "turretType": kind, "attackDist": 11,
              "shootCoolDown": cooldown, "loockSpeed": look, "muzzleMain": {"ref": tid + "Muzzle0"},
              "muzzleEff": {"template": "turretFlash"}, "bullet": {"template": bullet}}
    if kind == "Dual":
        fields["muzzleSub"] = {"ref": tid + "Muzzle1"}
    return {"id": tid, "name": name, "position": list(pos),
            "components": [{"type": "BoxCollider", "size": [1.4, 1.8, 1.4], "center": [0, 0.9, 0]}, fields],
            "children": [head, base]}


def compound():
    """The turret compound on the eastern edge of the city: walls open to the west, a single, a dual
    and a catapult turret inside, and a watch drone whose laser sweeps the yard."""
    cx, cz = 50, -24
    wall = lambda wid, pos, size: {"id": wid, "name": "Wall", "position": [cx + pos[0], size[1] / 2, cz + pos[1]],
                                   "scale": list(size),
                                   "components": [{"type": "MeshRenderer", "shape": "Box", "color": [0.5, 0.48, 0.45, 1]},
                                                  {"type": "BoxCollider"}]}
    walls = [wall("compoundWallN", (0, 9), (18, 1.6, 0.6)), wall("compoundWallS", (0, -9), (18, 1.6, 0.6)),
             wall("compoundWallE", (9, 0), (0.6, 1.6, 18)),
             wall("compoundWallW1", (-9, 5.5), (0.6, 1.6, 7)), wall("compoundWallW2", (-9, -5.5), (0.6, 1.6, 7))]
    turrets = [turret("turretSingle", "TurretSingle", (cx - 2, 0, cz + 4), "Single", 1.2, 60, "turretShot", [0.75, 0.25, 0.2, 1]),
               turret("turretDual", "TurretDual", (cx + 3, 0, cz - 1), "Dual", 0.7, 120, "turretHomingShot", [0.2, 0.45, 0.75, 1]),
               turret("turretCatapult", "TurretCatapult", (cx - 1, 0, cz - 5), "Catapult", 2.5, 90, "turretLobShot",
                      [0.55, 0.45, 0.2, 1])]
    guard = {"id": "watchDrone", "name": "WatchDrone", "position": [cx + 6, 2.2, cz + 6],
             "components": [{"type": "RotateCube", "speed": 25}],
             "children": [{"id": "watchDroneGun", "name": "LaserGun", "rotation": [8, 200, 0],
                           "components": [{"type": "Weapon", "WeaponName": "WatchLaser"},
                                          {"type": "DroneLaserSight", "LaserCollisionMask": ["Default", "Ground", "Characters"],
                                           "LaserOriginOffset": [0, 0, 0.5], "LaserWidth": [0.06, 0.04], "LaserMaterial": "Laser"}],
                           "children": [{"id": "watchDroneBody", "name": "Body", "scale": [0.6, 0.25, 0.6],
                                         "components": [{"type": "MeshRenderer", "shape": "Sphere", "color": [0.2, 0.22, 0.25, 1]}]}]}]}
    warning = {"id": "compoundSign", "name": "DangerSign", "position": [cx - 10.5, 0, cz + 2],
               "children": [{"id": "compoundSignPost", "name": "Post", "position": [0, 1, 0], "scale": [0.1, 2, 0.1],
                             "components": [{"type": "MeshRenderer", "shape": "Cylinder", "color": [0.2, 0.2, 0.2, 1]}]},
                            {"id": "compoundSignPanel", "name": "Panel", "position": [0, 2.2, 0], "scale": [1.4, 0.8, 0.1],
                             "components": [{"type": "MeshRenderer", "shape": "Box", "color": [1, 0.8, 0.1, 1], "emission": 0.4}]}]}
    return {"id": "compound", "name": "TurretCompound", "children": walls + turrets + [guard, warning]}
