"""Places the player can walk into: the gun counter and the car dealer, two houses for sale (one
with furniture inside), the east gate, an office and a card-locked vault with sliding doors, key
cards and health pickups; and the interface panels and prompts that go with them. make_city.py
adds these to scenes/MiastoBeta.json."""

WALL = [0.86, 0.84, 0.78, 1]
GLASS = [0.3, 0.75, 0.85, 1]
FLOOR = [0.7, 0.62, 0.52, 1]
WALL_H = 3.0

# Spots the city's buildings keep away from (x, z, radius).
KEEP_CLEAR = [(8, -8, 7), (-8, -8, 7), (24, -8, 7), (-24, -8, 7), (11, 21.5, 6.2), (24, 21.5, 5),
              # and the spots between them and the camera, which looks north from behind the player
              (8, -21.5, 3.5), (-8, -21.5, 3.5), (11, 10.5, 3.5), (24, 10.5, 3.5)]

HOUSES_FOR_SALE = [  # number, door (x, z), price, furnished inside
    (3, (11, 19.5), 5000, True),
    (4, (24, 19.5), 20000, False),
]


def box(oid, name, pos, size, colour, collider=True, emission=0.0, active=True):
    comps = [{"type": "MeshRenderer", "shape": "Box", "color": colour, **({"emission": emission} if emission else {})}]
    if collider:
        comps.append({"type": "BoxCollider"})
    o = {"id": oid, "name": name, "position": list(pos), "scale": list(size), "components": comps}
    if not active:
        o["active"] = False
    return o


def trigger(size, center=(0, 1.25, 0)):
    return {"type": "BoxCollider", "isTrigger": True, "size": list(size), "center": list(center)}


def rect(amin, amax=None, size=(0, 0), pos=(0, 0)):
    return {"type": "RectTransform", "anchorMin": list(amin), "anchorMax": list(amax or amin),
            "sizeDelta": list(size), "anchoredPosition": list(pos)}


def text(oid, name, words, anchor, size=(700, 50), font=28, colour=(1, 1, 1, 1), active=True):
    o = {"id": oid, "name": name, "components": [rect(anchor, size=size), {"type": "Text", "text": words, "fontSize": font, "color": list(colour)}]}
    if not active:
        o["active"] = False
    return o


def prompt(oid, words):
    """A prompt over the bottom of the screen, shown while the player stands where it applies."""
    return {"id": oid, "name": "Prompt", "active": False,
            "components": [rect((0.5, 0.8), size=(560, 64)), {"type": "Image", "color": [0.05, 0.06, 0.1, 0.75], "cornerRadius": 14}],
            "children": [text(oid + "Text", "Text", words, (0.5, 0.5), size=(540, 60), font=30)]}


def prompt_zone(oid, words_id):
    """Shows its prompt while the player stands in the volume; it does nothing when activated."""
    return {"type": "InteractZone", "Activable": False, "Prompt": {"ref": words_id}}


def room(oid, name, centre, size, door_gap, open_front=False, floor=FLOOR, front=1, west_gap=0):
    """Walls round a floor, no roof (the camera looks in from above); the door is a gap in the
    front wall (north, or south with front -1), door_gap wide at the middle, or the whole front
    is open; west_gap leaves a side door that wide in the middle of the west wall."""
    cx, cz = centre
    w, d = size
    north = cz + front * d / 2
    parts = [box(oid + "Floor", "Floor", (cx, 0.03, cz), (w, 0.06, d), floor, collider=False),
             box(oid + "Back", "WallBack", (cx, WALL_H / 2, cz - front * d / 2), (w, WALL_H, 0.3), WALL),
             box(oid + "East", "WallE", (cx + w / 2, WALL_H / 2, cz), (0.3, WALL_H, d), WALL)]
    if west_gap:
        piece = (d - west_gap) / 2
        parts += [box(oid + "WestS", "WallWS", (cx - w / 2, WALL_H / 2, cz - west_gap / 2 - piece / 2), (0.3, WALL_H, piece), WALL),
                  box(oid + "WestN", "WallWN", (cx - w / 2, WALL_H / 2, cz + west_gap / 2 + piece / 2), (0.3, WALL_H, piece), WALL)]
    else:
        parts.append(box(oid + "West", "WallW", (cx - w / 2, WALL_H / 2, cz), (0.3, WALL_H, d), WALL))
    if not open_front:
        side = (w - door_gap) / 2
        parts += [box(oid + "NorthL", "WallNL", (cx - door_gap / 2 - side / 2, WALL_H / 2, north), (side, WALL_H, 0.3), WALL),
                  box(oid + "NorthR", "WallNR", (cx + door_gap / 2 + side / 2, WALL_H / 2, north), (side, WALL_H, 0.3), WALL)]
    return {"id": oid, "name": name, "children": parts}


