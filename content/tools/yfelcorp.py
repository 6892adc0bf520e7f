#!/usr/bin/env python3
"""Writes the YfelCorp map (content/maps/YfelCorp.json): the Yfel Corp head
office and plant, on two storeys.

Ground storey (floor at 0): the lobby where the match starts, the server
hall east of it, the loading dock west of it. Upper storey (floor at
UPPER): the lobby's balcony, the open-plan offices behind it, the rooftop
over the dock and the research lab over the server hall. Stairs climb from
the lobby to its balcony, from the dock to the rooftop and from the server
hall to the lab; a jump pad throws players from the lobby floor onto the
balcony.

The robots' walkable grid has one ground height per cell, so no floor lies
over another: the upper storey stands on a plinth whose faces are walls,
and every open edge of it is railed, so the grid never links a cell of one
storey with a cell of the other except along the stairs.

Run it from anywhere after changing it:  python3 content/tools/yfelcorp.py
"""
import math

import generate_content as kit
from generate_content import (L_DOOR, L_GROUND, L_TRIGGER, L_WALL, WALL_T, WORLD_CAMERA_MASK, add, boxmesh, glow,
                              obj, renderer, solid, tinted)

UPPER = 4.0           # the upper storey's floor
SLAB = 0.5            # floor slabs' thickness
STOREY = 4.0          # wall height of a storey
RAIL = 1.1            # railings and balustrades above the floor they guard
PARAPET = 1.2         # the rooftop's parapet

AREA_NAMES = {1: "LOBBY", 2: "OFFICES", 3: "SERVER HALL", 4: "LOADING DOCK", 5: "ROOFTOP", 6: "R&D LAB"}
# Area bounds x0, x1, z0, z1 and floor height. The lobby's floor ends at
# z = 4; its balcony (BALCONY) is on the upper storey.
AREAS = {
    1: ((-16, 10, -14, 4), 0.0),
    2: ((-16, 16, 10, 36), UPPER),
    3: ((10, 42, -20, 4), 0.0),
    4: ((-42, -16, -14, 10), 0.0),
    5: ((-42, -16, 10, 36), UPPER),
    6: ((16, 42, 4, 30), UPPER),
}
BALCONY = (-16, 10, 4, 10)
# The lift core between the lobby, the offices and the lab: a tower.
CORE = (10, 16, 4, 10)

# Yfel Corp's look: warm concrete, dark glass, crimson and gold.
CRIMSON = (0.92, 0.12, 0.18)
GOLD = (1.0, 0.68, 0.18)
ACCENT = {
    1: GOLD, 2: (0.25, 0.55, 1.0), 3: (0.1, 0.85, 1.0),
    4: (1.0, 0.5, 0.08), 5: (1.0, 0.15, 0.12), 6: (0.55, 1.0, 0.2),
}
CONCRETE = tinted("Environment/Wall", (0.86, 0.8, 0.72), (5, 1))
CLADDING = tinted("Environment/Floor", (0.98, 0.9, 0.8), (6, 1))     # the ground storey's panelled walls
PANELLING = tinted("Environment/Floor", (1.0, 1.0, 0.98), (8, 1))    # the upper storey's
PLINTH = tinted("Environment/Wall", (0.62, 0.58, 0.56), (6, 1))
DARK_METAL = tinted("Environment/Metal", (0.3, 0.31, 0.36))
STEEL = tinted("Environment/Metal", (0.75, 0.77, 0.8))
GLASS = {"base": "Environment/Metal", "color": [0.45, 0.62, 0.75, 0.35], "blend": "Transparent"}
FLOORS = {
    1: tinted("Environment/Floor", (0.62, 0.56, 0.58), (5, 4)),     # polished stone
    2: tinted("Environment/Floor", (0.52, 0.58, 0.72), (20, 16)),   # carpet tiles
    3: tinted("Environment/Floor", (0.78, 0.84, 0.9), (12, 9)),     # raised floor
    4: tinted("Environment/Wall", (0.66, 0.64, 0.6), (6, 6)),       # concrete
    5: tinted("Environment/Wall", (0.5, 0.5, 0.52), (8, 8)),        # roofing felt
    6: tinted("Environment/Floor", (0.9, 0.94, 0.95), (10, 10)),    # lab floor
}

