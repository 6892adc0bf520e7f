# The thirteen weapons and the two optical sights. Each gun's model sits at
# its template's "Model" node: the body centred on the origin, the barrel
# along +z ending at the template's MuzzlePos, the grip where the template
# has it, the sight rail at SightPos. Painted parts ("Paint*" materials)
# take the camouflage; "Fixed*" parts keep their look. Moving parts are
# their own nodes (Slide, Magazine, Cylinder, Pump, Bolt) and their keys
# join the template's Shoot and Reload clips, inside the template's clip
# lengths, which set the reload times.
import json
import math
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
import modelkit as mk  # noqa: E402

TEMPLATES = os.path.join(os.path.dirname(__file__), "../../templates/Weapons")


def template_clip_lengths(name):
    with open(os.path.join(TEMPLATES, name + ".json")) as f:
        text = f.read()
    data = json.loads(text[text.index("{"):])
    lengths = {}
    for c in data["components"]:
        if c["type"] == "Animation":
            for clip in c["clips"]:
                t = 0.0
                for track in clip["tracks"]:
                    for key in ("position", "rotation", "scale"):
                        for k in track.get(key, []):
                            t = max(t, k[0])
                lengths[clip["name"]] = t
    return lengths


def mats(paint_col, metal=0.5):
    return {
        "paint": mk.material("Paint", paint_col, metallic=metal, roughness=0.45),
        "dark": mk.material("Dark", (0.07, 0.07, 0.08), metallic=0.3, roughness=0.6, fixed=True),
        "steel": mk.material("Steel", (0.42, 0.43, 0.46), metallic=0.8, roughness=0.35, fixed=True),
        "wood": mk.material("Wood", (0.42, 0.24, 0.11), metallic=0.0, roughness=0.7, fixed=True),
        "glow": mk.material("Glow", (0.1, 0.1, 0.1), emission=(1.0, 0.5, 0.1), strength=2.0),
    }


def magazine_reload(mag, rest, length, drop=0.16):
    """The magazine falls out early in the reload and a fresh one slides in."""
    x, y, z = rest
    mk.clip(mag, "Reload", [(0.0, {"pos": rest, "scale": (1, 1, 1)}),
                            (length * 0.12, {"pos": rest}),
                            (length * 0.3, {"pos": (x, y - drop, z), "scale": (1, 1, 1)}),
                            (length * 0.31, {"pos": (x, y - drop, z), "scale": (0.01, 0.01, 0.01)}),
                            (length * 0.5, {"pos": (x, y - drop, z), "scale": (0.01, 0.01, 0.01)}),
                            (length * 0.51, {"pos": (x, y - drop, z), "scale": (1, 1, 1)}),
                            (length * 0.72, {"pos": rest}),
                            (length * 0.98, {"pos": rest, "scale": (1, 1, 1)})])


