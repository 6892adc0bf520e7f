#!/usr/bin/env python3
"""Points the gun and sight templates at their models.

Each gun template under content/templates/Weapons/ hangs its look under the
"Model" node; this replaces the primitive boxes there with the gun's model
(content/models/Weapons/<NAME>.glb, made by content/tools/blender/weapons.py)
and keeps the named points the game uses (SightPos, MuzzlePos, ReticlePos,
DetachSight). The ACOG and red-dot sight templates get their models the same
way. Running it again changes nothing.

    python3 content/tools/model_templates.py
"""
import json
import os

HERE = os.path.dirname(os.path.abspath(__file__))
TEMPLATES = os.path.join(HERE, "..", "templates", "Weapons")
MODELS = os.path.join(HERE, "..", "models", "Weapons")
KEEP = {"SightPos", "MuzzlePos", "ReticlePos", "DetachSight"}
# The first-person arms that hold each class of gun (content/tools/blender/figures.py).
ARMS = {"PISTOL": "Pistol", "SMG": "SMG", "RIFLE": "Rifle", "SHOTGUN": "Shotgun", "MELEE": "Melee"}


def load(path):
    with open(path) as f:
        text = f.read()
    start = text.index("{")
    return text[:start], json.loads(text[start:])


def save(path, header, data):
    import generate_content  # the same layout as the generated templates
    with open(path, "w") as f:
        f.write(header)
        f.write(generate_content.dump(data))


def find(o, name):
    if o.get("name") == name:
        return o
    for c in o.get("children", []):
        hit = find(c, name)
        if hit:
            return hit
    return None


def set_model(o, model):
    comps = [c for c in o.get("components", []) if c.get("type") != "Model"]
    comps.append({"type": "Model", "model": model})
    o["components"] = comps


def guns():
    for file in sorted(os.listdir(TEMPLATES)):
        if not file.endswith(".json"):
            continue
        name = file[:-5]
        if not os.path.exists(os.path.join(MODELS, name + ".glb")):
            continue
        path = os.path.join(TEMPLATES, file)
        header, data = load(path)
        model = find(data, "Model")
        model["children"] = [c for c in model.get("children", []) if c.get("name") in KEEP]
        set_model(model, "Weapons/" + name)
        # The arms, in the player's colour, move with the gun (recoil, reload).
        arms = {"name": "Arms", "layer": model.get("layer", 19), "components": [
            {"type": "Model", "model": "Player/Arms" + ARMS[name.split("_")[0]]},
            {"type": "WeaponArms"}]}
        model["children"].append(arms)
        save(path, header, data)
        print("wrote templates/Weapons/" + file)


def sights():
    for name in ("Acog", "RedDot"):
        path = os.path.join(TEMPLATES, "Sights", name + ".json")
        header, data = load(path)
        data["children"] = [c for c in data.get("children", []) if not any(
            k.get("type") == "MeshRenderer" for k in c.get("components", []))]
        if not data["children"]:
            del data["children"]
        set_model(data, "Weapons/Sights/" + name)
        save(path, header, data)
        print("wrote templates/Weapons/Sights/" + name + ".json")


if __name__ == "__main__":
    import sys
    sys.path.insert(0, HERE)
    guns()
    sights()