# Doors: id, position (x, floor, z), wall axis, the areas on its two sides.
DOORS = [
    ("OBSTACLE_DOOR_01", (-3, UPPER, 10), "x", (1, 2)),     # balcony -> offices
    ("OBSTACLE_DOOR_02", (10, 0, -6), "z", (1, 3)),         # lobby -> server hall
    ("OBSTACLE_DOOR_03", (-16, 0, -6), "z", (1, 4)),        # lobby -> loading dock
    ("OBSTACLE_DOOR_04", (-16, UPPER, 24), "z", (2, 5)),    # offices -> rooftop
    ("OBSTACLE_DOOR_05", (16, UPPER, 20), "z", (2, 6)),     # offices -> lab
    ("OBSTACLE_DOOR_06", (-36, UPPER, 10), "x", (4, 5)),    # dock stairs -> rooftop
    ("OBSTACLE_DOOR_07", (38, UPPER, 4), "x", (3, 6)),      # server stairs -> lab
]
DOOR_VIEW_IDS = 10  # scene view 1 is the Controller's

# Stairs: name, x range, z where they leave the lower floor and reach the
# upper one (they climb towards +z), and which sides get a balustrade.
STAIRS = [
    ("LobbyStairs", (-5, -1), (-6, 4)),
    ("DockStairs", (-38, -34), (0, 10)),
    ("ServerStairs", (36, 40), (-6, 4)),
]

# Robot spawn points: area, position.
SPAWNERS = [
    (1, (-14.8, 0, 2.5)), (1, (8.8, 0, 2.5)), (1, (-14.5, UPPER, 6.5)),
    (2, (-14.5, UPPER, 34.5)), (2, (0, UPPER, 34.5)), (2, (14.5, UPPER, 34.5)),
    (3, (40.8, 0, -18.8)), (3, (11.5, 0, -18.8)), (3, (31.5, 0, 2.6)),
    (4, (-40.8, 0, -13.0)), (4, (-40.8, 0, -3)), (4, (-18, 0, 8.6)),
    (5, (-40.8, UPPER, 34.8)), (5, (-17.4, UPPER, 34.8)), (5, (-24, UPPER, 11.6)),
    (6, (40.8, UPPER, 28.8)), (6, (17.4, UPPER, 28.8)), (6, (28, UPPER, 5.4)),
]
PLAYER_SPAWNS = [(-9, -10), (-6, -11.5), (0, -11.5), (3, -10)]

# Stations: id, the point on a wall's face, facing (yaw into the room), area.
STATIONS = [
    ("AMMO", (-12, 1.5, -14), 0, 1),
    ("WEAPON_SMG_01", (6, 1.5, -14), 0, 1),
    ("WEAPON_SHOTGUN_01", (-30, 1.5, -14), 0, 4),
    ("WEAPON_RIFLE_01", (42, 1.5, -14), -90, 3),
    ("WEAPON_SMG_04", (-15.75, UPPER + 1.5, 16), 90, 2),
    ("UPGRADE_PERK_HANDS", (15.75, UPPER + 1.5, 26), -90, 2),
    ("UPGRADE_PERK_SPEED", (22, 1.5, -20), 0, 3),
    ("UPGRADE_PERK_HEALTH", (-16.25, UPPER + 1.5, 14), -90, 5),
    ("UPGRADE_PERK_FALL", (-40, UPPER + 1.5, 10.25), 0, 5),
    ("UPGRADE_PERK_CARRY", (42, UPPER + 1.5, 16), -90, 6),
    ("WEAPON_UPGRADE", (29, UPPER + 1.5, 30), 180, 6),
]


STRIPS = [
    (1, -16, 10, -14, 1), (4, -42, -16, -14, 1), (4, -42, -16, 9.75, -1),
    (3, 10, 42, -20, 1), (3, 16, 42, 3.75, -1),
    (2, -16, 10, 10.25, 1), (2, -16, 16, 36, -1), (6, 16, 42, 4.25, 1), (6, 16, 42, 30, -1),
]


def doors_on(axis, line, floor):
    """Door openings [(centre, width)] in the wall along `axis` at `line`."""
    return [(x if axis == "x" else z, kit.DOOR_W) for _, (x, f, z), a, _ in DOORS
            if a == axis and (z if axis == "x" else x) == line and f == floor]


def wall(name, axis, line, start, end, base=0.0, height=STOREY, material=CLADDING):
    kit.wall_run(name, axis, line, start, end, doors_on(axis, line, base), base, height, material)


def deco(name, center, size, material, shadows=True, rotation=None):
    """A box that is only seen: no collider."""
    return add(obj(name, center, [renderer(boxmesh(size), material, shadows)], rotation=rotation))


def cylinder(name, center, radius, height, material, collide=True, segments=20):
    comps = [renderer({"kind": "Cylinder", "radius": radius, "height": height, "segments": segments}, material)]
    if collide:
        comps.insert(0, {"type": "BoxCollider", "size": [radius * 2, height, radius * 2]})
    return add(obj(name, center, comps, tag="Env" if collide else None, layer=L_WALL if collide else None))


