# The players: the team-mate figure other clients see (body, head, arms,
# legs; walk, aim, downed and revive poses) and the first-person arms that
# hold each class of gun. Parts in "FixedSuit" take the player's colour
# from the settings; "FixedGlove" and the rest keep theirs.
import math
import os
import sys

from mathutils import Vector

sys.path.insert(0, os.path.dirname(__file__))
import modelkit as mk  # noqa: E402


def suit_materials():
    return {
        "suit": mk.material("Suit", (0.85, 0.85, 0.85), fixed=True),
        "armour": mk.material("Armour", (0.2, 0.22, 0.26), roughness=0.5, fixed=True),
        "glove": mk.material("Glove", (0.08, 0.08, 0.09), fixed=True),
        "visor": mk.material("Visor", (0.1, 0.4, 0.5), emission=(0.09, 0.45, 0.57), strength=1.5),
    }


def teammate(path):
    mk.reset()
    m = suit_materials()
    figure = mk.pivot("Figure", (0, 0.9, 0))
    legs = {}
    for side, name in ((-1, "LegL"), (1, "LegR")):
        leg = mk.pivot(name, (side * 0.12, 0.0, 0), figure)
        legs[name] = leg
        mk.box("Thigh", (0.17, 0.46, 0.2), (0, -0.23, 0), m["armour"], leg, bevel_width=0.03)
        mk.box("Shin", (0.15, 0.42, 0.17), (0, -0.64, 0), m["armour"], leg, bevel_width=0.03)
        mk.box("Boot", (0.16, 0.1, 0.28), (0, -0.85, 0.04), m["glove"], leg, bevel_width=0.02)
        mk.box("Knee", (0.13, 0.1, 0.06), (0, -0.44, 0.1), m["glove"], leg, bevel_width=0.015)
    torso = mk.pivot("Torso", (0, 0.05, 0), figure)
    mk.box("Body", (0.5, 0.58, 0.3), (0, 0.3, 0), m["suit"], torso, bevel_width=0.05, taper=(1.08, 1.0))
    mk.box("Vest", (0.42, 0.34, 0.06), (0, 0.36, 0.16), m["armour"], torso, bevel_width=0.02)
    mk.box("Belt", (0.52, 0.08, 0.32), (0, 0.03, 0), m["glove"], torso, bevel_width=0.015)
    mk.box("Pack", (0.36, 0.4, 0.16), (0, 0.32, -0.22), m["armour"], torso, bevel_width=0.03)
    head = mk.pivot("Head", (0, 0.66, 0), torso)
    mk.sphere("Helmet", 0.17, (0, 0.1, 0), m["armour"], head, segments=12, rings=8, scale=(1, 1.0, 1.1))
    mk.box("Face", (0.22, 0.16, 0.2), (0, 0.05, 0.04), m["suit"], head, bevel_width=0.04)
    mk.box("Visor", (0.26, 0.07, 0.05), (0, 0.1, 0.16), m["visor"], head, bevel_width=0.01)
    arms = {}
    for side, name in ((-1, "ArmL"), (1, "ArmR")):
        arm = mk.pivot(name, (side * 0.31, 0.53, 0), torso)
        arms[name] = arm
        mk.sphere("Shoulder", 0.09, (0, 0, 0), m["armour"], arm, segments=8, rings=6)
        mk.box("Upper", (0.12, 0.3, 0.12), (0, -0.17, 0), m["suit"], arm, bevel_width=0.025)
        mk.box("Fore", (0.11, 0.28, 0.11), (0, -0.44, 0), m["suit"], arm, bevel_width=0.025)
        mk.box("Hand", (0.1, 0.1, 0.1), (0, -0.62, 0), m["glove"], arm, bevel_width=0.02)

    # Aiming: both arms reach forward to the gun held at the right shoulder.
    aim_r = (-82, -8, 0)
    aim_l = (-78, 28, 0)

    def hold(name, start, length, loop_keys=None):
        keys = loop_keys or [(0.0, {}), (length, {})]
        mk.clip(arms["ArmR"], name, [(t, {"rot": (aim_r[0] + k.get("dr", 0), aim_r[1], 0)}) for t, k in keys])
        mk.clip(arms["ArmL"], name, [(t, {"rot": (aim_l[0] + k.get("dr", 0), aim_l[1], 0)}) for t, k in keys])

    hold("Aim", 0, 2.0, [(0.0, {}), (1.0, {"dr": 2}), (2.0, {})])
    mk.clip(torso, "Aim", [(0.0, {"pos": (0, 0.05, 0)}), (1.0, {"pos": (0, 0.055, 0)}), (2.0, {"pos": (0, 0.05, 0)})])
    # Walking: legs swing, the gun stays up with a small bob.
    step = 0.8
    hold("Walk", 0, step, [(0.0, {}), (step / 4, {"dr": 4}), (step / 2, {}), (3 * step / 4, {"dr": 4}), (step, {})])
    for name, phase in (("LegL", 1), ("LegR", -1)):
        mk.clip(legs[name], "Walk", [(0.0, {"rot": (phase * 30, 0, 0)}), (step / 2, {"rot": (-phase * 30, 0, 0)}),
                                      (step, {"rot": (phase * 30, 0, 0)})])
    mk.clip(figure, "Walk", [(0.0, {"pos": (0, 0.9, 0)}), (step / 4, {"pos": (0, 0.93, 0)}),
                             (step / 2, {"pos": (0, 0.9, 0)}), (3 * step / 4, {"pos": (0, 0.93, 0)}),
                             (step, {"pos": (0, 0.9, 0)})])
    # Down: on the back, head towards the back, one arm up for help.
    mk.clip(figure, "Downed", [(0.0, {"pos": (0, 0.9, 0), "rot": (0, 0, 0)}),
                               (0.4, {"pos": (0, 0.22, -0.1), "rot": (-88, 0, 0)})])
    mk.clip(arms["ArmR"], "Downed", [(0.0, {"rot": (0, 0, 0)}), (0.4, {"rot": (-150, 0, 10)})])
    mk.clip(arms["ArmL"], "Downed", [(0.0, {"rot": (0, 0, 0)}), (0.4, {"rot": (-10, 0, -20)})])
    for name, bend in (("LegL", 20), ("LegR", -10)):
        mk.clip(legs[name], "Downed", [(0.0, {"rot": (0, 0, 0)}), (0.4, {"rot": (bend, 0, 0)})])
    # Reviving: down on one knee, both hands reaching to the floor in front.
    mk.clip(figure, "Revive", [(0.0, {"pos": (0, 0.9, 0), "rot": (0, 0, 0)}),
                               (0.3, {"pos": (0, 0.5, 0), "rot": (18, 0, 0)}),
                               (1.0, {"pos": (0, 0.52, 0), "rot": (20, 0, 0)})])
    mk.clip(legs["LegL"], "Revive", [(0.0, {"rot": (0, 0, 0)}), (0.3, {"rot": (-95, 0, 0)}), (1.0, {"rot": (-95, 0, 0)})])
    mk.clip(legs["LegR"], "Revive", [(0.0, {"rot": (0, 0, 0)}), (0.3, {"rot": (10, 0, 0)}), (1.0, {"rot": (10, 0, 0)})])
    for name, swing in (("ArmL", -55), ("ArmR", -60)):
        mk.clip(arms[name], "Revive", [(0.0, {"rot": (0, 0, 0)}), (0.3, {"rot": (swing, 0, 0)}),
                                       (0.65, {"rot": (swing - 12, 0, 0)}), (1.0, {"rot": (swing, 0, 0)})])
    mk.consolidate()
    mk.bake_atlas("Teammate", size=256, samples=8)
    mk.export(path)


