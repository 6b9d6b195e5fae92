# The five enemies, seated, facing +z (the scene turns them to the player). Each is a root
# "Enemy_<Name>" holding "Enemy_<Name>_Body" (torso and arms, its origin where the animation moves
# the body: 0.45 above the root) with "Enemy_<Name>_Head" (0.6 above the body), and table props
# beside the hands in "Enemy_<Name>_Props". The root sits 0.32 above the floor: the hips on the
# chair at 0.15, the table top at 0.44, its near edge at z 0.4, the face about 1.05 up. Each enemy
# also has its animations "Enemy_<Name>_Idle", "_Hit" and "_Die" (see the motions below), which
# the game plays on its body and head.
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import artkit as k
from mathutils import Vector

BODY = (0, 0.45, 0)
HEAD = (0, 1.05, 0)
SKIN = (0.78, 0.62, 0.52)
DARK = (0.06, 0.05, 0.05)
GOLD = (0.95, 0.75, 0.3)
PROPS = (0, 0.44, 0.45)
WICK = (-0.3, 0.585, 0.45)  # the priest's candle flame grows from here

k.reset()
cloth = k.material("Enemy Cloth", (1.0, 1.0, 1.0), roughness=0.85)
glow = k.material("Enemy Glow", (1.0, 0.75, 0.3), roughness=0.5, emission=(1.0, 0.6, 0.15))


def torso(p, coat, shoulders, depth, belly=1.0):
    p.paint(coat)
    p.loft([(0.12, 0.34 * belly, 0.26 * belly, 0, -0.02), (0.32, 0.38 * belly, 0.3 * belly, 0, 0.0),
            (0.55, 0.36 * belly, 0.28 * belly, 0, 0.0), (0.75, shoulders, depth, 0, -0.01),
            (0.86, shoulders * 0.8, depth * 0.8, 0, -0.02), (0.92, 0.12, 0.11, 0, 0.0), (0.96, 0.1, 0.1, 0, 0.0)],
           segments=12, roundness=2.6)


def arms(p, sleeve, hand, shoulders, hand_x=0.17, elbow_out=0.06):
    for side in (-1, 1):
        sx = side * (shoulders / 2 - 0.03)
        elbow = (side * (shoulders / 2 + elbow_out), 0.56, 0.24)
        wrist = (side * hand_x, 0.47, 0.46)
        p.paint(sleeve)
        p.limb((sx, 0.8, 0.0), elbow, 0.055, 0.048)
        p.limb(elbow, wrist, 0.046, 0.038)
        p.paint(hand)
        p.sphere(0.045, (side * hand_x, 0.465, 0.51), scale=(1.0, 0.55, 1.3), segments=8, rings=4)
        p.sphere(0.018, (side * (hand_x - 0.04), 0.47, 0.5), segments=6, rings=3)  # thumb


def face(p, skin, eyes=DARK, width=1.0, length=1.0):
    p.paint(skin)
    p.sphere(0.115, HEAD, scale=(width, length, 0.95), segments=12, rings=7)
    p.limb((0, 0.88, 0), (0, 0.97, 0.0), 0.05)  # neck
    p.sphere(0.022, (0, 1.04, 0.107), scale=(0.8, 1.0, 1.0), segments=6, rings=4)  # nose
    p.sphere(0.02, (-0.115 * width, 1.05, 0.0), scale=(0.5, 1.0, 1.0), segments=6, rings=3)  # ears
    p.sphere(0.02, (0.115 * width, 1.05, 0.0), scale=(0.5, 1.0, 1.0), segments=6, rings=3)
    p.paint(eyes)
    for side in (-1, 1):
        p.sphere(0.014, (side * 0.04 * width, 1.075, 0.098), segments=6, rings=4)
    p.paint(DARK)
    for side in (-1, 1):  # brows
        p.box((0.04 * width, 0.008, 0.012), (side * 0.042 * width, 1.1, 0.103), (0, 0, side * -8))


