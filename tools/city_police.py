"""The city's police and pedestrians: the police car template (a hover car painted and driven by an
AI brain), the three places police are dropped at, the release on each car the player drives, the
pedestrians that walk the pavements round their block and crouch and flee when the player comes
close, and the player's activation volume that switches far pedestrians off. make_city.py calls
these; everything here is plain scene-file data."""
import json
import os

import city_economy
import city_layout

HERE = os.path.dirname(os.path.abspath(__file__))
TEMPLATES = os.path.join(HERE, "..", "scenes", "templates")

# Street crossings at the city's edges: police come in from there.
DROP_PLACES = [(-32, 32), (32, 32), (32, -32)]
CARS_LAYER = 10
CHARACTERS_LAYER = 9
DEFAULT_LAYER = 0
# The player's activation volume meets only the AI activation zones, and nothing else meets them;
# police drop places are kept apart from both, so the volume never reads as a car on a place.
LAYERS = {"Police": 12, "Activator": 13, "AIZone": 14, "PoliceDrop": 15}


def ignored_layer_pairs():
    pairs = []
    for other in range(32):
        if other != LAYERS["AIZone"]:
            pairs.append([LAYERS["Activator"], other])
        if other not in (LAYERS["Activator"], LAYERS["AIZone"]):
            pairs.append([LAYERS["AIZone"], other])
    return pairs


def _ref(i):
    return {"ref": i}


def _act(oid, kind):
    return {"ref": oid, "component": kind}


def _find(o, oid):
    if o.get("id") == oid:
        return o
    for ch in o.get("children", []):
        f = _find(ch, oid)
        if f:
            return f
    return None


def police_car():
    """The hover car without its doors, white and blue with a light bar, driven by a brain: it
    looks for the player within 80 units, follows the streets to them and rams them once close."""
    with open(os.path.join(TEMPLATES, "HoverCar.json")) as f:
        car = json.load(f)
    car = json.loads(json.dumps(car).replace('"ref": "hoverCar"', '"ref": "policeCar"'))
    # Police cars have a layer of their own: their ramming hurts the player's car, not each other.
    car["id"], car["name"], car["layer"] = "policeCar", "Police", LAYERS["Police"]
    model = _find(car, "model")
    model["children"] = [c for c in model["children"] if c.get("id") not in ("doorL", "doorR")]
    _find(car, "hull")["components"][0]["color"] = [0.95, 0.96, 0.98, 1]
    _find(car, "cabin")["components"][0]["color"] = [0.12, 0.2, 0.55, 1]
    _find(car, "shell")["children"] += [
        {"id": "barRed", "name": "LightRed", "position": [-0.35, 1.62, -0.2], "scale": [0.6, 0.16, 0.3],
         "components": [{"type": "MeshRenderer", "shape": "Box", "color": [1, 0.15, 0.15, 1], "emission": 1.0}]},
        {"id": "barBlue", "name": "LightBlue", "position": [0.35, 1.62, -0.2], "scale": [0.6, 0.16, 0.3],
         "components": [{"type": "MeshRenderer", "shape": "Box", "color": [0.2, 0.4, 1, 1], "emission": 1.0}]},
        {"id": "stripe", "name": "Stripe", "position": [0, 0.85, 0], "scale": [2.04, 0.14, 3.0],
         "components": [{"type": "MeshRenderer", "shape": "Box", "color": [0.12, 0.2, 0.55, 1]}]},
    ]
    body = _find(car, "body")
    body["components"].append({"type": "DamageOnTouchCar", "TargetLayerMask": [DEFAULT_LAYER, CHARACTERS_LAYER, CARS_LAYER],
                               "DamageCaused": 10, "InvincibilityDuration": 1.0, "auto": _ref("policeCar")})
    comps = []
    for c in car["components"]:
        c = dict(c)
        if c["type"] == "Character":
            c["PlayerID"] = "police"
        if c["type"] in ("TopDownController3DCar", "CharacterOrientation3DCar", "CharacterMovement"):
            c["enabled"] = True
        if c["type"] == "CharacterMovement":
            c.update({"WalkSpeed": 7.5, "Acceleration": 4, "Deceleration": 4})
        if c["type"] == "CharacterCarMovement":
            continue
        comps.append(c)
    pc = "policeCar"
    comps += [
        {"type": "Health", "InitialHealth": 60, "MaximumHealth": 60, "InitialInitialHealth": 60},
        {"type": "CharacterPathfinderAway3D", "DistanceToWaypointThreshold": 1.5},
        {"type": "AIActionDoNothing"},
        {"type": "AIActionPathfinderToTargetAway3D"},
        {"type": "AIActionMoveTowardsTarget3DCar", "MinimumDistance": 1},
        {"type": "AIConditionDetectTargetRadius3D", "Radius": 80, "TargetTag": "Player", "ObstacleDetection": False,
         "TargetLayerMask": [DEFAULT_LAYER, CHARACTERS_LAYER]},
        {"type": "AIConditionDistanceToTarget", "ComparisonMode": "LowerThan", "Distance": 12},
        {"type": "AIBrain", "States": [
            {"Name": "Search", "Actions": [_act(pc, "AIActionDoNothing")],
             "Transitions": [{"Condition": _act(pc, "AIConditionDetectTargetRadius3D"), "IfTrue": "Follow"}]},
            {"Name": "Follow", "Actions": [_act(pc, "AIActionPathfinderToTargetAway3D")],
             "Transitions": [{"Condition": _act(pc, "AIConditionDistanceToTarget"), "IfTrue": "Ram"}]},
            {"Name": "Ram", "Actions": [_act(pc, "AIActionMoveTowardsTarget3DCar")],
             "Transitions": [{"Condition": _act(pc, "AIConditionDistanceToTarget"), "IfFalse": "Follow"}]},
        ]},
    ]
    car["components"] = comps
    return car