def pistol(name, variant):
    L = template_clip_lengths(name)
    silver = variant == 2
    m = mats((0.55, 0.56, 0.58) if silver else (0.12, 0.12, 0.13), 0.7 if silver else 0.2)
    frame = [
        mk.box("F1", (0.04, 0.026, 0.165), (0, -0.012, -0.005), m["paint"], bevel_width=0.004),
        mk.box("Grip", (0.035, 0.095, 0.042), (0, -0.065, -0.048), m["dark"], rot=(-14, 0, 0), bevel_width=0.005),
        mk.box("Guard", (0.012, 0.006, 0.05), (0, -0.04, 0.015), m["dark"]),
        mk.box("Trigger", (0.006, 0.018, 0.006), (0, -0.03, 0.005), m["steel"]),
    ]
    mk.join("Frame", frame)
    slide_len = 0.2 if silver else 0.19
    slide = mk.pivot("Slide")
    parts = [
        mk.box("S1", (0.045, 0.03, slide_len), (0, 0.012, 0.005), m["paint"] if not silver else m["steel"],
               bevel_width=0.004),
        mk.cylinder("Muzzle", 0.011, 0.03, (0, 0.01, 0.115), m["dark"], axis="z", segments=10),
        mk.box("FrontSight", (0.006, 0.008, 0.006), (0, 0.031, 0.09), m["dark"]),
        mk.box("RearSight", (0.03, 0.008, 0.008), (0, 0.031, -0.08), m["dark"]),
    ]
    for i in range(5):
        parts.append(mk.box("Serration", (0.047, 0.02, 0.004), (0, 0.014, -0.075 + i * 0.008), m["dark"]))
    if silver:
        parts.append(mk.box("Comp", (0.04, 0.028, 0.035), (0, 0.012, 0.118), m["dark"], bevel_width=0.004))
    mk.join("SlideBody", parts, slide)
    mag = mk.pivot("Magazine", (0, -0.11, -0.058))
    mk.box("MagBase", (0.032, 0.012, 0.044), (0, 0, 0), m["dark"], mag, bevel_width=0.003)
    mk.box("MagBody", (0.026, 0.08, 0.036), (0, 0.04, 0.006), m["steel"], mag)
    mk.clip(slide, "Shoot", [(0.0, {"pos": (0, 0, 0)}), (L["Shoot"] * 0.25, {"pos": (0, 0, -0.03)}),
                             (L["Shoot"] * 0.9, {"pos": (0, 0, 0)})])
    mk.clip(slide, "Reload", [(0.0, {"pos": (0, 0, 0)}), (L["Reload"] * 0.8, {"pos": (0, 0, 0)}),
                              (L["Reload"] * 0.86, {"pos": (0, 0, -0.03)}), (L["Reload"] * 0.95, {"pos": (0, 0, 0)})])
    magazine_reload(mag, (0, -0.11, -0.058), L["Reload"], 0.12)


def magnum(name):
    L = template_clip_lengths(name)
    m = mats((0.62, 0.63, 0.66), 0.85)
    frame = [
        mk.box("F1", (0.04, 0.05, 0.13), (0, 0.0, -0.005), m["paint"], bevel_width=0.006),
        mk.cylinder("Barrel", 0.012, 0.16, (0, 0.012, 0.13), m["paint"], axis="z", segments=12),
        mk.box("Rib", (0.014, 0.014, 0.16), (0, 0.026, 0.13), m["paint"], bevel_width=0.003),
        mk.box("Lug", (0.02, 0.02, 0.14), (0, -0.005, 0.125), m["paint"], bevel_width=0.004),
        mk.box("Grip", (0.034, 0.1, 0.044), (0, -0.07, -0.065), m["wood"], rot=(-18, 0, 0), bevel_width=0.008),
        mk.box("Hammer", (0.008, 0.02, 0.016), (0, 0.03, -0.07), m["dark"], rot=(-30, 0, 0)),
        mk.box("Guard", (0.01, 0.006, 0.045), (0, -0.038, 0.0), m["steel"]),
        mk.box("FrontSight", (0.005, 0.012, 0.01), (0, 0.036, 0.2), m["dark"]),
    ]
    mk.join("Frame", frame)
    cyl_pivot = mk.pivot("Cylinder", (0, -0.012, 0.02))
    cyl = [mk.cylinder("Drum", 0.028, 0.05, (0, 0.017, 0), m["steel"], axis="z", segments=12, bevel_width=0.003)]
    for k in range(6):
        a = k * math.pi / 3
        cyl.append(mk.box("Flute", (0.006, 0.006, 0.046), (math.cos(a) * 0.027, 0.017 + math.sin(a) * 0.027, 0),
                          m["dark"]))
    mk.join("Drum", cyl, cyl_pivot)
    r = L["Reload"]
    mk.clip(cyl_pivot, "Reload", [(0.0, {"rot": (0, 0, 0)}), (r * 0.15, {"rot": (0, 0, 0)}),
                                  (r * 0.28, {"rot": (0, 0, -80)}), (r * 0.72, {"rot": (0, 0, -80)}),
                                  (r * 0.85, {"rot": (0, 0, 0)})])
    mk.clip(cyl_pivot, "Shoot", [(0.0, {"rot": (0, 0, 0)}), (L["Shoot"] * 0.9, {"rot": (0, 0, 60)})])


