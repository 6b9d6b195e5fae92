# Shared helpers of the model scripts: procedural textures, parts built in the game's axes
# (x right, y up, z towards the enemy, metres) and the glTF export into Assets/Models.
import json
import math
import os
import struct
import sys
import zlib

import bpy
import bmesh
import numpy as np
from mathutils import Matrix, Vector

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
MODELS = os.path.join(ROOT, "Assets", "Models")
TEXTURES = os.path.join(ROOT, "Assets", "Textures")

# The game's axes to Blender's: the exporter turns Blender's (x, y, z) into glTF's (x, z, -y) and
# the game mirrors glTF's x, so game (x, y, z) is Blender (-x, -z, y).
GAME_TO_BLENDER = Matrix(((-1, 0, 0, 0), (0, 0, -1, 0), (0, 1, 0, 0), (0, 0, 0, 1)))


def reset():
    bpy.ops.wm.read_factory_settings(use_empty=True)


# --- textures -------------------------------------------------------------------------------

def write_png(name, rgb):
    """Writes an (h, w, 3) array of 0..1 values as Assets/Textures/<name>.png; returns the path."""
    os.makedirs(TEXTURES, exist_ok=True)
    pixels = (np.clip(rgb, 0.0, 1.0) * 255.0 + 0.5).astype(np.uint8)
    h, w, _ = pixels.shape
    raw = b"".join(b"\x00" + pixels[y].tobytes() for y in range(h))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 2, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    path = os.path.join(TEXTURES, name + ".png")
    with open(path, "wb") as f:
        f.write(png)
    return path


def smooth_noise(size, cells, seed):
    """Tileable value noise in 0..1 at `cells` cells across."""
    rng = np.random.default_rng(seed)
    grid = rng.random((cells, cells))
    t = np.arange(size) * cells / size
    i0 = np.floor(t).astype(int)
    f = t - i0
    f = f * f * (3 - 2 * f)
    i1 = (i0 + 1) % cells
    a = grid[np.ix_(i0, i0)] * (1 - f)[None, :] + grid[np.ix_(i0, i1)] * f[None, :]
    b = grid[np.ix_(i1, i0)] * (1 - f)[None, :] + grid[np.ix_(i1, i1)] * f[None, :]
    return a * (1 - f)[:, None] + b * f[:, None]


def fractal(size, seed, octaves=(4, 8, 16, 32)):
    total = np.zeros((size, size))
    weight = 0.0
    for k, cells in enumerate(octaves):
        w = 0.5 ** k
        total += smooth_noise(size, cells, seed + k) * w
        weight += w
    return total / weight


def stretched_noise(size, cells_u, cells_v, seed):
    """Tileable value noise with `cells_u` cells across and `cells_v` down (rows are v)."""
    rng = np.random.default_rng(seed)
    grid = rng.random((cells_v, cells_u))

    def axis(cells):
        t = np.arange(size) * cells / size
        i0 = np.floor(t).astype(int)
        f = t - i0
        return i0, (i0 + 1) % cells, f * f * (3 - 2 * f)

    v0, v1, fv = axis(cells_v)
    u0, u1, fu = axis(cells_u)
    a = grid[np.ix_(v0, u0)] * (1 - fu)[None, :] + grid[np.ix_(v0, u1)] * fu[None, :]
    b = grid[np.ix_(v1, u0)] * (1 - fu)[None, :] + grid[np.ix_(v1, u1)] * fu[None, :]
    return a * (1 - fv)[:, None] + b * fv[:, None]