def mouth(p, colour, curve):
    """A mouth of three dashes; curve > 0 smiles, < 0 frowns."""
    p.paint(colour)
    for i, x in enumerate((-0.025, 0.0, 0.025)):
        y = 0.995 + (abs(x) * curve * 1.2 if i != 1 else 0.0)
        p.box((0.024, 0.007, 0.01), (x, y, 0.1), (0, 0, math.copysign(curve * 25, x) if x else 0))


def finish(name, body, head, props=None):
    root = k.empty("Enemy_" + name)
    b = body.finish(root, origin=BODY)
    h = head.finish(b, origin=HEAD)
    p = props.finish(root, origin=PROPS) if props is not None else None
    return b, h, p


def parts(name):
    return (k.Part("Enemy_%s_Body" % name).use(cloth), k.Part("Enemy_%s_Head" % name).use(cloth))


# 1. The keeper: heavy-set, a long olive coat and a flat cap, keys at the belt.
body, head = parts("Gatekeeper")
olive = (0.36, 0.38, 0.2)
torso(body, olive, 0.56, 0.34, belly=1.15)
body.paint((0.2, 0.14, 0.08))
body.loft([(0.44, 0.42, 0.34, 0, 0.0), (0.5, 0.42, 0.34, 0, 0.0)], segments=12, roundness=2.6)  # belt
body.paint((0.85, 0.7, 0.3))
body.box((0.05, 0.04, 0.01), (0, 0.47, 0.172))  # buckle
body.torus(0.03, 0.004, (0.2, 0.43, 0.14), (90, 20, 0), segments=12, sides=4)  # key ring
for i, angle in enumerate((-20, 5, 30)):
    body.box((0.008, 0.05, 0.004), (0.2 + 0.012 * (i - 1), 0.39, 0.15), (0, 20, angle))
body.paint((0.3, 0.32, 0.17))
for y in (0.58, 0.68):  # coat buttons
    body.sphere(0.012, (0, y, 0.16), segments=6, rings=4)
arms(body, olive, SKIN, 0.56, hand_x=0.19, elbow_out=0.07)
face(head, SKIN, width=1.12)
mouth(head, (0.4, 0.2, 0.18), -0.3)
head.paint((0.25, 0.16, 0.1))
head.box((0.09, 0.02, 0.02), (0, 1.018, 0.105), bevel=0.006)  # moustache
head.paint((0.3, 0.31, 0.18))
head.cylinder(0.13, 0.05, (0, 1.15, -0.005), segments=16, radius2=0.125, bevel=0.01)  # cap
head.box((0.2, 0.012, 0.08), (0, 1.128, 0.12), (-8, 0, 0), bevel=0.005)  # peak
gatekeeper = finish("Gatekeeper", body, head)

# 2. The magician: thin, a cape with a high collar, a top hat, white gloves.
body, head = parts("Magician")
purple = (0.32, 0.1, 0.42)
torso(body, (0.12, 0.1, 0.14), 0.36, 0.22, belly=0.8)
body.paint(purple)
body.loft([(0.2, 0.62, 0.34, 0, -0.08), (0.5, 0.56, 0.3, 0, -0.07), (0.78, 0.46, 0.28, 0, -0.04),
           (0.86, 0.3, 0.22, 0, -0.03)], segments=16, roundness=2.2)  # cape
body.paint((0.55, 0.12, 0.16))
body.loft([(0.86, 0.3, 0.24, 0, -0.05), (1.02, 0.36, 0.26, 0, -0.09)], segments=14, roundness=2.0)  # collar
body.paint((0.95, 0.95, 0.92))
body.box((0.06, 0.18, 0.01), (0, 0.72, 0.11))  # shirt front
arms(body, purple, (0.95, 0.95, 0.93), 0.36, hand_x=0.15, elbow_out=0.04)
face(head, (0.84, 0.76, 0.7), width=0.88, length=1.18)
mouth(head, (0.35, 0.1, 0.12), 0.5)
head.paint((0.1, 0.08, 0.08))
head.box((0.03, 0.05, 0.03), (0, 0.95, 0.09), (-10, 0, 0), bevel=0.008)  # goatee
head.paint((0.08, 0.07, 0.09))
head.cylinder(0.15, 0.012, (0, 1.17, 0), segments=18, bevel=0.004)  # brim
head.cylinder(0.09, 0.2, (0, 1.28, 0), segments=16, radius2=0.095, bevel=0.006)
head.paint((0.7, 0.08, 0.12))
head.cylinder(0.0915, 0.03, (0, 1.195, 0), segments=16)  # band
magician = finish("Magician", body, head)

