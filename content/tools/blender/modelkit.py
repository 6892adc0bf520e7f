# Building blocks for the game's models, run inside Blender 3.4 (bpy):
# primitives with bevels, pivots, clips as NLA tracks (one glTF animation
# per track name), a colour and ambient-occlusion bake into one small atlas
# per model, and the .glb export.
#
# Coordinates are given in the game's own world (x right, y up, z forward,
# left-handed) and turned into Blender's here, so a model's numbers read
# the same as the templates that place it. The game mirrors glTF's x axis
# on import; Blender's exporter turns -Y forward into glTF's +Z.
import math
import os

import bmesh
import bpy
import numpy as np
from mathutils import Euler, Quaternion, Vector

FPS = 30

_materials = {}


def reset():
    _materials.clear()
    bpy.ops.wm.read_factory_settings(use_empty=True)
    scene = bpy.context.scene
    scene.render.fps = FPS
    scene.frame_start = 0
    return scene


def bl(v):
    """A game-world point or direction in Blender's axes."""
    x, y, z = v
    return Vector((-x, -z, y))


def bl_size(s):
    x, y, z = s
    return Vector((x, z, y))


def bl_rot(deg):
    """Game Euler angles (degrees about x, y, z; y turns right) as a Blender quaternion."""
    x, y, z = (math.radians(a) for a in deg)
    # Left-handed game axes map onto Blender's with one axis mirrored, so
    # every angle changes sign about the mapped axis.
    qx = Quaternion(bl((1, 0, 0)), -x)
    qy = Quaternion(bl((0, 1, 0)), -y)
    qz = Quaternion(bl((0, 0, 1)), -z)
    return qy @ qx @ qz


def material(name, color, emission=None, strength=1.0, metallic=0.0, roughness=0.6, fixed=False):
    """A plain Principled material. `fixed` parts keep their look under a camouflage."""
    key = (name, tuple(color), tuple(emission or ()), strength)
    if key in _materials:
        return _materials[key]
    m = bpy.data.materials.new(("Fixed" if fixed else "") + name)
    m.use_nodes = True
    m.use_backface_culling = True
    p = m.node_tree.nodes["Principled BSDF"]
    p.inputs["Base Color"].default_value = (*color[:3], 1.0)
    p.inputs["Metallic"].default_value = metallic
    p.inputs["Roughness"].default_value = roughness
    if emission:
        p.inputs["Emission"].default_value = (*emission[:3], 1.0)
        p.inputs["Emission Strength"].default_value = strength
    m["glow"] = bool(emission)
    _materials[key] = m
    return m


def _link(o, parent):
    bpy.context.scene.collection.objects.link(o)
    if parent is not None:
        o.parent = parent
    return o


def pivot(name, pos=(0, 0, 0), parent=None, rot=None):
    """An empty: a joint the clips turn, or a named point (muzzle, sight)."""
    o = bpy.data.objects.new(name, None)
    o.empty_display_size = 0.05
    _link(o, parent)
    o.location = bl(pos)
    o.rotation_mode = "QUATERNION"
    if rot:
        o.rotation_quaternion = bl_rot(rot)
    return o


def _mesh_object(name, bm, mat, parent, pos, rot):
    me = bpy.data.meshes.new(name)
    bm.to_mesh(me)
    bm.free()
    o = bpy.data.objects.new(name, me)
    _link(o, parent)
    o.location = bl(pos)
    o.rotation_mode = "QUATERNION"
    if rot:
        o.rotation_quaternion = bl_rot(rot)
    if mat is not None:
        me.materials.append(mat)
    for f in me.polygons:
        f.use_smooth = False
    return o


def bevel(o, width, segments=1):
    if width > 0:
        m = o.modifiers.new("Bevel", "BEVEL")
        m.width = width
        m.segments = segments
        m.limit_method = "ANGLE"
    return o


def box(name, size, pos=(0, 0, 0), mat=None, parent=None, rot=None, bevel_width=0.0, taper=None):
    """A box of game size (x, y, z). `taper` scales the top (+y) face in x and z."""
    bm = bmesh.new()
    bmesh.ops.create_cube(bm, size=1.0)
    bmesh.ops.scale(bm, vec=bl_size(size), verts=bm.verts)
    if taper:
        top = max(v.co.z for v in bm.verts)
        for v in bm.verts:
            if abs(v.co.z - top) < 1e-6:
                v.co.x *= taper[0]
                v.co.y *= taper[1]
    o = _mesh_object(name, bm, mat, parent, pos, rot)
    return bevel(o, bevel_width)


