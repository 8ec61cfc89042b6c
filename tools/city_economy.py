"""What the city's economy puts into MiastoBeta: the player's health, fists, drone and shield, the
drone and shield templates, coins on the streets, the HUD (health, money, crystals, wanted stars,
the drone and shield buttons with their countdowns), the inventory screen and the item shop's 3D
view far outside the city, with its own camera and interface."""

R = lambda i: {"ref": i}
T = lambda i: {"template": i}

SHOP_AT = [300, 0, 300]      # the shop's turntable room, far from the streets
DROP_AT = [3, 0, 3]          # where bought guns and chosen cars are handed out, beside the start
COINS = [(12, 0, 0), (16, 0, 0), (20, 0, 0), (0, 0, -12), (0, 0, -16), (0, 0, -20)]  # east and south of the start


def rect(amin, amax=None, size=(0, 0), pos=(0, 0)):
    return {"type": "RectTransform", "anchorMin": list(amin), "anchorMax": list(amax or amin),
            "sizeDelta": list(size), "anchoredPosition": list(pos)}


def text(oid, anchor, size, words="", font=26, colour=(1, 1, 1, 1), active=True, align="MiddleCenter"):
    o = {"id": oid, "name": oid, "components": [rect(anchor, size=size),
                                                 {"type": "Text", "text": words, "fontSize": font, "color": list(colour),
                                                  "alignment": align}]}
    if not active:
        o["active"] = False
    return o


def button(oid, anchor, size, colour, words, ref, component, op, active=True, font=24, children=()):
    o = {"id": oid, "name": oid,
         "components": [rect(anchor, size=size), {"type": "Image", "color": list(colour), "cornerRadius": 12},
                        {"type": "Button", "onClick": [{"ref": ref, "component": component, "op": op}]}],
         "children": [text(oid + "Label", (0.5, 0.5), size, words, font)] + list(children)}
    if not active:
        o["active"] = False
    return o


def shape(oid, shape_kind, pos, scale, colour, rot=(0, 0, 0), emission=None, children=(), active=True):
    renderer = {"type": "MeshRenderer", "shape": shape_kind, "color": list(colour)}
    if emission:
        renderer["emission"] = emission
    o = {"id": oid, "name": oid, "position": list(pos), "scale": list(scale), "rotation": list(rot),
         "components": [renderer]}
    if children:
        o["children"] = list(children)
    if not active:
        o["active"] = False
    return o


def group(oid, pos=(0, 0, 0), children=(), active=True, rot=(0, 0, 0), comps=None, tag=None):
    o = {"id": oid, "name": oid, "position": list(pos), "rotation": list(rot), "children": list(children)}
    if comps:
        o["components"] = comps
    if tag:
        o["tag"] = tag
    if not active:
        o["active"] = False
    return o


# ---- the drones, the shield and the weapons -------------------------------------------------

DRONES = [  # name, body colour, rotor colour, description, price
    ("Scout", (0.2, 0.8, 0.85, 1), (0.9, 0.9, 0.95, 1), "Light and quick", 1000),
    ("Hornet", (0.95, 0.75, 0.1, 1), (0.15, 0.15, 0.15, 1), "Striped and loud", 1500),
    ("Raven", (0.15, 0.15, 0.2, 1), (0.85, 0.2, 0.2, 1), "Dark night flyer", 2000),
    ("Titan", (0.55, 0.6, 0.65, 1), (0.2, 0.5, 0.95, 1), "Heavy armoured drone", 3000),
]
SHIELDS = [("Bubble", (0.35, 0.6, 1.0, 0.35), "A shimmering bubble", 2500)]