# 3. The merchant: round, a fur collar and rings, coins by his hands.
body, head = parts("Merchant")
brown = (0.5, 0.32, 0.12)
torso(body, brown, 0.5, 0.34, belly=1.45)
body.paint((0.85, 0.62, 0.2))
for y in (0.4, 0.52, 0.64):
    body.sphere(0.014, (0, y, 0.25), segments=6, rings=4)
body.paint((0.78, 0.68, 0.52))
body.torus(0.15, 0.05, (0, 0.86, -0.01), segments=16, sides=8)  # fur collar
arms(body, brown, SKIN, 0.5, hand_x=0.2, elbow_out=0.1)
body.paint(GOLD)
for side in (-1, 1):
    body.torus(0.014, 0.005, (side * 0.2, 0.47, 0.56), (90, 0, 0), segments=10, sides=4)  # rings
face(head, (0.86, 0.64, 0.52), width=1.2, length=0.95)
mouth(head, (0.5, 0.2, 0.18), 0.6)
head.paint((0.2, 0.12, 0.06))
head.box((0.12, 0.018, 0.02), (0, 1.02, 0.108), (0, 0, 0), bevel=0.006)
head.paint((0.4, 0.25, 0.1))
head.cylinder(0.1, 0.07, (0, 1.18, -0.01), segments=16, radius2=0.08, bevel=0.01)  # round cap
props = k.Part("Enemy_Merchant_Props").use(cloth).paint(GOLD)
for x, z, n in ((-0.05, 0.44, 4), (0.06, 0.47, 2), (0.0, 0.52, 3)):
    for i in range(n):
        props.cylinder(0.018, 0.005, (x, 0.445 + 0.0055 * i, z), segments=12)
merchant = finish("Merchant", body, head, props)

# 4. The demon priest: a hooded red robe, horns through the hood, a candle beside him.
body, head = parts("DemonPriest")
red = (0.42, 0.06, 0.05)
torso(body, red, 0.48, 0.3)
body.paint((0.85, 0.7, 0.3))
body.box((0.02, 0.14, 0.01), (0, 0.64, 0.16))  # stole
body.box((0.07, 0.02, 0.01), (0, 0.68, 0.165))
arms(body, red, (0.62, 0.46, 0.42), 0.48, hand_x=0.13)
face(head, (0.62, 0.46, 0.42), eyes=(1.0, 0.8, 0.3), width=0.95)
head.use(glow).paint((1.0, 1.0, 1.0))
for side in (-1, 1):
    head.sphere(0.009, (side * 0.038, 1.075, 0.107), segments=8, rings=4)
head.use(cloth)
mouth(head, (0.2, 0.04, 0.04), -0.2)
head.paint((0.32, 0.04, 0.04))
head.sphere(0.16, (0, 1.07, -0.045), scale=(1.0, 1.12, 0.95), segments=12, rings=7)  # hood
head.cone = None
head.cylinder(0.11, 0.12, (0, 1.22, -0.1), (-30, 0, 0), segments=12, radius2=0.0)  # the hood's peak
head.paint((0.9, 0.85, 0.75))
for side in (-1, 1):
    head.cylinder(0.022, 0.11, (side * 0.12, 1.2, 0.0), (0, 0, side * -35), segments=8, radius2=0.002)  # horns
