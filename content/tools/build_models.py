#!/usr/bin/env python3
"""Rebuilds every model under content/models/ (and the loader's test model)
with Blender, then points the gun templates at them.

    python3 content/tools/build_models.py

Blender 3.4 (with its glTF exporter and NumPy, Debian packages blender and
python3-numpy) is a content tool only: ./setup, ./play and ./test read the
committed .glb files and never need it.
"""
import os
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
MODELS = os.path.join(ROOT, "content", "models")
BLENDER = os.path.join(HERE, "blender")


def blender(script, *args):
    cmd = ["blender", "-b", "--python-exit-code", "1",
           "--python", os.path.join(BLENDER, script), "--", *args]
    # Blender runs the system's Python; a Python of another install that
    # started this script must not lend it its paths.
    env = {k: v for k, v in os.environ.items() if not k.startswith("PYTHON") and not k.startswith("PYENV")}
    env["PATH"] = os.pathsep.join(p for p in env.get("PATH", "").split(os.pathsep) if ".pyenv" not in p)
    run = subprocess.run(cmd, capture_output=True, text=True, env=env)
    for line in run.stdout.splitlines():
        if line.startswith("wrote "):
            print(line)
    if run.returncode != 0:
        sys.stderr.write(run.stdout[-4000:] + run.stderr[-4000:])
        sys.exit("blender failed on " + script)


def main():
    blender("robots.py", os.path.join(MODELS, "Robots", "Robot.glb"), "robot")
    blender("robots.py", os.path.join(MODELS, "Robots", "RobotBoss.glb"), "boss")
    blender("weapons.py", os.path.join(MODELS, "Weapons"))
    blender("figures.py", os.path.join(MODELS, "Player"))
    blender("fixtures.py", os.path.join(ROOT, "tests", "platform", "render", "data", "skinned_arm.glb"))
    subprocess.run([sys.executable, os.path.join(HERE, "model_templates.py")], check=True)
    total = sum(os.path.getsize(os.path.join(d, f)) for d, _, fs in os.walk(MODELS) for f in fs)
    print(f"content/models: {total / 1e6:.1f} MB")


if __name__ == "__main__":
    main()
