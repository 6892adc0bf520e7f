# The loader's test model: a two-bone arm skinned to a bar, a rigid marker
# on a pivot, two clips and one small texture, in under a few kilobytes.
#   blender -b --python-exit-code 1 --python content/tools/blender/fixtures.py -- OUT.glb
import math
import os
import sys

import bpy
import numpy as np

sys.path.insert(0, os.path.dirname(__file__))
import modelkit as mk  # noqa: E402


def build(path):
    mk.reset()
    # The rig: bone "Base" from the origin up 1, bone "Tip" from 1 up to 2
    # (game y is Blender z).
    arm_data = bpy.data.armatures.new("RigData")
    rig = bpy.data.objects.new("Rig", arm_data)
    bpy.context.scene.collection.objects.link(rig)
    bpy.context.view_layer.objects.active = rig
    bpy.ops.object.mode_set(mode="EDIT")
    base = arm_data.edit_bones.new("Base")
    base.head, base.tail = (0, 0, 0), (0, 0, 1)
    tip = arm_data.edit_bones.new("Tip")
    tip.head, tip.tail = (0, 0, 1), (0, 0, 2)
    tip.parent = base
    bpy.ops.object.mode_set(mode="OBJECT")

    # A bar of 2 x 0.2 x 0.2 in three sections; the top section follows Tip.
    import bmesh
    bm = bmesh.new()
    layers = []
    for z in (0.0, 1.0, 2.0):
        layers.append([bm.verts.new((x, y, z)) for x, y in ((-0.1, -0.1), (0.1, -0.1), (0.1, 0.1), (-0.1, 0.1))])
    for a, b in zip(layers, layers[1:]):
        for i in range(4):
            bm.faces.new((a[i], a[(i + 1) % 4], b[(i + 1) % 4], b[i]))
    bm.faces.new(layers[0][::-1])
    bm.faces.new(layers[-1])
    uv = bm.loops.layers.uv.new("UVMap")
    for f in bm.faces:
        for loop in f.loops:
            loop[uv].uv = (loop.vert.co.x + 0.5, loop.vert.co.z / 2)
    me = bpy.data.meshes.new("BarMesh")
    bm.to_mesh(me)
    bm.free()
    bar = bpy.data.objects.new("Bar", me)
    bpy.context.scene.collection.objects.link(bar)
    g_base = bar.vertex_groups.new(name="Base")
    g_tip = bar.vertex_groups.new(name="Tip")
    for v in me.vertices:
        if v.co.z > 1.5:
            g_tip.add([v.index], 1.0, "REPLACE")
        elif v.co.z > 0.5:
            g_base.add([v.index], 0.5, "REPLACE")
            g_tip.add([v.index], 0.5, "REPLACE")
        else:
            g_base.add([v.index], 1.0, "REPLACE")
    bar.parent = rig
    mod = bar.modifiers.new("Skin", "ARMATURE")
    mod.object = rig

    img = bpy.data.images.new("Checker", 4, 4, alpha=False)
    px = np.zeros((4, 4, 4), dtype=np.float32)
    px[..., 3] = 1
    px[::2, ::2, 0] = 1   # red and
    px[1::2, 1::2, 0] = 1
    px[..., 1] = 0.5      # half green everywhere
    img.pixels = px.ravel()
    img.pack()
    m = bpy.data.materials.new("Checked")
    m.use_nodes = True
    t = m.node_tree.nodes.new("ShaderNodeTexImage")
    t.image = img
    t.interpolation = "Closest"
    m.node_tree.links.new(t.outputs["Color"], m.node_tree.nodes["Principled BSDF"].inputs["Base Color"])
    me.materials.append(m)

    # A rigid marker on a pivot one unit to the game's right.
    pivot = mk.pivot("Pivot", (1, 0, 0))
    glow = mk.material("Glow", (0.2, 1.0, 0.3), emission=(0.2, 1.0, 0.3), strength=2.0)
    mk.box("Marker", (0.2, 0.2, 0.2), (0, 0.5, 0), glow, parent=pivot)

    # Clip "Bend": Tip turns 90 degrees about the bone's x over one second.
    rig.animation_data_create()
    act = bpy.data.actions.new("Bend|Rig")
    rig.animation_data.action = act
    pb = rig.pose.bones["Tip"]
    pb.rotation_mode = "QUATERNION"
    pb.rotation_quaternion = (1, 0, 0, 0)
    pb.keyframe_insert("rotation_quaternion", frame=0)
    pb.rotation_quaternion = (math.cos(math.pi / 4), math.sin(math.pi / 4), 0, 0)
    pb.keyframe_insert("rotation_quaternion", frame=mk.FPS)
    track = rig.animation_data.nla_tracks.new()
    track.name = "Bend"
    track.strips.new("Bend", 0, act)
    rig.animation_data.action = None
    pb.rotation_quaternion = (1, 0, 0, 0)

    # Clip "Slide": the pivot moves up 1 over half a second.
    mk.clip(pivot, "Slide", [(0.0, {"pos": (1, 0, 0)}), (0.5, {"pos": (1, 1, 0)})])
    mk.export(path)


if __name__ == "__main__":
    args = sys.argv[sys.argv.index("--") + 1:] if "--" in sys.argv else []
    build(args[0] if args else os.path.join(os.path.dirname(__file__), "../../../tests/platform/render/data/skinned_arm.glb"))
