# The five charms on small stands. The scene swaps one material over each (dull when locked,
# glowing when unlocked), so the details are painted on the vertices.
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import artkit as k

STAND = (0.35, 0.25, 0.18)
LIGHT = (1.0, 1.0, 1.0)
INK = (0.25, 0.22, 0.2)

k.reset()
paint = k.material("Talisman", (1.0, 1.0, 1.0), roughness=0.5)


def stand(name):
    p = k.Part(name).use(paint).paint(STAND)
    p.cylinder(0.032, 0.012, (0, 0.006, 0), segments=10)
    p.cylinder(0.005, 0.03, (0, 0.027, 0), segments=6)
    return p


CHARM = 0.085  # the charm's middle

p = stand("Talisman_WatchingEye").paint(LIGHT)
p.cylinder(0.03, 0.008, (0, CHARM, 0), (90, 0, 0), segments=12)
p.paint(INK)
p.sphere(0.013, (0, CHARM, -0.004), scale=(1.6, 0.9, 0.5), segments=8, rings=4)
p.paint(LIGHT)
p.sphere(0.006, (0, CHARM, -0.009), segments=8, rings=4)
p.finish()

p = stand("Talisman_LifeCharm").paint(LIGHT)
for x in (-0.013, 0.013):
    p.sphere(0.017, (x, CHARM + 0.008, 0), scale=(1.0, 1.0, 0.5), segments=8, rings=5)
p.cylinder(0.024, 0.03, (0, CHARM - 0.012, 0), (180, 0, 0), segments=10, radius2=0.0)
p.finish()

p = stand("Talisman_Bible").paint(INK)
p.box((0.05, 0.062, 0.016), (0, CHARM, 0), bevel=0.003)
p.paint(LIGHT)
p.box((0.046, 0.058, 0.017), (0.003, CHARM, 0))
p.paint((0.85, 0.7, 0.3))
p.box((0.006, 0.032, 0.003), (0, CHARM + 0.002, -0.009))
p.box((0.022, 0.006, 0.003), (0, CHARM + 0.008, -0.009))
p.finish()

p = stand("Talisman_FortuneDice").paint(LIGHT)
p.box((0.038, 0.038, 0.038), (0, CHARM - 0.01, 0), (0, 45, 0), bevel=0.004)
p.paint(INK)
for dx, dy in ((0, 0), (-0.009, 0.009), (0.009, -0.009)):
    c, s = math.cos(math.radians(45)), math.sin(math.radians(45))
    p.sphere(0.004, (dx * c, CHARM - 0.01 + dy, -0.0135 - dx * s), segments=6, rings=3)
p.finish()

p = stand("Talisman_WheelOfFate").paint(LIGHT)
p.torus(0.028, 0.004, (0, CHARM, 0), (90, 0, 0), segments=12, sides=5)
for a in range(0, 180, 45):
    p.box((0.056, 0.004, 0.004), (0, CHARM, 0), (0, 0, a))
p.paint(INK)
p.cylinder(0.007, 0.01, (0, CHARM, 0), (90, 0, 0), segments=8)
p.finish()

k.export("Talismans", texcoords=False)