def cylinder(name, radius, length, pos=(0, 0, 0), mat=None, parent=None, axis="y", segments=12, rot=None,
             radius_top=None, bevel_width=0.0):
    """A cylinder (or cone with radius_top) along a game axis, centred on pos."""
    bm = bmesh.new()
    bmesh.ops.create_cone(bm, cap_ends=True, segments=segments, radius1=radius,
                          radius2=radius if radius_top is None else radius_top, depth=length)
    # Blender's cone runs along its Z (the game's y); turn it onto the axis asked for.
    if axis == "z":
        bmesh.ops.rotate(bm, verts=bm.verts, cent=(0, 0, 0), matrix=Euler((math.radians(90), 0, 0)).to_matrix())
    elif axis == "x":
        bmesh.ops.rotate(bm, verts=bm.verts, cent=(0, 0, 0), matrix=Euler((0, math.radians(90), 0)).to_matrix())
    o = _mesh_object(name, bm, mat, parent, pos, rot)
    return bevel(o, bevel_width)


def sphere(name, radius, pos=(0, 0, 0), mat=None, parent=None, segments=10, rings=6, scale=(1, 1, 1)):
    bm = bmesh.new()
    bmesh.ops.create_uvsphere(bm, u_segments=segments, v_segments=rings, radius=radius)
    bmesh.ops.scale(bm, vec=bl_size(scale), verts=bm.verts)
    o = _mesh_object(name, bm, mat, parent, pos, None)
    for f in o.data.polygons:
        f.use_smooth = True
    return o


def tread(name, length, height, width, pos, mat, parent, period=0.12, segments=8):
    """A tank tread: a stadium-shaped belt around two wheels, its texture's v
    running along the belt (one tile per `period`), so scrolling the texture
    offset moves the cleats."""
    r = height / 2.0
    half = length / 2.0 - r
    pts = []
    # Around the belt in the game's y-z plane: bottom run, front wheel, top run, back wheel.
    pts.append((-r, -half))
    for i in range(segments + 1):
        a = -math.pi / 2 + math.pi * i / segments
        pts.append((r * math.sin(a) * 1.0, half + r * math.cos(a)))
    for i in range(segments + 1):
        a = math.pi / 2 + math.pi * i / segments
        pts.append((r * math.sin(a), -half + r * math.cos(a)))
    pts = [(y, z) for (y, z) in pts]
    # arc length
    s = [0.0]
    for i in range(1, len(pts)):
        s.append(s[-1] + math.dist(pts[i], pts[i - 1]))
    bm = bmesh.new()
    uv = bm.loops.layers.uv.new("UVMap")
    rings = []
    for x in (-width / 2, width / 2):
        rings.append([bm.verts.new(bl((x, y, z))) for (y, z) in pts])
    n = len(pts)
    for i in range(n - 1):
        a, b = rings[0][i], rings[0][i + 1]
        c, d = rings[1][i + 1], rings[1][i]
        f = bm.faces.new((a, b, c, d))
        vs = (s[i] / period, s[i + 1] / period, s[i + 1] / period, s[i] / period)
        us = (0.0, 0.0, 1.0, 1.0)
        for loop, u, v in zip(f.loops, us, vs):
            loop[uv].uv = (u, v)
    # Side plates (the wheels' faces), textured with the belt's rim row.
    for ring in rings:
        f = bm.faces.new(ring[:-1])
        for loop in f.loops:
            loop[uv].uv = (0.02, 0.02)
    bmesh.ops.recalc_face_normals(bm, faces=bm.faces)
    o = _mesh_object(name, bm, mat, parent, pos, None)
    o["keep_uv"] = True
    return o