def smg(name, variant):
    L = template_clip_lengths(name)
    cols = {1: (0.13, 0.13, 0.14), 2: (0.28, 0.27, 0.22), 3: (0.22, 0.24, 0.27), 4: (0.18, 0.2, 0.16)}
    m = mats(cols[variant], 0.3)
    body_len = 0.3
    frame = [
        mk.box("Receiver", (0.045, 0.06, body_len), (0, 0.005, 0.0), m["paint"], bevel_width=0.006),
        mk.box("Grip", (0.034, 0.09, 0.04), (0, -0.072, -0.08), m["dark"], rot=(-12, 0, 0), bevel_width=0.006),
        mk.box("Guard", (0.012, 0.006, 0.05), (0, -0.035, -0.04), m["dark"]),
        mk.box("Rail", (0.022, 0.008, 0.14), (0, 0.039, -0.02), m["dark"]),
        mk.cylinder("Barrel", 0.011, 0.06, (0, 0.014, 0.2), m["dark"], axis="z", segments=10),
    ]
    if variant == 1:   # compact, round handguard, fixed stub stock
        frame += [mk.cylinder("Handguard", 0.026, 0.09, (0, 0.006, 0.11), m["dark"], axis="z", segments=12),
                  mk.box("Stock", (0.03, 0.05, 0.1), (0, -0.005, -0.2), m["dark"], bevel_width=0.006)]
    elif variant == 2:  # boxy, folding wire stock
        frame += [mk.box("Handguard", (0.05, 0.05, 0.1), (0, 0.0, 0.11), m["paint"], bevel_width=0.008),
                  mk.box("StockTop", (0.012, 0.012, 0.18), (0, 0.02, -0.24), m["steel"]),
                  mk.box("StockLow", (0.012, 0.012, 0.18), (0, -0.03, -0.24), m["steel"]),
                  mk.box("Butt", (0.03, 0.07, 0.012), (0, -0.005, -0.33), m["dark"])]
    elif variant == 3:  # angled front grip, long suppressor
        frame += [mk.cylinder("Suppressor", 0.018, 0.12, (0, 0.014, 0.24), m["dark"], axis="z", segments=12),
                  mk.box("ForeGrip", (0.026, 0.06, 0.03), (0, -0.05, 0.1), m["dark"], rot=(20, 0, 0), bevel_width=0.005),
                  mk.box("Stock", (0.035, 0.06, 0.16), (0, -0.01, -0.23), m["paint"], bevel_width=0.008)]
    else:  # stubby bullpup-like top rail and thumbhole stock
        frame += [mk.box("Shroud", (0.05, 0.07, 0.12), (0, 0.0, 0.1), m["paint"], bevel_width=0.015),
                  mk.box("Stock", (0.04, 0.08, 0.12), (0, -0.02, -0.2), m["paint"], bevel_width=0.015),
                  mk.box("Scope", (0.02, 0.02, 0.08), (0, 0.05, 0.02), m["dark"])]
    mk.join("Frame", frame)
    mag = mk.pivot("Magazine", (0, -0.095, 0.032))
    curve = (15, 0, 0) if variant in (1, 3) else None
    mk.box("Mag", (0.028, 0.12 if variant != 4 else 0.09, 0.04), (0, 0, 0), m["steel"] if variant == 2 else m["dark"],
           mag, rot=curve, bevel_width=0.004)
    bolt = mk.pivot("Bolt", (0.026, 0.02, 0.03))
    mk.box("Handle", (0.012, 0.01, 0.02), (0, 0, 0), m["steel"], bolt)
    mk.clip(bolt, "Shoot", [(0.0, {"pos": (0.026, 0.02, 0.03)}), (L["Shoot"] * 0.3, {"pos": (0.026, 0.02, 0.0)}),
                            (L["Shoot"] * 0.9, {"pos": (0.026, 0.02, 0.03)})])
    magazine_reload(mag, (0, -0.095, 0.032), L["Reload"])