def drone_model(prefix, body, rotor):
    """A quadcopter: a body, four arms with rotors, a glowing eye."""
    arms = []
    for k, (x, z) in enumerate([(0.45, 0.45), (-0.45, 0.45), (0.45, -0.45), (-0.45, -0.45)]):
        arms.append(shape(prefix + "Arm%d" % k, "Box", (x * 0.6, 0, z * 0.6), (0.1, 0.06, 0.1), rotor))
        arms.append(shape(prefix + "Rotor%d" % k, "Cylinder", (x, 0.08, z), (0.42, 0.02, 0.42), rotor))
    return [shape(prefix + "Body", "Sphere", (0, 0, 0), (0.5, 0.28, 0.5), body),
            shape(prefix + "Eye", "Sphere", (0, -0.02, 0.24), (0.14, 0.14, 0.1), (0.2, 1, 0.6, 1), emission=0.8),
            group(prefix + "Rotors", children=arms)]


def drone_template(i):
    name, body, rotor, _, _ = DRONES[i]
    tid = "drone%d" % i
    return {"id": tid, "name": "Drone" + name, "tag": "Drone",
            "components": [{"type": "CharacterDrone"},
                           {"type": "Health", "InitialHealth": 30, "MaximumHealth": 30, "DestroyOnDeath": True},
                           {"type": "DroneHover", "Rotors": R(tid + "Rotors"), "FaceTargetHeading": True}],
            "children": drone_model(tid, body, rotor) + [drone_gun(tid)]}


def drone_gun(prefix):
    """The drone's gun at its eye: its laser sight draws a red beam ahead of the player to the
    first wall, car or person while the player's hands are empty (fists count as empty)."""
    return {"id": prefix + "Gun", "name": "DroneGun", "position": [0, -0.02, 0.3],
            "components": [{"type": "Weapon", "WeaponName": "DroneLaser"},
                           {"type": "DroneLaserSight", "LaserCollisionMask": ["Default", "Characters", "Cars", "Obstacles"],
                            "LaserOriginOffset": [0, 0, 0.05], "LaserWidth": [0.1, 0.06], "LaserMaterial": "Laser"}]}


def weapon_templates():
    bullet = {"id": "blasterShot", "name": "BlasterShot",
              "components": [{"type": "PooledProjectile", "Speed": 24, "LifeTime": 1.2},
                             {"type": "MeshRenderer", "shape": "Sphere", "color": [1, 0.9, 0.3, 1], "emission": 1.0}],
              "scale": [0.18, 0.18, 0.18]}
    fists = {"id": "fists", "name": "Fists",
             "components": [{"type": "Weapon", "WeaponName": "Fists", "Kind": "Melee", "DamageCaused": 10,
                             "TargetLayerMask": ["Characters"], "TimeBetweenUses": 0.45, "AreaRadius": 0.8}]}
    blaster = {"id": "blaster", "name": "Blaster",
               "components": [{"type": "Weapon", "WeaponName": "Blaster", "Kind": "Projectile", "DamageCaused": 15,
                               "TargetLayerMask": ["Characters"], "TimeBetweenUses": 0.25, "TriggerMode": "Auto",
                               "ProjectileTemplate": T("blasterShot"), "PoolSize": 8},
                              {"type": "WeaponAim", "AimControl": "SecondaryMovement"}],
               "children": [shape("blasterBody", "Box", (0.35, 1.1, 0.35), (0.12, 0.14, 0.5), (0.25, 0.25, 0.3, 1))]}
    katana = {"id": "katana", "name": "CyberKatana",
              "components": [{"type": "Weapon", "WeaponName": "CyberKatana", "Kind": "Melee", "DamageCaused": 35,
                              "TargetLayerMask": ["Characters"], "TimeBetweenUses": 0.5, "AreaRadius": 1.3,
                              "AreaOffset": [0, 1, 1.2], "ActiveDuration": 0.25}],
              "children": [shape("katanaBlade", "Box", (0.35, 1.1, 0.6), (0.05, 0.05, 1.0), (0.4, 0.95, 1, 1),
                                 emission=0.8)]}
    return [bullet, fists, blaster, katana] + [drone_template(i) for i in range(len(DRONES))]


# ---- the player's additions -----------------------------------------------------------------