def tread_material(name="FixedTread", size=64):
    """Dark rubber with raised cleats, tiling along v."""
    img = bpy.data.images.new(name + "Tex", size, size, alpha=False)
    px = np.zeros((size, size, 4), dtype=np.float32)
    ys = np.arange(size)[:, None]
    xs = np.arange(size)[None, :]
    cleat = ((ys % size) < size * 0.42).astype(np.float32)
    groove = (np.abs(xs - size / 2) < size * 0.06).astype(np.float32)
    shade = 0.09 + 0.13 * cleat * (1 - groove) + 0.03 * np.sin(xs / size * math.pi)
    rim = ((xs < 3) | (xs > size - 4)).astype(np.float32)
    shade = shade * (1 - rim) + 0.28 * rim
    px[..., 0] = shade
    px[..., 1] = shade
    px[..., 2] = shade * 1.1
    px[..., 3] = 1
    img.pixels = px.ravel()
    img.pack()
    m = bpy.data.materials.new(name)
    m.use_nodes = True
    m.use_backface_culling = True
    nodes = m.node_tree.nodes
    t = nodes.new("ShaderNodeTexImage")
    t.image = img
    m.node_tree.links.new(t.outputs["Color"], nodes["Principled BSDF"].inputs["Base Color"])
    nodes["Principled BSDF"].inputs["Roughness"].default_value = 0.9
    m["baked"] = True
    return m


def mirrored(o, axis_x=True):
    """Mirror a part across the model's centre line (game x)."""
    m = o.modifiers.new("Mirror", "MIRROR")
    m.use_axis[0] = axis_x
    if o.parent is not None:
        m.mirror_object = None
    return o


def join(name, objs, parent=None):
    """Applies each part's modifiers and joins the parts into one object
    (one draw) under `parent`, keeping its place."""
    objs = [o for o in objs if o is not None]
    _apply_modifiers(objs)
    bpy.ops.object.select_all(action="DESELECT")
    for o in objs:
        o.select_set(True)
    bpy.context.view_layer.objects.active = objs[0]
    if len(objs) > 1:
        bpy.ops.object.join()
    o = bpy.context.view_layer.objects.active
    o.name = name
    if parent is not None and o.parent is not parent:
        mw = o.matrix_world.copy()
        o.parent = parent
        o.matrix_world = mw
    return o


# --- animation ---------------------------------------------------------------

def clip(o, name, keys, interpolation="LINEAR"):
    """Keys of one object for the clip `name`: [(seconds, {"pos": game xyz,
    "rot": game Euler degrees, "scale": xyz}), ...]. All objects' keys of one
    clip name export as one glTF animation."""
    o.animation_data_create()
    o.rotation_mode = "QUATERNION"
    rest = (o.location.copy(), o.rotation_quaternion.copy(), o.scale.copy())
    act = bpy.data.actions.new(name + "|" + o.name)
    o.animation_data.action = act
    for t, k in keys:
        f = t * FPS
        if "pos" in k:
            o.location = bl(k["pos"])
            o.keyframe_insert("location", frame=f)
        if "rot" in k:
            o.rotation_quaternion = bl_rot(k["rot"])
            o.keyframe_insert("rotation_quaternion", frame=f)
        if "scale" in k:
            o.scale = bl_size(k["scale"])
            o.keyframe_insert("scale", frame=f)
    for fc in act.fcurves:
        for kp in fc.keyframe_points:
            kp.interpolation = interpolation
    track = o.animation_data.nla_tracks.new()
    track.name = name
    strip = track.strips.new(name, 0, act)
    strip.action_frame_start = 0
    o.animation_data.action = None
    o.location, o.rotation_quaternion, o.scale = rest
    return act


def rest_of(o):
    """The game-world position of an object as placed (for keys that return to rest)."""
    x, y, z = o.location
    return (-x, z, -y)


# --- bake and export ----------------------------------------------------------

def _mesh_objects():
    return [o for o in bpy.context.scene.objects if o.type == "MESH"]


def _apply_modifiers(objs):
    for o in objs:
        bpy.context.view_layer.objects.active = o
        for m in list(o.modifiers):
            bpy.ops.object.modifier_apply(modifier=m.name)