def sign(name, text, position, size, color, yaw=0):
    """3D text, read looking along `yaw`."""
    return add(obj(name, position, [{"type": "TextMesh", "text": text, "characterSize": size,
                                     "color": list(color) + [1]}], rotation=(0, yaw, 0)))


# ---------------------------------------------------------------- the building

def floors():
    for area, ((x0, x1, z0, z1), floor) in AREAS.items():
        add(solid(f"Floor{area}", ((x0 + x1) / 2, floor - SLAB / 2, (z0 + z1) / 2), (x1 - x0, SLAB, z1 - z0),
                  FLOORS[area], layer=L_GROUND))
    x0, x1, z0, z1 = BALCONY
    add(solid("FloorBalcony", ((x0 + x1) / 2, UPPER - SLAB / 2, (z0 + z1) / 2), (x1 - x0, SLAB, z1 - z0),
              FLOORS[1], layer=L_GROUND))


def plinth_face(name, axis, line, start, end):
    """The wall under an upper floor's edge where it looks down on the
    ground storey: up to the slab, which it carries."""
    height = UPPER - SLAB
    mid, length = (start + end) / 2, end - start
    if axis == "x":
        add(solid(name, (mid, height / 2, line), (length, height, WALL_T), PLINTH))
    else:
        add(solid(name, (line, height / 2, mid), (WALL_T, height, length), PLINTH))


def railing(name, axis, line, start, end, floor, height=RAIL, material=STEEL):
    mid, length = (start + end) / 2, end - start
    if axis == "x":
        add(solid(name, (mid, floor + height / 2, line), (length, height, 0.3), material))
        add(obj(name + "Light", (mid, floor + height + 0.03, line), [renderer(boxmesh((length, 0.06, 0.32)),
                                                                              glow(GOLD, 0.8), False)]))
    else:
        add(solid(name, (line, floor + height / 2, mid), (0.3, height, length), material))
        add(obj(name + "Light", (line, floor + height + 0.03, mid), [renderer(boxmesh((0.32, 0.06, length)),
                                                                              glow(GOLD, 0.8), False)]))


def walls():
    # Ground storey.
    wall("WallSouth", "x", -14.25, -42.5, 10.25)
    wall("WallServerSouth", "x", -20.25, 9.75, 42.5)
    wall("WallLobbyEast", "z", 10, -20.5, 4)
    wall("WallLobbyWest", "z", -16, -14.5, 4)
    wall("WallServerEast", "z", 42.25, -20.5, 4)
    wall("WallDockWest", "z", -42.25, -14.5, 10)
    # Where the upper storey looks down on the ground storey.
    plinth_face("PlinthBalcony", "x", 4, -16, 10)
    plinth_face("PlinthBalconyWest", "z", -16, 4, 10)
    plinth_face("PlinthRooftop", "x", 10, -42.5, -15.75)
    plinth_face("PlinthLab", "x", 4, 16, 42.5)
    railing("BalconyRailW", "x", 4, -16, -5.3, UPPER)
    railing("BalconyRailE", "x", 4, -0.7, 10, UPPER)
    # Upper storey.
    wall("WallBalconyWest", "z", -16, 4, 10.25, UPPER, material=PANELLING)
    wall("WallOffices", "x", 10, -16, 10, UPPER, material=PANELLING)
    wall("WallOfficesWest", "z", -16, 10, 36, UPPER, material=PANELLING)
    wall("WallOfficesEast", "z", 16, 10, 36.5, UPPER, material=PANELLING)
    wall("WallOfficesNorth", "x", 36.25, -16, 16, 0, UPPER + STOREY, PANELLING)
    wall("WallLabSouth", "x", 4, 16, 42.5, UPPER, material=PANELLING)
    wall("WallLabEast", "z", 42.25, 4, 30.5, 0, UPPER + STOREY, PANELLING)
    wall("WallLabNorth", "x", 30.25, 16, 42.5, 0, UPPER + STOREY, PANELLING)
    # The rooftop: a parapet, the stair house over the dock stairs, and a
    # stretch of the north parapet that has come down (the void below).
    wall("StairHouse", "x", 10, -42.5, -32, UPPER, material=CONCRETE)
    railing("ParapetSouth", "x", 10, -32, -16, UPPER, PARAPET, CONCRETE)
    wall("ParapetWest", "z", -42.25, 10, 36.5, 0, UPPER + PARAPET, CONCRETE)
    wall("ParapetNorthW", "x", 36.25, -42.5, -36, 0, UPPER + PARAPET, CONCRETE)
    wall("ParapetNorthE", "x", 36.25, -30, -16, 0, UPPER + PARAPET, CONCRETE)
    add(obj("GapHazard", (-33, UPPER + 0.01, 35.4), [renderer(boxmesh((6, 0.02, 0.5)), glow(ACCENT[5], 0.7), False)]))
    # The lift core: a tower over the middle of the building.
    x0, x1, z0, z1 = CORE
    add(solid("LiftCore", ((x0 + x1) / 2, 6.5, (z0 + z1) / 2), (x1 - x0, 13, z1 - z0),
              tinted("Environment/Metal", (0.16, 0.18, 0.24))))
    for i, y in enumerate((5.0, 9.0, 12.6)):
        deco(f"LiftCoreBand{i}", ((x0 + x1) / 2, y, (z0 + z1) / 2), (x1 - x0 + 0.1, 0.18, z1 - z0 + 0.1),
             glow(CRIMSON, 1.1), False)
    sign("CoreLogo", "YFEL CORP", ((x0 + x1) / 2, 10.8, z0 - 0.06), 0.7, (1, 0.85, 0.5))
    # A light strip above the doors along the rooms' long walls, in each
    # room's colour: (area, x0, x1, z of the wall's face, which side it faces).
    for i, (area, x0, x1, z, facing) in enumerate(STRIPS):
        floor = AREAS[area][1]
        add(obj(f"Strip{area}_{i}", ((x0 + x1) / 2, floor + 3.4, z + 0.03 * facing),
                [renderer(boxmesh((x1 - x0 - 0.6, 0.1, 0.05)), glow(ACCENT[area], 0.9), False)]))