def player_components():
    return [
        {"type": "Health", "Player": True, "InitialInitialHealth": 150, "InitialHealth": 150, "MaximumHealth": 150,
         "DestroyOnDeath": False, "Model": R("male")},
        {"type": "HealthBar", "Readout": R("hudHealth")},
        {"type": "CharacterHandleWeapon", "Piesci": T("fists"), "BronMeeleWCiele": R("katanaOnBack")},
        {"type": "CharacterInventory"},
        {"type": "CharacterReleaseDrone", "InitialActiveTime": 20, "DropPlace": R("droneDropPlace"),
         "DroneDropFeedbacks": R("droneDrop"), "_RealDrones": [T("drone%d" % i) for i in range(len(DRONES))]},
        {"type": "CharacterReleaseShield", "InitialActiveTime": 20, "_characterMovement": R("player"),
         "_RealShields": [R("shield%d" % i) for i in range(len(SHIELDS))]},
    ]


def player_children():
    shields = [shape("shield%d" % i, "Sphere", (0, 0.95, 0), (2.3, 2.3, 2.3), colour, emission=0.8,
                     active=False) for i, (_, colour, _, _) in enumerate(SHIELDS)]
    return shields + [
        shape("katanaOnBack", "Box", (0.25, 1.1, -0.3), (0.05, 0.05, 1.0), (0.4, 0.95, 1, 1), rot=(40, 0, 0), active=False),
        group("droneDropPlace", (1.4, 1.8, 0)),
        group("droneDrop", comps=[{"type": "FeedbackPlayer"},
                                  {"type": "ShopDropsFeedback", "PlayerGracz": R("player"), "lootSpawnForceMaxRadius": 0.3}]),
    ]


# ---- the streets ----------------------------------------------------------------------------

def city_objects():
    coins = [group("coin%d" % k, (x, 0.8, z), comps=[{"type": "SphereCollider", "isTrigger": True, "radius": 0.6},
                                                     {"type": "Coin", "Wartosc": 50, "PointsToAdd": 10}],
                   children=[shape("coin%dDisc" % k, "Cylinder", (0, 0, 0), (0.6, 0.06, 0.6), (1, 0.8, 0.15, 1),
                                   rot=(90, 0, 0), emission=0.8)])
             for k, (x, _, z) in enumerate(COINS)]
    drop = group("shopDropPoint", DROP_AT, tag="ShopDrop",
                 comps=[{"type": "FeedbackPlayer"},
                        {"type": "ShopDropsFeedback", "shopCanvas": R("itemShopObj"), "lootSpawnForceMaxRadius": 0.5}],
                 children=[shape("shopDropPad", "Cylinder", (0, 0.02, 0), (1.6, 0.02, 1.6), (0.95, 0.55, 0.15, 1))])
    return [sound_manager(), group("coins", children=coins), drop, inventory_canvas(), shop_canvas(), item_shop()]


# ---- the HUD (inside the game's interface) ----------------------------------------------------

def gadget(oid, anchor, colour, words, op, countdown):
    """A gadget on the HUD: shown once bought; its button hides while the gadget is out or cooling down."""
    return {"id": oid, "name": oid, "active": False,
            "components": [rect(anchor, size=(110, 110)), {"type": "CanvasGroup"},
                           {"type": "Image", "color": [0, 0, 0, 0.25], "cornerRadius": 55}],
            "children": [
                {"id": oid + "Press", "name": oid + "Press",
                 "components": [rect((0.5, 0.5), size=(110, 110)), {"type": "Image", "color": list(colour), "cornerRadius": 55,
                                                                    "sprite": words},
                                {"type": "Button", "onClick": [{"ref": "inventoryCanvas", "component": "InventoryInputManager",
                                                                "op": op}]}]},
                text(countdown, (0.5, 0.5), (110, 110), "0", 44, active=False)]}