def rifle(name, variant):
    L = template_clip_lengths(name)
    cols = {1: (0.2, 0.2, 0.21), 2: (0.1, 0.1, 0.11), 3: (0.36, 0.33, 0.25)}
    m = mats(cols[variant], 0.35)
    wood = m["wood"] if variant == 1 else m["dark"]
    frame = [
        mk.box("Receiver", (0.045, 0.065, 0.4), (0, 0.005, -0.06), m["paint"], bevel_width=0.006),
        mk.box("Grip", (0.034, 0.09, 0.04), (0, -0.075, -0.1375), wood, rot=(-15, 0, 0), bevel_width=0.006),
        mk.box("Guard", (0.012, 0.006, 0.05), (0, -0.038, -0.1), m["dark"]),
        mk.cylinder("Barrel", 0.01, 0.24, (0, 0.014, 0.36), m["steel"], axis="z", segments=10),
        mk.cylinder("Muzzle", 0.015, 0.04, (0, 0.014, 0.455), m["dark"], axis="z", segments=8),
    ]
    if variant == 1:  # wooden furniture, gas tube, curved magazine
        frame += [mk.box("Handguard", (0.05, 0.05, 0.18), (0, 0.0, 0.2), wood, bevel_width=0.01),
                  mk.cylinder("GasTube", 0.008, 0.16, (0, 0.04, 0.22), m["paint"], axis="z", segments=8),
                  mk.box("Stock", (0.036, 0.065, 0.22), (0, -0.02, -0.36), wood, rot=(-6, 0, 0), bevel_width=0.01,
                         taper=(1.0, 0.8)),
                  mk.box("FrontPost", (0.006, 0.03, 0.01), (0, 0.035, 0.42), m["dark"])]
    elif variant == 2:  # rails, tube stock with a cheek riser
        frame += [mk.box("Handguard", (0.052, 0.055, 0.2), (0, 0.005, 0.2), m["dark"], bevel_width=0.006),
                  mk.box("TopRail", (0.024, 0.01, 0.42), (0, 0.043, 0.08), m["dark"]),
                  mk.cylinder("Tube", 0.014, 0.16, (0, -0.0, -0.23), m["dark"], axis="z", segments=10),
                  mk.box("Stock", (0.04, 0.075, 0.12), (0, -0.015, -0.35), m["paint"], bevel_width=0.01)]
    else:  # marksman: long shrouded barrel, thumbhole stock, bipod legs folded
        frame += [mk.box("Handguard", (0.05, 0.05, 0.26), (0, 0.004, 0.23), m["paint"], bevel_width=0.01),
                  mk.box("Stock", (0.04, 0.09, 0.22), (0, -0.02, -0.36), m["paint"], bevel_width=0.015),
                  mk.box("Cheek", (0.03, 0.02, 0.12), (0, 0.04, -0.34), m["dark"], bevel_width=0.005),
                  mk.box("BipodL", (0.008, 0.008, 0.14), (-0.02, -0.03, 0.28), m["dark"]),
                  mk.box("BipodR", (0.008, 0.008, 0.14), (0.02, -0.03, 0.28), m["dark"])]
    mk.join("Frame", frame)
    mag = mk.pivot("Magazine", (0, -0.095, 0.055))
    mk.box("Mag", (0.03, 0.13, 0.048), (0, 0, 0), m["dark"] if variant != 1 else m["paint"], mag,
           rot=(18, 0, 0) if variant == 1 else (6, 0, 0), bevel_width=0.004)
    bolt = mk.pivot("Bolt", (0.026, 0.022, 0.02))
    mk.box("Handle", (0.016, 0.01, 0.02), (0, 0, 0), m["steel"], bolt)
    mk.clip(bolt, "Shoot", [(0.0, {"pos": (0.026, 0.022, 0.02)}), (L["Shoot"] * 0.3, {"pos": (0.026, 0.022, -0.02)}),
                            (L["Shoot"] * 0.9, {"pos": (0.026, 0.022, 0.02)})])
    magazine_reload(mag, (0, -0.095, 0.055), L["Reload"])


