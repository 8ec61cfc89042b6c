"""The city's ground, obstacles, moving platform and hover cars, and what makes PlayerA walk.
make_city.py puts these into scenes/MiastoBeta.json; the hover car itself is the template in
scenes/templates/HoverCar.json, placed here as instances."""
import json
import os

HERE = os.path.dirname(os.path.abspath(__file__))
TEMPLATES = os.path.join(HERE, "..", "scenes", "templates")

LAYERS = {"Obstacles": 11}


# Where the city's buildings must leave room for the yard's ramps, obstacles, platform and cars.
# Spots the buildings keep away from (x, z, radius): everything here stands on the streets, which
# run through x and z = -32, -16, 0, 16, 32; the ramps reach a little over the pavements.
KEEP_CLEAR = [(-16, 8, 7), (-16, -22, 8)]


def templates():
    with open(os.path.join(TEMPLATES, "HoverCar.json")) as f:
        return [json.load(f)]


def box(oid, name, pos, size, layer="Default", rot=(0, 0, 0), extra=(), colour=None):
    """A box of that size: the object is scaled to it, so its collider and its drawing match."""
    drawn = [{"type": "MeshRenderer", "shape": "Box", "color": colour}] if colour else []
    return {"id": oid, "name": name, "layer": layer, "position": list(pos), "rotation": list(rot), "scale": list(size),
            "components": [{"type": "BoxCollider"}] + drawn + list(extra)}


def ground():
    return [
        # Drawn in the lawn's green, so the ground out to the walls at its rim is seen as ground.
        box("ground", "Ground", (0, -0.5, 0), (140, 1, 140), "Ground", colour=[0.46, 0.62, 0.4, 1]),
        # On the street at x = -16, rising northwards: one too steep to drive or walk up (cars manage
        # 30 degrees, walkers 45), so what tries slides back; a gentle one for comparison.
        box("steepRamp", "SteepRamp", (-16, 2.5, -22), (6, 1, 10), "Ground", rot=(-50, 0, 0), colour=[0.75, 0.45, 0.3, 1]),
        box("gentleRamp", "GentleRamp", (-16, 0.6, 8), (6, 1, 10), "Ground", rot=(-12, 0, 0), colour=[0.5, 0.65, 0.45, 1]),
    ]


def edge_walls():
    """Low walls round the rim of the ground, so a car rammed or knocked to the edge stays on the
    ground instead of falling off it. They stand just inside the ground's 140 x 140, so the city's
    extent, the grid the walkers' map is baked on, stays as it was."""
    half, height, thick = 70, 1.2, 1.0
    grey = [0.55, 0.55, 0.58, 1]
    inner = half - thick / 2
    return [
        box("edgeWallN", "EdgeWall", (0, height / 2, inner), (2 * half, height, thick), colour=grey),
        box("edgeWallS", "EdgeWall", (0, height / 2, -inner), (2 * half, height, thick), colour=grey),
        box("edgeWallE", "EdgeWall", (inner, height / 2, 0), (thick, height, 2 * half - 2 * thick), colour=grey),
        box("edgeWallW", "EdgeWall", (-inner, height / 2, 0), (thick, height, 2 * half - 2 * thick), colour=grey),
    ]


def obstacles():
    # Loose crates on the street north of the start, for the cars to shove aside.
    crates = [box("crate%d" % i, "Crate%d" % i, (x, 0.6, z), (1.2, 1.2, 1.2),
                  extra=[{"type": "Rigidbody", "mass": 20}], colour=[0.72, 0.52, 0.3, 1])
              for i, (x, z) in enumerate([(0, 22), (-2.2, 28), (2.2, 28)], 1)]
    # Solid things on the obstacle layer: a car body touching one stops dead until it turns away.
    concrete = [0.62, 0.62, 0.66, 1]
    blocks = [box("block%d" % i, "Block%d" % i, (x, 1, 16), (2, 2, 2), "Obstacles", colour=concrete)
              for i, x in enumerate([-6, 8], 1)]
    wall = [box("wall", "Wall", (0, 1.5, 40), (12, 3, 1), "Obstacles", colour=concrete)]
    return crates + blocks + wall


def platform():
    # Shuttles along the street at x = 16, across the crossing at z = 0.
    return [box("platform", "MovingPlatform", (16, -0.2, -10), (5, 0.6, 8), "Ground",
                extra=[{"type": "Rigidbody", "isKinematic": True, "useGravity": False},
                       {"type": "MovingPlatform3D", "Travel": [0, 0, 20], "Speed": 2, "WaitAtEnds": 1.5}],
                colour=[0.95, 0.78, 0.25, 1])]


def cars():
    return [
        # Direct mode: the stick is the direction of travel. North of the start, facing north.
        {"id": "car1", "name": "HoverCar", "instance": "hoverCar", "position": [0, 0, 6]},
        # Hover mode: the stick's x turns, its y drives along the heading. East of the start, facing east.
        {"id": "car2", "name": "HoverCarTank", "instance": "hoverCar", "position": [8, 0, 0],
         "overrides": {"": {"CharacterCarMovement": {"ModernHoover": True, "floatinput": 90, "rot": [0, 90, 0]}},
                       "model": {"rotation": [0, 90, 0]},
                       "hull": {"MeshRenderer": {"color": [0.2, 0.45, 0.9, 1]}}}},
    ]


def objects():
    return ground() + obstacles() + platform() + cars() + edge_walls()


def walking_components():
    return [
        {"type": "CharacterController", "height": 1.8, "radius": 0.4, "center": [0, 0.9, 0], "stepOffset": 0.3,
         "slopeLimit": 45},
        {"type": "TopDownController3D", "Gravity": 30},
        {"type": "CharacterMovement", "WalkSpeed": 5},
        {"type": "CharacterOrientation3D", "MovementRotatingModel": {"ref": "player"}},
    ]