def hud():
    stars = [{"id": "star%d" % k, "name": "Star%d" % k, "active": False,
              "components": [rect((0.93 - 0.045 * (3 - k), 0.30), size=(54, 54)),
                             {"type": "Image", "color": [1, 0.85, 0.2, 1], "sprite": "star"}]} for k in (1, 2, 3)]
    panel = {"id": "hudPanel", "name": "HudPanel",
             "components": [rect((0.86, 0.09), size=(300, 130)), {"type": "Image", "color": [0.05, 0.07, 0.12, 0.6]}],
             "children": [text("hudHealth", (0.5, 0.2), (280, 40), "150 / 150", 28, (1, 0.45, 0.45, 1), align="MiddleLeft"),
                          text("hudMoney", (0.5, 0.5), (280, 40), "0", 28, (1, 0.85, 0.3, 1), align="MiddleLeft"),
                          text("hudCrystals", (0.5, 0.8), (280, 40), "0", 28, (0.5, 0.85, 1, 1), align="MiddleLeft"),
                          text("hudHealthTag", (0.5, 0.2), (280, 40), "HEALTH", 20, (1, 1, 1, 0.6), align="MiddleRight"),
                          text("hudMoneyTag", (0.5, 0.5), (280, 40), "MONEY", 20, (1, 1, 1, 0.6), align="MiddleRight"),
                          text("hudCrystalsTag", (0.5, 0.8), (280, 40), "CRYSTALS", 20, (1, 1, 1, 0.6), align="MiddleRight")]}
    bag = button("bagButton", (0.86, 0.22), (150, 56), (0.3, 0.55, 0.3, 0.95), "BAG", "inventoryCanvas",
                 "InventoryInputManager", "OpenInventory")
    return [panel, bag] + stars + [
        gadget("buttonDron", (0.72, 0.9), (0.2, 0.8, 0.85, 0.95), "DRONE", "AktywujDrona", "droneCountdown"),
        gadget("buttonShield", (0.62, 0.9), (0.4, 0.6, 1.0, 0.95), "SHIELD", "AktywujShielda", "shieldCountdown")]


# ---- the inventory screen ---------------------------------------------------------------------