def sliding_door(oid, name, at, facing_south=False, colour=GLASS):
    """Two glass leaves that part for whoever walks up, and close behind the last one out."""
    x, z = at
    leaf = lambda lid, side: {"id": lid + "Parent", "name": "LeafParent", "position": [side * 0.6, 0, 0], "rotation": [0, 270, 0],
                              "children": [{"id": lid, "name": "Leaf",
                                            "children": [box(lid + "Pane", "Pane", (0, 1.2, 0), (0.3, 2.4, 1.2), colour, emission=0.25)]}]}
    return {"id": oid, "name": name, "position": [x, 0, z], "rotation": [0, 180 if facing_south else 0, 0],
            "components": [trigger((2.4, 2.5, 4.5)), {"type": "AudioSource"},
                           {"type": "DoubleSlidingDoorController", "halfDoorLeftTransform": {"ref": oid + "L"},
                            "halfDoorRightTransform": {"ref": oid + "R"}, "slideDistance": 1.15,
                            "doorOpeningSoundClip": "door_open", "doorClosingSoundClip": "door_close"}],
            "children": [leaf(oid + "L", -1), leaf(oid + "R", 1)]}


def swing_door(oid, at, width):
    """A side door in a west wall that swings in on its south hinge for 4 s whenever the player
    walks up to it from either side; a green lamp over it burns while it stands open."""
    x, z = at
    return {"id": oid, "name": "SideDoor", "position": [x, 0, z],
            "components": [{"type": "Animator"}, trigger((4, 2.5, width + 0.4)),
                           {"type": "DoorFunctions", "Locker": {"ref": oid + "Lamp"}},
                           prompt_zone(oid + "Zone", "promptSideDoor")],
            "children": [{"id": oid + "Hinge", "name": "Hinge", "position": [0, 0, -width / 2],
                          "components": [{"type": "AnimatorPose", "animator": {"ref": oid}, "parameter": "Door_Open",
                                          "offPosition": [0, 0, -width / 2], "onPosition": [0, 0, -width / 2],
                                          "onRotation": [0, 90, 0], "seconds": 0.6}],
                          "children": [box(oid + "Leaf", "Leaf", (0, 1.2, width / 2), (0.12, 2.4, width - 0.05),
                                           [0.35, 0.5, 0.3, 1])]},
                         box(oid + "Lamp", "OpenLamp", (-0.3, WALL_H - 0.25, 0), (0.3, 0.25, 0.6), [0.3, 1, 0.4, 1],
                             collider=False, emission=1.0, active=False)]}


def counter_desk(oid, at, colour):
    return box(oid, "Counter", (at[0], 0.55, at[1]), (3, 1.1, 0.8), colour)