def wood_texture(name="Wood", size=256, seed=3, planks=4):
    """Pale planks along u (the material's colour tints them): fine grain, knots of darker rings,
    dark seams between the planks and a worn, lighter middle."""
    v = np.arange(size)[:, None] / size
    u = np.arange(size)[None, :] / size
    plank = np.floor(v * planks)
    warp = stretched_noise(size, 2, 8, seed) * 2.0 + stretched_noise(size, 4, 32, seed + 1) * 0.6
    grain = 0.5 + 0.5 * np.sin((v * planks * 9.0 + warp + plank * 0.37) * 2.0 * math.pi)
    fibres = stretched_noise(size, 8, 128, seed + 2)
    tone = 0.68 + 0.16 * grain ** 2 + 0.14 * (fibres - 0.5)
    rng = np.random.default_rng(seed + 3)
    shade = rng.uniform(-0.07, 0.07, planks)[plank.astype(int) % planks]
    tone = tone + shade
    seam = np.abs((v * planks) - np.round(v * planks)) * size / planks
    tone = np.where(seam < 0.9, tone * 0.45, tone)
    tone += 0.06 * (stretched_noise(size, 2, 2, seed + 4) - 0.5)
    tone = np.broadcast_to(tone, (size, size))
    rgb = np.stack([tone * 1.0, tone * 0.9, tone * 0.8], axis=-1)
    return write_png(name, rgb)