def inventory_canvas():
    IM = "InventoryInputManager"
    slots = []
    for k in range(4):
        slots.append({"id": "slot%d" % k, "name": "Slot%d" % k,
                      "components": [rect((0.2 + 0.2 * k, 0.42), size=(150, 110)), {"type": "Image", "color": [1, 1, 1, 0.12]},
                                     {"type": "Button", "onClick": [{"ref": "slot%d" % k, "component": "InventorySlot", "op": "Select"}]},
                                     {"type": "InventorySlot", "Index": k}],
                      "children": [text("slot%dLabel" % k, (0.5, 0.5), (150, 110), "", 22)]})
    # Shown only when a shop counter opened the screen: between the title and the slots, clear of
    # the USE, SELL and SHOP buttons.
    shop_panel = {"id": "itemShopPanel", "name": "ItemShopPanel", "tag": "ItemShop",
                  "components": [rect((0.5, 0.23), size=(560, 90)), {"type": "Image", "color": [0.55, 0.3, 0.1, 0.9]}],
                  "children": [text("itemShopLogo", (0.3, 0.5), (300, 60), "Item Shop", 34),
                               button("itemShopBuy", (0.78, 0.5), (200, 64), (0.95, 0.6, 0.15, 1), "", "inventoryCanvas", IM, "Buy",
                                      children=[text("itemShopBuyText", (0.5, 0.5), (200, 64), "Buy Items", 26)])]}
    screen = {"id": "inventoryScreen", "name": "InventoryScreen",
              "components": [rect((0.5, 0.5), size=(900, 560)), {"type": "Image", "color": [0.06, 0.08, 0.13, 0.94], "cornerRadius": 18}],
              "children": [text("inventoryTitle", (0.5, 0.08), (600, 60), "Inventory", 40),
                           {"id": "inventoryDisplay", "name": "InventoryDisplay",
                            "components": [rect((0, 0), (1, 1)), {"type": "InventoryDisplay", "Details": R("inventoryDetails")}],
                            "children": slots},
                           {"id": "inventoryDetails", "name": "Details",
                            "components": [rect((0.5, 0.64), size=(700, 80)),
                                           {"type": "InventoryDetails", "Title": R("detailsTitle"), "ShortDescription": R("detailsPrice"),
                                            "Description": R("detailsText"), "DefaultTitle": "Pick an item",
                                            "DefaultShortDescription": "0"}],
                            "children": [text("detailsTitle", (0.2, 0.3), (260, 40), "", 28),
                                         text("detailsPrice", (0.2, 0.8), (260, 30), "", 22, (1, 0.85, 0.3, 1)),
                                         text("detailsText", (0.7, 0.5), (420, 70), "", 22)]},
                           button("useButton", (0.2, 0.84), (140, 60), (0.3, 0.6, 0.35, 1), "USE", "inventoryCanvas", IM, "UseSelected"),
                           button("sellButton", (0.36, 0.84), (140, 60), (0.85, 0.55, 0.15, 1), "SELL", "inventoryCanvas", IM, "Sell"),
                           button("shopButton", (0.64, 0.84), (140, 60), (0.95, 0.45, 0.2, 1), "SHOP", "inventoryCanvas", IM, "Buy"),
                           button("closeInventory", (0.92, 0.08), (70, 50), (0.8, 0.3, 0.3, 1), "X", "inventoryCanvas", IM,
                                  "CloseInventory"),
                           shop_panel]}
    bag = {"id": "playerBag", "name": "PlayerBag",
           "components": [{"type": "Inventory", "InventoryName": "MainInventory", "NumberOfSlots": 4,
                           "Content": [T("potion"), T("gem"), None, None]}]}
    return {"id": "inventoryCanvas", "name": "InventoryCanvas", "tag": "InventoryCanvas",
            "components": [{"type": "Canvas", "sortingOrder": 5}, {"type": "CanvasGroup", "alpha": 0},
                           {"type": IM, "TargetInventoryContainer": R("inventoryCanvas"),
                            "TargetInventoryDisplay": R("inventoryDisplay"),
                            "LicznikKasy": R("hudMoney"), "Krysztaly": R("hudCrystals"),
                            "ItemShop": R("itemShopPanel"), "ItemShopObj": R("itemShopObj"), "ShopCanvas": R("shopCanvas"),
                            "ShopCamera": R("shopCamera"), "MainCamera": R("mainCamera"), "MainCanvas": R("ui"),
                            "InventoryCanvas": R("inventoryCanvas"), "ItemShopLogo": R("itemShopLogo"),
                            "ItemShopBuyButtonText": R("itemShopBuyText"),
                            "Gwizdka1": R("star1"), "Gwizdka2": R("star2"), "Gwizdka3": R("star3"),
                            "CzasCzekaniaNaDronaUstawiany": 10, "CzasCzekaniaDrona": R("droneCountdown"),
                            "CzasCzekaniaDronaObj": R("droneCountdown"), "DronPrzycisk": R("buttonDronPress"),
                            "CzasCzekaniaNaShieldaUstawiany": 10, "CzasCzekaniaShielda": R("shieldCountdown"),
                            "CzasCzekaniaShieldaObj": R("shieldCountdown"), "ShieldPrzycisk": R("buttonShieldPress")}],
            "children": [screen, bag]}


def item_templates():
    return [{"id": "potion", "name": "Potion",
             "components": [{"type": "InventoryHealthItem", "ItemID": "Potion", "ItemName": "Health potion", "ShortDescription": "40",
                             "Description": "Heals 40 when hurt", "ItemPrice": 40, "Usable": True, "HealthBonus": 40}]},
            {"id": "gem", "name": "Gem",
             "components": [{"type": "InventoryItem", "ItemID": "Gem", "ItemName": "Old gem", "ShortDescription": "150",
                             "Description": "Worth something to a dealer", "ItemPrice": 150}]}]


# ---- the item shop: its 3D room, its camera and its interface ----------------------------------