def stairs():
    """Concrete flights with lit nosings over a smooth walkable slope: the
    steps are walls (the grid never reads them as ground), the slope is
    ground, and a stepped balustrade on each side walls the flight in."""
    steps = 10
    for name, (x0, x1), (zs, ze) in STAIRS:
        run, rise = ze - zs, UPPER
        depth, step = run / steps, rise / steps
        angle = math.degrees(math.atan2(rise, run))
        length = math.hypot(run, rise)
        add(solid(f"{name}Slope", ((x0 + x1) / 2, rise / 2 - 0.1, (zs + ze) / 2), (x1 - x0, 0.2, length + 0.1), None,
                  layer=L_GROUND, rotation=(-angle, 0, 0), visible=False))
        for i in range(steps - 1):
            a = zs + (i + 1) * depth
            top = (i + 1) * step
            add(solid(f"{name}Step{i}", ((x0 + x1) / 2, top / 2, a + depth / 2), (x1 - x0, top, depth), PLINTH))
            add(obj(f"{name}Nosing{i}", ((x0 + x1) / 2, top + 0.011, a + 0.08),
                    [renderer(boxmesh((x1 - x0 - 0.1, 0.02, 0.12)), glow(GOLD, 0.9), False)]))
        for side, x in (("W", x0 - 0.15), ("E", x1 + 0.15)):
            for i in range(1, steps):
                a = zs + i * depth
                top = (i + 1) * step + RAIL
                add(solid(f"{name}Rail{side}{i}", (x, top / 2, a + depth / 2), (0.3, top, depth), DARK_METAL))


def doors():
    panel = tinted("Environment/Metal", (0.2, 0.22, 0.28))
    for number, (door_id, position, axis, sides) in enumerate(DOORS):
        kit.door(door_id, position, axis, sides, " | ".join(AREA_NAMES[a] for a in sides), DOOR_VIEW_IDS + number,
                 panel, glow(CRIMSON, 1.2))


# ---------------------------------------------------------------- the areas