props = k.Part("Enemy_DemonPriest_Props").use(cloth).paint((0.9, 0.86, 0.72))
props.cylinder(0.02, 0.14, (-0.3, 0.51, 0.45), segments=12)  # candle
props.paint((0.6, 0.5, 0.3))
props.cylinder(0.045, 0.012, (-0.3, 0.446, 0.45), segments=14, bevel=0.003)  # dish
flame = k.Part("Enemy_DemonPriest_Flame").use(glow).paint((1.0, 1.0, 1.0))
flame.sphere(0.013, (-0.3, 0.6, 0.45), scale=(1.0, 1.8, 1.0), segments=8, rings=5)
priest = finish("DemonPriest", body, head, props)
priest_flame = flame.finish(priest[2], origin=WICK)  # its own node: it flickers, gutters and dies

# 5. The two-faced: a black and white suit, a mask split down the middle, two expressions.
body, head = parts("TwoFaced")
torso(body, (0.08, 0.08, 0.09), 0.46, 0.28)
body.paint((0.92, 0.92, 0.9))
body.box((0.16, 0.26, 0.01), (0, 0.7, 0.135))  # shirt
body.paint((0.7, 0.08, 0.1))
body.box((0.07, 0.03, 0.02), (0, 0.84, 0.14), bevel=0.006)  # bow tie
arms(body, (0.08, 0.08, 0.09), (0.92, 0.92, 0.9), 0.46, hand_x=0.16)
face(head, SKIN)
for side, colour, ink in ((-1, (0.95, 0.95, 0.93), DARK), (1, (0.05, 0.05, 0.06), (0.95, 0.95, 0.93))):
    head.paint(colour)
    head.sphere(0.122, (side * 0.03, 1.05, 0.004), scale=(0.75, 1.0, 0.97), segments=12, rings=7)
    head.box((0.003, 0.24, 0.02), (side * 0.0015, 1.05, 0.114))  # the seam
    head.paint(ink)
    head.sphere(0.016, (side * 0.042, 1.075, 0.113), segments=8, rings=5)  # eye holes
    head.box((0.045, 0.008, 0.012), (side * 0.042, 1.105, 0.116), (0, 0, side * (12 if side > 0 else -12)))
    curve = 0.8 if side < 0 else -0.8
    for x in (0.018, 0.04, 0.06):  # half a mouth: a smile on the white, a frown on the black
        y = 0.995 + curve * (x - 0.018) * 0.6
        head.box((0.022, 0.008, 0.012), (side * x, y, 0.116), (0, 0, side * curve * 22))
two_faced = finish("TwoFaced", body, head)


# --- motions ----------------------------------------------------------------------------------
# Each enemy gets "Enemy_<Name>_Idle" (a seamless loop that starts and ends at rest), "_Hit" (a
# flinch back to rest) and "_Die" (a slump held on its last frame), keyed on every frame. A pose is
# the body's turn about the hips and shift, and the head's turn about the top of the neck, in the
# enemy's own axes (x right, y up, z towards the player; +x pitch leans towards the player).
HIPS = Vector((0, 0.2, -0.02))
NECK = Vector((0, -0.11, -0.02))  # below the head's origin, which is the middle of the face
HEAD_IN_BODY = Vector(HEAD) - Vector(BODY)
HAND_Y, HAND_Z = 0.465, 0.51


def turn(euler):
    return k.rotation(euler).to_3x3()


def ease(a):
    return 0.5 - 0.5 * math.cos(math.pi * min(max(a, 0.0), 1.0))


def keyed(*keys):
    """A pose through timed keys, eased between them and held after the last; a key names only
    what it moves, the rest being at rest there."""
    fields = {"body": (0, 0, 0), "shift": (0, 0, 0), "head": (0, 0, 0), "flame": (1, 1, 1)}

    def value(key, name):
        return key[1].get(name, fields[name])

    def pose(t):
        out = {}
        for name in fields:
            if t >= keys[-1][0]:
                out[name] = value(keys[-1], name)
                continue
            i = max(j for j in range(len(keys)) if keys[j][0] <= t)
            (t0, _), (t1, _) = keys[i], keys[i + 1]
            a = ease((t - t0) / (t1 - t0))
            v0, v1 = value(keys[i], name), value(keys[i + 1], name)
            out[name] = tuple(x0 + (x1 - x0) * a for x0, x1 in zip(v0, v1))
        return out
    return pose