CARS = [("Hover car", "Floats over the streets", 5000, (0.85, 0.2, 0.2, 1), T("hoverCar")),
        ("Wheeled car", "Four wheels, drifts well", 8000, (0.25, 0.62, 0.35, 1), T("wheeledCar"))]
CHARACTERS = [("male", (0.2, 0.45, 0.85, 1), 0), ("female", (0.9, 0.3, 0.45, 1), 2000)]
GUNS = [("Blaster", "Quick energy shots", 300, "blaster", "Blaster"), ("CyberKatana", "A glowing blade", 800, "katana", "CyberKatana")]
FURNITURE = [("Sofa", "Soft and red", 500, (0.75, 0.2, 0.25, 1)), ("Lamp", "Warm light at home", 300, (1, 0.9, 0.5, 1))]


def item_shop():
    cars, chars, drones, guns, furniture = [], [], [], [], []
    # Cars behind the camera's starting view (yaw 180: towards -z), characters at +x, drones at +z,
    # guns at -x, furniture on the floor below.
    for i, (_, _, _, colour, _) in enumerate(CARS):
        cars.append(group("shopCar%d" % i, (0, 0, -5), active=i == 0, children=[
            shape("shopCar%dBody" % i, "Box", (0, 0.5, 0), (1.8, 0.6, 3.6), colour),
            shape("shopCar%dCabin" % i, "Box", (0, 1.05, -0.2), (1.5, 0.5, 1.8), (0.2, 0.25, 0.3, 1))]))
    for i, (_, colour, _) in enumerate(CHARACTERS):
        chars.append(group("shopCharacter%d" % i, (5, 0, 0), rot=(0, -90, 0), active=i == 0, children=[
            shape("shopCharacter%dBody" % i, "Capsule", (0, 0.75, 0), (0.7, 0.75, 0.7), colour),
            shape("shopCharacter%dHead" % i, "Sphere", (0, 1.65, 0), (0.42, 0.42, 0.42), (0.96, 0.8, 0.66, 1))]))
    for i, (_, body, rotor, _, _) in enumerate(DRONES):
        drones.append(group("shopDrone%d" % i, (0, 1.2, 4), active=i == 0, children=drone_model("shopDrone%d" % i, body, rotor)))
    for i, (_, colour, _, _) in enumerate(SHIELDS):
        drones.append(group("shopShield%d" % i, (0, 1.2, 4), active=False,
                            children=[shape("shopShield%dBubble" % i, "Sphere", (0, 0, 0), (1.6, 1.6, 1.6), colour,
                                            emission=0.8)]))
    for i, (_, _, _, weapon, wid) in enumerate(GUNS):
        model = shape("shopGun%dModel" % i, "Box", (0, 0, 0), (0.2, 0.25, 1.0) if i == 0 else (0.08, 0.08, 1.6),
                      (0.3, 0.3, 0.35, 1) if i == 0 else (0.4, 0.95, 1, 1), emission=None if i == 0 else 0.8)
        guns.append(group("shopGun%d" % i, (-4, 1.3, 0), rot=(0, 90, 0), active=i == 0, children=[model],
                          comps=[{"type": "SphereCollider", "isTrigger": True, "radius": 0.9},
                                 {"type": "PickableWeapon", "WeaponToGive": T(weapon), "WeaponID": wid}]))
    for i, (_, _, _, colour) in enumerate(FURNITURE):
        furniture.append(group("shopFurniture%d" % i, (0, 0.3, 0.8), active=i == 0, children=[
            shape("shopFurniture%dShape" % i, "Box" if i == 0 else "Cylinder", (0, 0, 0),
                  (1.4, 0.5, 0.6) if i == 0 else (0.3, 0.6, 0.3), colour)]))
    room = [shape("shopFloor", "Cylinder", (0, -0.05, 0), (14, 0.05, 14), (0.22, 0.2, 0.26, 1)),
            shape("shopTurntable", "Cylinder", (0, 0.02, 0), (3, 0.04, 3), (0.75, 0.55, 0.2, 1)),
            {"id": "shopCamera", "name": "ShopCamera", "active": False, "position": [0, 2.2, 0], "rotation": [8, 90, 0],
             "components": [{"type": "Camera", "fieldOfView": 60, "depth": 5}]}]
    shop = {"type": "ItemShop",
            "_Cars": [R(o["id"]) for o in cars], "_RealCars": [c[4] for c in CARS], "cenyaut": [c[2] for c in CARS],
            "nazwyaut": [c[0] for c in CARS], "opisyaut": [c[1] for c in CARS],
            "_Characters": [R(o["id"]) for o in chars], "_CharactersFaces": [R("shopFace%d" % i) for i in range(len(CHARACTERS))],
            "cenypostaci": [c[2] for c in CHARACTERS],
            "_Drones": [R(o["id"]) for o in drones], "cenydronow": [d[4] for d in DRONES] + [s[3] for s in SHIELDS],
            "nazwyadronow": [d[0] for d in DRONES] + [s[0] for s in SHIELDS],
            "opisydronow": [d[3] for d in DRONES] + [s[2] for s in SHIELDS],
            "_Guns": [R(o["id"]) for o in guns], "cenybroni": [g[2] for g in GUNS], "nazwybroni": [g[0] for g in GUNS],
            "opisybroni": [g[1] for g in GUNS],
            "_Furniture": [R(o["id"]) for o in furniture], "_RealFurniture": [R("homeFurniture%d" % i) for i in range(len(FURNITURE))],
            "cenymebli": [f[2] for f in FURNITURE], "nazwymebli": [f[0] for f in FURNITURE], "opisymebli": [f[1] for f in FURNITURE],
            "CameraSpeed": 240, "bierzaceceny": R("shopPrice"), "kupiona": "OWNED", "_kupPrzycisk": R("shopBuy"),
            "_SelectPrzycisk": R("shopSelect"), "_Shopcamera": R("shopCamera"), "_ShopCanvas": R("shopCanvas"),
            "ItemShopObj": R("itemShopObj"), "MainCamera": R("mainCamera"), "MainCanvas": R("ui"),
            "_CarsButton": R("tabCars"), "_GunsButton": R("tabGuns"), "_DroneButton": R("tabDrones"),
            "_FurnitureButton": R("tabFurniture"), "MainTitle": R("shopTitle"), "Nazwa": R("shopName"), "Opis": R("shopDescription"),
            "LicznikKasy": R("shopMoney"), "CrystalsValue": R("shopCrystals"), "upgrades": R("shopUpgrades"),
            "UpgradeName": R("shopUpgradeName"), "UpgradeValue": R("shopUpgradeValue"), "Upgradenamepostac": "MAX HEALTH",
            "Upgradenamedron": "GADGET SECONDS", "upgradeButtonHealth": R("shopUpgradeHealth"),
            "upgradeButtonDrone": R("shopUpgradeDrone"), "clicked": "coin", "wrong": "wrong", "select": "click"}
    return {"id": "itemShopObj", "name": "ItemShopObj", "position": SHOP_AT,
            "components": [{"type": "AudioSource"}, shop],
            "children": room + cars + chars + drones + guns + furniture}


