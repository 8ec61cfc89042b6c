"""The city's look and its solid ground: a grid of streets with pavements, blocks of buildings,
trees, street lamps, the sun, the cameras. make_city.py calls these; everything here is plain
scene-file data."""
import random

BLOCK = 16          # size of a city block between street centres
STREET = 6          # road width
GRID = 4            # blocks per side (the city spans GRID * BLOCK)
HALF = GRID * BLOCK / 2

PALETTE = [
    [0.93, 0.78, 0.62, 1], [0.85, 0.55, 0.45, 1], [0.62, 0.74, 0.86, 1], [0.95, 0.9, 0.75, 1],
    [0.7, 0.82, 0.7, 1], [0.88, 0.66, 0.74, 1], [0.78, 0.78, 0.82, 1],
]


def box(oid, name, pos, size, colour, collider=True, layer=None, emission=0.0):
    comps = [{"type": "MeshRenderer", "shape": "Box", "color": colour, **({"emission": emission} if emission else {})}]
    if collider:
        comps.append({"type": "BoxCollider"})
    obj = {"id": oid, "name": name, "position": list(pos), "scale": list(size), "components": comps}
    if layer:
        obj["layer"] = layer
    return obj


def ground():
    size = GRID * BLOCK + 40
    # The lawn is only seen: the solid ground under it belongs to the car yard's layout.
    objs = [box("lawn", "Lawn", (0, -0.51, 0), (size, 1, size), [0.46, 0.62, 0.4, 1], collider=False)]
    # Streets both ways through the block centres, with pavements alongside.
    lines = [-HALF + i * BLOCK for i in range(GRID + 1)]
    for i, c in enumerate(lines):
        objs.append(box("roadX%d" % i, "RoadX%d" % i, (0, 0.01, c), (GRID * BLOCK + STREET, 0.02, STREET),
                        [0.22, 0.23, 0.26, 1], collider=False))
        objs.append(box("roadZ%d" % i, "RoadZ%d" % i, (c, 0.011, 0), (STREET, 0.02, GRID * BLOCK + STREET),
                        [0.22, 0.23, 0.26, 1], collider=False))
        # Lane markings: a thin pale line down the middle of each street.
        objs.append(box("markX%d" % i, "MarkX%d" % i, (0, 0.025, c), (GRID * BLOCK, 0.01, 0.15), [0.92, 0.9, 0.7, 1], collider=False))
        objs.append(box("markZ%d" % i, "MarkZ%d" % i, (c, 0.026, 0), (0.15, 0.01, GRID * BLOCK), [0.92, 0.9, 0.7, 1], collider=False))
    return {"id": "streets", "name": "Streets", "children": objs}


def blocks(keep_clear):
    """Buildings on the blocks, skipping spots listed in keep_clear [(x, z, radius)]."""
    rnd = random.Random(7)
    children = []
    n = 0
    for bx in range(GRID):
        for bz in range(GRID):
            cx = -HALF + BLOCK / 2 + bx * BLOCK
            cz = -HALF + BLOCK / 2 + bz * BLOCK
            inner = BLOCK - STREET
            # A pavement slab per block, a step above the road.
            children.append(box("pave%d_%d" % (bx, bz), "Pavement", (cx, 0.06, cz), (inner + 1.6, 0.12, inner + 1.6),
                                [0.6, 0.6, 0.58, 1], collider=False))
            for qx in (-1, 1):
                for qz in (-1, 1):
                    x, z = cx + qx * inner / 4, cz + qz * inner / 4
                    if any((x - kx) ** 2 + (z - kz) ** 2 < r * r for kx, kz, r in keep_clear):
                        continue
                    if rnd.random() < 0.22:
                        children.append(tree("tree%d" % n, x, z))
                    else:
                        h = rnd.choice([3, 4, 5, 7, 9, 12])
                        w = inner / 2 - 0.8
                        colour = rnd.choice(PALETTE)
                        children.append(building("bld%d" % n, x, z, w, h, colour))
                    n += 1
    return {"id": "blocks", "name": "Blocks", "children": children}