def pedestrian():
    """A walker on the Characters layer: round the waypoints its instance gives, crouching when
    the player comes within 5 units, then running off until 14 away. Run down, it falls, counts as
    a kill for the wanted level and gets up again 12 s later."""
    p = "pedestrian"
    model = {"id": "pedModel", "name": "Model", "children": [
        {"id": "pedBody", "name": "Body", "position": [0, 0.65, 0], "scale": [0.55, 1.3, 0.4],
         "components": [{"type": "MeshRenderer", "shape": "Box", "color": [0.3, 0.45, 0.7, 1]}]},
        {"id": "pedHead", "name": "Head", "position": [0, 1.55, 0], "scale": [0.4, 0.4, 0.4],
         "components": [{"type": "MeshRenderer", "shape": "Sphere", "color": [0.92, 0.76, 0.62, 1]}]},
    ]}
    death = {"id": "pedDeath", "name": "DeathFeedbacks", "components": [{"type": "FeedbackPlayer"}], "children": [
        {"id": "pedFall", "name": "Fall", "components": [{"type": "FeedbackSetActive", "Targets": [_ref("pedModel")], "Mode": "Deactivate"}]},
        {"id": "pedCount", "name": "CountKill", "components": [{"type": "AddDeathPointFeedback"}]},
        {"id": "pedGone", "name": "AwayForAWhile", "components": [
            {"type": "FeedbackInvoke", "Calls": [{"ref": p, "component": "AutoRespawnAI", "op": "Kill"}]}]},
    ]}
    return {"id": p, "name": "Pedestrian", "layer": CHARACTERS_LAYER, "components": [
        {"type": "Character", "CharacterType": "AI", "PlayerID": "pedestrian", "CharacterModel": _ref("pedModel")},
        {"type": "CharacterController", "height": 1.8, "radius": 0.35, "center": [0, 0.9, 0], "stepOffset": 0.3, "slopeLimit": 45},
        {"type": "TopDownController3D", "Gravity": 30},
        {"type": "CharacterMovement", "WalkSpeed": 2.2},
        {"type": "CharacterOrientation3D", "MovementRotatingModel": _ref("pedModel")},
        {"type": "Health", "InitialHealth": 10, "MaximumHealth": 10, "InitialInitialHealth": 10, "DestroyOnDeath": False,
         "Model": _ref("pedModel"), "DeathFeedbacks": _ref("pedDeath")},
        {"type": "AutoRespawnAI", "AutoRespawnDuration": 12,
         "OnRevive": [{"ref": p, "component": "Health", "op": "Revive"}]},
        {"type": "CharacterPathfinder3D", "DistanceToWaypointThreshold": 0.6, "RecomputeInterval": 0},
        {"type": "CharacterAiCrouch", "CrawlSpeed": 1.2, "ResizeColliderWhenCrouched": True, "CrouchedColliderHeight": 1.0},
        {"type": "AIActionNextWaypoint", "ReachDistance": 1.0},
        {"type": "AIActionPathfinderToTarget3D"},
        {"type": "AIActionCrouch"},
        {"type": "AIActionStopCrouch"},
        {"type": "AIActionMoveAwayTarget3D"},
        {"type": "AIConditionDetectTargetRadius3D", "Radius": 5, "TargetTag": "Player", "ObstacleDetection": False,
         "TargetLayerMask": [DEFAULT_LAYER, CHARACTERS_LAYER]},
        {"type": "AIConditionTimeInState", "AfterTimeMin": 1.2, "AfterTimeMax": 1.8},
        {"type": "AIConditionDistanceToTarget", "ComparisonMode": "StrictlyGreaterThan", "Distance": 14},
        {"type": "AIBrain", "States": [
            {"Name": "Walk", "Actions": [_act(p, "AIActionNextWaypoint"), _act(p, "AIActionPathfinderToTarget3D")],
             "Transitions": [{"Condition": _act(p, "AIConditionDetectTargetRadius3D"), "IfTrue": "Scared"}]},
            {"Name": "Scared", "Actions": [_act(p, "AIActionCrouch")],
             "Transitions": [{"Condition": _act(p, "AIConditionTimeInState"), "IfTrue": "Flee"}]},
            {"Name": "Flee", "Actions": [_act(p, "AIActionStopCrouch"), _act(p, "AIActionMoveAwayTarget3D")],
             "Transitions": [{"Condition": _act(p, "AIConditionDistanceToTarget"), "IfTrue": "Walk"}]},
        ]},
    ], "children": [model, death]}