def shop_canvas():
    S = ("itemShopObj", "ItemShop")
    b = lambda oid, anchor, size, colour, words, op, font=24: button(oid, anchor, size, colour, words, S[0], S[1], op, font=font)
    tabs = [b("tabCars", (0.14, 0.1), (170, 56), (0.85, 0.25, 0.2, 1), "CARS", "Cars"),
            b("tabCharacters", (0.29, 0.1), (170, 56), (0.3, 0.5, 0.9, 1), "CHARACTERS", "Characters", 20),
            b("tabDrones", (0.44, 0.1), (170, 56), (0.2, 0.75, 0.8, 1), "DRONES", "Drones"),
            b("tabGuns", (0.59, 0.1), (170, 56), (0.55, 0.55, 0.6, 1), "ITEMS", "Guns"),
            b("tabFurniture", (0.74, 0.1), (170, 56), (0.7, 0.45, 0.25, 1), "FURNITURE", "Furnitures", 20)]
    faces = [{"id": "shopFace%d" % i, "name": "Face%d" % i, "active": False,
              "components": [rect((0.07, 0.25), size=(90, 90)), {"type": "Image", "color": list(colour), "cornerRadius": 45,
                                                                "sprite": "circle"}]}
             for i, (_, colour, _) in enumerate(CHARACTERS)]
    upgrades = {"id": "shopUpgrades", "name": "Upgrades",
                "components": [rect((0.85, 0.5), size=(300, 200)), {"type": "Image", "color": [0.05, 0.07, 0.12, 0.8]}],
                "children": [text("shopUpgradeName", (0.5, 0.18), (280, 40), "", 24),
                             text("shopUpgradeValue", (0.5, 0.45), (280, 50), "", 40, (0.5, 0.85, 1, 1)),
                             b("shopUpgradeHealth", (0.5, 0.8), (240, 56), (0.3, 0.7, 1, 1), "UPGRADE 2 CRYSTALS", "BuyUpgrades", 20),
                             b("shopUpgradeDrone", (0.5, 0.8), (240, 56), (0.3, 0.7, 1, 1), "UPGRADE 2 CRYSTALS", "BuyUpgrades", 20)]}
    return {"id": "shopCanvas", "name": "ShopCanvas", "active": False,
            "components": [{"type": "Canvas", "sortingOrder": 8}],
            "children": tabs + faces + [
                text("shopTitle", (0.5, 0.22), (600, 60), "", 44),
                text("shopName", (0.5, 0.72), (600, 50), "", 34),
                text("shopDescription", (0.5, 0.78), (700, 40), "", 24, (1, 1, 1, 0.75)),
                text("shopPrice", (0.5, 0.84), (300, 50), "", 36, (1, 0.85, 0.3, 1)),
                text("shopMoney", (0.9, 0.1), (200, 50), "", 30, (1, 0.85, 0.3, 1)),
                text("shopCrystals", (0.9, 0.17), (200, 40), "", 26, (0.5, 0.85, 1, 1)),
                b("shopPrevious", (0.1, 0.5), (90, 90), (1, 1, 1, 0.3), "<", "Previous", 48),
                b("shopNext", (0.68, 0.5), (90, 90), (1, 1, 1, 0.3), ">", "Next", 48),
                b("shopBuy", (0.42, 0.93), (200, 64), (0.95, 0.6, 0.15, 1), "BUY", "Buy", 30),
                b("shopSelect", (0.58, 0.93), (200, 64), (0.3, 0.75, 0.35, 1), "SELECT", "Select", 30),
                b("shopExit", (0.94, 0.93), (120, 56), (0.8, 0.3, 0.3, 1), "EXIT", "Exit"),
                upgrades]}


def home_furniture(house_at):
    """Bought furniture stands in front of the first house, hidden until bought."""
    x, _, z = house_at
    return group("homeFurniture", children=[
        shape("homeFurniture0", "Box", (x - 1.5, 0.25, z - 1.5), (1.4, 0.5, 0.6), FURNITURE[0][3], active=False),
        shape("homeFurniture1", "Cylinder", (x + 1.5, 0.6, z - 1.5), (0.3, 0.6, 0.3), FURNITURE[1][3], active=False)])


def templates():
    return weapon_templates() + item_templates()


def fire(op):
    """The on-screen fire button: the player's weapon."""
    return [{"ref": "player", "component": "CharacterHandleWeapon", "op": op}]


def radio():
    """The car radio button: the next music track."""
    return [{"ref": "soundManager", "component": "BackgroundMusic", "op": "ChangeClip"}]


def sound_manager():
    return {"id": "soundManager", "name": "SoundManager", "tag": "SoundManager",
            "components": [{"type": "SoundManager"},
                           {"type": "BackgroundMusic", "SoundClip": ["music", "music_night", "music_drive"]}]}