def lobby():
    """Area 1: the double-height lobby: reception, columns, planters, the
    grand stairs and the jump pad up to the balcony."""
    desk = tinted("Environment/Metal", (0.18, 0.16, 0.18))
    add(solid("Reception", (5, 0.55, -6), (6, 1.1, 1.0), desk))
    add(solid("ReceptionWing", (7.6, 0.55, -7.4), (0.8, 1.1, 1.8), desk))
    deco("ReceptionTop", (5, 1.12, -6), (6.1, 0.04, 1.1), glow(GOLD, 0.6), False)
    sign("ReceptionSign", "YFEL CORP", (5, 0.6, -6.53), 0.28, (1, 0.8, 0.4))
    for i, (x, z) in enumerate(((-12, -6), (-12, 0), (-8, -2), (3.5, 1))):
        cylinder(f"Column{i}", (x, STOREY / 2, z), 0.55, STOREY, tinted("Environment/Wall", (0.9, 0.88, 0.84), (1, 2)))
        add(obj(f"ColumnRing{i}", (x, 2.6, z), [renderer({"kind": "Cylinder", "radius": 0.6, "height": 0.12,
                                                          "segments": 20}, glow(GOLD, 1.0), False)]))
    for i, (x, z, floor) in enumerate(((-14.6, -12.6, 0), (8.6, -12.6, 0), (-14.6, 8.6, UPPER), (8.6, 8.6, UPPER))):
        add(solid(f"Planter{i}", (x, floor + 0.4, z), (1.2, 0.8, 1.2), DARK_METAL))
        add(obj(f"Plant{i}", (x, floor + 1.2, z), [renderer({"kind": "Sphere", "radius": 0.6, "segments": 12, "rings": 8},
                                                            tinted("Environment/Floor", (0.25, 0.6, 0.3)))]))
    # The balcony's lounge.
    add(solid("Sofa", (-10, UPPER + 0.4, 9.3), (4, 0.8, 0.8), tinted("Environment/Metal", (0.55, 0.12, 0.16))))
    add(solid("Sofa2", (4, UPPER + 0.4, 9.3), (4, 0.8, 0.8), tinted("Environment/Metal", (0.55, 0.12, 0.16))))
    # The logo under the balcony, read from the lobby floor.
    sign("BalconyLogo", "YFEL CORP  -  BUILDING A BETTER TOMORROW", (-10.5, 3.0, 3.72), 0.3, (1, 0.85, 0.5))
    add(obj("JumpPad", (6.5, 0.05, -2.0),
            [{"type": "BoxCollider", "size": [2, 0.6, 2], "center": [0, 0.3, 0], "isTrigger": True},
             renderer({"kind": "Cylinder", "radius": 1.0, "height": 0.1, "segments": 24}, glow(CRIMSON, 1.3), False),
             {"type": "AudioSource", "clip": "Sounds/JumpPad", "spatialBlend": 1, "outputAudioMixerGroup": "Effects"},
             {"type": "JumpPad", "dir": [0, 2, 1], "force": 240, "time": 0.6}],
            layer=L_TRIGGER))


def offices():
    """Area 2: open-plan offices: clusters of cubicles, a glass meeting room."""
    f = UPPER
    partition = tinted("Environment/Metal", (0.55, 0.6, 0.72))
    desk = tinted("Environment/Metal", (0.82, 0.78, 0.7))
    for row, z in enumerate((15, 22, 29)):
        for col, x in enumerate((-10, -1, 8)):
            if (row, col) == (1, 1):
                continue  # a break-out space in the middle
            add(solid(f"Cubicle{row}{col}", (x, f + 0.7, z), (5.0, 1.4, 0.2), partition))
            add(solid(f"CubicleSide{row}{col}", (x - 2.4, f + 0.7, z + 1.1), (0.2, 1.4, 2.0), partition))
            for k, dx in enumerate((-1.2, 1.2)):
                add(solid(f"Desk{row}{col}{k}", (x + dx, f + 0.38, z + 0.75), (2.0, 0.76, 1.1), desk))
                deco(f"Monitor{row}{col}{k}", (x + dx, f + 1.0, z + 0.45), (0.7, 0.42, 0.05), glow((0.5, 0.75, 1.0), 0.9),
                     False)
    # The meeting room: glass on two sides, a table.
    gx0, gx1, gz0, gz1 = 6.0, 15.75, 31.5, 36.0
    add(solid("MeetingGlassS", ((gx0 + gx1) / 2 + 1.0, f + 1.4, gz0), (gx1 - gx0 - 2.0, 2.8, 0.1), GLASS))
    add(solid("MeetingGlassW", (gx0, f + 1.4, (gz0 + gz1) / 2), (0.1, 2.8, gz1 - gz0), GLASS))
    add(solid("MeetingTable", (11, f + 0.4, 34), (4, 0.8, 1.6), tinted("Environment/Metal", (0.3, 0.2, 0.15))))
    sign("MeetingSign", "BOARDROOM", (10.5, f + 3.2, gz0 - 0.08), 0.3, (0.9, 0.9, 1.0))
    deco("WaterCooler", (-1, f + 0.6, 22.4), (0.5, 1.2, 0.5), tinted("Environment/Metal", (0.7, 0.85, 1.0)))