def policeman():
    """A policeman on foot (scenes/templates/Policeman.json): he looks for the player within 60
    units, runs the pavements to them and shoots his blaster once within 9."""
    with open(os.path.join(TEMPLATES, "Policeman.json")) as f:
        return json.load(f)  # named "Police" like the cars, so the minimap shows him too


def police_blaster():
    """The player's blaster as police carry it: aimed by the policeman's brain, not a stick."""
    blaster = next(w for w in city_economy.weapon_templates() if w["id"] == "blaster")
    blaster = json.loads(json.dumps(blaster).replace('"blasterBody"', '"policeBlasterBody"'))
    blaster["id"], blaster["name"] = "policeBlaster", "PoliceBlaster"
    for c in blaster["components"]:
        if c["type"] == "WeaponAim":
            c["AimControl"] = "Script"
        if c["type"] == "Weapon":
            c.update({"DamageCaused": 5, "TimeBetweenUses": 1.0})
    return blaster


def templates():
    return [police_car(), pedestrian(), policeman(), police_blaster()]


def drop_places():
    objs = []
    for i, (x, z) in enumerate(DROP_PLACES, 1):
        objs.append({"id": "policeDrop%d" % i, "name": "PoliceDropPlace%d" % i, "layer": "PoliceDrop", "position": [x, 0, z],
                     "components": [{"type": "BoxCollider", "isTrigger": True, "size": [5, 3, 5], "center": [0, 1.5, 0]},
                                    {"type": "WylaczacPolicjantow"}],
                     "children": [{"id": "policeDropFx%d" % i, "name": "PoliceDrop", "components": [{"type": "FeedbackPlayer"}],
                                   "children": [{"id": "policeDropCar%d" % i, "name": "PoliceCar",
                                                 "components": [{"type": "FeedbackInstantiate",
                                                                 "GameObjectToInstantiate": {"template": "policeCar"}}]}]},
                                  {"id": "policeFootFx%d" % i, "name": "PoliceOnFootDrop", "components": [{"type": "FeedbackPlayer"}],
                                   "children": [{"id": "policeDropMan%d" % i, "name": "Policeman",
                                                 "components": [{"type": "FeedbackInstantiate",
                                                                 "GameObjectToInstantiate": {"template": "policeman"}}]}]}]})
    return {"id": "police", "name": "PoliceDropPlaces", "children": objs}