def gun_shop():
    # A little east of the block's middle, leaving its corner to the loot chest.
    cx, cz = 9.5, -8.5
    return {"id": "gunShop", "name": "GunShop", "children": [
        room("gunShopRoom", "Room", (cx, cz), (7, 7), 2.4, west_gap=1.6),
        swing_door("gunShopSideDoor", (cx - 3.5, cz), 1.6),
        sliding_door("gunShopDoor", "SlidingDoor", (cx, cz + 3.5)),
        box("gunShopSign", "Sign", (cx, WALL_H + 0.4, cz + 3.5), (4, 0.8, 0.2), [0.85, 0.25, 0.2, 1], collider=False, emission=0.4),
        counter_desk("gunCounterDesk", (cx, cz - 2.4), [0.35, 0.3, 0.3, 1]),
        {"id": "gunCounter", "name": "GunCounter", "position": [cx, 0, cz - 1],
         "components": [trigger((3, 2.5, 2)), {"type": "InventoryShop", "CurrentDropPoint": {"ref": "gunDrop"}},
                        prompt_zone("gunCounterZone", "promptGunShop")]},
        {"id": "gunDrop", "name": "GunDropPoint", "tag": "World", "position": [cx + 2, 0.5, cz + 0.5]},
    ]}


def car_dealer():
    cx, cz = -8, -8
    return {"id": "carDealer", "name": "CarDealer", "children": [
        room("carDealerRoom", "Showroom", (cx, cz), (9, 8), 0, open_front=True, floor=[0.8, 0.8, 0.84, 1]),
        box("carDealerSign", "Sign", (cx, WALL_H + 0.4, cz - 4), (5, 0.8, 0.2), [0.2, 0.45, 0.9, 1], collider=False, emission=0.4),
        counter_desk("carCounterDesk", (cx - 2.5, cz - 3.2), [0.25, 0.3, 0.45, 1]),
        {"id": "carCounter", "name": "CarCounter", "position": [cx - 2.5, 0, cz - 2],
         "components": [trigger((3, 2.5, 2)), {"type": "CarShop", "CurrentDropPoint": {"ref": "carDrop"}},
                        prompt_zone("carCounterZone", "promptCarShop")]},
        # Bought cars come out on the showroom floor, facing the street.
        {"id": "carDrop", "name": "CarDropPoint", "tag": "World", "position": [cx + 1.5, 0, cz]},
    ]}


def house(number, door, price, furnished):
    x, z = door
    oid = "saleHouse%d" % number
    d = 4.6
    children = [
        room(oid + "Room", "Room", (x, z + d / 2), (8, d), 2.2, front=-1),
        # The door leaf slides into the wall while the door's animator says open.
        {"id": oid + "Door", "name": "Door", "position": [x, 0, z],
         "components": [{"type": "Animator", "controller": "HouseDoor"}, trigger((2.2, 2.5, 4)),
                        {"type": "DoorSliding", "drzwiWielkie": {"ref": oid + "Door"}, "dokupiena": True, "NumerDomu": number,
                         "MissionIcon": {"ref": oid + "ForSale"}, "MissionInfo": {"ref": "forSalePanel"},
                         "MyTextTitle": "House %d for sale" % number,
                         "MyTextArea": "Price %d. Press E (or hold the round button) at the door to buy it." % price,
                         "MissionTitle": {"ref": "forSaleTitle"}, "MissionText": {"ref": "forSaleText"},
                         "_KupDom": {"ref": oid + "Buyer"}}],
         "children": [{"id": oid + "Leaf", "name": "Leaf",
                       "components": [{"type": "BoolSlide", "animator": {"ref": oid + "Door"}, "parameter": "Otwieranie",
                                       "Offset": [2.1, 0, 0], "speed": 1.5}],
                       "children": [box(oid + "LeafPanel", "Panel", (0, 1.2, 0), (2.2, 2.4, 0.15), [0.45, 0.3, 0.2, 1])]}]},
        {"id": oid + "Buyer", "name": "Buyer",
         "components": [{"type": "KupDom", "numerdomu": number, "cenadomu": price, "_DoorSliding": {"ref": oid + "Door"}}]},
        # A for-sale board on a post beside the door, until the house is the player's.
        {"id": oid + "ForSale", "name": "ForSale", "position": [x + 2.6, 0, z - 0.8],
         "children": [box(oid + "Post", "Post", (0, 0.9, 0), (0.12, 1.8, 0.12), [0.4, 0.3, 0.2, 1], collider=False),
                      box(oid + "Board", "Board", (0, 1.9, 0), (1.4, 0.8, 0.08), [0.95, 0.8, 0.15, 1], collider=False, emission=0.5)]},
    ]
    if furnished:
        # In the order of the shop's furniture list.
        pieces = [("Sofa", (x - 2.6, 0.4, z + 3.6), (2.2, 0.8, 0.9), [0.6, 0.2, 0.25, 1]),
                  ("Lamp", (x + 3.2, 0.9, z + 3.8), (0.35, 1.8, 0.35), [1, 0.9, 0.55, 1]),
                  ("Table", (x + 0.5, 0.4, z + 2.4), (1.4, 0.8, 0.9), [0.55, 0.38, 0.22, 1]),
                  ("Bed", (x + 2.4, 0.3, z + 1.4), (1.6, 0.6, 2.2), [0.3, 0.45, 0.75, 1])]
        furniture = [box("furniture%d" % i, name, pos, size, colour) for i, (name, pos, size, colour) in enumerate(pieces)]
        children.append({"id": oid + "Interior", "name": "Interior",
                         "components": [{"type": "FurnitureActivator",
                                         "_RealFurniture": [{"ref": "furniture%d" % i} for i in range(len(pieces))]}],
                         "children": furniture})
    return {"id": oid, "name": "HouseForSale%d" % number, "children": children}


