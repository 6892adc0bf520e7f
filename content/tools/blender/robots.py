# The two robots: the regular tracked worker and the boss, a heavier red
# machine 1.7 times its size with shoulder armour, exhaust stacks and a
# spiked claw. Both keep the node names the robot templates and their
# clips address: Feet/Tracks (the scrolling treads), Hull, Parts/Torso,
# Parts/Head (eyes), Parts/ArmL and Parts/ArmR.
import math
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
import modelkit as mk  # noqa: E402


def build(path, boss):
    mk.reset()
    s = 1.7 if boss else 1.0

    def v(*xs):
        return tuple(x * s for x in xs)

    if boss:
        paint = mk.material("BossPaint", (0.62, 0.12, 0.10), metallic=0.3, roughness=0.45)
        armour = mk.material("BossArmour", (0.20, 0.19, 0.21), metallic=0.6, roughness=0.4)
        eye_col = (1.0, 0.18, 0.06)
    else:
        paint = mk.material("WorkerPaint", (0.86, 0.55, 0.14), metallic=0.2, roughness=0.5)
        armour = mk.material("WorkerArmour", (0.55, 0.57, 0.60), metallic=0.5, roughness=0.45)
        eye_col = (0.2, 0.9, 1.0)
    joint = mk.material("Joint", (0.16, 0.16, 0.18), metallic=0.4, roughness=0.6)
    glow = mk.material("Eye", (0.05, 0.05, 0.05), emission=eye_col, strength=2.5)
    tread_mat = mk.tread_material()

    # --- feet: two tread belts, their frames and wheel hubs ---------------------
    feet = mk.pivot("Feet")
    track_w = 0.24 if not boss else 0.3
    gauge = 0.34 if not boss else 0.38
    belts = []
    for side in (-1, 1):
        belts.append(mk.tread("Belt" + ("L" if side < 0 else "R"), v(1.12)[0], v(0.36)[0], v(track_w)[0],
                              v(side * gauge, 0.18, 0), tread_mat, feet))
    import bpy
    bpy.ops.object.select_all(action="DESELECT")
    for b in belts:
        b.select_set(True)
    bpy.context.view_layer.objects.active = belts[0]
    bpy.ops.object.join()
    tracks = bpy.context.view_layer.objects.active
    tracks.name = "Tracks"
    tracks["keep_uv"] = True
    frame = mk.pivot("TrackFrame", (0, 0, 0), feet)
    for side in (-1, 1):
        mk.box("Guard" + ("L" if side < 0 else "R"), v(0.05, 0.2, 0.9), v(side * (gauge + track_w / 2 + 0.03), 0.2, 0),
               joint, frame, bevel_width=0.01 * s)
        for z in (-0.38, 0.0, 0.38):
            mk.cylinder("Hub", v(0.1)[0], v(0.06)[0], v(side * (gauge + track_w / 2 + 0.06), 0.18, z), armour,
                        frame, axis="x", segments=10)
    mk.box("Axle", v(0.5, 0.12, 0.7), v(0, 0.3, 0), joint, feet, bevel_width=0.02 * s)

    # --- hull and torso --------------------------------------------------------
    hull = mk.box("Hull", v(0.72, 0.42, 0.84), v(0, 0.6, 0), paint, bevel_width=0.05 * s, taper=(0.85, 0.9))
    mk.box("HullLamp", v(0.3, 0.05, 0.02), v(0, 0.05, 0.425), glow, hull)

    parts = mk.pivot("Parts")
    torso = mk.pivot("Torso", v(0, 0.95, 0), parts)
    mk.box("Chassis", v(0.8, 0.52, 0.58), v(0, 0.18, 0), paint, torso, bevel_width=0.06 * s, taper=(1.08, 1.05))
    mk.box("Chest", v(0.48, 0.26, 0.06), v(0, 0.2, 0.3), armour, torso, bevel_width=0.015 * s)
    for i in range(3):
        mk.box("Vent", v(0.36, 0.025, 0.02), v(0, 0.12 + i * 0.06, 0.34), joint, torso)
    mk.cylinder("Neck", v(0.09)[0], v(0.14)[0], v(0, 0.48, 0), joint, torso, segments=10)
    if boss:
        for side in (-1, 1):
            sh = mk.box("Shoulder" + ("L" if side < 0 else "R"), v(0.36, 0.2, 0.54), v(side * 0.52, 0.5, 0), armour,
                        torso, bevel_width=0.04 * s, taper=(0.8, 0.9))
            for k in range(3):
                mk.cylinder("Spike", v(0.04)[0], v(0.16)[0], v(0, 0.17, -0.15 + k * 0.15), joint, sh, segments=6,
                            radius_top=0.004 * s)
            mk.cylinder("Stack", v(0.06)[0], v(0.42)[0], v(side * 0.22, 0.5, -0.34), joint, torso, segments=10)
            mk.cylinder("StackGlow", v(0.045)[0], v(0.02)[0], v(side * 0.22, 0.72, -0.34), glow, torso, segments=10)
        mk.box("BackPlate", v(0.7, 0.5, 0.08), v(0, 0.24, -0.33), armour, torso, bevel_width=0.02 * s)
    else:
        mk.box("Pack", v(0.5, 0.4, 0.16), v(0, 0.2, -0.36), joint, torso, bevel_width=0.03 * s)

    # --- head: the eyes show where it looks ---------------------------------------
    head = mk.pivot("Head", v(0, 1.5, 0.02), parts)
    if boss:
        mk.box("Skull", v(0.52, 0.32, 0.46), v(0, 0.08, 0), paint, head, bevel_width=0.05 * s, taper=(0.8, 0.85))
        mk.box("Brow", v(0.56, 0.08, 0.12), v(0, 0.18, 0.2), armour, head, bevel_width=0.02 * s)
        for side in (-1, 1):
            mk.box("Eye" + ("L" if side < 0 else "R"), v(0.12, 0.06, 0.03), v(side * 0.12, 0.09, 0.235), glow, head)
            mk.cylinder("Horn", v(0.04)[0], v(0.22)[0], v(side * 0.22, 0.28, -0.04), joint, head, segments=6,
                        radius_top=0.005 * s, rot=(0, 0, -side * 25))
    else:
        mk.box("Skull", v(0.46, 0.32, 0.42), v(0, 0.08, 0), paint, head, bevel_width=0.06 * s)
        mk.box("Visor", v(0.38, 0.12, 0.04), v(0, 0.1, 0.2), joint, head, bevel_width=0.015 * s)
        mk.box("Eye", v(0.3, 0.05, 0.03), v(0, 0.1, 0.225), glow, head)
        mk.cylinder("Antenna", v(0.015)[0], v(0.24)[0], v(0.14, 0.35, -0.08), joint, head, segments=6)
        mk.sphere("AntennaTip", v(0.035)[0], v(0.14, 0.48, -0.08), glow, head, segments=8, rings=5)

    # --- arms: shoulder joint, upper arm reaching forward, a claw ----------------------
    arms = {}
    for side, name in ((-1, "ArmL"), (1, "ArmR")):
        arm = mk.pivot(name, v(side * 0.52, 1.15, 0.0), parts)
        arms[name] = arm
        mk.sphere("Shoulder", v(0.13)[0], (0, 0, 0), joint, arm, segments=10, rings=6)
        mk.box("Upper", v(0.16, 0.16, 0.46), v(0, 0, 0.2), armour, arm, bevel_width=0.03 * s)
        mk.cylinder("Piston", v(0.04)[0], v(0.3)[0], v(0, -0.1, 0.18), joint, arm, axis="z", segments=8)
        claw = mk.pivot("Claw", v(0, 0, 0.46), arm)
        mk.box("Palm", v(0.22, 0.2, 0.1), (0, 0, 0), joint, claw, bevel_width=0.02 * s)
        for k in (-1, 1):
            mk.box("Finger", v(0.05, 0.06, 0.2), v(k * 0.07, 0, 0.12), paint if not boss else armour, claw,
                   bevel_width=0.01 * s, taper=(0.6, 0.6))
        if boss:
            mk.cylinder("ClawSpike", v(0.05)[0], v(0.24)[0], v(0, 0, 0.26), glow, claw, axis="z", segments=6,
                        radius_top=0.005 * s)

    # --- clips -----------------------------------------------------------------------
    rest = {n: mk.rest_of(o) for n, o in (("Head", head), ("ArmL", arms["ArmL"]), ("ArmR", arms["ArmR"]),
                                          ("Torso", torso))}

    def strike(main, other, length=0.45):
        # A fast blow: the claw snaps up and forward, then chops down.
        mk.clip(arms[main], "Attack1" if main == "ArmR" else "Attack2",
                [(0.0, {"rot": (0, 0, 0)}), (length * 0.25, {"rot": (-75, 0, 0)}),
                 (length * 0.55, {"rot": (25, 0, 0)}), (length, {"rot": (0, 0, 0)})])
        mk.clip(arms[other], "Attack1" if main == "ArmR" else "Attack2",
                [(0.0, {"rot": (0, 0, 0)}), (length * 0.4, {"rot": (-25, 0, 0)}), (length, {"rot": (0, 0, 0)})])
        mk.clip(torso, "Attack1" if main == "ArmR" else "Attack2",
                [(0.0, {"rot": (0, 0, 0)}), (length * 0.3, {"rot": (-6, 10 if main == "ArmR" else -10, 0)}),
                 (length * 0.6, {"rot": (8, -12 if main == "ArmR" else 12, 0)}), (length, {"rot": (0, 0, 0)})])

    strike("ArmR", "ArmL")
    strike("ArmL", "ArmR")
    mk.clip(head, "Look", [(0.0, {"rot": (0, 0, 0)}), (0.5, {"rot": (0, 40, 0)}), (1.1, {"rot": (0, -40, 0)}),
                           (1.6, {"rot": (0, 0, 0)})])
    for a in ("ArmL", "ArmR"):
        mk.clip(arms[a], "Flex", [(0.0, {"rot": (0, 0, 0)}), (0.45, {"rot": (-35, 0, 0)}), (0.9, {"rot": (0, 0, 0)})])
    hp = rest["Head"]
    mk.clip(head, "Flex", [(0.0, {"pos": hp}), (0.45, {"pos": (hp[0], hp[1] + 0.05 * s, hp[2])}), (0.9, {"pos": hp})])
    # A hit knocks the torso back for an instant.
    mk.clip(torso, "Hit", [(0.0, {"rot": (0, 0, 0)}), (0.06, {"rot": (-14, 0, 0)}), (0.22, {"rot": (0, 0, 0)})])
    mk.clip(head, "Hit", [(0.0, {"rot": (0, 0, 0)}), (0.06, {"rot": (-10, 8, 0)}), (0.22, {"rot": (0, 0, 0)})])
    # Death: the machine comes apart and what is left lies on the floor.
    tp = rest["Torso"]
    mk.clip(torso, "Death", [(0.0, {"pos": tp, "rot": (0, 0, 0)}), (0.25, {"pos": (tp[0], tp[1] + 0.1 * s, tp[2]),
                                                                           "rot": (-20, 10, 0)}),
                             (0.8, {"pos": (tp[0], 0.1 * s, tp[2] - 0.3 * s), "rot": (-85, 20, 5)}),
                             (1.2, {"pos": (tp[0], 0.05 * s, tp[2] - 0.35 * s), "rot": (-90, 22, 5)})])
    mk.clip(head, "Death", [(0.0, {"pos": hp, "rot": (0, 0, 0)}),
                            (0.35, {"pos": (hp[0] + 0.3 * s, hp[1] + 0.7 * s, hp[2] + 0.2 * s), "rot": (40, 90, 30)}),
                            (0.8, {"pos": (hp[0] + 0.8 * s, 0.18 * s, hp[2] + 0.6 * s), "rot": (90, 200, 60)}),
                            (1.2, {"pos": (hp[0] + 0.9 * s, 0.16 * s, hp[2] + 0.7 * s), "rot": (90, 210, 90)})])
    for a, side in (("ArmL", -1), ("ArmR", 1)):
        ap = rest[a]
        mk.clip(arms[a], "Death", [(0.0, {"pos": ap, "rot": (0, 0, 0)}),
                                   (0.3, {"pos": (ap[0] + side * 0.4 * s, ap[1] + 0.2 * s, ap[2]),
                                          "rot": (-40, side * 30, side * 50)}),
                                   (0.8, {"pos": (ap[0] + side * 0.7 * s, 0.12 * s, ap[2] - 0.2 * s),
                                          "rot": (-10, side * 60, side * 90)}),
                                   (1.2, {"pos": (ap[0] + side * 0.75 * s, 0.1 * s, ap[2] - 0.2 * s),
                                          "rot": (0, side * 65, side * 90)})])
    mk.consolidate()
    mk.bake_atlas("Boss" if boss else "Robot", size=512 if boss else 256)
    mk.export(path)


if __name__ == "__main__":
    args = sys.argv[sys.argv.index("--") + 1:]
    build(args[0], args[1] == "boss")
