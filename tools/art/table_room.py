# The room around the duel: a worn plank table, the enemy's chair, floor boards and plaster walls
# with a door behind the enemy. Game axes: the player at -z, the enemy at +z, the table top at 0.76.
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import artkit as k

TOP = 0.76

k.reset()
wood = k.material("Table Wood", (0.5, 0.34, 0.22), roughness=0.55, texture=k.wood_texture("Wood", 256, 3))
boards = k.material("Floor Boards", (0.30, 0.22, 0.16), roughness=0.8, texture=k.wood_texture("FloorWood", 128, 11, planks=2))
plaster = k.material("Plaster", (0.42, 0.38, 0.33), roughness=0.9, texture=k.grain_texture("Plaster", 128, 5, 0.35))
dark = k.material("Dark Wood", (0.22, 0.14, 0.09), roughness=0.6, texture=os.path.join(k.TEXTURES, "Wood.png"))

table = k.Part("Table").use(wood)
table.box((1.9, 0.055, 1.3), (0, TOP - 0.0275, 0), bevel=0.012, uv_scale=0.75)
for x in (-0.86, 0.86):
    for z in (-0.56, 0.56):
        table.cylinder(0.035, TOP - 0.055, (x, (TOP - 0.055) / 2, z), segments=8, radius2=0.028)
for z in (-0.56, 0.56):
    table.box((1.64, 0.09, 0.03), (0, TOP - 0.1, z))
for x in (-0.86, 0.86):
    table.box((0.03, 0.09, 1.04), (x, TOP - 0.1, 0))
table.finish(origin=(0, TOP - 0.03, 0))  # the scene puts the top's collider on its origin

room = k.Part("Room").use(boards)
room.box((7.0, 0.04, 7.0), (0, -0.02, 0), uv_scale=0.6)
room.use(plaster)
for z in (-3.0, 3.0):
    room.box((7.0, 3.2, 0.1), (0, 1.6, z), uv_scale=0.7)
for x in (-3.0, 3.0):
    room.box((0.1, 3.2, 7.0), (x, 1.6, 0), uv_scale=0.7)
# No ceiling: it would shade the lamp's key light off the whole table, and above the lamp the
# room is dark anyway.
room.use(dark)
# The door behind the enemy, its frame and a skirting board all round.
room.box((0.95, 2.05, 0.06), (0.9, 1.025, 2.93), bevel=0.01)
room.box((1.1, 0.08, 0.1), (0.9, 2.09, 2.93))
for x in (0.39, 1.41):
    room.box((0.08, 2.1, 0.1), (x, 1.05, 2.93))
for z in (-2.94, 2.94):
    room.box((6.9, 0.12, 0.03), (0, 0.06, z))
for x in (-2.94, 2.94):
    room.box((0.03, 0.12, 6.9), (x, 0.06, 0))
room.finish()

chair = k.Part("EnemyChair").use(dark)
chair.box((0.46, 0.045, 0.44), (0, 0.45, 1.1))
for x in (-0.2, 0.2):
    for z in (0.9, 1.3):
        chair.box((0.04, 0.45, 0.04), (x, 0.225, z))
    chair.box((0.04, 0.55, 0.04), (x, 0.75, 1.3))
chair.box((0.44, 0.12, 0.03), (0, 0.95, 1.31))
chair.finish()

k.export("TableRoom")
