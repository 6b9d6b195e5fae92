# The enemy's trait props on its side of the table, each standing on its origin.
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import artkit as k

GOLD = (0.95, 0.75, 0.28)
IRON = (0.4, 0.41, 0.44)
SOOT = (0.08, 0.08, 0.09)
BONE = (0.92, 0.9, 0.84)

k.reset()
paint = k.material("Trait", (1.0, 1.0, 1.0), metallic=0.2, roughness=0.45)
glow = k.material("Trait Glow", (1.0, 0.7, 0.25), emission=(1.0, 0.55, 0.1))

p = k.Part("TraitVisual_Regeneration").use(paint).paint((0.25, 0.8, 0.4))
p.lathe([(0.0, 0.0), (0.028, 0.0), (0.03, 0.05), (0.014, 0.07), (0.0, 0.07)], segments=12)
p.paint((0.6, 0.42, 0.25))
p.cylinder(0.011, 0.02, (0, 0.08, 0), segments=8)
p.paint(BONE)
p.box((0.026, 0.008, 0.004), (0, 0.03, -0.03))
p.box((0.008, 0.026, 0.004), (0, 0.03, -0.03))
p.finish()

p = k.Part("TraitVisual_Thief").use(paint).paint((0.42, 0.3, 0.2))
p.sphere(0.038, (0, 0.034, 0), scale=(1.0, 0.85, 1.0), segments=12, rings=7)
p.cylinder(0.013, 0.025, (0, 0.07, 0), segments=8, radius2=0.02)
p.paint(GOLD)
p.torus(0.014, 0.003, (0, 0.064, 0), segments=10, sides=4)
p.cylinder(0.016, 0.004, (0.055, 0.002, 0.01), segments=12)
p.cylinder(0.016, 0.004, (0.06, 0.006, 0.0), (20, 0, 0), segments=12)
p.finish()

p = k.Part("TraitVisual_Greedy").use(paint).paint(GOLD)
p.box((0.06, 0.05, 0.026), (0, 0.025, 0), bevel=0.006)
p.paint(IRON)
p.torus(0.02, 0.005, (0, 0.052, 0), (90, 0, 0), segments=12, sides=5)
p.paint(SOOT)
p.cylinder(0.005, 0.004, (0, 0.027, -0.013), (90, 0, 0), segments=8)
p.finish()

p = k.Part("TraitVisual_Demon").use(paint).paint((0.6, 0.1, 0.07))
p.sphere(0.034, (0, 0.036, 0), scale=(1.0, 1.0, 0.9), segments=12, rings=7)
p.box((0.036, 0.016, 0.03), (0, 0.01, -0.012), bevel=0.005)  # jaw
p.paint(SOOT)
for side in (-1, 1):
    p.cylinder(0.009, 0.04, (side * 0.026, 0.072, 0), (0, 0, side * -30), segments=8, radius2=0.001)
p.use(glow).paint((1.0, 1.0, 1.0))
for side in (-1, 1):
    p.sphere(0.007, (side * 0.012, 0.042, -0.029), segments=8, rings=4)
p.finish()

p = k.Part("TraitVisual_Frenzy").use(glow).paint((1.0, 1.0, 1.0))
p.sphere(0.028, (0, 0.028, 0), segments=12, rings=6)
p.cylinder(0.026, 0.06, (0, 0.062, 0), segments=12, radius2=0.0)
p.use(paint).paint(SOOT)
p.cylinder(0.032, 0.006, (0, 0.003, 0), segments=12)
p.finish()

p = k.Part("TraitVisual_DoubleFaced").use(paint).paint(BONE)
p.cylinder(0.036, 0.004, (0, 0.046, -0.002), (90, 0, 0), segments=16)
p.paint(SOOT)
p.cylinder(0.036, 0.004, (0, 0.046, 0.002), (90, 0, 0), segments=16)
p.paint(IRON)
p.box((0.03, 0.008, 0.02), (0, 0.004, 0))
p.box((0.006, 0.012, 0.008), (0, 0.012, 0))
p.finish()

p = k.Part("TraitVisual_Magician").use(paint).paint(SOOT)
p.cylinder(0.026, 0.055, (0, 0.032, 0), segments=14, radius2=0.028, bevel=0.003)
p.cylinder(0.045, 0.004, (0, 0.002, 0), segments=16, bevel=0.001)
p.paint((0.75, 0.1, 0.12))
p.cylinder(0.0265, 0.012, (0, 0.012, 0), segments=14)
p.finish()

k.export("Traits", texcoords=False)