# First-person arms: a forearm from behind the view to each hand.
# Hands in the gun model's own space (its "Model" node).
ARM_POSES = {
    "Pistol": {"R": (0.0, -0.07, -0.06), "L": (-0.01, -0.09, -0.03)},
    "SMG": {"R": (0.0, -0.075, -0.09), "L": (0.0, -0.035, 0.12)},
    "Rifle": {"R": (0.0, -0.075, -0.14), "L": (0.0, -0.035, 0.22)},
    "Shotgun": {"R": (0.0, -0.075, -0.16), "L": (0.0, -0.05, 0.19)},
    "Melee": {"R": (0.0, -0.1, 0.0), "L": None},
}
ELBOWS = {"R": (0.16, -0.28, -0.42), "L": (-0.2, -0.3, -0.3)}


def fp_arms(path, pose):
    mk.reset()
    m = suit_materials()
    for side in ("R", "L"):
        hand = ARM_POSES[pose][side]
        if hand is None:
            continue
        elbow = ELBOWS[side]
        if pose == "Melee":
            elbow = (0.14, -0.32, -0.3)
        d = Vector(hand) - Vector(elbow)
        length = d.length
        mid = tuple((Vector(hand) + Vector(elbow)) / 2)
        # Build along the game's z, then turn onto the elbow-to-hand line.
        q = mk.bl(d.normalized()).to_track_quat("-Y", "Z")
        arm = mk.pivot("Arm" + side, mid)
        arm.rotation_quaternion = q
        mk.box("Sleeve", (0.075, 0.075, length * 0.82), (0, 0, -length * 0.07), m["suit"], arm, bevel_width=0.012)
        mk.box("Cuff", (0.082, 0.082, 0.03), (0, 0, length * 0.33), m["armour"], arm, bevel_width=0.006)
        mk.box("Hand", (0.055, 0.07, 0.09), (0, 0, length * 0.5), m["glove"], arm, bevel_width=0.012)
        mk.box("Thumb", (0.02, 0.02, 0.05), (0.03 if side == "R" else -0.03, 0.02, length * 0.52), m["glove"], arm)
    mk.consolidate()
    mk.bake_atlas("Arms" + pose, size=128, samples=6)
    mk.export(path)


def build(out_dir):
    teammate(os.path.join(out_dir, "Teammate.glb"))
    for pose in ARM_POSES:
        fp_arms(os.path.join(out_dir, "Arms" + pose + ".glb"), pose)


if __name__ == "__main__":
    args = sys.argv[sys.argv.index("--") + 1:]
    build(args[0])