def consolidate(keep=()):
    """Joins the leaf parts under each node into one mesh per node (one
    draw per material instead of one per part): a software rasteriser pays
    for every draw. Parts that keep their own UVs (treads) and the names in
    `keep` stay separate."""
    scene = bpy.context.scene
    groups = {}
    for o in list(scene.objects):
        if o.type != "MESH" or o.children or o.get("keep_uv") or o.name in keep:
            continue
        groups.setdefault(o.parent.name if o.parent else "", []).append(o)
    for parent_name, parts in groups.items():
        if len(parts) < 2:
            continue
        parent = bpy.data.objects[parent_name] if parent_name else None
        join((parent_name or "Body") + "Mesh", parts, parent)


def bake_atlas(model_name, size=256, ao_strength=0.7, samples=12):
    """Bakes the base colour times ambient occlusion of every non-glowing,
    non-pre-textured part into one atlas and gives each part a material
    that shows it (keeping the part's material name, so camouflage rules by
    name still hold)."""
    scene = bpy.context.scene
    objs = _mesh_objects()
    _apply_modifiers(objs)
    # Glowing faces are unwrapped and baked with the rest (Cycles needs a
    # target in every material of a baked object) but keep their emissive
    # material afterwards.
    targets = [o for o in objs if o.data.materials and not o.get("keep_uv")
               and not all(m and m.get("glow") for m in o.data.materials)]
    if not targets:
        return
    bpy.ops.object.select_all(action="DESELECT")
    for o in targets:
        o.select_set(True)
    bpy.context.view_layer.objects.active = targets[0]
    bpy.ops.object.mode_set(mode="EDIT")
    bpy.ops.mesh.select_all(action="SELECT")
    bpy.ops.uv.smart_project(angle_limit=math.radians(66), island_margin=0.02, scale_to_bounds=False)
    bpy.ops.object.mode_set(mode="OBJECT")

    scene.render.engine = "CYCLES"
    scene.cycles.device = "CPU"
    scene.cycles.samples = samples
    scene.cycles.use_denoising = False  # the denoiser is not built in; with it on the bake comes out black
    scene.render.bake.margin = 3
    world = bpy.data.worlds.new("BakeWorld")
    world.use_nodes = True
    world.node_tree.nodes["Background"].inputs["Color"].default_value = (1, 1, 1, 1)
    scene.world = world

    img = bpy.data.images.new(model_name + "Atlas", size, size, alpha=False)
    originals = {}
    for o in targets:
        for m in o.data.materials:
            if m.name in originals:
                continue
            originals[m.name] = m
            # The game's lighting has no metal; bake the plain colour.
            m.node_tree.nodes["Principled BSDF"].inputs["Metallic"].default_value = 0.0
            n = m.node_tree.nodes.new("ShaderNodeTexImage")
            n.image = img
            m.node_tree.nodes.active = n
    bpy.ops.object.bake(type="DIFFUSE", pass_filter={"COLOR"}, use_clear=True, margin=3)
    colour = np.array(img.pixels[:], dtype=np.float32).reshape(-1, 4)
    bpy.ops.object.bake(type="AO", use_clear=True, margin=3)
    ao = np.array(img.pixels[:], dtype=np.float32).reshape(-1, 4)[:, :1]
    out = colour.copy()
    out[:, :3] = colour[:, :3] * ((1 - ao_strength) + ao_strength * ao)
    out[:, 3] = 1
    img.pixels = out.ravel()
    img.pack()

    # Each original material becomes the atlas under the same name.
    for name, m in originals.items():
        nodes = m.node_tree.nodes
        if m.get("glow"):
            for n in list(nodes):
                if n.type == "TEX_IMAGE":
                    nodes.remove(n)
            continue
        for n in list(nodes):
            if n.type == "TEX_IMAGE":
                nodes.remove(n)
        p = nodes["Principled BSDF"]
        t = nodes.new("ShaderNodeTexImage")
        t.image = img
        m.node_tree.links.new(t.outputs["Color"], p.inputs["Base Color"])
        p.inputs["Base Color"].default_value = (1, 1, 1, 1)


def export(path):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    bpy.ops.object.select_all(action="DESELECT")
    bpy.ops.export_scene.gltf(
        filepath=path, export_format="GLB", export_apply=True, export_animations=True,
        export_nla_strips=True, export_skins=True, export_colors=False, export_image_format="AUTO",
        export_force_sampling=False, export_optimize_animation_size=False, export_extras=False,
        export_yup=True)
    print("wrote", path, os.path.getsize(path), "bytes")
