#!/usr/bin/env python3
"""Writes the robot templates and the TestLab map as JSON data.

The committed JSON files are the content; this script is only how they were
laid out (boxes by centre and size, rooms by their bounds). Run it from
anywhere after changing it:  python3 content/tools/generate_content.py
"""
import json
import math
import os

HERE = os.path.dirname(os.path.abspath(__file__))
CONTENT = os.path.dirname(HERE)

# Collision layers of the map and the objects in it.
L_DEFAULT, L_UI = 0, 5
L_GROUND, L_ROBOT, L_WALL, L_DOOR, L_TRIGGER = 8, 9, 10, 11, 12
L_LOCAL_PLAYER, L_NETWORK_PLAYER = 13, 14
L_LOCAL_DOWNED, L_NETWORK_DOWNED = 17, 18
L_MINIMAP = 16  # minimap markers: only a minimap camera draws them
L_WEAPON = 19  # the local player's guns: only the rig's weapon camera draws them
# Robots' hit boxes (head, body) are apart from their movers (layer 9): a
# shot's ray should meet a robot's hit boxes, not the capsule it walks with.
L_ROBOT_HITBOX = 15
WORLD_CAMERA_MASK = 0xFFFFFFFF & ~(1 << L_MINIMAP)


def r(v, n=3):
    """Rounds floats for readable data."""
    if isinstance(v, float):
        v = round(v, n)
        return int(v) if v == int(v) else v
    if isinstance(v, (list, tuple)):
        return [r(x, n) for x in v]
    return v


def dump(data):
    """JSON with short lists of numbers kept on one line."""
    text = json.dumps(data, indent=1)
    out, buf, depth = [], [], 0
    # Collapse arrays that hold only numbers or short strings.
    lines = text.split("\n")
    i = 0
    while i < len(lines):
        line = lines[i]
        if line.rstrip().endswith("[") :
            j, items = i + 1, []
            while j < len(lines) and not lines[j].strip().startswith("]"):
                s = lines[j].strip().rstrip(",")
                if s.startswith("{") or s.startswith("[") or s.endswith("{") or s.endswith("["):
                    break
                items.append(s)
                j += 1
            if j < len(lines) and lines[j].strip().startswith("]") and len(items) <= 8:
                end = lines[j].strip()
                out.append(line.rstrip() + ", ".join(items) + end)
                i = j + 1
                continue
        out.append(line)
        i += 1
    return "\n".join(out) + "\n"


# The format of the data files (content/loader/content_format.h): every file
# carries it, and the loader migrates older files and refuses newer ones.
CONTENT_FORMAT = 2


def versioned(data):
    """The data with its format first."""
    return {"format": CONTENT_FORMAT, **{k: v for k, v in data.items() if k != "format"}}