def east_gate():
    """Across the east end of the middle street: it opens for a social level of 35 or more."""
    x = 38
    walls = [box("eastGateWallN", "GateWallN", (x, 2, 9), (1, 4, 16), [0.5, 0.5, 0.55, 1]),
             box("eastGateWallS", "GateWallS", (x, 2, -9), (1, 4, 16), [0.5, 0.5, 0.55, 1]),
             box("eastGateTop", "GateTop", (x, 4.3, 0), (1.2, 0.6, 2.6), [0.8, 0.65, 0.2, 1], collider=False, emission=0.3)]
    gate = {"id": "eastGate", "name": "EastGate", "position": [x, 0, 0],
            "components": [{"type": "Animator", "controller": "EastGate"}, trigger((5, 3, 2)),
                           {"type": "DoorSliding", "drzwiWielkie": {"ref": "eastGate"}, "dokupiena": True,
                            "MissionInfo": {"ref": "forSalePanel"}, "MyTextTitle": "East gate",
                            "MyTextArea": "Opens for agents of social level 35 and above.",
                            "MissionTitle": {"ref": "forSaleTitle"}, "MissionText": {"ref": "forSaleText"},
                            "_BramaLevel": {"ref": "eastGate"}},
                           {"type": "BramaLevel", "_DoorSliding": {"ref": "eastGate"}}],
            "children": [{"id": "eastGateLeaf", "name": "Bars",
                          "components": [{"type": "BoolSlide", "animator": {"ref": "eastGate"}, "parameter": "Otwieranie",
                                          "Offset": [0, 0, 3], "speed": 1}],
                          "children": [box("eastGateBars", "BarsPanel", (0, 1.5, 0), (0.3, 3, 2.2), [0.3, 0.3, 0.32, 1])]}]}
    beyond = [health_pickup("medkitBeyondGate", (44, 0, 0), 50)]
    return {"id": "eastEastGateYard", "name": "EastGateYard", "children": walls + [gate] + beyond}