def shotgun(name):
    L = template_clip_lengths(name)
    m = mats((0.14, 0.14, 0.15), 0.4)
    frame = [
        mk.box("Receiver", (0.046, 0.07, 0.3), (0, 0.0, -0.14), m["paint"], bevel_width=0.006),
        mk.cylinder("Barrel", 0.016, 0.44, (0, 0.016, 0.34), m["steel"], axis="z", segments=12),
        mk.cylinder("Tube", 0.013, 0.34, (0, -0.02, 0.28), m["paint"], axis="z", segments=10),
        mk.box("Grip", (0.034, 0.09, 0.04), (0, -0.075, -0.155), m["wood"], rot=(-18, 0, 0), bevel_width=0.008),
        mk.box("Stock", (0.04, 0.075, 0.22), (0, -0.02, -0.4), m["wood"], rot=(-5, 0, 0), bevel_width=0.012,
               taper=(1.0, 0.85)),
        mk.box("Bead", (0.006, 0.006, 0.006), (0, 0.036, 0.55), m["steel"]),
        mk.box("Guard", (0.012, 0.006, 0.05), (0, -0.04, -0.11), m["dark"]),
    ]
    mk.join("Frame", frame)
    pump = mk.pivot("Pump", (0, -0.045, 0.186))
    fore = [mk.box("Fore", (0.05, 0.036, 0.14), (0, 0.02, 0), m["wood"], bevel_width=0.01)]
    for i in range(4):
        fore.append(mk.box("Groove", (0.052, 0.004, 0.008), (0, 0.03, -0.05 + i * 0.03), m["dark"]))
    mk.join("Fore", fore, pump)
    s = L["Shoot"]
    mk.clip(pump, "Shoot", [(0.0, {"pos": (0, -0.045, 0.186)}), (s * 0.35, {"pos": (0, -0.045, 0.186)}),
                            (s * 0.6, {"pos": (0, -0.045, 0.12)}), (s * 0.9, {"pos": (0, -0.045, 0.186)})])
    r = L["Reload"]
    mk.clip(pump, "Reload", [(0.0, {"pos": (0, -0.045, 0.186)}), (r * 0.85, {"pos": (0, -0.045, 0.186)}),
                             (r * 0.9, {"pos": (0, -0.045, 0.12)}), (r * 0.97, {"pos": (0, -0.045, 0.186)})])


def wrench():
    m = mats((0.6, 0.62, 0.64), 0.9)
    parts = [mk.box("Handle", (0.028, 0.26, 0.012), (0, -0.01, 0), m["paint"], bevel_width=0.004),
             mk.box("Jaw", (0.07, 0.035, 0.014), (0, 0.135, 0), m["paint"], bevel_width=0.004),
             mk.box("JawL", (0.018, 0.05, 0.014), (-0.026, 0.17, 0), m["paint"], bevel_width=0.003),
             mk.box("JawR", (0.018, 0.04, 0.014), (0.026, 0.165, 0), m["paint"], bevel_width=0.003),
             mk.cylinder("Ring", 0.03, 0.014, (0, -0.15, 0), m["paint"], axis="z", segments=12),
             mk.cylinder("Knurl", 0.01, 0.03, (0.0, 0.112, 0.0), m["steel"], axis="x", segments=8),
             mk.box("Wrap", (0.032, 0.12, 0.016), (0, -0.05, 0), m["dark"])]
    mk.join("Wrench", parts)


def crowbar():
    m = mats((0.75, 0.1, 0.08), 0.3)
    parts = [mk.cylinder("Bar", 0.012, 0.44, (0, 0, 0), m["paint"], segments=6)]
    # The hook: a few straight links bending back on the top.
    r, cx, cy = 0.04, -0.04, 0.22
    for i in range(5):
        a0 = math.radians(i * 36)
        a1 = math.radians((i + 1) * 36)
        p0 = (cx + r * math.cos(a0), cy + r * math.sin(a0), 0)
        p1 = (cx + r * math.cos(a1), cy + r * math.sin(a1), 0)
        mid = tuple((a + b) / 2 for a, b in zip(p0, p1))
        angle = math.degrees((a0 + a1) / 2)
        parts.append(mk.cylinder("Hook", 0.012, math.dist(p0, p1) + 0.006, mid, m["paint"], segments=6,
                                 rot=(0, 0, -angle)))
    parts.append(mk.box("Claw", (0.03, 0.03, 0.01), (-0.08, 0.2, 0), m["steel"], rot=(0, 0, -20)))
    parts.append(mk.box("Chisel", (0.03, 0.04, 0.008), (0.006, -0.235, 0), m["steel"], rot=(0, 0, 12), taper=(0.4, 1)))
    mk.join("Crowbar", parts)


