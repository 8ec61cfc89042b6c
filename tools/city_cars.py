"""The city's ground, obstacles, moving platform and hover cars, and what makes PlayerA walk.
make_city.py puts these into scenes/MiastoBeta.json; the hover car itself is the template in
scenes/templates/HoverCar.json, placed here as instances."""
import json
import os

HERE = os.path.dirname(os.path.abspath(__file__))
TEMPLATES = os.path.join(HERE, "..", "scenes", "templates")

LAYERS = {"Obstacles": 11}


# Where the city's buildings must leave room for the yard's ramps, obstacles, platform and cars.
KEEP_CLEAR = [(-30, -4, 9), (-18, -4, 7), (5, 15, 4), (-6, 24, 4), (12, 24, 4), (24, -2, 7), (24, 14, 7),
              (6, 4, 5), (-8, 4, 5)]


def templates():
    with open(os.path.join(TEMPLATES, "HoverCar.json")) as f:
        return [json.load(f)]


def box(oid, name, pos, size, layer="Default", rot=(0, 0, 0), extra=()):
    return {"id": oid, "name": name, "layer": layer, "position": list(pos), "rotation": list(rot),
            "components": [{"type": "BoxCollider", "size": list(size)}] + list(extra)}


def ground():
    return [
        box("ground", "Ground", (0, -0.5, 0), (140, 1, 140), "Ground"),
        # Too steep to drive or walk up (the cars manage 30 degrees, walkers 45): cars slide off.
        box("steepRamp", "SteepRamp", (-30, 2.5, -4), (10, 1, 12), "Ground", rot=(-50, 0, 0)),
        # A gentle one beside it, for comparison.
        box("gentleRamp", "GentleRamp", (-18, 0.6, -4), (8, 1, 12), "Ground", rot=(-12, 0, 0)),
    ]


def obstacles():
    # Loose crates the cars shove aside.
    crates = [box("crate%d" % i, "Crate%d" % i, (x, 0.6, z), (1.2, 1.2, 1.2),
                  extra=[{"type": "Rigidbody", "mass": 20}])
              for i, (x, z) in enumerate([(4, 14), (6, 14), (5, 16)], 1)]
    # Solid things on the obstacle layer: a car body touching one stops dead until it turns away.
    blocks = [box("block%d" % i, "Block%d" % i, (x, 1, z), (2, 2, 2), "Obstacles")
              for i, (x, z) in enumerate([(-6, 24), (12, 24)], 1)]
    wall = [box("wall", "Wall", (0, 1.5, 40), (60, 3, 1), "Obstacles")]
    return crates + blocks + wall


def platform():
    return [box("platform", "MovingPlatform", (24, -0.2, -2), (8, 0.6, 8), "Ground",
                extra=[{"type": "Rigidbody", "isKinematic": True, "useGravity": False},
                       {"type": "MovingPlatform3D", "Travel": [0, 0, 16], "Speed": 2, "WaitAtEnds": 1.5}])]


def cars():
    return [
        # Direct mode: the stick is the direction of travel.
        {"id": "car1", "name": "HoverCar", "instance": "hoverCar", "position": [6, 0, 4]},
        # Hover mode: the stick's x turns, its y drives along the heading.
        {"id": "car2", "name": "HoverCarTank", "instance": "hoverCar", "position": [-8, 0, 4],
         "overrides": {"": {"CharacterCarMovement": {"ModernHoover": True}}}},
    ]


def objects():
    return ground() + obstacles() + platform() + cars()


def walking_components():
    return [
        {"type": "CharacterController", "height": 1.8, "radius": 0.4, "center": [0, 0.9, 0], "stepOffset": 0.3,
         "slopeLimit": 45},
        {"type": "TopDownController3D", "Gravity": 30},
        {"type": "CharacterMovement", "WalkSpeed": 5},
        {"type": "CharacterOrientation3D", "MovementRotatingModel": {"ref": "player"}},
    ]