def office():
    cx, cz = 24, -8
    return {"id": "office", "name": "Office", "children": [
        room("officeRoom", "Room", (cx, cz), (8, 8), 2.4, floor=[0.6, 0.62, 0.68, 1]),
        sliding_door("officeDoor", "SlidingDoor", (cx, cz + 4)),
        box("officeDesk", "Desk", (cx - 2, 0.5, cz - 2), (2, 1, 1), [0.5, 0.4, 0.3, 1]),
        card_pickup("blueCard", (cx + 2, 0, cz - 2), blue=True),
    ]}


def vault():
    """A vault behind a force field: the green and the blue card at the reader take it down."""
    cx, cz = -24, -9
    door = cz + 3
    return {"id": "vault", "name": "Vault", "children": [
        room("vaultRoom", "Room", (cx, cz), (8, 6), 2.4, floor=[0.45, 0.45, 0.5, 1]),
        sliding_door("vaultDoor", "SlidingDoor", (cx, door), colour=[0.7, 0.72, 0.78, 1]),
        # The field stands in front of the door's volume, so the door only parts once it is gone.
        box("vaultField", "ForceField", (cx, 1.25, door + 2.7), (2.6, 2.5, 0.2), [0.95, 0.2, 0.3, 0.8], emission=0.8),
        {"id": "vaultFieldOff", "name": "FieldOff",
         "components": [{"type": "FeedbackPlayer"},
                        {"type": "FeedbackSetActive", "Targets": [{"ref": "vaultField"}], "Mode": "Deactivate"}]},
        {"id": "vaultReader", "name": "CardReader", "position": [cx, 0, door + 4],
         "components": [trigger((3.5, 2.5, 2.2)),
                        {"type": "KeyCardZone", "RequiresKeyToart": True, "NaKarteGreen": True, "NaKarteBlue": True,
                         "UnlimitedActivations": False, "MaxNumberOfActivations": 1, "PromptText": "E: use the key cards",
                         "Prompt": {"ref": "promptVault"}, "RefusalPrompt": {"ref": "refusedVault"},
                         "OnActivation": [{"ref": "vaultFieldOff", "component": "FeedbackPlayer", "op": "PlayFeedbacks"}]}],
         "children": [box("vaultReaderPost", "Reader", (1.7, 0.7, -1.2), (0.3, 1.4, 0.3), [0.2, 0.9, 0.5, 1],
                          collider=False, emission=0.6)]},
        health_pickup("medkitVault", (cx, 0, cz - 1), 40),
    ]}


def card_pickup(oid, at, green=False, blue=False):
    colour = [0.2, 0.85, 0.35, 1] if green else [0.25, 0.45, 1, 1]
    return {"id": oid, "name": "KeyCard", "position": [at[0], 0, at[2] if len(at) > 2 else at[1]],
            "components": [trigger((1.2, 2, 1.2), (0, 1, 0)), {"type": "KeyPickerToart", "zielony": green, "niebieski": blue}],
            "children": [box(oid + "Card", "Card", (0, 0.9, 0), (0.6, 0.06, 0.4), colour, collider=False, emission=0.7)]}


def health_pickup(oid, at, bonus):
    return {"id": oid, "name": "Medkit", "position": list(at),
            "components": [trigger((1.2, 2, 1.2), (0, 1, 0)), {"type": "AutoHealthPicker", "HealthBonus": bonus}],
            "children": [box(oid + "Box", "Box", (0, 0.45, 0), (0.6, 0.5, 0.6), [0.95, 0.95, 0.95, 1], collider=False),
                         box(oid + "CrossA", "Cross", (0, 0.71, 0), (0.45, 0.03, 0.14), [0.9, 0.15, 0.15, 1], collider=False, emission=0.5),
                         box(oid + "CrossB", "Cross", (0, 0.71, 0), (0.14, 0.03, 0.45), [0.9, 0.15, 0.15, 1], collider=False, emission=0.5)]}