def release_for(car_id):
    """What a car the player can drive carries to call the police, and the health police hurt, with its bar."""
    r = {"type": "CharacterReleasePolicemanCar", "Auto": _ref(car_id)}
    for i in (1, 2, 3):
        r["PoliceDropPlace%d" % i] = _ref("policeDrop%d" % i)
        r["PoliceDropFeedbacks%d" % i] = _ref("policeDropFx%d" % i)
    # The bar over the car shows for a while after each hit, so a driver sees what a ram cost.
    # Its smoke rises once a quarter of its health or less is left.
    return [r, {"type": "Health", "InitialHealth": 100, "MaximumHealth": 100, "InitialInitialHealth": 100, "DestroyOnDeath": False,
                "dym": _ref(car_id + "/smoke")},
            {"type": "HealthBar", "Offset": [0, 2.6, 0], "Size": [2.4, 0.22], "DisplayDurationAfterUpdate": 3}]


def release_on_foot():
    """What the player carries to call policemen on foot while walking (the player is switched off
    while driving, when the car's release takes over)."""
    r = {"type": "CharacterReleasePoliceman"}
    for i in (1, 2, 3):
        r["PoliceDropPlace%d" % i] = _ref("policeDrop%d" % i)
        r["PoliceDropFeedbacks%d" % i] = _ref("policeFootFx%d" % i)
    return r


def arm_player(player):
    player["components"].append(release_on_foot())
    return player


def arm_cars(objects):
    for c in objects:
        if c.get("instance") == "hoverCar":
            c.setdefault("components", []).extend(release_for(c["id"]))
    return objects


def _ring(cx, cz, d=5.3):
    return [(cx - d, cz - d), (cx + d, cz - d), (cx + d, cz + d), (cx - d, cz + d)]


# Blocks (by their grid place) whose pavements have walkers, and where on the ring each starts.
WALKERS = [((1, 2), 0), ((1, 2), 2), ((2, 2), 1), ((2, 1), 3), ((1, 1), 0), ((2, 2), 3), ((0, 2), 1), ((2, 3), 2)]


def pedestrians():
    objs = []
    H, B = city_layout.HALF, city_layout.BLOCK
    for n, ((bx, bz), start) in enumerate(WALKERS):
        cx, cz = -H + B / 2 + bx * B, -H + B / 2 + bz * B
        ring = _ring(cx, cz)
        ring = ring[start:] + ring[:start]
        if n % 2:
            ring = [ring[0]] + ring[1:][::-1]  # every other one walks the other way round
        points = [{"id": "walk%d_%d" % (n, i), "name": "Waypoint", "position": [x, 0, z]} for i, (x, z) in enumerate(ring)]
        x0, z0 = ring[0]
        ped = {"id": "pedestrian%d" % n, "name": "Pedestrian", "instance": "pedestrian", "position": [x0, 0, z0],
               "overrides": {"": {"AIActionNextWaypoint": {"Waypoints": [_ref(p["id"]) for p in points], "CurrentWaypoint": 1}}}}
        zone = {"id": "pedZone%d" % n, "name": "AIActivator", "layer": "AIZone", "position": [cx, 0, cz],
                "components": [{"type": "BoxCollider", "isTrigger": True, "size": [18, 4, 18], "center": [0, 2, 0]},
                               {"type": "AIActivator", "Postac": _ref(ped["id"])}]}
        objs += points + [ped, zone]
    return {"id": "pedestrians", "name": "Pedestrians", "children": objs}


def activator():
    """The player's activation volume: it follows whatever is tagged "Player"."""
    return {"id": "activator", "name": "Activator", "tag": "Activator", "layer": "Activator",
            "components": [{"type": "Rigidbody", "isKinematic": True, "useGravity": False},
                           {"type": "BoxCollider", "isTrigger": True, "size": [46, 6, 46], "center": [0, 3, 0]},
                           {"type": "AIFollowTarget", "followSharpness": 0.2}]}


def objects():
    return [drop_places(), pedestrians(), activator()]