def wave(t, length, cycles=1, phase=0.0):
    """sin over a loop of `length`: whole cycles, so the loop meets itself."""
    return math.sin(2 * math.pi * cycles * t / length + phase)


def breath(t, length, cycles=1):
    """0 at the loop's start, 1 at the top of each breath."""
    return 0.5 - 0.5 * math.cos(2 * math.pi * cycles * t / length)


def body_placement(pose, hand_x):
    """The body's position in the root and its turn; a lean towards the player would push the
    hands into the table, so the body rises until they rest on it."""
    r = turn(pose["body"])
    position = HIPS + r @ (Vector(BODY) - HIPS) + Vector(pose["shift"])
    low = min((position + r @ (Vector((side * hand_x, HAND_Y, HAND_Z)) - Vector(BODY))).y for side in (-1, 1))
    if low < HAND_Y - 0.005:
        position.y += HAND_Y - 0.005 - low
    return position, r


def head_placement(pose):
    r = turn(pose["head"])
    return HEAD_IN_BODY + NECK - r @ NECK, r


def author(name, parts, hand_x, clips, flame=None):
    body, head, _ = parts
    for clip, (length, pose) in clips.items():
        frames = [pose(f / k.FPS) for f in range(round(length * k.FPS) + 1)]
        placed = [body_placement(p, hand_x) for p in frames]
        turned = [head_placement(p) for p in frames]
        full = "Enemy_%s_%s" % (name, clip)
        k.animate(body, full, [(pos, r, None) for pos, r in placed])
        k.animate(head, full, [(pos, r, None) for pos, r in turned])
        if flame is not None:
            k.animate(flame, full, [(None, None, p["flame"]) for p in frames])
        report(full, placed, turned, hand_x)


def report(clip, placed, turned, hand_x):
    """The extremes of a clip, for checking it against the table and the chair."""
    hands, heads, leans = [], [], []
    for (bp, br), (hp, hr) in zip(placed, turned):
        hands.append(min((bp + br @ (Vector((s * hand_x, HAND_Y, HAND_Z)) - Vector(BODY))).y for s in (-1, 1)))
        face = bp + br @ hp
        heads.append(face)
        leans.append(math.degrees((br @ hr @ Vector((0, 0, 1))).angle(Vector((0, 0, 1)))))
    end = heads[-1]
    print("motion %-26s hands y %.3f..%.3f  face y %.3f..%.3f z %.3f..%.3f  face turned up to %4.1f deg, "
          "ends at %4.1f" % (clip, min(hands), max(hands), min(h.y for h in heads), max(h.y for h in heads),
                             min(h.z for h in heads), max(h.z for h in heads), max(leans), leans[-1]))


# The keeper: heavy and slow. He breathes deep and watches the table from side to side; a shot
# barely rocks him but snaps his head back; he dies sliding down in the chair, chin on his chest.
author("Gatekeeper", gatekeeper, 0.19, {
    "Idle": (4.0, lambda t: {"shift": (0, 0.014 * breath(t, 4.0), 0), "body": (-1.2 * breath(t, 4.0), 0, 0),
                             "head": (-2.0 * breath(t, 4.0), 6.0 * wave(t, 4.0), 0)}),
    "Hit": (0.4, keyed((0.0, {}),
                       (0.06, {"body": (-6, 0, 0), "shift": (0, 0, -0.02), "head": (-16, 4, 0)}),
                       (0.15, {"body": (-4, 0, 0), "shift": (0, 0, -0.01), "head": (-10, -7, 0)}),
                       (0.25, {"body": (-1, 0, 0), "head": (-4, 5, 0)}),
                       (0.4, {}))),
    "Die": (1.0, keyed((0.0, {}),
                       (0.12, {"body": (-10, 0, 0), "shift": (0, 0, -0.02), "head": (-22, 0, 0)}),
                       (0.35, {"body": (-5, 0, 2), "head": (-6, 0, 4)}),
                       (0.7, {"body": (-10, 0, 5), "shift": (0, -0.07, 0.05), "head": (38, 4, 10)}),
                       (0.85, {"body": (-11, 0, 6), "shift": (0, -0.08, 0.05), "head": (46, 6, 12)}),
                       (1.0, {"body": (-11, 0, 6), "shift": (0, -0.08, 0.05), "head": (42, 6, 12)}))),
})