def interface():
    """Panels and prompts for the interface: the for-sale panel, the key card icons, refusals."""
    panel = {"id": "forSalePanel", "name": "ForSalePanel", "active": False,
             "components": [rect((0.5, 0.2), size=(720, 150)), {"type": "Image", "color": [0.08, 0.1, 0.16, 0.9], "cornerRadius": 16}],
             "children": [text("forSaleTitle", "Title", "", (0.5, 0.28), size=(680, 50), font=36, colour=(1, 0.85, 0.3, 1)),
                          text("forSaleText", "Body", "", (0.5, 0.68), size=(680, 60), font=24)]}
    # A card is held while its icon's image is on; the icons are there, without image, from the start.
    icon = lambda oid, tag, anchor, colour, word: {
        "id": oid, "name": word, "tag": tag,
        "components": [rect(anchor, size=(120, 70)), {"type": "Image", "enabled": False, "color": colour, "sprite": word, "cornerRadius": 10}]}
    return [panel,
            icon("greenCardIcon", "GreenKeyCard", (0.06, 0.25), [0.2, 0.8, 0.35, 0.95], "GREEN"),
            icon("blueCardIcon", "BlueKeyCard", (0.15, 0.25), [0.25, 0.45, 1, 0.95], "BLUE"),
            prompt("promptGunShop", "E: open the gun shop"),
            prompt("promptCarShop", "E: open the car shop"),
            prompt("promptSideDoor", "Side door: open for 4 seconds"),
            prompt("promptVault", "E: use the green and the blue key card"),
            text("refusedVault", "Refused", "You need the green and the blue key card", (0.5, 0.7), size=(700, 50), font=30,
                 colour=(1, 0.4, 0.35, 1), active=False)]


def objects():
    houses = [house(n, door, price, furnished) for n, door, price, furnished in HOUSES_FOR_SALE]
    pickups = [card_pickup("greenCard", (-16, 0, -5), green=True),
               health_pickup("medkitWest", (-32, 0, 8), 25), health_pickup("medkitEast", (32, 0, -24), 25)]
    return [{"id": "shopsAndHouses", "name": "ShopsAndHouses",
             "children": [gun_shop(), car_dealer(), office(), vault(), east_gate()] + houses + pickups}]


def walk(objs):
    for o in objs:
        yield o
        yield from walk(o.get("children", []))


def connect_shop(city):
    """With the item shop in the city, the counters' drop points hand out what it sells, the
    shop's stand-in drop point by the start is retired, and the shop's furniture is house 3's."""
    everything = list(walk(city["objects"]))
    shop = next((o for o in everything for c in o.get("components", []) if c["type"] == "ItemShop"), None)
    if not shop:
        return
    for drop in ("gunDrop", "carDrop"):
        o = next(o for o in everything if o["id"] == drop)
        o.setdefault("components", []).extend([
            {"type": "FeedbackPlayer"},
            {"type": "ShopDropsFeedback", "shopCanvas": {"ref": shop["id"]}, "lootSpawnForceMaxRadius": 0.5}])
    for o in everything:
        if o["id"] == "shopDropPoint":
            o["tag"] = "World"
    item_shop = next(c for c in shop["components"] if c["type"] == "ItemShop")
    count = min(len(item_shop.get("_RealFurniture", [])), 4)
    if count:
        mine = [{"ref": "furniture%d" % i} for i in range(count)]
        item_shop["_RealFurniture"] = mine
        interior = next(o for o in everything if o["id"] == "saleHouse3Interior")
        interior["components"][0]["_RealFurniture"] = mine
        # The shop's own stand-in furniture goes: the pieces live in house 3 now.
        def drop_home(objs):
            objs[:] = [o for o in objs if o["id"] != "homeFurniture"]
            for o in objs:
                drop_home(o.get("children", []))
        drop_home(city["objects"])


def add_to(city):
    """Puts the places into the city and their panels into its interface."""
    for o in city["objects"]:
        if o["id"] == "ui":
            o["children"] += interface()
    city["objects"] += objects()
    connect_shop(city)
    return city