def server_hall():
    """Area 3: racks in east-west rows (aisles along x), cooling units."""
    rack = tinted("Environment/Metal", (0.12, 0.13, 0.17))
    for row, z in enumerate((-16.5, -12.5, -8.5)):
        for col, (a, b) in enumerate(((13.5, 23), (27, 34.5))):
            add(solid(f"Rack{row}{col}", ((a + b) / 2, 1.2, z), (b - a, 2.4, 1.0), rack))
            for side, dz in (("S", -0.51), ("N", 0.51)):
                deco(f"RackLeds{row}{col}{side}", ((a + b) / 2, 1.5, z + dz), (b - a - 0.4, 0.05, 0.02),
                     glow(ACCENT[3], 1.0), False)
    for i, x in enumerate((15, 21, 27)):
        add(solid(f"Chiller{i}", (x, 1.0, 2.8), (3.0, 2.0, 1.6), tinted("Environment/Metal", (0.7, 0.74, 0.78))))
        cylinder(f"ChillerFan{i}", (x, 2.05, 2.8), 0.6, 0.1, glow(ACCENT[3], 0.4), collide=False)
    sign("ServerSign", "DATA CENTRE  B2", (26, 3.0, -19.97), 0.35, (0.7, 0.95, 1.0), 180)


def loading_dock():
    """Area 4: a parked lorry, shipping containers, pallets, roller doors."""
    cab = tinted("Environment/Metal", (0.75, 0.12, 0.14))
    trailer = tinted("Environment/Metal", (0.85, 0.85, 0.82))
    add(solid("LorryTrailer", (-30, 1.7, -6.5), (9, 3.0, 2.6), trailer))
    add(solid("LorryCab", (-23.8, 1.4, -6.5), (2.6, 2.6, 2.5), cab))
    deco("LorryWindow", (-22.48, 1.9, -6.5), (0.04, 0.8, 2.0), glow((0.4, 0.6, 0.8), 0.3), False)
    for i, x in enumerate((-32.8, -27.2, -24.0)):
        cylinder(f"LorryWheel{i}", (x, 0.5, -6.5), 0.5, 2.7, DARK_METAL, collide=False, segments=16)
    sign("LorryLogo", "YFEL LOGISTICS", (-30, 2.0, -7.82), 0.4, (0.9, 0.1, 0.15))
    for i, (x, z, colour) in enumerate(((-39.5, -9.0, (0.2, 0.45, 0.7)), (-20.5, 1.0, (0.75, 0.45, 0.15)))):
        add(solid(f"Container{i}", (x, 1.3, z), (2.4, 2.6, 6.0), tinted("Environment/Metal", colour)))
    for i, (x, z) in enumerate(((-34.5, -12.3), (-29, 2), (-25, 5), (-21, -11.5))):
        add(solid(f"Pallet{i}", (x, 0.6, z), (1.2, 1.2, 1.2), tinted("Environment/Floor", (0.7, 0.55, 0.35), (1, 1))))
    for i, z in enumerate((-2, 5.5)):
        deco(f"RollerDoor{i}", (-41.97, 1.75, z), (0.04, 3.5, 4.0), tinted("Environment/Metal", (0.55, 0.55, 0.5)))
        deco(f"RollerStripe{i}", (-41.94, 0.3, z), (0.04, 0.2, 4.0), glow(ACCENT[4], 0.7), False)
    for i, z in enumerate((-4.3, -8.7)):
        add(obj(f"LaneLine{i}", (-28.5, 0.01, z), [renderer(boxmesh((13, 0.02, 0.15)), glow((0.9, 0.75, 0.1), 0.3),
                                                              False)]))