def grain_texture(name, size, seed, strength, tint=(1.0, 1.0, 1.0), streaks=False):
    """Near-white noise for metal, cloth, paper and skin: the colour comes from the material."""
    n = fractal(size, seed, (8, 16, 32, 64))
    tone = 1.0 - strength * (1.0 - n)
    if streaks:  # fine scratches along u
        lines = fractal(size, seed + 5, (size // 2,))
        scratch = np.repeat(lines[:1, :], size, axis=0)
        tone -= strength * 0.6 * (scratch > 0.78)
    rgb = np.stack([tone * tint[0], tone * tint[1], tone * tint[2]], axis=-1)
    return write_png(name, rgb)


# --- materials ------------------------------------------------------------------------------

_images = {}
_factors = {}


def material(name, colour, metallic=0.0, roughness=0.6, texture=None, emission=None, blend=False):
    """A principled material; `texture` is a PNG path whose picture multiplies the colour."""
    m = bpy.data.materials.new(name)
    m.use_nodes = True
    bsdf = m.node_tree.nodes["Principled BSDF"]
    bsdf.inputs["Base Color"].default_value = (*[c ** 2.2 for c in colour[:3]], 1.0)
    bsdf.inputs["Metallic"].default_value = metallic
    bsdf.inputs["Roughness"].default_value = roughness
    if emission:
        bsdf.inputs["Emission"].default_value = (*[c ** 2.2 for c in emission[:3]], 1.0)
        bsdf.inputs["Emission Strength"].default_value = 1.0
    if blend:
        m.blend_method = "BLEND"
        bsdf.inputs["Alpha"].default_value = colour[3] if len(colour) > 3 else 0.5
    m.use_backface_culling = True
    if texture:
        if texture not in _images:
            _images[texture] = bpy.data.images.load(texture)
        node = m.node_tree.nodes.new("ShaderNodeTexImage")
        node.image = _images[texture]
        m.node_tree.links.new(node.outputs["Color"], bsdf.inputs["Base Color"])
        # The exporter drops the colour beside a texture; export() writes it back.
        _factors[name] = [c ** 2.2 for c in colour[:3]] + [1.0]
    return m


# --- geometry -------------------------------------------------------------------------------

def rotation(euler):
    """The game's Euler order: about z, then x, then y (degrees)."""
    x, y, z = (math.radians(a) for a in euler)
    return Matrix.Rotation(y, 4, "Y") @ Matrix.Rotation(x, 4, "X") @ Matrix.Rotation(z, 4, "Z")


def placement(position=(0, 0, 0), euler=(0, 0, 0), scale=(1, 1, 1)):
    s = Matrix.Diagonal((*scale, 1.0))
    return Matrix.Translation(Vector(position)) @ rotation(euler) @ s


class Part:
    """A mesh being built in the game's axes, one material slot per `use` call."""

    def __init__(self, name):
        self.name = name
        self.bm = bmesh.new()
        self.uv = self.bm.loops.layers.uv.new("UVMap")
        self.materials = []
        self.slot = 0
        self.colour = (1.0, 1.0, 1.0)
        self.painted = False

    def paint(self, colour):
        """Vertex colour of the parts that follow (display values); it multiplies the material's.
        A painted part is painted from its first piece on."""
        if not self.painted and len(self.bm.faces):
            raise ValueError(self.name + ": paint before adding the first piece")
        self.colour = tuple(colour)
        self.painted = True
        return self

    def use(self, mat):
        if mat not in self.materials:
            self.materials.append(mat)
        self.slot = self.materials.index(mat)
        return self

    def _add(self, build, matrix, bevel=0.0, uv_scale=1.0, smooth=True):
        temp = bmesh.new()
        build(temp)
        if bevel > 0.0:
            bmesh.ops.bevel(temp, geom=list(temp.edges), offset=bevel, segments=2, profile=0.5, affect="EDGES",
                            clamp_overlap=True)
        bmesh.ops.transform(temp, matrix=matrix, verts=temp.verts)
        uv = temp.loops.layers.uv.new("UVMap")
        # Layers merge by name when the piece joins the part, so the colour goes on the piece.
        colour = temp.loops.layers.color.new("Col") if self.painted else None
        # Box-projected coordinates: the texture keeps its scale on every face.
        for face in temp.faces:
            face.material_index = self.slot
            face.smooth = smooth
            n = face.normal
            axis = max(range(3), key=lambda i: abs(n[i]))
            for loop in face.loops:
                p = loop.vert.co
                u, v = [(p.z, p.y), (p.x, p.z), (p.x, p.y)][axis]
                loop[uv].uv = (u * uv_scale, v * uv_scale)
                if colour is not None:
                    loop[colour] = (*self.colour, 1.0)
        mesh = bpy.data.meshes.new("temp")
        temp.to_mesh(mesh)
        temp.free()
        self.bm.from_mesh(mesh)
        bpy.data.meshes.remove(mesh)
        return self

    def box(self, size, position=(0, 0, 0), euler=(0, 0, 0), bevel=0.0, uv_scale=1.0):
        if bevel > 0.0:
            return self._bevelled_box(size, position, euler, bevel, uv_scale)
        return self._add(lambda b: bmesh.ops.create_cube(b, size=1.0), placement(position, euler, size), 0.0, uv_scale,
                         smooth=False)

    def _bevelled_box(self, size, position, euler, bevel, uv_scale):
        def build(b):
            bmesh.ops.create_cube(b, size=1.0)
            bmesh.ops.scale(b, vec=Vector(size), verts=b.verts)
            bmesh.ops.bevel(b, geom=list(b.edges), offset=min(bevel, min(size) * 0.45), segments=2, profile=0.5,
                            affect="EDGES", clamp_overlap=True)
        return self._add(build, placement(position, euler), 0.0, uv_scale)

    def cylinder(self, radius, height, position=(0, 0, 0), euler=(0, 0, 0), segments=16, radius2=None, bevel=0.0,
                 uv_scale=1.0):
        """Along the game's y, centred."""
        r2 = radius if radius2 is None else radius2

        def build(b):
            bmesh.ops.create_cone(b, cap_ends=True, cap_tris=False, segments=segments, radius1=radius, radius2=r2,
                                  depth=height)
            # Blender's cone runs along z; ours along y.
            bmesh.ops.rotate(b, verts=b.verts, cent=(0, 0, 0), matrix=Matrix.Rotation(math.radians(-90), 3, "X"))
            if bevel > 0:
                rims = [e for e in b.edges if len(e.link_faces) == 2 and abs(e.link_faces[0].normal.y) > 0.9
                        or len(e.link_faces) == 2 and abs(e.link_faces[1].normal.y) > 0.9]
                bmesh.ops.bevel(b, geom=rims, offset=bevel, segments=2, profile=0.5, affect="EDGES", clamp_overlap=True)
        return self._add(build, placement(position, euler), 0.0, uv_scale)

    def sphere(self, radius, position=(0, 0, 0), euler=(0, 0, 0), scale=(1, 1, 1), segments=16, rings=8, uv_scale=1.0):
        def build(b):
            bmesh.ops.create_uvsphere(b, u_segments=segments, v_segments=rings, radius=radius)
        return self._add(build, placement(position, euler, scale), 0.0, uv_scale)

    def torus(self, major, minor, position=(0, 0, 0), euler=(0, 0, 0), segments=16, sides=6):
        """Around the game's y."""
        def build(b):
            verts = []
            for i in range(segments):
                a = 2 * math.pi * i / segments
                ring = []
                for j in range(sides):
                    c = 2 * math.pi * j / sides
                    r = major + minor * math.cos(c)
                    ring.append(b.verts.new((r * math.cos(a), minor * math.sin(c), r * math.sin(a))))
                verts.append(ring)
            for i in range(segments):
                for j in range(sides):
                    a, bb = verts[i][j], verts[(i + 1) % segments][j]
                    c, d = verts[(i + 1) % segments][(j + 1) % sides], verts[i][(j + 1) % sides]
                    b.faces.new((a, d, c, bb))
            bmesh.ops.recalc_face_normals(b, faces=b.faces)
        return self._add(build, placement(position, euler), 0.0)

    def lathe(self, profile, position=(0, 0, 0), euler=(0, 0, 0), segments=16, uv_scale=1.0):
        """A surface of revolution about the game's y from (radius, height) points, bottom to top."""
        def build(b):
            rings = []
            for r, h in profile:
                if r <= 1e-6:
                    rings.append([b.verts.new((0, h, 0))])
                    continue
                rings.append([b.verts.new((r * math.cos(2 * math.pi * i / segments), h,
                                           r * math.sin(2 * math.pi * i / segments))) for i in range(segments)])
            for lower, upper in zip(rings, rings[1:]):
                for i in range(segments):
                    j = (i + 1) % segments
                    if len(lower) == 1:
                        b.faces.new((lower[0], upper[j], upper[i]))
                    elif len(upper) == 1:
                        b.faces.new((lower[i], lower[j], upper[0]))
                    else:
                        b.faces.new((lower[i], lower[j], upper[j], upper[i]))
            bmesh.ops.recalc_face_normals(b, faces=b.faces)
        return self._add(build, placement(position, euler), 0.0, uv_scale)

    def loft(self, sections, axis="y", position=(0, 0, 0), euler=(0, 0, 0), segments=16, roundness=4.0, uv_scale=1.0):
        """A rounded tube through cross-sections, closed at both ends. Along y, a section is
        (y, width in x, depth in z, x offset, z offset); along z it is (z, width in x, height in y,
        x offset, y offset). `roundness` 2 gives ellipses, higher values rounded boxes."""
        def ring_point(a, w, d):
            c, s_ = math.cos(a), math.sin(a)
            e = 2.0 / roundness
            return (w / 2 * math.copysign(abs(c) ** e, c), d / 2 * math.copysign(abs(s_) ** e, s_))

        def build(b):
            rings = []
            for section in sections:
                t, w, d = section[:3]
                ox = section[3] if len(section) > 3 else 0.0
                oy = section[4] if len(section) > 4 else 0.0
                ring = []
                for i in range(segments):
                    x, q = ring_point(2 * math.pi * i / segments, w, d)
                    ring.append(b.verts.new((x + ox, t, q + oy) if axis == "y" else (x + ox, q + oy, t)))
                rings.append(ring)
            for lower, upper in zip(rings, rings[1:]):
                for i in range(segments):
                    j = (i + 1) % segments
                    b.faces.new((lower[i], lower[j], upper[j], upper[i]))
            b.faces.new(rings[0])
            b.faces.new(list(reversed(rings[-1])))
            bmesh.ops.recalc_face_normals(b, faces=b.faces)
        return self._add(build, placement(position, euler), 0.0, uv_scale)

    def limb(self, a, b, r1, r2=None, segments=8):
        """A tapered round limb from point a to point b, with a ball at each end."""
        a, b = Vector(a), Vector(b)
        d = b - a
        r2 = r1 if r2 is None else r2
        turn = Vector((0, 1, 0)).rotation_difference(d.normalized()).to_matrix().to_4x4()
        matrix = Matrix.Translation((a + b) / 2) @ turn

        def build(bm):
            bmesh.ops.create_cone(bm, cap_ends=False, segments=segments, radius1=r1, radius2=r2, depth=d.length)
            bmesh.ops.rotate(bm, verts=bm.verts, cent=(0, 0, 0), matrix=Matrix.Rotation(math.radians(-90), 3, "X"))
        self._add(build, matrix, 0.0)
        self.sphere(r1, tuple(a), segments=segments, rings=3)
        return self.sphere(r2, tuple(b), segments=segments, rings=3)

    def finish(self, parent=None, origin=(0, 0, 0), euler=None):
        """The Blender object with its origin at `origin` (game axes, absolute), under `parent`
        (itself unturned); with `euler`, the node rests turned so, the parts being built as it
        shows then."""
        bmesh.ops.translate(self.bm, vec=-Vector(origin), verts=self.bm.verts)
        if euler is not None:
            bmesh.ops.transform(self.bm, matrix=rotation(euler).inverted(), verts=self.bm.verts)
        bmesh.ops.transform(self.bm, matrix=GAME_TO_BLENDER, verts=self.bm.verts)
        # The axis change mirrors, which turns every face inside out: turn them back.
        bmesh.ops.reverse_faces(self.bm, faces=self.bm.faces)
        bmesh.ops.remove_doubles(self.bm, verts=self.bm.verts, dist=1e-5)
        mesh = bpy.data.meshes.new(self.name)
        self.bm.to_mesh(mesh)
        self.bm.free()
        if self.painted:
            # This exporter reads corner colours by vertex index: hand it colours per vertex.
            corner = mesh.color_attributes["Col"]
            values = [None] * len(mesh.vertices)
            for loop in mesh.loops:
                values[loop.vertex_index] = tuple(corner.data[loop.index].color)
            mesh.color_attributes.remove(corner)
            point = mesh.color_attributes.new(name="Col", type="BYTE_COLOR", domain="POINT")
            for i, value in enumerate(values):
                point.data[i].color = value or (1.0, 1.0, 1.0, 1.0)
        mesh.use_auto_smooth = True
        mesh.auto_smooth_angle = math.radians(40)
        for m in self.materials:
            mesh.materials.append(m)
        obj = _place(bpy.data.objects.new(self.name, mesh), parent, origin)
        if euler is not None:
            turn = GAME_TO_BLENDER @ rotation(euler) @ GAME_TO_BLENDER.inverted()
            obj.rotation_mode = "QUATERNION"
            obj.rotation_quaternion = turn.to_quaternion()
        return obj


_origins = {}


def _place(obj, parent, origin):
    bpy.context.scene.collection.objects.link(obj)
    _origins[obj.name] = Vector(origin)
    relative = Vector(origin) - (_origins[parent.name] if parent is not None else Vector((0, 0, 0)))
    obj.parent = parent
    obj.location = (GAME_TO_BLENDER @ Vector((*relative, 1.0))).xyz
    return obj


def empty(name, parent=None, origin=(0, 0, 0)):
    return _place(bpy.data.objects.new(name, None), parent, origin)


# --- animation ------------------------------------------------------------------------------

FPS = 25  # every clip length is a whole number of frames at this rate


def animate(obj, clip, poses):
    """Keys `obj` once per frame from `poses` (one (position, rotation, scale) per frame at FPS, in
    the game's axes and its parent's space; rotation a 3x3 matrix; None leaves that one) in an
    action on the NLA track `clip`, which the exporter turns into the glTF animation of that name.
    The object is left at rest, so the file's nodes keep the pose they were built in."""
    # Quaternion keys only count in quaternion mode, so the object stays in it.
    if obj.rotation_mode != "QUATERNION":
        obj.rotation_quaternion = obj.rotation_euler.to_quaternion()
        obj.rotation_mode = "QUATERNION"
    rest = (obj.location.copy(), obj.rotation_quaternion.copy(), obj.scale.copy())
    to_blender = GAME_TO_BLENDER.to_3x3()
    action = bpy.data.actions.new(obj.name + "_" + clip)
    if obj.animation_data is None:
        obj.animation_data_create()
    obj.animation_data.action = action
    previous = None
    for frame, (position, turn, scale) in enumerate(poses):
        if position is not None:
            obj.location = to_blender @ Vector(position)
            obj.keyframe_insert("location", frame=frame)
        if turn is not None:
            q = (to_blender @ turn @ to_blender.inverted()).to_quaternion()
            if previous is not None:
                q.make_compatible(previous)  # no flip to the far side between keys
            previous = q
            obj.rotation_quaternion = q
            obj.keyframe_insert("rotation_quaternion", frame=frame)
        if scale is not None:
            obj.scale = (scale[0], scale[2], scale[1])  # game y is Blender z
            obj.keyframe_insert("scale", frame=frame)
    for curve in action.fcurves:
        for key in curve.keyframe_points:
            key.interpolation = "LINEAR"
    obj.animation_data.action = None
    track = obj.animation_data.nla_tracks.new()
    track.name = clip
    track.strips.new(clip, 0, action)
    track.mute = True  # the rest pose stays what the file's nodes hold
    obj.location, obj.rotation_quaternion, obj.scale = rest


def export(name, animations=False, texcoords=True):
    os.makedirs(MODELS, exist_ok=True)
    path = os.path.join(MODELS, name + ".glb")
    bpy.context.scene.render.fps = FPS
    bpy.ops.export_scene.gltf(filepath=path, export_format="GLB", export_image_format="AUTO",
                              export_keep_originals=True, export_texcoords=texcoords, export_normals=True,
                              export_colors=True, export_materials="EXPORT", export_animations=animations,
                              export_frame_range=False, export_force_sampling=True, export_nla_strips=True,
                              export_cameras=False, export_lights=False, export_yup=True, export_apply=True)
    _point_images_at_texture_files(path)
    print("wrote", path, os.path.getsize(path), "bytes")


def _point_images_at_texture_files(path):
    """Pictures stay in Assets/Textures, shared by every model: drop the embedded copies."""
    with open(path, "rb") as f:
        data = f.read()
    json_length = struct.unpack("<I", data[12:16])[0]
    doc = json.loads(data[20:20 + json_length])
    binary = data[20 + json_length + 8:]
    dropped = set()
    for image in doc.get("images", []):
        if "uri" in image and "bufferView" in image:
            dropped.add(image.pop("bufferView"))
            image.pop("mimeType", None)
    for m in doc.get("materials", []):
        m.pop("doubleSided", None)
        if m.get("name") in _factors:
            m.setdefault("pbrMetallicRoughness", {})["baseColorFactor"] = _factors[m["name"]]
    views, remap, packed = [], {}, bytearray()
    for index, view in enumerate(doc.get("bufferViews", [])):
        if index in dropped:
            continue
        chunk = binary[view.get("byteOffset", 0):view.get("byteOffset", 0) + view["byteLength"]]
        while len(packed) % 4:
            packed += b"\0"
        view["byteOffset"] = len(packed)
        packed += chunk
        remap[index] = len(views)
        views.append(view)
    while len(packed) % 4:
        packed += b"\0"
    doc["bufferViews"] = views
    for accessor in doc.get("accessors", []):
        if "bufferView" in accessor:
            accessor["bufferView"] = remap[accessor["bufferView"]]
    doc["buffers"] = [{"byteLength": len(packed)}]
    text = json.dumps(doc, separators=(",", ":")).encode()
    text += b" " * (-len(text) % 4)
    out = struct.pack("<III", 0x46546C67, 2, 12 + 8 + len(text) + 8 + len(packed))
    out += struct.pack("<II", len(text), 0x4E4F534A) + text + struct.pack("<II", len(packed), 0x004E4942) + bytes(packed)
    with open(path, "wb") as f:
        f.write(out)