# The magician: a showman's sway, the head tilting against it; a shot twists him away like a
# dodge; he dies thrown back, then folds sideways with his head on his shoulder, the hat askew.
author("Magician", magician, 0.15, {
    "Idle": (3.2, lambda t: {"shift": (0.01 * wave(t, 3.2), 0.008 * breath(t, 3.2, 2), 0),
                             "body": (0, 0, 2.0 * wave(t, 3.2)),
                             "head": (-2.0 * breath(t, 3.2, 2), 2.0 * wave(t, 3.2, 2), -4.0 * wave(t, 3.2))}),
    "Hit": (0.4, keyed((0.0, {}),
                       (0.07, {"body": (-5, -12, 5), "shift": (0, 0, -0.02), "head": (-8, -20, 14)}),
                       (0.2, {"body": (-3, -8, 3), "shift": (0, 0, -0.01), "head": (-4, -12, 8)}),
                       (0.4, {}))),
    "Die": (1.0, keyed((0.0, {}),
                       (0.1, {"body": (-12, -8, 0), "shift": (0, 0, -0.02), "head": (-25, 0, 0)}),
                       (0.4, {"body": (-6, -10, -6), "head": (-10, 0, -20)}),
                       (0.75, {"body": (-6, -4, 14), "shift": (0.03, -0.06, 0.03), "head": (12, -10, 38)}),
                       (0.88, {"body": (-6, -4, 13), "shift": (0.03, -0.06, 0.03), "head": (14, -10, 43)}),
                       (1.0, {"body": (-6, -4, 13), "shift": (0.03, -0.06, 0.03), "head": (14, -10, 40)}))),
})

# The merchant: a greedy chuckle that bobs his belly; a shot makes him jump in fright; he dies
# falling back into the chair, his head thrown back.
author("Merchant", merchant, 0.2, {
    "Idle": (2.4, lambda t: {"shift": (0, 0.008 * breath(t, 2.4) + 0.005 * abs(wave(t, 2.4, 4)), 0),
                             "body": (0, 0, 1.5 * wave(t, 2.4)),
                             "head": (-2.0 * breath(t, 2.4) + 2.0 * abs(wave(t, 2.4, 4)), 0, -2.0 * wave(t, 2.4))}),
    "Hit": (0.4, keyed((0.0, {}),
                       (0.06, {"body": (-7, 0, 0), "shift": (0, 0.035, -0.015), "head": (-14, 0, 0)}),
                       (0.16, {"body": (-2, 0, 0), "shift": (0, -0.01, 0), "head": (6, 0, 0)}),
                       (0.26, {"shift": (0, 0.008, 0), "head": (-3, 0, 0)}),
                       (0.4, {}))),
    "Die": (1.0, keyed((0.0, {}),
                       (0.12, {"body": (-8, 0, 0), "shift": (0, 0.03, -0.01), "head": (-18, 0, 0)}),
                       (0.45, {"body": (-10, 0, 0), "shift": (0, -0.03, 0), "head": (-25, 0, 0)}),
                       (0.8, {"body": (-14, 0, -5), "shift": (0, -0.07, 0.04), "head": (-38, 0, -8)}),
                       (0.9, {"body": (-14, 0, -5), "shift": (0, -0.07, 0.04), "head": (-42, 0, -9)}),
                       (1.0, {"body": (-14, 0, -5), "shift": (0, -0.07, 0.04), "head": (-40, 0, -10)}))),
})