def rooftop():
    """Area 5: the roof: air handlers, the helipad, a water tank, the mast."""
    f = UPPER
    unit = tinted("Environment/Metal", (0.62, 0.64, 0.6))
    for i, (x, z) in enumerate(((-38, 16), (-38, 24), (-20, 30))):
        add(solid(f"AirHandler{i}", (x, f + 0.9, z), (3.0, 1.8, 4.0), unit))
        cylinder(f"AirFan{i}", (x, f + 1.85, z), 0.9, 0.1, DARK_METAL, collide=False)
    cylinder("WaterTank", (-22, f + 1.5, 16), 1.6, 3.0, tinted("Environment/Metal", (0.35, 0.42, 0.45)))
    cylinder("Mast", (-41, f + 4, 28), 0.15, 8, STEEL)
    add(obj("MastLight", (-41, f + 8.1, 28), [renderer({"kind": "Sphere", "radius": 0.22, "segments": 10, "rings": 6},
                                                           glow(ACCENT[5], 2.0), False)]))
    add(obj("Helipad", (-29, f + 0.01, 24), [renderer({"kind": "Cylinder", "radius": 4.5, "height": 0.02, "segments": 40},
                                                       tinted("Environment/Wall", (0.32, 0.34, 0.36)), False)]))
    add(obj("HelipadRing", (-29, f + 0.02, 24), [renderer({"kind": "Cylinder", "radius": 4.2, "height": 0.02,
                                                           "segments": 40}, glow(GOLD, 0.5), False)]))
    add(obj("HelipadInner", (-29, f + 0.03, 24), [renderer({"kind": "Cylinder", "radius": 3.9, "height": 0.02,
                                                            "segments": 40}, tinted("Environment/Wall", (0.32, 0.34, 0.36)),
                                                           False)]))
    for i, (dx, dz, sx, sz) in enumerate(((-1.0, 0, 0.35, 2.6), (1.0, 0, 0.35, 2.6), (0, 0, 1.7, 0.35))):
        add(obj(f"HelipadH{i}", (-29 + dx, f + 0.04, 24 + dz), [renderer(boxmesh((sx, 0.02, sz)), glow(GOLD, 0.6), False)]))
    for i, (x, z) in enumerate(((-33, 14), (-25, 14), (-33, 32))):
        deco(f"Skylight{i}", (x, f + 0.02, z), (2.5, 0.04, 1.6), glow((0.75, 0.85, 1.0), 0.5), False)


def research_lab():
    """Area 6: benches, tanks glowing green, the prototype in its tube."""
    f = UPPER
    bench = tinted("Environment/Metal", (0.88, 0.9, 0.92))
    for i, (x, z) in enumerate(((22, 10), (22, 17), (34, 10), (34, 17))):
        add(solid(f"LabBench{i}", (x, f + 0.45, z), (6, 0.9, 1.4), bench))
        deco(f"LabBenchGlow{i}", (x, f + 0.92, z), (5.2, 0.04, 0.4), glow(ACCENT[6], 0.7), False)
    for i, (x, z) in enumerate(((19, 26), (22, 26), (36, 26), (39, 26))):
        cylinder(f"Tank{i}", (x, f + 1.2, z), 0.8, 2.4, glow((0.2, 0.8, 0.3), 0.7))
    cylinder("PrototypeTube", (29, f + 1.6, 22), 1.6, 3.2, GLASS)
    add(obj("Prototype", (29, f, 22), children=[
        obj("Body", (0, 1.1, 0), [renderer(boxmesh((0.9, 1.0, 0.7)), tinted("Robots/Body", (0.85, 0.2, 0.25)))]),
        obj("Head", (0, 1.85, 0), [renderer(boxmesh((0.5, 0.36, 0.45)), tinted("Robots/Body", (0.85, 0.2, 0.25)))]),
        obj("Eye", (0, 1.87, -0.23), [renderer(boxmesh((0.34, 0.08, 0.04)), glow((1.0, 0.2, 0.1), 1.6), False)]),
    ], rotation=(0, 180, 0)))
    add(obj("TubeBase", (29, f + 0.05, 22), [renderer({"kind": "Cylinder", "radius": 1.8, "height": 0.1, "segments": 28},
                                                       glow(ACCENT[6], 1.0), False)]))
    sign("LabSign", "RESEARCH & DEVELOPMENT", (29, f + 3.0, 29.97), 0.32, (0.75, 1.0, 0.5))


def spawn_points():
    for i, (area, (x, y, z)) in enumerate(SPAWNERS):
        (x0, x1, z0, z1), _ = AREAS[area]
        # Robots come out of a floor hatch facing the middle of their area.
        yaw = math.degrees(math.atan2((x0 + x1) / 2 - x, (z0 + z1) / 2 - z))
        add(obj(f"RobotSpawn{area}_{i}", (x, y, z),
                [{"type": "Spawner", "spawnArea": area, "spawnDelay": 1}],
                children=[obj("Hatch", (0, 0.02, 0), [renderer(boxmesh((1.3, 0.04, 1.3)), DARK_METAL, False)]),
                          obj("HatchGlow", (0, 0.045, 0), [renderer(boxmesh((0.9, 0.01, 0.9)), glow(ACCENT[area], 0.8),
                                                                    False)])],
                tag="SpawnPoint", rotation=(0, yaw, 0)))
    for i, (x, z) in enumerate(PLAYER_SPAWNS):
        add(obj(f"PlayerSpawn{i}", (x, 0.05, z), rotation=(0, 0, 0),
                children=[obj("Marker", (0, 0.01, 0), [renderer({"kind": "Cylinder", "radius": 0.5, "height": 0.02,
                                                                 "segments": 20}, glow(GOLD, 0.4), False)])]))
    add(obj("BossSpawnLoc", (-9, 0, 1.5), rotation=(0, 180, 0)))
    add(obj("DefaultTarget", (-3, 0, -9), tag="DefaultTarget"))