def acog():
    m = mats((0.12, 0.12, 0.13), 0.3)
    parts = [mk.cylinder("Tube", 0.018, 0.1, (0, 0.032, 0), m["paint"], axis="z", segments=14),
             mk.cylinder("Objective", 0.024, 0.03, (0, 0.032, 0.055), m["paint"], axis="z", segments=14, bevel_width=0.002),
             mk.cylinder("Eyepiece", 0.021, 0.025, (0, 0.032, -0.055), m["paint"], axis="z", segments=14),
             mk.box("Mount", (0.022, 0.016, 0.06), (0, 0.008, 0), m["dark"], bevel_width=0.003),
             mk.box("Turret", (0.014, 0.012, 0.014), (0, 0.054, 0.0), m["dark"])]
    mk.join("Acog", parts)
    lens = mk.material("Lens", (0.05, 0.1, 0.12), emission=(0.05, 0.25, 0.3), strength=1.0)
    mk.cylinder("Lens", 0.02, 0.002, (0, 0.032, 0.071), lens, axis="z", segments=14)


def red_dot():
    m = mats((0.12, 0.12, 0.13), 0.3)
    parts = [mk.box("Base", (0.03, 0.01, 0.05), (0, 0.005, 0), m["paint"], bevel_width=0.003),
             mk.box("HoodL", (0.004, 0.032, 0.04), (-0.014, 0.026, 0.0), m["paint"]),
             mk.box("HoodR", (0.004, 0.032, 0.04), (0.014, 0.026, 0.0), m["paint"]),
             mk.box("HoodTop", (0.032, 0.004, 0.04), (0, 0.042, 0), m["paint"]),
             mk.box("Knob", (0.01, 0.012, 0.012), (0.02, 0.022, -0.01), m["dark"])]
    mk.join("RedDot", parts)
    glass = mk.material("Glass", (0.2, 0.05, 0.05), emission=(0.15, 0.02, 0.02), strength=1.0)
    mk.box("Glass", (0.024, 0.028, 0.002), (0, 0.024, 0.012), glass)
    dot = mk.material("Dot", (1, 0, 0), emission=(1, 0.05, 0.05), strength=3.0)
    mk.box("Dot", (0.004, 0.004, 0.001), (0, 0.02, 0.026), dot)


BUILDERS = {
    "PISTOL_01": lambda: pistol("PISTOL_01", 1),
    "PISTOL_02": lambda: pistol("PISTOL_02", 2),
    "PISTOL_03": lambda: magnum("PISTOL_03"),
    "SMG_01": lambda: smg("SMG_01", 1),
    "SMG_02": lambda: smg("SMG_02", 2),
    "SMG_03": lambda: smg("SMG_03", 3),
    "SMG_04": lambda: smg("SMG_04", 4),
    "RIFLE_01": lambda: rifle("RIFLE_01", 1),
    "RIFLE_02": lambda: rifle("RIFLE_02", 2),
    "RIFLE_03": lambda: rifle("RIFLE_03", 3),
    "SHOTGUN_01": lambda: shotgun("SHOTGUN_01"),
    "MELEE_01": wrench,
    "MELEE_02": crowbar,
    "Sights/Acog": acog,
    "Sights/RedDot": red_dot,
}


def build(out_dir, names=None):
    for name in names or BUILDERS:
        mk.reset()
        BUILDERS[name]()
        mk.consolidate()
        mk.bake_atlas(name.replace("/", ""), size=256, samples=8)
        mk.export(os.path.join(out_dir, name + ".glb"))


if __name__ == "__main__":
    args = sys.argv[sys.argv.index("--") + 1:]
    build(args[0], args[1:] or None)