# The demon priest: leans slowly in and out, his head tilting like a hunter's while the candle
# flickers; a shot jerks him back and he lunges forward, the flame guttering; he dies with the
# head thrown back, then bows forward over the table as the candle goes out.
author("DemonPriest", priest, 0.13, {
    "Idle": (4.8, lambda t: {"shift": (0, 0.01 * breath(t, 4.8), 0), "body": (3.0 * wave(t, 4.8), 0, 0),
                             "head": (-2.5 * wave(t, 4.8), 0, 6.0 * wave(t, 4.8, 1, 0.8) - 6.0 * math.sin(0.8)),
                             "flame": (1 - 0.08 * wave(t, 4.8, 7), 1 + 0.18 * wave(t, 4.8, 5) + 0.1 * wave(t, 4.8, 11),
                                       1 - 0.08 * wave(t, 4.8, 7))}),
    "Hit": (0.4, keyed((0.0, {}),
                       (0.05, {"body": (-8, 0, 0), "shift": (0, 0, -0.02), "head": (-15, 0, 8), "flame": (0.7, 0.4, 0.7)}),
                       (0.16, {"body": (5, 0, 0), "head": (8, 0, -4), "flame": (1.1, 1.3, 1.1)}),
                       (0.28, {"body": (2, 0, 0), "head": (2, 0, 0), "flame": (1, 0.9, 1)}),
                       (0.4, {}))),
    "Die": (1.0, keyed((0.0, {}),
                       (0.15, {"body": (-12, 0, 0), "shift": (0, 0, -0.02), "head": (-30, 0, 0), "flame": (1.2, 1.5, 1.2)}),
                       (0.45, {"body": (-2, 0, 0), "head": (-5, 0, 0), "flame": (0.8, 0.6, 0.8)}),
                       (0.75, {"body": (7, 0, 4), "shift": (0, -0.03, 0), "head": (40, 0, -8), "flame": (0.4, 0.15, 0.4)}),
                       (1.0, {"body": (7, 0, 4), "shift": (0, -0.03, 0), "head": (45, 0, -8), "flame": (0.05, 0.02, 0.05)}))),
}, flame=priest_flame)

# The two-faced: the head turns slowly to show one half and then the other; a shot whips it round
# to the dark side; he dies like a puppet whose strings are cut, dropping with the head on one side.
author("TwoFaced", two_faced, 0.16, {
    "Idle": (3.2, lambda t: {"shift": (0, 0.008 * breath(t, 3.2, 2), 0), "body": (0, -2.0 * wave(t, 3.2), 0),
                             "head": (-1.5 * breath(t, 3.2, 2), 10.0 * wave(t, 3.2), 4.0 * wave(t, 3.2))}),
    "Hit": (0.4, keyed((0.0, {}),
                       (0.06, {"body": (-6, 6, 0), "shift": (0, 0, -0.02), "head": (-10, 32, -10)}),
                       (0.18, {"body": (-3, 4, 0), "shift": (0, 0, -0.01), "head": (-4, 22, -6)}),
                       (0.4, {}))),
    "Die": (1.0, keyed((0.0, {}),
                       (0.1, {"body": (-6, 0, 0), "shift": (0, 0, -0.01), "head": (-12, -15, 0)}),
                       (0.3, {"body": (-8, 0, -6), "shift": (0, -0.09, 0.04), "head": (20, 25, 45)}),
                       (0.42, {"body": (-8, 0, -6), "shift": (0, -0.1, 0.04), "head": (22, 25, 52)}),
                       (0.6, {"body": (-8, 0, -6), "shift": (0, -0.095, 0.04), "head": (20, 25, 48)}),
                       (1.0, {"body": (-8, 0, -6), "shift": (0, -0.095, 0.04), "head": (20, 25, 48)}))),
})

k.export("Enemies", animations=True, texcoords=False)
