# The nine usable items, each standing on its origin, about a hand's width, saying what it does.
# One material, colours on the vertices (the scene gives them the dissolving shader).
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import artkit as k

GLASS = (0.75, 0.82, 0.85)
CORK = (0.62, 0.45, 0.28)
STEEL = (0.72, 0.74, 0.78)
BRASS = (0.88, 0.68, 0.32)
WHITE = (0.95, 0.94, 0.9)
LEATHER = (0.42, 0.27, 0.15)

k.reset()
paint = k.material("Item", (1.0, 1.0, 1.0), metallic=0.2, roughness=0.45)


def item(name):
    return k.Part(name).use(paint)


# Healing tonic: a round flask of red cordial, a cork and a white cross.
p = item("Item_HealingTonic").paint((0.8, 0.12, 0.16))
p.sphere(0.04, (0, 0.04, 0), segments=12, rings=7)
p.paint(GLASS)
p.cylinder(0.014, 0.04, (0, 0.09, 0), segments=10)
p.paint(CORK)
p.cylinder(0.016, 0.016, (0, 0.115, 0), segments=10)
p.paint(WHITE)
p.box((0.03, 0.009, 0.004), (0, 0.045, -0.04))
p.box((0.009, 0.03, 0.004), (0, 0.045, -0.04))
p.finish()

# Sharpened slug: a big pointed bullet on a brass collar.
p = item("Item_SharpenedSlug").paint(STEEL)
p.lathe([(0.0, 0.0), (0.026, 0.0), (0.026, 0.05), (0.022, 0.08), (0.012, 0.11), (0.0, 0.13)], segments=12)
p.paint(BRASS)
p.cylinder(0.028, 0.016, (0, 0.012, 0), segments=12)
p.finish()

# Powder pouch: a tied leather bag with black powder spilling from its neck.
p = item("Item_PowderPouch").paint(LEATHER)
p.sphere(0.045, (0, 0.04, 0), scale=(1.0, 0.85, 0.9), segments=12, rings=7)
p.cylinder(0.016, 0.03, (0, 0.085, 0), segments=10, radius2=0.024)
p.paint((0.85, 0.75, 0.4))
p.torus(0.018, 0.004, (0, 0.078, 0), segments=10, sides=4)
p.paint((0.08, 0.08, 0.08))
p.sphere(0.02, (0, 0.1, 0), scale=(1.0, 0.5, 1.0), segments=8, rings=4)
p.finish()

# Magnifier: a brass ring with a blue lens on a handle, propped up.
p = item("Item_Magnifier").paint(BRASS)
p.torus(0.04, 0.007, (0, 0.075, 0), (90, 0, 0), segments=16, sides=6)
p.paint((0.55, 0.8, 0.95))
p.cylinder(0.038, 0.004, (0, 0.075, 0), (90, 0, 0), segments=16)
p.paint((0.25, 0.15, 0.1))
p.cylinder(0.01, 0.07, (0, 0.012, 0), (90, 0, 0), segments=8)
p.box((0.012, 0.03, 0.012), (0, 0.025, 0.0))
p.finish()

# Sleight glove: a purple glove lying flat, fingers spread.
p = item("Item_SleightGlove").paint((0.5, 0.28, 0.68))
p.box((0.06, 0.02, 0.065), (0, 0.012, 0), bevel=0.008)
for i, x in enumerate((-0.022, -0.007, 0.008, 0.023)):
    p.limb((x, 0.012, 0.03), (x * 1.3, 0.012, 0.07 + 0.006 * (1 - abs(i - 1.5))), 0.008)
p.limb((0.03, 0.012, 0.0), (0.055, 0.012, 0.03), 0.009)
p.paint((0.85, 0.75, 0.3))
p.box((0.062, 0.022, 0.012), (0, 0.012, -0.035))
p.finish()

# Handcuffs: two steel cuffs joined by a short chain.
p = item("Item_Handcuffs").paint(STEEL)
for x in (-0.04, 0.04):
    p.torus(0.03, 0.006, (x, 0.007, 0), segments=16, sides=6)
for i in range(3):
    p.torus(0.006, 0.002, (-0.008 + 0.008 * i, 0.007, 0), (0, 0, 90 if i % 2 else 0), segments=8, sides=4)
p.finish()

# Reversal draught: a tall bottle, green over violet, with a turned-round arrow band.
p = item("Item_ReversalDraught").paint((0.25, 0.75, 0.4))
p.lathe([(0.0, 0.0), (0.028, 0.0), (0.03, 0.05), (0.0, 0.05)], segments=12)
p.paint((0.5, 0.25, 0.75))
p.lathe([(0.0, 0.05), (0.03, 0.05), (0.028, 0.09), (0.012, 0.11), (0.0, 0.11)], segments=12)
p.paint(GLASS)
p.cylinder(0.01, 0.03, (0, 0.125, 0), segments=8)
p.paint(CORK)
p.cylinder(0.012, 0.014, (0, 0.145, 0), segments=8)
p.paint(WHITE)
p.cylinder(0.0305, 0.008, (0, 0.05, 0), segments=12)
p.finish()

# Shell hook: a steel hook on a wooden handle, lying down.
p = item("Item_ShellPicker").paint((0.55, 0.35, 0.18))
p.cylinder(0.011, 0.07, (0, 0.011, -0.03), (90, 0, 0), segments=8)
p.paint(STEEL)
points = [(0, 0.011, 0.005), (0, 0.011, 0.04), (0, 0.014, 0.06), (0, 0.028, 0.072), (0, 0.042, 0.066), (0, 0.046, 0.052)]
for a, b in zip(points, points[1:]):
    p.limb(a, b, 0.004)
p.finish()

# Hair trigger: a brass trigger blade on its block, with a coiled spring.
p = item("Item_HairTrigger").paint((0.2, 0.2, 0.22))
p.box((0.05, 0.025, 0.07), (0, 0.0125, 0), bevel=0.004)
p.paint(BRASS)
blade = [(0, 0.025, 0.0), (0, 0.05, 0.006), (0, 0.07, 0.0), (0, 0.082, -0.012)]
for a, b in zip(blade, blade[1:]):
    p.limb(a, b, 0.006)
p.paint(STEEL)
for i in range(5):
    p.torus(0.008, 0.0018, (0, 0.03, 0.024 + 0.006 * i), (90, 0, 0), segments=8, sides=4)
p.finish()

k.export("Items", texcoords=False)