def stations():
    panel = tinted("Environment/Metal", (0.14, 0.14, 0.17))
    for sku, pos, yaw, area in STATIONS:
        kit.station(sku, pos, yaw, area, panel, glow(ACCENT[area], 0.8))


def world_ui():
    # The leaderboard and a wave label under the balcony, facing the lobby;
    # another wave label over the stations on the south wall.
    board = kit.leaderboard("LobbyBoard", (5.5, 1.95, 3.73), 0)
    waves = [("WaveLabelBalcony", (-10.5, 2.2, 3.73), 0), ("WaveLabelSouth", (-3, 3.0, -13.97), 180)]
    for name, pos, yaw in waves:
        kit.wave_label(name, pos, yaw, (1.0, 0.75, 0.3, 1))
    kit.world_ui_controller(board, [n for n, _, _ in waves])


def world():
    kit.physics_settings()
    # Late afternoon: a low warm sun from the west-south-west, a dusky sky.
    add(obj("Environment", None, [{"type": "RenderEnvironment", "ambientLight": [0.4, 0.38, 0.44],
                                   "skyTop": [0.2, 0.16, 0.32], "skyHorizon": [0.96, 0.62, 0.42]}]))
    add(obj("Sun", (0, 30, 0), [{"type": "Light", "color": [1.0, 0.84, 0.66], "intensity": 1.15, "shadows": "Soft",
                                 "shadowStrength": 0.65}], rotation=(48, 62, 0)))
    # The room camera over the lobby's south wall, looking in at the start.
    # The match's connection writes its waiting text on it, as on TestLab's.
    add(obj("RoomCamera", (-3, 22, -18), [{"type": "Camera", "fieldOfView": 60, "farClipPlane": 400,
                                           "cullingMask": WORLD_CAMERA_MASK},
                                          {"type": "AudioListener"},
                                          {"type": "LobbyCam", "waitingUI": "@/RoomCamera/WaitingUI"}],
            children=[kit.waiting_panel()], tag="MainCamera", rotation=(58, 0, 0)))
    # The street and the forecourt south of the building (seen, not walked on).
    deco("Forecourt", (0, -0.06, -40), (140, 0.1, 51), tinted("Environment/Floor", (0.5, 0.5, 0.52), (14, 5)), False)
    deco("Street", (0, -0.03, -30), (140, 0.06, 8), tinted("Environment/Wall", (0.22, 0.22, 0.24), (20, 2)), False)
    for i in range(14):
        deco(f"StreetLine{i}", (-65 + i * 10, 0.005, -30), (4, 0.02, 0.2), glow((0.9, 0.85, 0.7), 0.2), False)
    # Under the whole building: whoever falls (off the broken parapet) is
    # put back on their spawn point.
    add(obj("Void", (0, -25, 8), [{"type": "BoxCollider", "size": [400, 6, 400], "isTrigger": True},
                                  {"type": "VoidController"}], layer=L_TRIGGER))
    # The robots' walkable grid over both storeys: ground on layer 8, walls
    # and closed doors block.
    add(obj("NavGraph", None, [{"type": "NavGraph", "center": [0, 0, 8], "cellSize": 0.5, "size": [86, 58],
                                "minHeight": -2, "maxHeight": UPPER + 3, "walkableLayers": [L_GROUND],
                                "obstacleLayers": [L_WALL, L_DOOR], "obstacleHeight": 2.0}]))


def yfelcorp():
    kit.objects.clear()
    kit.world_canvases.clear()
    world()
    kit.controller()
    floors()
    walls()
    stairs()
    doors()
    lobby()
    offices()
    server_hall()
    loading_dock()
    rooftop()
    research_lab()
    spawn_points()
    stations()
    world_ui()
    return {"scene": "YfelCorp", "objects": kit.objects}


if __name__ == "__main__":
    assert len(PLAYER_SPAWNS) == len(kit.PLAYER_SPAWNS), "the controller names PlayerSpawn0..3"
    header = ["The YfelCorp map: Yfel Corp's head office on two storeys, the lobby (area 1) in the middle.",
              "Generated by content/tools/yfelcorp.py; door -> areas it opens:"]
    header += [f"  {d[0]}: areas {d[3][0]} and {d[3][1]}" for d in DOORS]
    header += ["Layers: 8 ground, 9 robots (movers), 10 walls, 11 doors, 12 triggers, 13/14 players, 15 robot hit boxes."]
    kit.write("maps/YfelCorp.json", yfelcorp(), header)