def building(oid, x, z, w, h, colour):
    roof = [c * 0.8 for c in colour[:3]] + [1]
    return {"id": oid, "name": "Building", "position": [x, 0, z],
            "children": [box(oid + "b", "Body", (0, h / 2, 0), (w, h, w), colour),
                         box(oid + "r", "Roof", (0, h + 0.15, 0), (w + 0.3, 0.3, w + 0.3), roof, collider=False),
                         box(oid + "w", "Windows", (0, h * 0.55, -w / 2 - 0.01), (w * 0.7, h * 0.5, 0.02),
                             [0.35, 0.5, 0.65, 1], collider=False, emission=0.15)]}


def tree(oid, x, z):
    return {"id": oid, "name": "Tree", "position": [x, 0, z],
            "children": [{"id": oid + "t", "name": "Trunk", "position": [0, 0.9, 0], "scale": [0.35, 1.8, 0.35],
                          "components": [{"type": "MeshRenderer", "shape": "Cylinder", "color": [0.45, 0.32, 0.2, 1]},
                                         {"type": "CapsuleCollider", "radius": 0.5, "height": 1}]},
                         {"id": oid + "c", "name": "Crown", "position": [0, 2.6, 0], "scale": [2.2, 2.2, 2.2],
                          "components": [{"type": "MeshRenderer", "shape": "Sphere", "color": [0.3, 0.6, 0.3, 1]}]}]}


def lamps():
    # The lamps' lights stay off by day (and spare every pixel eight more lights); the night switches
    # them on.
    children = []
    corners = [(-HALF + i * BLOCK + STREET / 2 + 0.6, -HALF + j * BLOCK + STREET / 2 + 0.6)
               for i in range(GRID) for j in range(GRID) if (i + j) % 2 == 0]
    for n, (x, z) in enumerate(corners):
        children.append({"id": "lamp%d" % n, "name": "Lamp", "position": [x, 0, z],
                         "children": [{"id": "lamp%dp" % n, "name": "Pole", "position": [0, 1.6, 0], "scale": [0.12, 3.2, 0.12],
                                       "components": [{"type": "MeshRenderer", "shape": "Cylinder", "color": [0.25, 0.27, 0.3, 1]}]},
                                      {"id": "lamp%dh" % n, "name": "Head", "position": [0, 3.3, 0], "scale": [0.45, 0.45, 0.45],
                                       "components": [{"type": "MeshRenderer", "shape": "Sphere", "color": [1, 0.93, 0.7, 1], "emission": 0.9},
                                                      {"type": "Light", "enabled": False, "lightType": "Point", "color": [1, 0.85, 0.6, 1],
                                                       "intensity": 0.6, "range": 7, "castShadows": False}]}]})
    return {"id": "lamps", "name": "Lamps", "children": children}


def sky_and_sun():
    return [
        {"id": "sun", "name": "Sun", "rotation": [50, -35, 0],
         "components": [{"type": "Light", "lightType": "Directional", "color": [1, 0.96, 0.88, 1], "intensity": 1.1}]},
        {"id": "renderSettings", "name": "RenderSettings",
         "components": [{"type": "RenderSettings", "fogStart": 70, "fogEnd": 200}]},
    ]


def cameras():
    """The follow camera for the walking player and the one the input manager switches on while driving."""
    return [
        {"id": "mainCamera", "name": "MainCamera", "position": [0, 14, -12], "rotation": [50, 0, 0],
         "components": [{"type": "Camera", "fieldOfView": 55, "depth": 0},
                        {"type": "CameraFollowCustom", "offsetPosition1": [0, 16, -12], "offsetPosition2": [0, 18, -15]}]},
    ]


def car_camera():
    """Child of the interface camera object: active only while the player drives."""
    return {"id": "carCamera", "name": "CarCamera", "active": False, "position": [0, 16, -14], "rotation": [50, 0, 0],
            "components": [{"type": "Camera", "fieldOfView": 60, "depth": 1},
                           {"type": "CameraFollowCustom", "offsetPosition1": [0, 16, -14], "offsetPosition2": [0, 17, -16]}]}