def write(path, data, header):
    data = versioned(data)
    full = os.path.join(CONTENT, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w") as f:
        f.write("".join("// " + h + "\n" for h in header))
        f.write(dump(data))
    print("wrote", path)


# ---------------------------------------------------------------- pieces

def renderer(mesh, material, shadows=True):
    c = {"type": "MeshRenderer", "mesh": mesh, "material": material}
    if not shadows:
        c["castShadows"] = False
    return c


def boxmesh(size):
    return {"kind": "Box", "size": r(list(size))}


def obj(name, position=None, components=None, children=None, tag=None, layer=None, rotation=None,
        active=None, scale=None):
    o = {"name": name}
    if tag:
        o["tag"] = tag
    if layer is not None:
        o["layer"] = layer
    if active is not None:
        o["active"] = active
    if position is not None:
        o["position"] = r(list(position))
    if rotation is not None:
        o["rotation"] = r(list(rotation))
    if scale is not None:
        o["scale"] = r(scale, 4)
    if components:
        o["components"] = components
    if children:
        o["children"] = children
    return o


def solid(name, center, size, material, layer=L_WALL, tag="Env", rotation=None, visible=True, shadows=True):
    comps = [{"type": "BoxCollider", "size": r(list(size))}]
    if visible:
        comps.append(renderer(boxmesh(size), material, shadows))
    return obj(name, center, comps, tag=tag, layer=layer, rotation=rotation)


def tinted(base, color, scale=None, emission=None):
    m = {"base": base, "color": r(list(color) + [1.0])}
    if scale:
        m["textureScale"] = r(list(scale))
    if emission:
        m["emission"] = r(list(emission))
    return m


def glow(color, strength=1.0):
    return {"color": r(list(color) + [1.0]), "emission": r([c * strength for c in color])}


# ---------------------------------------------------------------- robots

def particles(name, position, material, **settings):
    c = {"type": "ParticleSystem", "material": material, "playOnAwake": False}
    c.update(settings)
    return obj(name, position, [c])


def robot(boss):
    s = 1.7 if boss else 1.0
    body = tinted("Robots/Body", (0.75, 0.22, 0.18)) if boss else "Robots/Body"
    armour = (tinted("Environment/Metal", (0.32, 0.1, 0.1)) if boss
              else tinted("Environment/Metal", (0.55, 0.57, 0.6)))
    eye = glow((1.0, 0.25, 0.1), 1.4) if boss else "Robots/Eye"
    joint = "Robots/Joint"

    def v(*xs):
        return [x * s for x in xs]

    arm = lambda side: obj(
        "Arm" + side, v(0.52 if side == "R" else -0.52, 1.15, 0.0),
        children=[
            obj("Upper", v(0, 0, 0.18), [renderer(boxmesh(v(0.18, 0.18, 0.5)), joint)]),
            obj("Claw", v(0, 0, 0.5), [renderer(boxmesh(v(0.26, 0.24, 0.22)), armour)]),
        ] + ([obj("Spike", v(0, 0, 0.68), [renderer({"kind": "Box", "size": r(v(0.08, 0.08, 0.2))}, eye)])]
             if boss else []))

    upper = [
        obj("Torso", v(0, 1.12, 0), [renderer(boxmesh(v(0.82, 0.56, 0.58)), body)]),
        obj("Chest", v(0, 1.14, 0.3), [renderer(boxmesh(v(0.5, 0.3, 0.05)), armour)]),
        obj("Head", v(0, 1.58, 0.02),
            [{"type": "BoxCollider", "size": r(v(0.46, 0.34, 0.42))},
             renderer(boxmesh(v(0.46, 0.34, 0.42)), body)],
            children=[
                obj("Eye", v(0, 0.02, 0.21), [renderer(boxmesh(v(0.32, 0.08, 0.04)), eye, False)]),
                obj("Antenna", v(0.14, 0.27, -0.08),
                    [renderer({"kind": "Cylinder", "radius": r(0.02 * s), "height": r(0.22 * s), "segments": 8}, joint)]),
                obj("AntennaTip", v(0.14, 0.39, -0.08),
                    [renderer({"kind": "Sphere", "radius": r(0.035 * s), "segments": 8, "rings": 6}, eye, False)]),
            ], tag="RobotHead", layer=L_ROBOT_HITBOX),
        arm("L"), arm("R"),
        obj("HitBody", v(0, 0.0, 0), [{"type": "BoxCollider", "size": r(v(0.9, 1.4, 0.8)), "center": r(v(0, 0.7, 0))}],
            tag="RobotBody", layer=L_ROBOT_HITBOX),
    ]
    if boss:
        upper += [
            obj("ShoulderL", v(-0.52, 1.42, 0), [renderer(boxmesh(v(0.34, 0.16, 0.5)), armour)]),
            obj("ShoulderR", v(0.52, 1.42, 0), [renderer(boxmesh(v(0.34, 0.16, 0.5)), armour)]),
            obj("BackPlate", v(0, 1.2, -0.32), [renderer(boxmesh(v(0.7, 0.5, 0.08)), armour)]),
        ]

    feet = obj("Feet", [0, 0, 0], children=[
        obj("Tracks", v(0, 0.18, 0), [renderer(boxmesh(v(0.92, 0.36, 1.12)), "Robots/Track")]),
        obj("GuardL", v(-0.47, 0.24, 0), [renderer(boxmesh(v(0.05, 0.3, 1.0)), joint)]),
        obj("GuardR", v(0.47, 0.24, 0), [renderer(boxmesh(v(0.05, 0.3, 1.0)), joint)]),
    ])
    hull = obj("Hull", v(0, 0.62, 0), [renderer(boxmesh(v(0.72, 0.5, 0.84)), body)])

    def swing(path, angle, t):
        return {"path": path, "rotation": [[0, 0, 0, 0], [t * 0.35, angle, 0, 0], [t, 0, 0, 0]]}

    clips = [
        {"name": "Attack1", "wrapMode": "Once",
         "tracks": [swing("Parts/ArmR", -70, 0.45), swing("Parts/ArmL", -25, 0.45)]},
        {"name": "Attack2", "wrapMode": "Once",
         "tracks": [swing("Parts/ArmL", -70, 0.45), swing("Parts/ArmR", -25, 0.45)]},
        {"name": "Look", "wrapMode": "Once",
         "tracks": [{"path": "Parts/Head", "rotation": [[0, 0, 0, 0], [0.5, 0, 40, 0], [1.1, 0, -40, 0], [1.6, 0, 0, 0]]}]},
        {"name": "Flex", "wrapMode": "Once",
         "tracks": [swing("Parts/ArmL", -35, 0.9), swing("Parts/ArmR", -35, 0.9),
                    {"path": "Parts/Head", "position": [[0, 0, r(1.58 * s), r(0.02 * s)], [0.45, 0, r(1.63 * s), r(0.02 * s)],
                                                        [0.9, 0, r(1.58 * s), r(0.02 * s)]]}]},
    ]

    def sound(path, loop=False, volume=1.0, awake=False):
        c = {"type": "AudioSource", "clip": path, "spatialBlend": 1, "minDistance": 2, "maxDistance": 40,
             "outputAudioMixerGroup": "Effects", "volume": volume}
        if loop:
            c["loop"] = True
        if awake:
            c["playOnAwake"] = True
        return c

    comps = [
        {"type": "NetworkView"},
        {"type": "CharacterController", "radius": r(0.45 * s), "height": r(1.8 * s), "center": r(v(0, 0.9, 0)),
         "stepOffset": 0.3, "slopeLimit": 40},
        {"type": "Seeker"},
        {"type": "AITarget"},
        {"type": "PathFollower", "turningSpeed": 6 if not boss else 4, "pickNextWaypointDist": r(0.8 * s),
         "endReachedDistance": r(0.4 * s)},
        {"type": "RobotAttack", "playerMask": [L_LOCAL_PLAYER], "rangeCheckRaduis": r(0.6 * s),
         "rangeCheckOffsetZ": r(0.5 * s), "rangeCheckOffsetY": r(1.0 * s),
         "attackDamage": 75 if boss else 50},
        {"type": "RobotHealth", "pointOffset": r(v(0, 1.3, 0)),
         "pointsForBodyKill": 60, "pointsForHeadKill": 100},
        {"type": "RobotEffects", "sparks": "@Sparks", "deathSparks": "@DeathSparks", "fireball": "@Fireball",
         "pieces": "@Pieces", "oilMask": [L_GROUND, L_WALL, L_DOOR],
         "deathPieces": 12 if boss else 7, "fireballAmount": 4 if boss else 2},
        # In the order the robot's sounds expect: running loop, attack,
        # sparks loop, explosion, hit.
        sound("Sounds/RobotMotorLoop", loop=True, volume=0.5, awake=True),
        sound("Sounds/RobotAttack"),
        sound("Sounds/SparksLoop", loop=True, volume=0.6),
        sound("Sounds/Explosion", volume=1.0),
        sound("Sounds/RobotHit", volume=0.8),
        {"type": "RobotSounds"},
        {"type": "Animation", "playAutomatically": False, "clips": clips},
        {"type": "RobotAnimations", "robotAnim": "@", "robotAttack": "@",
         "attackAnimations": ["Attack1", "Attack2"], "randomAnimations": ["Look", "Flex"]},
        {"type": "RobotMovementEffects", "trackRenderer": "@Feet/Tracks", "feet": "@Feet",
         "trackMask": [L_GROUND], "scrollSpeed": 3 if not boss else 2},
        {"type": "RobotNetworkSync"},
        {"type": "RobotSetup", "isBoss": boss, "robotComponentsParent": "@Parts", "hurtSparks": "@Sparks",
         "componentsToDisableOnDeath": ["AITarget", "PathFollower", "RobotAttack", "RobotMovementEffects",
                                        "RobotAnimations", "CharacterController"]},
    ]
    children = [
        feet, hull,
        obj("Parts", [0, 0, 0], children=upper),
        particles("Sparks", v(0, 1.3, 0), "Effects/Spark", looping=True, rateOverTime=25,
                  startLifetime=[0.25, 0.6], startSpeed=[1.5, 4], startSize=[0.04, 0.09], gravityModifier=0.8,
                  shape="Sphere", maxParticles=80),
        particles("DeathSparks", v(0, 1.0, 0), "Effects/Spark", looping=False, rateOverTime=0,
                  startLifetime=[0.4, 0.9], startSpeed=[3, 8], startSize=[0.05, 0.12], gravityModifier=1,
                  shape="Sphere", maxParticles=120),
        particles("Fireball", v(0, 1.0, 0), "Effects/Fire", looping=False, rateOverTime=0,
                  startLifetime=[0.5, 0.9], startSpeed=[0.5, 1.5], startSize=r([0.9 * s, 1.6 * s]),
                  endSizeMultiplier=1.6, endColorMultiplier=[0.5, 0.3, 0.2, 0], shape="Sphere", maxParticles=12),
        particles("Pieces", v(0, 1.0, 0), "Effects/Smoke", looping=False, rateOverTime=0,
                  startLifetime=[0.8, 1.4], startSpeed=[2, 6], startSize=r([0.12 * s, 0.25 * s]),
                  startColor=[0.25, 0.22, 0.2, 1], gravityModifier=1.5, shape="Hemisphere", shapeAngle=60,
                  maxParticles=40),
    ]
    return {"tag": "Robot", "layer": L_ROBOT, "components": comps, "children": children}


# ---------------------------------------------------------------- the player

# The remote body's weapon models, in the order of the weapon list
# (PISTOL_01 .. SHOTGUN_01, MELEE_01, MELEE_02): the length of the barrel
# tells the class apart.
REMOTE_WEAPONS = [
    ("PISTOL_01", 0.28), ("PISTOL_02", 0.3), ("PISTOL_03", 0.34),
    ("SMG_01", 0.45), ("SMG_02", 0.48), ("SMG_03", 0.5), ("SMG_04", 0.46),
    ("RIFLE_01", 0.75), ("RIFLE_02", 0.8), ("RIFLE_03", 0.85),
    ("SHOTGUN_01", 0.7), ("MELEE_01", 0.5), ("MELEE_02", 0.65),
]

# The shot sound of each class of remote weapon model.
REMOTE_SHOT_SOUNDS = {"PISTOL": "Sounds/ShotPistol", "SMG": "Sounds/ShotSMG", "RIFLE": "Sounds/ShotRifle",
                      "SHOTGUN": "Sounds/ShotShotgun"}


def player():
    dark = tinted("Environment/Metal", (0.25, 0.27, 0.32))
    helmet = tinted("Environment/Metal", (0.3, 0.32, 0.36))
    visor = glow((0.15, 0.75, 0.95), 0.6)

    def clip(name, keys):
        return {"name": name, "wrapMode": "Once", "tracks": keys}

    # The first-person camera sinks to the floor when downed and comes back.
    eye = 1.62
    rig_clips = [
        clip("DownedAnimation", [{"path": "Head", "position": [[0, 0, eye, 0], [0.5, 0, 0.6, 0.1]]}]),
        clip("RevivedAnimation", [{"path": "Head", "position": [[0, 0, 0.6, 0.1], [0.5, 0, eye, 0]]}]),
    ]
    # The remote body lies down and gets up.
    body_clips = [
        clip("DownedAnimation", [
            {"path": "Legs", "position": [[0, 0, 0.45, 0], [0.4, 0, 0.18, 0.45]], "rotation": [[0, 0, 0, 0], [0.4, 90, 0, 0]]},
            {"path": "Torso", "position": [[0, 0, 1.2, 0], [0.4, 0, 0.2, -0.35]], "rotation": [[0, 0, 0, 0], [0.4, 90, 0, 0]]},
            {"path": "Head", "position": [[0, 0, eye, 0], [0.4, 0, 0.22, -0.85]]},
        ]),
        clip("RevivedAnimation", [
            {"path": "Legs", "position": [[0, 0, 0.18, 0.45], [0.4, 0, 0.45, 0]], "rotation": [[0, 90, 0, 0], [0.4, 0, 0, 0]]},
            {"path": "Torso", "position": [[0, 0, 0.2, -0.35], [0.4, 0, 1.2, 0]], "rotation": [[0, 90, 0, 0], [0.4, 0, 0, 0]]},
            {"path": "Head", "position": [[0, 0, 0.22, -0.85], [0.4, 0, eye, 0]]},
        ]),
    ]
    guns = []
    for name, length in REMOTE_WEAPONS:
        melee = name.startswith("MELEE")
        size = (0.05, 0.05, length) if melee else (0.08, 0.13, length)
        comps = [renderer(boxmesh(size), "Weapons/Camos/CamoStandard")]
        children = None
        if not melee:
            # A relayed shot: its sound here, the flash at the muzzle, and the
            # body's tracer starts from the muzzle of the model shown.
            comps += [{"type": "AudioSource", "clip": REMOTE_SHOT_SOUNDS[name.split("_")[0]], "spatialBlend": 1,
                       "minDistance": 3, "maxDistance": 60, "outputAudioMixerGroup": "Effects", "volume": 0.8},
                      {"type": "NetworkWeapon"}]
            children = [particles("MuzzlePos", (0, 0.03, length / 2 + 0.02), "Effects/MuzzleFlash", looping=False,
                                  worldSpace=False, duration=0.1, rateOverTime=0, bursts=[[0, 5]],
                                  startLifetime=[0.04, 0.07], startSpeed=[0.2, 1.0], startSize=[0.1, 0.2],
                                  shape="Cone", shapeAngle=15, maxParticles=10)]
        guns.append(obj(name, (0, 0, length / 2), comps, children=children, active=False))
    downed_sign = obj("DownedSign", (0, 2.3, 0), active=False, children=[
        # Turned towards the local player (its +z side faces them): the text
        # and bars take a half turn to be read.
        obj("Label", (0, 0.25, 0), [{"type": "TextMesh", "text": "DOWN - HOLD F TO REVIVE", "characterSize": 0.2,
                                     "color": [1, 0.35, 0.3, 1]}], rotation=(0, 180, 0)),
        obj("BarBack", (0, 0, 0), [renderer(boxmesh((1.0, 0.1, 0.02)), glow((0.15, 0.15, 0.15), 0.2), False)]),
        obj("ReviveBar", (0, 0, -0.02), [renderer(boxmesh((1.0, 0.1, 0.02)), glow((0.2, 1.0, 0.4), 1.0), False)]),
    ])
    local = obj("localPlayer", None, tag="LocalPlayer", layer=L_LOCAL_PLAYER, active=False, components=[
        {"type": "CapsuleCollider", "radius": 0.4, "height": 1.8, "center": [0, 0.9, 0]},
        {"type": "AudioSource", "clip": "Sounds/PlayerHurt", "outputAudioMixerGroup": "Effects"},
        {"type": "Animation", "playAutomatically": False, "clips": rig_clips},
        {"type": "PlayerMovement", "player": "@localPlayer", "head": "@localPlayer/Head", "fallDamage": 30,
         "movementSpeedHipfireUpgraded": 12, "movementSpeedAimingUpgraded": 8.5},
        {"type": "PlayerHealth", "headParentAnimation": "@localPlayer"},
        {"type": "PlayerForceReciever"},
        {"type": "ReviveInput"},
        {"type": "WeaponController"},
        {"type": "WeaponSway", "weaponCam": "@localPlayer/Head/Camera/WeaponCamera", "tiltAngle": 1.5,
         "smoothRotation": 8, "smoothPosition": 0.1},
        {"type": "PurchaseController"},
        {"type": "UpgradeController"},
    ], children=[
        # The head is the pitch node; the camera under it takes the recoil
        # kicks, which must not overwrite the pitch the player looks at.
        obj("Head", (0, eye, 0), layer=L_LOCAL_PLAYER, children=[
            obj("Camera", (0, 0, 0), tag="PlayerCamera", layer=L_LOCAL_PLAYER, components=[
                {"type": "Camera", "fieldOfView": 70, "nearClipPlane": 0.05, "farClipPlane": 300,
                 "cullingMask": WORLD_CAMERA_MASK & ~(1 << L_WEAPON)},
                {"type": "AudioListener"},
                {"type": "PlayerCameraRecoil"},
                {"type": "PlayerCameraFOV"},
                {"type": "PlayerCameraUI"},
            ], children=[
                # Draws the guns (weapon layer) over the world, so they never
                # sink into walls; the rig's sway tilts it with the look.
                obj("WeaponCamera", (0, 0, 0), layer=L_LOCAL_PLAYER, components=[
                    {"type": "Camera", "fieldOfView": 70, "nearClipPlane": 0.01, "farClipPlane": 5, "depth": 1,
                     "clearFlags": "DepthOnly", "cullingMask": [L_WEAPON]},
                ]),
            ]),
        ]),
    ])
    body = obj("networkPlayer", None, layer=L_NETWORK_PLAYER, active=False, components=[
        {"type": "NetworkPlayerState", "weapons": [f"@networkPlayer/Head/Guns/{n}" for n, _ in REMOTE_WEAPONS],
         "muzzlePositions": [None if n.startswith("MELEE") else f"@networkPlayer/Head/Guns/{n}/MuzzlePos"
                             for n, _ in REMOTE_WEAPONS],
         "downedAnim": "@networkPlayer", "nPlayerCanvas": "@networkPlayer/DownedSign",
         "reviveBar": "@networkPlayer/DownedSign/ReviveBar"},
        {"type": "Animation", "playAutomatically": False, "clips": body_clips},
        # The reach of a revive: the local player's capsule entering it.
        {"type": "SphereCollider", "radius": 2.0, "center": [0, 0.9, 0], "isTrigger": True},
        # Relayed shots: holes and sparks from the pools, the tracer on this line.
        {"type": "LineRenderer", "enabled": False, "material": "Effects/Tracer", "useWorldSpace": True,
         "startWidth": 0.015, "endWidth": 0.025, "startColor": [1, 0.9, 0.6, 0.9], "endColor": [1, 0.85, 0.5, 0.4]},
        {"type": "NetworkPlayerEffects", "minTracerDist": 1, "bulletTracerTime": 0.1},
    ], children=[
        obj("Legs", (0, 0.45, 0), [renderer(boxmesh((0.5, 0.9, 0.32)), dark)]),
        obj("Torso", (0, 1.2, 0), [renderer(boxmesh((0.62, 0.66, 0.36)), "ArmMaterials/White")]),
        obj("Head", (0, eye, 0), children=[
            obj("Helmet", (0, 0.06, 0), [renderer({"kind": "Sphere", "radius": 0.2}, helmet)]),
            obj("Visor", (0, 0.06, 0.15), [renderer(boxmesh((0.3, 0.09, 0.08)), visor)]),
            obj("Guns", (0.24, -0.32, 0.2), children=guns),
        ]),
        obj("MinimapMarker", (0, 3, 0), [{"type": "SpriteRenderer", "size": [0.8, 0.8], "color": [1, 1, 1, 1]}],
            rotation=(90, 0, 0), layer=L_MINIMAP),
        downed_sign,
    ])
    return {
        "tag": "Player", "layer": L_DEFAULT,
        "components": [
            {"type": "NetworkView"},
            {"type": "CharacterController", "radius": 0.4, "height": 1.8, "center": [0, 0.9, 0],
             "stepOffset": 0.35, "slopeLimit": 45},
            {"type": "PlayerSetup", "localPlayer": "@localPlayer", "networkPlayer": "@networkPlayer"},
            {"type": "NetworkCharacter", "nPlayerState": "@networkPlayer", "showRotation": "@networkPlayer/Head",
             "networkRenderer": "@networkPlayer/Torso", "minimapRenderer": "@networkPlayer/MinimapMarker",
             "shootEffectFrequency": 3},
            {"type": "ReviveController", "localPlayer": "@localPlayer", "networkPlayer": "@networkPlayer"},
            # The team-mates' name tags on the HUD read this player's name and revive state here.
            {"type": "IndicatorComponent"},
        ],
        "children": [local, body],
    }


# ---------------------------------------------------------------- the map

WALL_H = 4.0
WALL_T = 0.5
DOOR_W = 3.0
DOOR_H = 3.0

AREA_NAMES = {1: "ATRIUM", 2: "WEST LAB", 3: "STORAGE", 4: "HANGAR", 5: "SERVER ROOM", 6: "REACTOR"}
# Area bounds: x0, x1, z0, z1.
AREAS = {
    1: (-14, 14, -14, 14),
    2: (-42, -14, -14, 14),
    3: (14, 42, -14, 14),
    4: (14, 42, 14, 42),
    5: (-42, -14, 14, 42),
    6: (-14, 14, 14, 42),
}
FLOOR_TINT = {
    1: (0.78, 0.95, 0.95), 2: (0.98, 0.88, 0.72), 3: (0.86, 0.82, 0.98),
    4: (0.95, 0.93, 0.75), 5: (0.72, 0.82, 1.0), 6: (0.78, 1.0, 0.8),
}
ACCENT = {
    1: (0.1, 0.85, 0.9), 2: (1.0, 0.6, 0.15), 3: (0.65, 0.4, 1.0),
    4: (1.0, 0.85, 0.1), 5: (0.2, 0.5, 1.0), 6: (0.3, 1.0, 0.35),
}
WALL = tinted("Environment/Wall", (0.92, 0.93, 0.95), (6, 1))
METAL = tinted("Environment/Metal", (0.8, 0.82, 0.86))

# Doors: id, centre (x, z), wall axis ("x": the wall runs along x), the areas
# on its two sides (opened together when the door is bought).
DOORS = [
    ("OBSTACLE_DOOR_01", (-14, 0), "z", (1, 2)),
    ("OBSTACLE_DOOR_02", (14, -9), "z", (1, 3)),  # south of the catwalk, which fills the wall beside it
    ("OBSTACLE_DOOR_03", (-28, 14), "x", (2, 5)),
    ("OBSTACLE_DOOR_04", (28, 14), "x", (3, 4)),
    ("OBSTACLE_DOOR_05", (-14, 28), "z", (5, 6)),
    ("OBSTACLE_DOOR_06", (14, 36), "z", (6, 4)),
    ("OBSTACLE_DOOR_07", (0, 14), "x", (1, 6)),
]

# The hangar's chasm: no floor between these z, except the bridge's x.
CHASM_Z = (25.5, 30.5)
BRIDGE_X = (33.5, 36.0)

objects = []


def add(o):
    objects.append(o)
    return o


def wall_run(name, axis, fixed, start, end, openings, base=0.0, height=WALL_H, material=None):
    """A straight wall with door openings [(centre, width)] cut out, standing
    on `base` (a floor's height) and `height` tall."""
    material = material or WALL
    cuts = sorted(openings)
    pos = start
    pieces = []
    for c, w in cuts + [(end + 1e9, 0)]:
        a, b = pos, min(c - w / 2, end)
        if b - a > 0.01:
            pieces.append((a, b))
        pos = c + w / 2
        if pos >= end:
            break
    for i, (a, b) in enumerate(pieces):
        mid, length = (a + b) / 2, b - a
        if axis == "x":
            add(solid(f"{name}_{i}", (mid, base + height / 2, fixed), (length, height, WALL_T), material))
        else:
            add(solid(f"{name}_{i}", (fixed, base + height / 2, mid), (WALL_T, height, length), material))
    for c, w in cuts:
        if not (start < c < end):
            continue
        # The lintel over a door opening.
        if axis == "x":
            add(solid(f"{name}_Lintel{int(c)}", (c, base + (DOOR_H + height) / 2, fixed), (w, height - DOOR_H, WALL_T),
                      material))
        else:
            add(solid(f"{name}_Lintel{int(c)}", (fixed, base + (DOOR_H + height) / 2, c), (WALL_T, height - DOOR_H, w),
                      material))


def floors():
    for area, (x0, x1, z0, z1) in AREAS.items():
        mat = tinted("Environment/Floor", FLOOR_TINT[area], (7, 7))
        if area == 4:
            # The hangar floor has a chasm across it, crossed by one bridge.
            south = (z0, CHASM_Z[0])
            north = (CHASM_Z[1], z1)
            for part, (a, b) in (("South", south), ("North", north)):
                add(solid(f"Floor{area}{part}", ((x0 + x1) / 2, -0.25, (a + b) / 2), (x1 - x0, 0.5, b - a), mat,
                          layer=L_GROUND))
            bx = (BRIDGE_X[0] + BRIDGE_X[1]) / 2
            add(solid("Bridge", (bx, -0.15, (CHASM_Z[0] + CHASM_Z[1]) / 2),
                      (BRIDGE_X[1] - BRIDGE_X[0], 0.3, CHASM_Z[1] - CHASM_Z[0] + 0.2),
                      tinted("Environment/Metal", (0.9, 0.75, 0.2)), layer=L_GROUND))
            # Rails keep the bridge a one-lane crossing.
            for side, x in (("W", BRIDGE_X[0] - 0.1), ("E", BRIDGE_X[1] + 0.1)):
                add(solid(f"BridgeRail{side}", (x, 0.5, (CHASM_Z[0] + CHASM_Z[1]) / 2),
                          (0.12, 1.0, CHASM_Z[1] - CHASM_Z[0]), METAL))
            # The chasm's walls, so the pit reads as a pit.
            for part, z, dz in (("S", CHASM_Z[0], 0.2), ("N", CHASM_Z[1], -0.2)):
                for i, (a, b) in enumerate(((x0, BRIDGE_X[0]), (BRIDGE_X[1], x1))):
                    add(solid(f"ChasmEdge{part}{i}", ((a + b) / 2, -3.0, z + dz / 2 * 0),
                              (b - a, 6.0, 0.2), tinted("Environment/Metal", (0.3, 0.3, 0.32)), layer=L_WALL))
            # Hazard stripes along the edges.
            for part, z in (("S", CHASM_Z[0] - 0.3), ("N", CHASM_Z[1] + 0.3)):
                for i, (a, b) in enumerate(((x0, BRIDGE_X[0] - 0.3), (BRIDGE_X[1] + 0.3, x1))):
                    add(obj(f"HazardStripe{part}{i}", ((a + b) / 2, 0.01, z),
                            [renderer(boxmesh((b - a, 0.02, 0.3)), glow(ACCENT[4], 0.5), False)]))
        else:
            add(solid(f"Floor{area}", ((x0 + x1) / 2, -0.25, (z0 + z1) / 2), (x1 - x0, 0.5, z1 - z0), mat,
                      layer=L_GROUND))


def walls():
    openings = {}
    for door_id, (x, z), axis, _ in DOORS:
        key = (axis, z if axis == "x" else x)
        openings.setdefault(key, []).append((x if axis == "x" else z, DOOR_W))
    # Outer walls.
    wall_run("WallSouth", "x", -14 - WALL_T / 2, -42.5, 42.5, [])
    wall_run("WallNorth", "x", 42 + WALL_T / 2, -42.5, 42.5, [])
    wall_run("WallWest", "z", -42 - WALL_T / 2, -14, 42, [])
    wall_run("WallEast", "z", 42 + WALL_T / 2, -14, 42, [])
    # Inner walls between the areas.
    wall_run("WallMid", "x", 14, -42, 42, openings.get(("x", 14), []))
    wall_run("WallWestInner", "z", -14, -14, 42, openings.get(("z", -14), []))
    wall_run("WallEastInner", "z", 14, -14, 42, openings.get(("z", 14), []))
    # A glowing strip along the top of every area's walls, in its colour.
    for area, (x0, x1, z0, z1) in AREAS.items():
        g = glow(ACCENT[area], 0.9)
        y = WALL_H - 0.3
        add(obj(f"Strip{area}S", ((x0 + x1) / 2, y, z0 + 0.28), [renderer(boxmesh((x1 - x0 - 0.6, 0.12, 0.05)), g, False)]))
        add(obj(f"Strip{area}N", ((x0 + x1) / 2, y, z1 - 0.28), [renderer(boxmesh((x1 - x0 - 0.6, 0.12, 0.05)), g, False)]))
        add(obj(f"Strip{area}W", (x0 + 0.28, y, (z0 + z1) / 2), [renderer(boxmesh((0.05, 0.12, z1 - z0 - 0.6)), g, False)]))
        add(obj(f"Strip{area}E", (x1 - 0.28, y, (z0 + z1) / 2), [renderer(boxmesh((0.05, 0.12, z1 - z0 - 0.6)), g, False)]))


# Scene view ids: 1 is the Controller's; the doors take theirs from here.
DOOR_VIEW_IDS = 10


def doors():
    for number, (door_id, (x, z), axis, sides) in enumerate(DOORS):
        door(door_id, (x, 0, z), axis, sides, " | ".join(AREA_NAMES[a] for a in sides), DOOR_VIEW_IDS + number,
             tinted("Environment/Metal", (0.95, 0.78, 0.2)), glow((1.0, 0.2, 0.1), 1.0))


def door(door_id, position, axis, sides, leads, view_id, panel, stripe):
    """One door in a wall along `axis`: its panels, collider, robots' blocker,
    signs and a price canvas on each side; it opens the areas `sides`."""
    x, floor, z = position
    yaw = 0 if axis == "x" else 90
    canvases = [door_canvas(door_id, (x, z), axis, side, floor) for side in (1, -1)]
    children = [
        # The first collider: what stops players (and shots) while closed.
        obj("Collider", (0, DOOR_H / 2, 0), [{"type": "BoxCollider", "size": [DOOR_W, DOOR_H, 0.25]}],
            tag="Env", layer=L_DOOR),
        # The panels slide apart: "Left" along its +x, "Right" along its -x.
        obj("Left", (DOOR_W / 4, DOOR_H / 2, 0), [renderer(boxmesh((DOOR_W / 2 - 0.04, DOOR_H, 0.25)), panel)]),
        obj("Right", (-DOOR_W / 4, DOOR_H / 2, 0), [renderer(boxmesh((DOOR_W / 2 - 0.04, DOOR_H, 0.25)), panel)]),
        obj("Stripe", (0, 1.5, 0), [renderer(boxmesh((0.08, DOOR_H - 0.4, 0.3)), stripe, False)]),
        # What keeps robots' paths out while the door is closed.
        obj("NavmeshBlocker", (0, DOOR_H / 2, 0), [{"type": "BoxCollider", "size": [DOOR_W, DOOR_H, 0.8]}],
            layer=L_DOOR),
        # Text is read from its -z side: the back sign takes a half turn.
        obj("SignFront", (0, DOOR_H + 0.45, -0.3), [{"type": "TextMesh", "text": leads, "characterSize": 0.32,
                                                      "color": [1, 0.9, 0.6, 1]}]),
        obj("SignBack", (0, DOOR_H + 0.45, 0.3), [{"type": "TextMesh", "text": leads, "characterSize": 0.32,
                                                    "color": [1, 0.9, 0.6, 1]}], rotation=(0, 180, 0)),
    ]
    # A door is a scene object with its own network view (its opening
    # is announced on it).
    add(obj(door_id, position, [{"type": "NetworkView", "viewId": view_id},
                                  {"type": "AudioSource", "clip": "Sounds/Door", "spatialBlend": 1,
                                   "outputAudioMixerGroup": "Effects"},
                                  {"type": "DoorUIController",
                                   "priceTexts": [f"@/WorldCanvases/{c}/Price" for c in canvases],
                                   "button": [f"@/WorldCanvases/{c}/Buy" for c in canvases]},
                                  {"type": "ObstacleController", "ourSku": door_id, "openAreas": list(sides),
                                   "navmeshBlocker": "@./NavmeshBlocker", "mapController": "@/Controller",
                                   "thisDoorUI": "@.", "slideLength": DOOR_W / 2, "slideSpeed": 2.0}],
            children=children, rotation=(0, yaw, 0)))


# The atrium's barricade line (z) and its gaps (x ranges).
BARRICADE_Z = -2.5
BARRICADE_GAPS = [(-11.5, -9.0), (0.5, 3.0)]


def atrium():
    """Area 1: the open start area. A core to circle, four pillars, a
    catwalk reached by the jump pad or its ramp, the damage pole."""
    core_mat = tinted("Environment/Wall", (0.62, 0.78, 0.84), (2, 1))
    add(solid("Core", (0, 1.5, 3), (4, 3, 4), core_mat))
    add(obj("CoreGlow", (0, 3.2, 3), [renderer({"kind": "Cylinder", "radius": 1.3, "height": 0.5, "segments": 24},
                                               glow(ACCENT[1], 1.4), False)]))
    add(obj("CoreRing", (0, 1.5, 3), [renderer({"kind": "Cylinder", "radius": 2.15, "height": 0.2, "segments": 32},
                                               glow(ACCENT[1], 0.8), False)]))
    for i, (x, z) in enumerate(((-8, -6), (-8, 8), (7.5, -9.5), (-5.2, 3.5))):
        add(solid(f"Pillar{i}", (x, WALL_H / 2, z), (1.2, WALL_H, 1.2), METAL))
    # Low cover the players can shoot over.
    add(solid("Cover0", (-4, 0.6, 9.5), (3, 1.2, 0.6), tinted("Environment/Metal", (0.4, 0.45, 0.5))))
    add(solid("Cover1", (4.5, 0.6, -3.5), (0.6, 1.2, 3), tinted("Environment/Metal", (0.4, 0.45, 0.5))))
    # The catwalk: a raised deck along the east wall. Its body is a wall
    # (robots cannot walk up its sides); its walkable top is set in from the
    # open edges so the grid never links the deck with the floor below.
    top = 2.4
    x0, x1, z0, z1 = 8.0, 13.75, -5.0, 4.0
    add(solid("CatwalkBase", ((x0 + x1) / 2, top / 2, (z0 + z1) / 2), (x1 - x0, top, z1 - z0),
              tinted("Environment/Wall", (0.66, 0.7, 0.8), (3, 1))))
    add(solid("CatwalkDeck", ((x0 + 0.6 + x1) / 2, top + 0.02, (z0 + 0.6 + z1) / 2),
              (x1 - x0 - 0.6, 0.04, z1 - z0 - 0.6 + 0.6), tinted("Environment/Floor", (0.6, 0.7, 0.75), (2, 2)),
              layer=L_GROUND))
    add(solid("CatwalkRail", (x0 + 0.1, top + 0.5, (z0 + z1) / 2 - 0.5), (0.1, 1.0, z1 - z0 - 1.0), METAL))
    # The ramp down from the deck's north edge, between two side walls.
    rz0, rz1 = z1, z1 + 6.5
    rx0, rx1 = 9.5, 12.5
    length = math.hypot(rz1 - rz0, top)
    angle = math.degrees(math.atan2(top, rz1 - rz0))
    add(solid("Ramp", ((rx0 + rx1) / 2, top / 2 - 0.1, (rz0 + rz1) / 2), (rx1 - rx0, 0.2, length + 0.1),
              tinted("Environment/Floor", (0.6, 0.7, 0.75), (2, 4)), layer=L_GROUND, rotation=(angle, 0, 0)))
    for side, x in (("W", rx0 - 0.2), ("E", rx1 + 0.2)):
        add(solid(f"RampWall{side}", (x, (top + 1.0) / 2, (rz0 + rz1 - 1.0) / 2), (0.4, top + 1.0, rz1 - rz0 - 1.0), METAL))
    # Walls where the deck's north edge is not the ramp.
    add(solid("CatwalkSkirtW", ((x0 + rx0 - 0.4) / 2, top / 2, z1 + 0.3), (rx0 - 0.4 - x0, top, 0.6), METAL))
    add(solid("CatwalkSkirtE", ((rx1 + 0.4 + x1) / 2, top / 2, z1 + 0.3), (x1 - rx1 - 0.4, top, 0.6), METAL))

    # Screens in front of the robots' bays in the north corners: from the
    # south end nobody sees a robot come out of its vent.
    screen = tinted("Environment/Metal", (0.45, 0.5, 0.56))
    add(solid("VentScreenW", (-11.25, 1.5, 9.5), (5.5, 3.0, 0.4), screen))
    add(solid("VentScreenN", ((2.5 + rx0 - 0.4) / 2, 1.5, 9.3), (rx0 - 0.4 - 2.5, 3.0, 0.4), screen))

    # The barricade: a low wall (shot over, not walked through) across the
    # atrium from the west wall to the catwalk, with two gaps. The players'
    # slots, the ammo and the SMG stations are behind it; robots from the
    # north walk to a gap in the open, under fire all the way.
    barricade = tinted("Environment/Metal", (0.5, 0.42, 0.3))
    bz = BARRICADE_Z
    edges = [-14.0] + [e for g in BARRICADE_GAPS for e in g] + [x0]
    for i in range(0, len(edges), 2):
        a, b = edges[i], edges[i + 1]
        add(solid(f"Barricade{i // 2}", ((a + b) / 2, 0.55, bz), (b - a, 1.1, 0.5), barricade))
    for i, (a, b) in enumerate(BARRICADE_GAPS):
        add(obj(f"BarricadeGap{i}", ((a + b) / 2, 0.01, bz),
                [renderer(boxmesh((b - a, 0.02, 0.5)), glow(ACCENT[1], 0.5), False)]))

    # The jump pad throws a player from the floor up onto the deck.
    add(obj("JumpPad", (5.0, 0.05, -0.5),
            [{"type": "BoxCollider", "size": [2, 0.6, 2], "center": [0, 0.3, 0], "isTrigger": True},
             renderer({"kind": "Cylinder", "radius": 1.0, "height": 0.1, "segments": 24}, glow((0.2, 1.0, 0.5), 1.2), False),
             {"type": "AudioSource", "clip": "Sounds/JumpPad", "spatialBlend": 1, "outputAudioMixerGroup": "Effects"},
             {"type": "JumpPad", "dir": [1, 1.6, 0], "force": 150, "time": 0.6}],
            layer=L_TRIGGER))
    # The damage pole: a live conduit that hurts whoever touches it, out in
    # the robots' half (not beside the players' slots).
    add(obj("DmgPole", (-8.5, 0, 5.5),
            [{"type": "BoxCollider", "size": [1.4, 3, 1.4], "center": [0, 1.5, 0], "isTrigger": True},
             {"type": "DmgPole", "dmg": 60, "waitTime": 1}],
            children=[
                obj("Pole", (0, 1.5, 0), [{"type": "BoxCollider", "size": [0.5, 3, 0.5]},
                                          renderer({"kind": "Cylinder", "radius": 0.25, "height": 3.0, "segments": 16},
                                                   glow((1.0, 0.45, 0.05), 1.3))], tag="Env", layer=L_WALL),
                obj("Arcs", (0, 2.0, 0), [{"type": "ParticleSystem", "material": "Effects/Spark", "rateOverTime": 14,
                                           "startLifetime": [0.2, 0.4], "startSpeed": [1, 2.5],
                                           "startSize": [0.05, 0.1], "shape": "Sphere", "shapeRadius": 0.3,
                                           "maxParticles": 40}]),
            ], layer=L_TRIGGER))


def west_lab():
    """Area 2: lab benches in rows, aisles running east-west."""
    x0, x1, z0, z1 = AREAS[2]
    bench = tinted("Environment/Metal", (0.85, 0.8, 0.7))
    for row, z in enumerate((-8, -2.5, 3, 8.5)):
        for col, x in enumerate((-36, -25)):
            if row == 1 and col == 1:
                continue  # a gap that makes a loop through the benches
            add(solid(f"Bench{row}{col}", (x, 0.5, z), (7, 1.0, 1.4), bench))
            add(obj(f"BenchLamp{row}{col}", (x, 1.05, z), [renderer(boxmesh((5, 0.08, 0.3)), glow(ACCENT[2], 0.8), False)]))
    add(solid("FumeHood", (-41, 1.5, -5), (1.5, 3, 3), METAL))


def storage():
    """Area 3: crate stacks that make a small maze."""
    crate = tinted("Environment/Metal", (0.75, 0.6, 0.95))
    stacks = [(20, -8, 2), (20, 6, 1), (26, -3, 2), (26, 9, 1), (32, -9, 1), (33, 3, 2), (38, -4, 1), (38, 8, 2)]
    for i, (x, z, h) in enumerate(stacks):
        add(solid(f"Crate{i}", (x, h * 0.75, z), (2.5, h * 1.5, 2.5), crate))


def hangar():
    """Area 4: a chasm with one bridge, a pad that jumps it, parked machines."""
    add(obj("HangarJumpPad", (22.0, 0.05, 22.5),
            [{"type": "BoxCollider", "size": [2, 0.6, 2], "center": [0, 0.3, 0], "isTrigger": True},
             renderer({"kind": "Cylinder", "radius": 1.0, "height": 0.1, "segments": 24}, glow((0.2, 1.0, 0.5), 1.2), False),
             {"type": "AudioSource", "clip": "Sounds/JumpPad", "spatialBlend": 1, "outputAudioMixerGroup": "Effects"},
             {"type": "JumpPad", "dir": [0, 1, 1.6], "force": 210, "time": 0.8}],
            layer=L_TRIGGER))
    hull = tinted("Environment/Metal", (0.9, 0.85, 0.55))
    add(solid("Loader0", (30, 1.2, 19), (5, 2.4, 3), hull))
    add(solid("Loader1", (18, 1.2, 38), (3, 2.4, 6), hull))
    add(solid("Loader2", (36, 1.2, 37), (5, 2.4, 3), hull))


def server_room():
    """Area 5: racks in north-south rows: long sight lines down the aisles."""
    rack = tinted("Environment/Metal", (0.25, 0.28, 0.36))
    for i, x in enumerate((-37, -32, -27, -22)):
        for j, (za, zb) in enumerate(((17.5, 26.5), (30, 39))):
            add(solid(f"Rack{i}{j}", (x, 1.3, (za + zb) / 2), (1.2, 2.6, zb - za), rack))
            add(obj(f"RackLights{i}{j}", (x, 1.6, (za + zb) / 2),
                    [renderer(boxmesh((1.25, 0.06, zb - za - 0.6)), glow(ACCENT[5], 1.0), False)]))


def reactor():
    """Area 6: the reactor in the middle, coolant pipes around it."""
    add(solid("Reactor", (0, 2.0, 28), (6, 4, 6), tinted("Environment/Wall", (0.6, 0.78, 0.66), (2, 1))))
    add(obj("ReactorCore", (0, 4.3, 28), [renderer({"kind": "Cylinder", "radius": 2.2, "height": 0.6, "segments": 32},
                                                  glow(ACCENT[6], 1.5), False)]))
    for i, (x, z) in enumerate(((-7, 21), (7, 21), (-7, 35), (7, 35))):
        add(solid(f"Coolant{i}", (x, WALL_H / 2, z), (1.0, WALL_H, 1.0), tinted("Environment/Metal", (0.6, 0.75, 0.65))))


# Robot spawn points: area and position (vents along the area's walls).
# The atrium's three are in its far (north) half, out of sight of the
# players' slots: two in bays behind screens, one behind the catwalk. The
# first robots of a match walk twenty-odd units in the open towards the
# south end, where the players start.
SPAWNERS = [
    (1, (-12.3, 12.3)), (1, (12.3, 12.3)), (1, (6.0, 12.3)),
    (2, (-40.5, -12.5)), (2, (-40.5, 12.5)), (2, (-28, -12.5)),
    (3, (40.5, -12.5)), (3, (40.5, 12.5)), (3, (28, -12.5)),
    (4, (40.5, 16)), (4, (40.5, 40.5)), (4, (16, 40.5)),
    (5, (-40.5, 40.5)), (5, (-16, 40.5)), (5, (-40.5, 16)),
    (6, (-12.5, 40.5)), (6, (12.5, 40.5)), (6, (0, 40.5)),
]
PLAYER_SPAWNS = [(-3, -7), (3, -7), (-3, -11), (3, -11)]


def spawn_points():
    for i, (area, (x, z)) in enumerate(SPAWNERS):
        # A vent in the floor, lit in the area's colour.
        add(obj(f"RobotSpawn{area}_{i}", (x, 0, z),
                [{"type": "Spawner", "spawnArea": area, "spawnDelay": 1}],
                children=[obj("Vent", (0, 0.02, 0), [renderer(boxmesh((1.4, 0.04, 1.4)), glow(ACCENT[area], 0.6), False)])],
                tag="SpawnPoint", rotation=(0, math.degrees(math.atan2(-x, -z + 14)), 0)))
    for i, (x, z) in enumerate(PLAYER_SPAWNS):
        add(obj(f"PlayerSpawn{i}", (x, 0.05, z), rotation=(0, 0, 0),
                children=[obj("Marker", (0, 0.01, 0), [renderer({"kind": "Cylinder", "radius": 0.5, "height": 0.02,
                                                                 "segments": 20}, glow((0.9, 0.9, 1.0), 0.4), False)])]))
    add(obj("BossSpawnLoc", (0, 0, 10), rotation=(0, 180, 0)))
    add(obj("DefaultTarget", (0, 0, -5), tag="DefaultTarget"))


# Everyone owns it from the start: its station needs no armory unlock.
STARTER_WEAPON = "WEAPON_PISTOL_01"

# Where the purchase stations of the later economy go: id and place on a
# wall, facing into the room.
STATIONS = [
    ("AMMO", (-13.6, 1.5, -7), 90, 1),
    ("WEAPON_SMG_01", (-6, 1.5, -13.6), 0, 1),
    ("WEAPON_SHOTGUN_01", (-41.6, 1.5, 2), 90, 2),
    ("WEAPON_RIFLE_01", (41.6, 1.5, 2), -90, 3),
    ("UPGRADE_PERK_HEALTH", (-41.6, 1.5, 28), 90, 5),
    ("UPGRADE_PERK_SPEED", (41.6, 1.5, 20), -90, 4),
    ("UPGRADE_PERK_HANDS", (-6, 1.5, 41.6), 180, 6),
    ("UPGRADE_PERK_FALL", (6, 1.5, 41.6), 180, 6),
    ("UPGRADE_PERK_CARRY", (28, 1.5, -13.6), 0, 3),
    ("WEAPON_UPGRADE", (-28, 1.5, 41.6), 180, 5),
]


def stations():
    for sku, pos, yaw, area in STATIONS:
        station(sku, pos, yaw, area, METAL, glow(ACCENT[area], 0.7))


def station(sku, pos, yaw, area, panel, screen):
    """A purchase station on a wall, facing along `yaw` into the room: its
    panel, glowing screen, name plate and the world canvas with its control."""
    station_canvas(sku, pos, yaw, area)
    label = sku.replace("UPGRADE_PERK_", "PERK ").replace("WEAPON_", "").replace("_", " ")
    add(obj(f"Station_{sku}", pos, rotation=(0, yaw, 0), children=[
        obj("Panel", (0, 0, 0.1), [renderer(boxmesh((1.6, 1.1, 0.2)), panel)], tag="Env", layer=L_WALL),
        obj("Screen", (0, 0.1, 0.22), [renderer(boxmesh((1.3, 0.7, 0.02)), screen, False)]),
        obj("Label", (0, 0.75, 0.25), [{"type": "TextMesh", "text": label, "characterSize": 0.22,
                                        "color": [1, 1, 1, 1]}], rotation=(0, 180, 0)),
    ]))


# ---------------------------------------------------------------- world stations

# World canvases: 200 canvas units to the metre; each reads from its -z side
# (its forward points away from whoever reads it).
CANVAS_UNITS = 200
# The managed canvases (faded by distance, hidden from behind) live under
# one parent, so the world controller finds them all.
world_canvases = []
CANVAS_BG = [0.05, 0.07, 0.1, 0.85]
BUTTON_BG = [0.15, 0.55, 0.9, 1]
HOLD_BG = [0.85, 0.5, 0.1, 1]


def rect(position=(0, 0), size=(100, 30), anchor=(0.5, 0.5), pivot=None):
    return {"type": "RectTransform", "anchorMin": list(anchor), "anchorMax": list(anchor),
            "pivot": list(pivot) if pivot else [0.5, 0.5], "anchoredPosition": list(position),
            "sizeDelta": list(size)}


def text(name, value, position, size, font=28, color=(1, 1, 1, 1), bold=False):
    return obj(name, None, [rect(position, size), {"type": "Text", "text": value, "fontSize": font,
                                                   "color": list(color), "alignment": "MiddleCenter",
                                                   "fontStyle": "Bold" if bold else "Normal",
                                                   "raycastTarget": False}])


def image(name, position, size, color, pivot=None, raycast=True, scale=None):
    return obj(name, None, [rect(position, size, pivot=pivot), {"type": "Image", "color": list(color),
                                                                "raycastTarget": raycast}], scale=scale)


def world_canvas(name, position, forward_yaw, size, children, settings=None, managed=True):
    """A world canvas whose +z points along forward_yaw (away from its reader)."""
    # A root canvas's rectangle places its object: its anchored position is
    # the object's x and y (z stays the transform's).
    comps = [{"type": "RectTransform", "sizeDelta": list(size), "anchoredPosition": r([position[0], position[1]])},
             {"type": "Canvas", "renderMode": "WorldSpace"},
             {"type": "GraphicRaycaster"},
             {"type": "CanvasGroup"}]
    if settings:
        comps.append(dict({"type": "WorldCanvasGroupSettings"}, **settings))
    o = obj(name, position, comps, children=children, tag="WorldCanvas", layer=L_UI,
            rotation=(0, forward_yaw, 0), scale=1.0 / CANVAS_UNITS)
    if managed:
        world_canvases.append(o)
    else:
        add(o)
    return o


def behind_axis(axis, side):
    """useAxes for a canvas read from side `side` (+1/-1) of a wall normal to `axis`."""
    a = 3 if axis == "x" else 1
    return -a if side > 0 else a


def door_canvas(door_id, centre, axis, side, floor=0.0):
    """The price and buy button beside a door, on one side of its wall
    (`floor`: the height of the floor the door stands on)."""
    x, z = centre
    normal = (0, 1) if axis == "x" else (1, 0)  # (x, z) of the wall's normal
    along = (1, 0) if axis == "x" else (0, 1)
    offset = DOOR_W / 2 + 0.9
    px = x + normal[0] * side * (WALL_T / 2 + 0.02) + along[0] * offset * side
    pz = z + normal[1] * side * (WALL_T / 2 + 0.02) + along[1] * offset * side
    forward_yaw = math.degrees(math.atan2(-normal[0] * side, -normal[1] * side))
    name = f"{door_id}_{'A' if side > 0 else 'B'}"
    world_canvas(name, (px, floor + 1.55, pz), forward_yaw, (240, 170), [
        image("Bg", (0, 0), (240, 170), CANVAS_BG, raycast=False),
        text("Title", "OPEN DOOR", (0, 55), (230, 40), 30, (1, 0.85, 0.4, 1), True),
        text("Price", "", (0, 12), (230, 40), 34),
        obj("Buy", None, [rect((0, -48), (180, 52)), {"type": "Image", "color": BUTTON_BG},
                          {"type": "WorldUIAction", "operation": "EventRequestPurchase", "sku": door_id}],
            children=[text("Label", "BUY [E]", (0, 0), (180, 52), 28, bold=True)]),
    ], settings={"hideWhenBehind": True, "useAxes": behind_axis(axis, side)})
    return name


def station_canvas(sku, pos, yaw, area):
    """A station's screen: its name, price and control."""
    rad = math.radians(yaw)
    # The screen's face: 0.24 in front of the station along its +z (into the room).
    px, pz = pos[0] + math.sin(rad) * 0.25, pos[2] + math.cos(rad) * 0.25
    hold = "PERK" in sku or sku == "WEAPON_UPGRADE"
    name = f"Station_{sku}"
    path = f"@/WorldCanvases/{name}"
    button = [rect((0, -42), (220, 50)), {"type": "Image", "color": HOLD_BG if hold else BUTTON_BG}]
    if hold:
        button.append({"type": "WorldUIAction", "operation": "StartUpgrade", "sku": sku, "bar": f"{path}/Buy/Bar"})
    else:
        button.append({"type": "WorldUIAction", "operation": "EventRequestPurchase", "sku": sku})
    # A wall weapon needs its armory unlock first (the starter weapon is everyone's).
    unlockable = sku.startswith("WEAPON_") and sku not in ("WEAPON_UPGRADE", STARTER_WEAPON)
    if sku != "WEAPON_UPGRADE":
        label = {"type": "SetVariables", "sku": sku, "priceText": f"{path}/Price", "nameText": f"{path}/Name"}
        if unlockable:
            label.update({"isUnlockable": True, "lockedIcon": f"{path}/Locked"})
        button.append(label)
    children = [
        image("Bg", (0, 0), (260, 140), CANVAS_BG, raycast=False),
        text("Name", "UPGRADE WEAPON" if sku == "WEAPON_UPGRADE" else "", (0, 45), (250, 36), 28,
             (0.8, 0.95, 1, 1), True),
        text("Price", "", (0, 8), (250, 34), 30, (1, 0.9, 0.5, 1)),
        obj("Buy", None, button, children=[
            # The hold's progress: scaled along x from its left edge.
            image("Bar", (-110, 0), (220, 50), (0.3, 1.0, 0.4, 0.6), pivot=(0, 0.5), raycast=False,
                  scale=[0, 1, 1]),
            text("Label", "HOLD [E]" if hold else "BUY [E]", (0, 0), (220, 50), 26, bold=True),
        ]),
    ]
    if not hold:
        children[-1]["children"] = children[-1]["children"][1:]
    if unlockable:
        # Over the control while the weapon is not unlocked in the armory.
        children.append(obj("Locked", None, [rect((0, -42), (240, 54)), {"type": "Image", "color": [0.1, 0.1, 0.12, 0.85],
                                                                         "raycastTarget": False}],
                            children=[text("Text", "LOCKED - UNLOCK IN ARMORY", (0, 0), (236, 50), 18,
                                           (1, 0.55, 0.45, 1), True)], active=False))
    world_canvas(name, (px, pos[1], pz), yaw + 180, (260, 140), children,
                 settings={"flip": False, "hideWhenBehind": False, "useAxes": 0})


# The in-world leaderboard on the atrium's south wall, and the wave labels.
BOARD_ROWS = 4


def world_ui():
    board = leaderboard("AtriumBoard", (7.0, 2.4, -13.7), 180)
    waves = [("WaveLabelSouth", (7.0, 3.55, -13.7), 180), ("WaveLabelNorth", (-7.0, 3.0, 13.7), 0)]
    for name, pos, yaw in waves:
        wave_label(name, pos, yaw)
    world_ui_controller(board, [n for n, _, _ in waves])


def leaderboard(name, position, yaw):
    """The in-world leaderboard (BOARD_ROWS rows) on a wall, read looking
    along `yaw`; returns its path."""
    board_children = [image("Bg", (0, 0), (560, 330), CANVAS_BG, raycast=False),
                      text("Title", "LEADERBOARD", (0, 135), (540, 44), 34, (1, 0.85, 0.4, 1), True)]
    columns = (("Name", -150, 220), ("Points", 40, 120), ("Kills", 150, 80), ("Revives", 235, 80))
    board_children.append(obj("Header", None, [rect((0, 90), (540, 36))],
                              children=[text(c, c.upper(), (x, 0), (w, 36), 22, (0.7, 0.8, 0.9, 1)) for c, x, w in columns]))
    for i in range(BOARD_ROWS):
        y = 45 - i * 48
        board_children.append(image(f"Row{i}", (0, y), (540, 42), (0.15, 0.3, 0.45, 0.8), raycast=False))
        board_children.append(obj(f"RowText{i}", None, [rect((0, y), (540, 42))],
                                  children=[text(c, "", (x, 0), (w, 40), 26) for c, x, w in columns]))
    world_canvas(name, position, yaw, (560, 330), board_children, managed=False)
    return "@/" + name


def wave_label(name, position, yaw, color=(0.3, 1.0, 0.9, 1)):
    """A wave label ("WAVE n" / "PAUSED") on a wall, read looking along `yaw`."""
    world_canvas(name, position, yaw, (400, 70), [text("Text", "PAUSED", (0, 0), (400, 70), 52, color, True)],
                 managed=False)


def world_ui_controller(board, wave_labels):
    """The managed canvases' parent and the "WorldUIController" object over
    them, the leaderboard at `board` and the wave labels named."""
    add(obj("WorldCanvases", None, children=world_canvases))
    add(obj("WorldUIController", None, [
        # The room camera's waiting text hides while the settings window is open.
        {"type": "WorldUIInputController", "waitingUI": "@/RoomCamera/WaitingUI"},
        {"type": "WorldUIController", "canvasesToHide": "@/WorldCanvases",
         "roundDisplays": [f"@/{n}/Text" for n in wave_labels],
         "weaponUpgradePriceText": ["@/WorldCanvases/Station_WEAPON_UPGRADE/Price"],
         "leadBg": [f"{board}/Row{i}" for i in range(BOARD_ROWS)],
         "leadPlayers": [f"{board}/RowText{i}/Name" for i in range(BOARD_ROWS)],
         "leadScores": [f"{board}/RowText{i}/Points" for i in range(BOARD_ROWS)],
         "leadKills": [f"{board}/RowText{i}/Kills" for i in range(BOARD_ROWS)],
         "leadRevives": [f"{board}/RowText{i}/Revives" for i in range(BOARD_ROWS)]},
        # The E key presses the world control under the screen centre.
        {"type": "VirtualMouseClick"},
    ], tag="WorldUIController"))


def controller():
    add(obj("Controller", (0, 0, 0), [
        {"type": "NetworkView", "viewId": 1},
        {"type": "RobotController"},
        {"type": "MapController"},
        {"type": "GameController"},
        # The match end checks the achievements and posts the best round here.
        {"type": "SocialController"},
        {"type": "ScoresManager"},
        {"type": "PlayersSetup", "spawnPoints": [f"@/PlayerSpawn{i}" for i in range(len(PLAYER_SPAWNS))]},
        # The connection in the match; its waiting text sits on the room camera.
        {"type": "NetworkController", "roomInfoText": "@/RoomCamera/WaitingUI/Info"},
    ], tag="Controller"))
    # Bullet holes, hit sparks and oil splashes of this client's shots.
    add(obj("LocalObjectPooler", (0, -50, 0), [
        {"type": "LocalObjectPooler", "bulletHole": "Effects/BulletHole", "hitEffect": "Effects/HitSpark",
         "oilSplatter": "Effects/OilSplatter", "point": "Effects/Point"},
    ]))
    add(obj("SoundEffects", (0, 0, 0), [
        {"type": "AudioSource", "outputAudioMixerGroup": "Effects"},
        {"type": "SoundEffectsManager", "roundEnded": "Sounds/RoundEnded", "purchase": "Sounds/Purchase",
         "refused": "Sounds/Refused", "countSound": "Sounds/CounterTick"},
    ]))


def physics_settings():
    add(obj("Physics", None, [{"type": "PhysicsSettings", "gravity": [0, -9.81, 0],
                               # Triggers only meet characters; robots' hit boxes pass through each other.
                               "ignoreLayerCollisions": [[L_TRIGGER, L_GROUND], [L_TRIGGER, L_WALL],
                                                         [L_TRIGGER, L_DOOR], [L_TRIGGER, L_TRIGGER]]}]))


def waiting_panel():
    """The room camera's screen text for a player who is not (yet) playing
    ("Waiting for players", "Returning to lobby in: 15"), low on the screen."""
    return obj("WaitingUI", None, [
        {"type": "RectTransform"},
        {"type": "Canvas", "renderMode": "ScreenSpace", "sortOrder": 0, "referenceResolution": [1280, 720]},
    ], children=[obj("Info", None, [
        {"type": "RectTransform", "anchorMin": [0.5, 0], "anchorMax": [0.5, 0], "pivot": [0.5, 0],
         "anchoredPosition": [0, 36], "sizeDelta": [1000, 44]},
        {"type": "Text", "text": "", "fontSize": 30, "fontStyle": "Bold", "alignment": "MiddleCenter",
         "color": [1, 1, 1, 0.9], "raycastTarget": False}], layer=L_UI)], layer=L_UI)


def world():
    physics_settings()
    add(obj("Environment", None, [{"type": "RenderEnvironment", "ambientLight": [0.42, 0.44, 0.5],
                                   "skyTop": [0.16, 0.22, 0.36], "skyHorizon": [0.55, 0.62, 0.72]}]))
    add(obj("Sun", (0, 30, 0), [{"type": "Light", "color": [1.0, 0.95, 0.86], "intensity": 1.1, "shadows": "Soft",
                                 "shadowStrength": 0.7}], rotation=(52, -35, 0)))
    add(obj("RoomCamera", (0, 26, -30), [{"type": "Camera", "fieldOfView": 60, "farClipPlane": 400,
                                          "cullingMask": WORLD_CAMERA_MASK},
                                        {"type": "AudioListener"},
                                        {"type": "LobbyCam", "waitingUI": "@/RoomCamera/WaitingUI"}],
            children=[waiting_panel()], tag="MainCamera", rotation=(42, 0, 0)))
    # Under the whole map: whoever falls in is put back on their spawn point.
    add(obj("Void", (0, -25, 14), [{"type": "BoxCollider", "size": [400, 6, 400], "isTrigger": True},
                                   {"type": "VoidController"}], layer=L_TRIGGER))
    # The robots' walkable grid: ground on layer 8, walls and closed doors block.
    add(obj("NavGraph", None, [{"type": "NavGraph", "center": [0, 0, 14], "cellSize": 0.5, "size": [86, 58],
                                "minHeight": -2, "maxHeight": 6, "walkableLayers": [L_GROUND],
                                "obstacleLayers": [L_WALL, L_DOOR], "obstacleHeight": 2.0}]))


def testlab():
    objects.clear()
    world()
    controller()
    floors()
    walls()
    doors()
    atrium()
    west_lab()
    storage()
    hangar()
    server_room()
    reactor()
    spawn_points()
    stations()
    world_ui()
    return {"scene": "TestLab", "objects": objects}


if __name__ == "__main__":
    write("templates/Player.json", player(),
          ["The player object, created by every client for itself on the room. The owner's copy",
           "switches to the first-person rig (localPlayer), every other copy to the third-person",
           "body (networkPlayer). Generated by content/tools/generate_content.py."])
    write("templates/Robot.json", robot(False),
          ["A tracked robot built from primitives. Generated by content/tools/generate_content.py."])
    write("templates/RobotBoss.json", robot(True),
          ["The boss: the robot at 1.7 times the size, in red armour. Generated by content/tools/generate_content.py."])
    header = ["The TestLab map: six lab areas around the atrium (area 1), joined by doors.",
              "Generated by content/tools/generate_content.py; door -> areas it opens:"]
    header += [f"  {d[0]}: areas {d[3][0]} and {d[3][1]}" for d in DOORS]
    header += ["Layers: 8 ground, 9 robots (movers), 10 walls, 11 doors, 12 triggers, 13/14 players, 15 robot hit boxes."]
    write("maps/TestLab.json", testlab(), header)
