# The five enemies, seated, facing +z (the scene turns them to the player). Each is a root
# "Enemy_<Name>" holding "Enemy_<Name>_Body" (torso and arms, its origin where the animation moves
# the body: 0.45 above the root) with "Enemy_<Name>_Head" (0.6 above the body), and table props
# beside the hands in "Enemy_<Name>_Props". The root sits 0.32 above the floor: the hips on the
# chair at 0.15, the table top at 0.44, its near edge at z 0.4, the face about 1.05 up.
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import artkit as k

BODY = (0, 0.45, 0)
HEAD = (0, 1.05, 0)
SKIN = (0.78, 0.62, 0.52)
DARK = (0.06, 0.05, 0.05)
GOLD = (0.95, 0.75, 0.3)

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
    head.finish(b, origin=HEAD)
    if props is not None:
        props.finish(root, origin=(0, 0.44, 0.45))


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
finish("Gatekeeper", body, head)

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
finish("Magician", body, head)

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
finish("Merchant", body, head, props)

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
props.use(glow).paint((1.0, 1.0, 1.0))
props.sphere(0.013, (-0.3, 0.6, 0.45), scale=(1.0, 1.8, 1.0), segments=8, rings=5)  # flame
finish("DemonPriest", body, head, props)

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
finish("TwoFaced", body, head)

k.export("Enemies", texcoords=False)
