# The ammo box: a hollow stained crate the shells stand in, and its lid on a hinge along the box's
# -z edge ("Cover": closed at Euler (-90, 0, 0), open at (-210, 0, 0), swinging up and over to the
# -z side). The origin is the middle of the bottom. Placed with the hinge away from the player, the
# open lid leans away and the seat looks down into the box.
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import artkit as k

L, D, H = 0.42, 0.1, 0.052  # outside length (x), depth (z), wall height
T = 0.008                   # wall thickness
LID = 0.04                  # the lid's skirt: the shells' tops clear it when closed
CRATE = (0.72, 0.5, 0.32)
FELT = (0.45, 0.1, 0.08)
BRASS = (0.9, 0.7, 0.32)
LABEL = (0.93, 0.88, 0.74)

k.reset()
wood = k.material("Ammo Box", (1.0, 1.0, 1.0), roughness=0.7, texture=os.path.join(k.TEXTURES, "Wood.png"))

box = k.Part("AmmoBox").use(wood).paint(CRATE)
box.box((L, T, D), (0, T / 2, 0), uv_scale=4)
for z in (-(D - T) / 2, (D - T) / 2):
    box.box((L, H, T), (0, H / 2, z), bevel=0.002, uv_scale=4)
for x in (-(L - T) / 2, (L - T) / 2):
    box.box((T, H, D - 2 * T), (x, H / 2, 0), uv_scale=4)
box.paint(FELT)
box.box((L - 2 * T, 0.002, D - 2 * T), (0, T + 0.001, 0))
box.paint(BRASS)
for x in (-0.14, 0.14):
    box.cylinder(0.005, 0.03, (x, H, -D / 2), (0, 0, 90), segments=8)  # hinge knuckles
root = box.finish()

# The lid as it shows closed, built in the box's axes.
lid = k.Part("Cover").use(wood).paint(CRATE)
top = H + LID
lid.box((L + 0.006, T, D + 0.006), (0, top - T / 2, 0), bevel=0.002, uv_scale=4)
for z in (-(D + 0.006 - T) / 2, (D + 0.006 - T) / 2):
    lid.box((L + 0.006, LID, T), (0, H + LID / 2, z), uv_scale=4)
for x in (-(L + 0.006 - T) / 2, (L + 0.006 - T) / 2):
    lid.box((T, LID, D + 0.006 - 2 * T), (x, H + LID / 2, 0), uv_scale=4)
lid.paint(LABEL)
lid.box((0.16, 0.002, 0.06), (0, top + 0.001, 0.005))
lid.paint((0.6, 0.1, 0.08))
lid.box((0.12, 0.003, 0.012), (0, top + 0.0015, 0.005))
lid.paint(BRASS)
lid.box((0.03, 0.012, 0.004), (0, top - 0.006, D / 2 + 0.005), bevel=0.001)  # the clasp at the front
# Hinged on the -z edge; with its rest at (-90, 0, 0) the hinge's -y runs along the lid to +z.
lid.finish(root, origin=(0, H, -D / 2), euler=(-90, 0, 0))

k.export("AmmoBox")
