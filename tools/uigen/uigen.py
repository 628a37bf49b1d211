#!/usr/bin/env python3
"""Writes the shop, daily, gem, loading, transition and quit screens, the vignette, the idle hint
and the first-run overlay, the skin buttons, the house adverts, their sprites and their
animation controllers into content/.

Run from the repository root: python3 tools/uigen/uigen.py. The output is checked in; change
this file and run it again rather than editing the JSON by hand.
"""
import argparse
import json
import os
import sys

ROOT = os.path.normpath(os.path.join(os.path.dirname(__file__), "..", ".."))
# The content folder read from (the character templates) and written to; --out writes elsewhere
# so a test can compare a fresh run with the checked-in files.
CONTENT = os.path.join(ROOT, "content")
OUT = CONTENT

# Palette (content/ART_DIRECTION.md, "Screens" and "Screens: shop, daily, loading").
NAVY = "#0d2a4a"  # Ink
PANEL = "#0d2a4ae0"
NAVY_DEEP = "#0d2a4a"
DIM = "#0d2a4a99"
REWARD = "#2fbf4f"
TURQUOISE = "#35c8d8"
TILE = "#e8f8fa"
SUN = "#ffd21f"
GEM = "#ff6ad2"
GEM_LIGHT = "#ffc4ee"
WHITE = "#ffffff"
INK = "#0d2a4a"
GREY = "#8fa3b8"

SUITS = {
    "SuitRed": "#e8332a", "SuitYellow": "#ffd21f", "SuitBlue": "#1f6fe0", "SuitGreen": "#2fbf4f",
}


def material_colour(path):
    with open(os.path.join(CONTENT, path + ".json")) as f:
        return json.load(f)["color"]


# ---- building blocks -------------------------------------------------------------------------

def rect(amin=(0.5, 0.5), amax=None, pos=(0, 0), size=(100, 100), pivot=(0.5, 0.5)):
    return {"type": "RectLayout", "fields": {
        "anchorMin": list(amin), "anchorMax": list(amax or amin), "pivot": list(pivot),
        "anchoredPosition": list(pos), "sizeDelta": list(size)}}


def stretch(inset=0):
    return rect((0, 0), (1, 1), size=(-2 * inset, -2 * inset))


def image(colour, sprite=None, raycast=False, **extra):
    fields = {"color": colour, "raycastTarget": raycast}
    if sprite:
        fields["sprite"] = sprite
    fields.update(extra)
    return {"type": "Image", "fields": fields}


def text(value, size, colour=WHITE, bold=True, align=4):
    return {"type": "Text", "fields": {"text": value, "fontSize": size, "color": colour,
                                       "alignment": align, "bold": bold}}


def node(name, components, children=(), active=True, **placement):
    n = {"name": name}
    if not active:
        n["active"] = False
    n.update(placement)
    n["components"] = list(components)
    if children:
        n["children"] = list(children)
    return n


def button(name, layout, colour, label, label_size=56, label_colour=INK, sprite="Sprites/UI/Key",
           children=(), **fields):
    b = {"type": "Button", "fields": {"transition": 1}}
    b["fields"].update(fields)
    return node(name, [layout, image(colour, sprite, raycast=True, type=1), b],
                [node("Label", [stretch(), text(label, label_size, label_colour)])] + list(children))


def gem_icon(name, layout, active=True):
    # A cut gem: the pink stone with its lit facets a lighter pink over it.
    return node(name, [layout], [
        node("Stone", [stretch(), image(GEM, "Sprites/UI/Gem")]),
        node("Facets", [stretch(), image(GEM_LIGHT, "Sprites/UI/GemFacets")]),
    ], active=active)


def template(name, components, children):
    return {"kind": "template", "name": name, "components": components, "children": children}


def screen_root(name, extra_components, children, animator=None):
    comps = [stretch(), {"type": "CanvasGroup"}]
    if animator:
        # In real time, so a screen opened while the game is paused still animates.
        comps.append({"type": "Animator", "fields": {"controllerPath": animator, "updateMode": 1}})
    return template(name, comps + extra_components, children)


def write(path, doc):
    full = os.path.join(OUT, path + ".json")
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w") as f:
        json.dump(doc, f, indent=2)
        f.write("\n")


# ---- sprites ---------------------------------------------------------------------------------

SPRITES = {
    "Sprites/UI/Sheet": {"shape": "roundedRect", "size": [200, 200], "cornerRadius": 48,
                         "border": [48, 48, 48, 48]},
    "Sprites/UI/Key": {"shape": "roundedRect", "size": [200, 120], "cornerRadius": 56,
                          "border": [56, 56, 56, 56]},
    "Sprites/UI/Capsule": {"shape": "roundedRect", "size": [400, 100], "cornerRadius": 50},
    # The three looks of a skin button and the draw's highlight: a locked skin is a hollow
    # porthole, an owned one a filled card, so the two differ in shape and brightness.
    "Sprites/UI/SkinLocked": {"shape": "ring", "size": [128, 128], "thickness": 8},
    "Sprites/UI/SkinCard": {"shape": "roundedRect", "size": [200, 200], "cornerRadius": 40},
    "Sprites/UI/SkinCardPressed": {"shape": "roundedRect", "size": [200, 200], "cornerRadius": 64},
    "Sprites/UI/SkinSelected": {"shape": "roundedRect", "size": [200, 200], "cornerRadius": 24},
    "Sprites/UI/SkinHighlight": {"shape": "circle", "size": [128, 128]},
    "Sprites/UI/Frame": {"shape": "ring", "size": [128, 128], "thickness": 14},
}

# The menu's switch icons and the shop's padlock, drawn as vector outlines on a 128-unit square
# (y up). On and off differ by shape, not only by the switch's grey tint: the speaker sends out
# waves or stands beside a cross; the phone gives off vibration marks or is struck through, the
# strike cut free of the outline so it reads at phone size.
SPEAKER = {"polygon": [[14, 46], [38, 46], [68, 18], [68, 110], [38, 82], [14, 82]]}
PHONE = [{"rect": [40, 14, 88, 114], "cornerRadius": 12, "stroke": 9},
         {"rect": [56, 96, 72, 102], "cornerRadius": 3}]
STRIKE = [[18, 14], [110, 114]]
ICONS = {
    "Sprites/UI/SoundOn": [
        SPEAKER,
        {"arc": [70, 64, 22], "from": -48, "to": 48, "stroke": 10},
        {"arc": [70, 64, 44], "from": -50, "to": 50, "stroke": 10},
    ],
    "Sprites/UI/SoundOff": [
        SPEAKER,
        {"line": [[80, 46], [116, 82]], "stroke": 12},
        {"line": [[80, 82], [116, 46]], "stroke": 12},
    ],
    "Sprites/UI/VibrateOn": PHONE + [
        {"line": [[26, 44], [26, 84]], "stroke": 8},
        {"line": [[102, 44], [102, 84]], "stroke": 8},
        {"line": [[10, 54], [10, 74]], "stroke": 8},
        {"line": [[118, 54], [118, 74]], "stroke": 8},
    ],
    "Sprites/UI/VibrateOff": PHONE + [
        {"line": STRIKE, "stroke": 26, "cut": True},
        {"line": STRIKE, "stroke": 10},
    ],
    # The lose screen's mark of a swimmer hit by another: a bold cross.
    "Sprites/UI/Cross": [
        {"line": [[24, 24], [104, 104]], "stroke": 22},
        {"line": [[24, 104], [104, 24]], "stroke": 22},
    ],
    # A padlock: a shackle arched over a body with a keyhole cut through it.
    "Sprites/UI/Padlock": [
        {"arc": [64, 70, 24], "from": 0, "to": 180, "stroke": 12},
        {"line": [[40, 70], [40, 60]], "stroke": 12},
        {"line": [[88, 70], [88, 60]], "stroke": 12},
        {"rect": [22, 8, 106, 70], "cornerRadius": 12},
        {"circle": [64, 44, 10], "cut": True},
        {"line": [[64, 40], [64, 24]], "stroke": 9, "cut": True},
    ],
}

# The gem as it shows on every screen: a cut stone seen from the side, its crown over a girdle
# and the pavilion narrowing to a point, in Gem pink, with its lit facets (the table, the left
# of the crown and a stripe down the pavilion) a lighter pink laid over it.
ICONS["Sprites/UI/Gem"] = [
    {"polygon": [[8, 82], [34, 110], [94, 110], [120, 82], [64, 12]]},
]
ICONS["Sprites/UI/GemFacets"] = [
    {"polygon": [[44, 110], [84, 110], [74, 90], [54, 90]]},
    {"polygon": [[12, 82], [34, 106], [42, 106], [50, 88], [46, 82]]},
    {"polygon": [[50, 80], [64, 80], [64, 20]]},
]

# The lose screen's pictures of what ended the race, each a few flat layers (one colour a
# sprite) on a 128-unit square. Where water shows it is one band of waves, placed per picture.
ICONS.update({
    # An anchor and a boat: a hull riding the waves, its chain running down to the anchor.
    "Sprites/UI/LoseHull": [
        {"polygon": [[4, 96], [96, 96], [82, 72], [16, 72]]},
        {"rect": [22, 94, 58, 116], "cornerRadius": 6},
        {"rect": [30, 100, 50, 110], "cornerRadius": 3, "cut": True},
    ],
    "Sprites/UI/LoseAnchor": [
        {"line": [[84, 84], [95, 60]], "stroke": 6},
        {"circle": [96, 53, 7], "stroke": 7},
        {"line": [[96, 47], [96, 12]], "stroke": 10},
        {"line": [[82, 40], [110, 40]], "stroke": 9},
        {"arc": [96, 30, 22], "from": 195, "to": 345, "stroke": 10},
        {"polygon": [[66, 36], [72, 18], [82, 26]]},
        {"polygon": [[126, 36], [120, 18], [110, 26]]},
    ],
    # A life ring: a white ring with four coral bands.
    "Sprites/UI/LoseRing": [
        {"circle": [64, 64, 40], "stroke": 26},
    ],
    "Sprites/UI/LoseRingBands": [
        {"circle": [64, 64, 53]},
        {"circle": [64, 64, 27], "cut": True},
        {"polygon": [[64, 64], [64, 128], [128, 128], [128, 64]], "cut": True},
        {"polygon": [[64, 64], [64, 0], [0, 0], [0, 64]], "cut": True},
    ],
    # A shark's fin cutting the water.
    "Sprites/UI/LoseFin": [
        {"polygon": [[22, 40], [38, 66], [56, 90], [74, 110], [90, 120], [88, 98], [90, 76],
                     [98, 56], [112, 40]]},
    ],
    # Two swimmers' heads knocking together: faces with goggles cut through them, a cap on
    # each, and a burst where they meet.
    "Sprites/UI/LoseHeads": [
        {"circle": [34, 54, 26]},
        {"circle": [94, 54, 26]},
        {"rect": [40, 48, 58, 60], "cornerRadius": 5, "cut": True},
        {"rect": [70, 48, 88, 60], "cornerRadius": 5, "cut": True},
    ],
    "Sprites/UI/LoseCapLeft": [
        {"circle": [34, 56, 28]},
        {"rect": [0, 0, 64, 64], "cut": True},
    ],
    "Sprites/UI/LoseCapRight": [
        {"circle": [94, 56, 28]},
        {"rect": [64, 0, 128, 64], "cut": True},
    ],
    "Sprites/UI/LoseBurst": [
        {"polygon": [[64, 124], [70, 108], [84, 116], [78, 100], [94, 98], [78, 90], [86, 76],
                     [70, 84], [64, 70], [58, 84], [42, 76], [50, 90], [34, 98], [50, 100],
                     [44, 116], [58, 108]]},
    ],
    # A lost race: the rival on the podium's top step under the chequered flag, the player on
    # the lower one.
    "Sprites/UI/LosePodium": [
        {"rect": [44, 6, 84, 58]},
        {"rect": [6, 6, 42, 42]},
        {"rect": [86, 6, 122, 32]},
        {"polygon": [[58, 40], [66, 48], [70, 48], [70, 16], [62, 16], [62, 38]], "cut": True},
        {"line": [[102, 40], [102, 120]], "stroke": 6},
        {"rect": [104, 90, 126, 120]},
        {"rect": [104, 105, 115, 120], "cut": True},
        {"rect": [115, 90, 126, 105], "cut": True},
    ],
    "Sprites/UI/LoseRival": [
        {"circle": [64, 98, 11]},
        {"rect": [54, 60, 74, 86], "cornerRadius": 8},
        {"line": [[56, 82], [44, 104]], "stroke": 8},
        {"line": [[72, 82], [84, 104]], "stroke": 8},
    ],
    "Sprites/UI/LosePlayer": [
        {"circle": [26, 76, 10]},
        {"rect": [17, 44, 35, 68], "cornerRadius": 8},
    ],
    "Sprites/UI/LoseWater": [
        {"arc": [16, 40, 16], "from": 200, "to": 340, "stroke": 8},
        {"arc": [48, 40, 16], "from": 200, "to": 340, "stroke": 8},
        {"arc": [80, 40, 16], "from": 200, "to": 340, "stroke": 8},
        {"arc": [112, 40, 16], "from": 200, "to": 340, "stroke": 8},
    ],
})
for _path, _parts in ICONS.items():
    SPRITES[_path] = {"shape": "vector", "size": [128, 128], "parts": _parts}

# The vignette's bands: rings whose hole shrinks band by band, stacked faintly so the edge
# darkens in small steps rather than at one line.
VIGNETTE_BANDS = 7
for _band in range(VIGNETTE_BANDS):
    SPRITES["Sprites/UI/Vignette%d" % (_band + 1)] = {
        "shape": "ring", "size": [128, 128], "thickness": 6 + 4 * _band}


def write_sprites():
    for path, body in SPRITES.items():
        write(path, dict({"kind": "sprite"}, **body))


# ---- animation controllers -------------------------------------------------------------------

def clip(length, curves, loop=False):
    return {"length": length, "loop": loop, "curves": curves}


def curve(prop, keys, path="", interpolation="smooth"):
    return {"path": path, "property": prop, "interpolation": interpolation,
            "keys": [[t, v] for t, v in keys]}


def open_close(close_state, close_length, hidden_at):
    """A screen that pops in when shown and fades out when closed. The close clip outlasts the
    screen's hiding by a little, so the way back to "Open" plays when the screen is next shown."""
    return {
        "kind": "controller", "parameters": [],
        "clips": {
            "open": clip(0.25, [curve("alpha", [(0, 0), (0.2, 1)]),
                                curve("scale", [(0, [0.92, 0.92, 1]), (0.25, [1, 1, 1])])]),
            "close": clip(close_length, [curve("alpha", [(0, 1), (hidden_at, 0)]),
                                         curve("scale", [(0, [1, 1, 1]), (hidden_at, [0.92, 0.92, 1])])]),
        },
        "states": [{"name": "Open", "clip": "open"}, {"name": close_state, "clip": "close"}],
        "defaultState": "Open",
        "transitions": [{"from": close_state, "to": "Open", "exitTime": 1.0, "duration": 0.0}],
    }


def write_controllers():
    write("Animations/UI/SkinSelection", open_close("CloseSkinSelection", 0.45, 0.3))
    write("Animations/UI/Daily", open_close("CloseDaily", 0.45, 0.3))
    write("Animations/UI/LeaveConfirmation", open_close("LeaveConfirmationClose", 0.4, 0.25))
    write("Animations/UI/Loading", {
        "kind": "controller", "parameters": [],
        "clips": {
            "idle": clip(1.0, [curve("alpha", [(0, 1), (1, 1)])], loop=True),
            "close": clip(0.5, [curve("alpha", [(0, 1), (0.45, 0)])]),
        },
        "states": [{"name": "Idle", "clip": "idle"}, {"name": "LoadingClose", "clip": "close"}],
        "defaultState": "Idle", "transitions": [],
    })
    # The ring that bursts from a skin when it is bought, once.
    write("Animations/UI/SkinUnlock", {
        "kind": "controller", "parameters": [],
        "clips": {"burst": clip(0.8, [curve("scale", [(0, [0.6, 0.6, 1]), (0.8, [1.5, 1.5, 1])]),
                                      curve("color", [(0, [1, 0.82, 0.12, 1]), (0.8, [1, 0.82, 0.12, 0])])])},
        "states": [{"name": "Burst", "clip": "burst"}], "defaultState": "Burst", "transitions": [],
    })
    # Today's slot breathes; the others stand still.
    write("Animations/UI/DailyToday", {
        "kind": "controller", "parameters": [],
        "clips": {"pulse": clip(1.2, [curve("scale", [(0, [1, 1, 1]), (0.6, [1.06, 1.06, 1]),
                                                      (1.2, [1, 1, 1])])], loop=True)},
        "states": [{"name": "Pulse", "clip": "pulse"}], "defaultState": "Pulse", "transitions": [],
    })
    # The idle hint's and the first-run overlay's finger pressing down and lifting, with a ring
    # that widens from it on each press. In real time: the first-run overlay shows while the
    # game's time stands still.
    write("Animations/UI/TapHint", {
        "kind": "controller", "parameters": [],
        "clips": {"tap": clip(1.0, [
            curve("scale", [(0, [1, 1, 1]), (0.25, [0.82, 0.82, 1]), (0.5, [1, 1, 1]),
                            (1.0, [1, 1, 1])], path="Finger"),
            curve("scale", [(0, [0.5, 0.5, 1]), (0.25, [0.5, 0.5, 1]), (0.9, [1.6, 1.6, 1]),
                            (1.0, [1.6, 1.6, 1])], path="Ripple"),
            curve("color", [(0, [1, 1, 1, 0]), (0.25, [1, 1, 1, 0.9]), (0.9, [1, 1, 1, 0]),
                            (1.0, [1, 1, 1, 0])], path="Ripple"),
        ], loop=True)},
        "states": [{"name": "Tap", "clip": "tap"}], "defaultState": "Tap", "transitions": [],
    })
    write("Animations/UI/DailyDay", {
        "kind": "controller", "parameters": [],
        "clips": {"still": clip(1.0, [curve("scale", [(0, [1, 1, 1]), (1, [1, 1, 1])])], loop=True)},
        "states": [{"name": "Still", "clip": "still"}], "defaultState": "Still", "transitions": [],
    })


# ---- skin buttons ----------------------------------------------------------------------------

def character_icon(number):
    """The character of skin `number` (1-based) drawn flat: suit, head, cap and goggles in the
    colours of its 3D template."""
    with open(os.path.join(CONTENT, "Prefabs/Character/Character%d.json" % number)) as f:
        tree = json.load(f)
    mats = {}

    def walk(n):
        for c in n.get("components", []):
            if c["type"] == "MeshRenderer" and "material" in c.get("fields", {}):
                mats[n["name"]] = c["fields"]["material"]
        for ch in n.get("children", []):
            walk(ch)
    walk(tree)
    suit = material_colour(mats["Body"])
    skin = material_colour(mats["Head"])
    cap = material_colour(mats["Cap"])
    parts = [
        node("Suit", [rect((0.5, 0.12), pos=(0, 0), size=(78, 104), pivot=(0.5, 0)),
                      image(suit, "Sprites/Pill")]),
        node("Cap", [rect((0.5, 0.62), pos=(0, 10), size=(76, 76)), image(cap, "Sprites/Circle")]),
        node("Head", [rect((0.5, 0.62), pos=(0, -4), size=(68, 68)), image(skin, "Sprites/Circle")]),
        node("Goggles", [rect((0.5, 0.62), pos=(0, -2), size=(64, 16)), image("#1d2430", "Sprites/UI/Capsule")]),
    ]
    if "Badge" in mats:
        parts.append(node("Badge", [rect((0.5, 0.3), size=(24, 24)),
                                    image(material_colour(mats["Badge"]), "Sprites/Circle")]))
    return node("Character", [stretch()], parts)


def skin_button(i):
    return template("Skin%d" % i, [
        rect((0, 1), size=(180, 180), pivot=(0.5, 0.5)),
        image(TILE, "Sprites/UI/SkinCard", raycast=True),
        {"type": "Toggle", "fields": {"transition": 2, "graphic": "Check", "isOn": False}},
        {"type": "SkinButton", "fields": {"skinID": i, "selectedSkinToggle": "", "particle": "Unlock",
                                          "lockMark": "Lock"}},
    ], [
        character_icon(i + 1),
        # Over a locked skin's character: an Ink veil inside the porthole's ring, so the draw's
        # highlight still shows round it, and a Paper padlock on the suit, below the face.
        node("Lock", [stretch()], [
            node("Veil", [stretch(16), image(NAVY + "b3", "Sprites/Circle")]),
            node("Padlock", [rect((0.5, 0.3), size=(76, 76)), image(WHITE, "Sprites/UI/Padlock")]),
        ], active=False),
        node("Check", [stretch(-6), image(SUN, "Sprites/UI/Frame")]),
        node("Unlock", [stretch(-30), image(SUN, "Sprites/Ring"),
                        {"type": "Animator", "fields": {"controllerPath": "Animations/UI/SkinUnlock", "updateMode": 1}}],
             active=False),
    ])


def look(name, sprite, pressed):
    # No disabled sprite: a locked skin's toggle is disabled, and the draw's highlight must show
    # through it on the button's own image.
    return {"name": name, "spriteState": {"pressed": pressed}, "unpressedButton": sprite}


def skin_selection():
    return screen_root("SkinSelection", [{"type": "UISkinSelection", "fields": {
        "backMenu": "Panel/Back", "buySkin": "Panel/Buy", "watchAds": "Panel/WatchAds",
        "toggleGroup": "Panel/Inventory", "buyGemText": "Panel/Buy/Price",
        "offer": ["Panel/Buy/Caption", "Panel/Buy/Gem", "Panel/Buy/Price"],
        "allOwnedLabel": "Panel/Buy/AllOwned",
        "inventoryGrid": "Panel/Inventory", "inventoryPanel": "Panel/Inventory",
        "spriteButtonChange": [
            look("Locked", "Sprites/UI/SkinLocked", "Sprites/UI/SkinLocked"),
            look("Unlocked", "Sprites/UI/SkinCard", "Sprites/UI/SkinCardPressed"),
            look("Selected", "Sprites/UI/SkinSelected", "Sprites/UI/SkinCardPressed"),
        ],
        "selectedLockedSkin": "Sprites/UI/SkinHighlight",
        # The menu's skin button moved the camera by the opposite amount.
        "camOffset": [4.97, -0.22, -1.26],
    }}], [
        node("Panel", [rect((0.5, 0), pos=(0, 190), size=(1000, 880), pivot=(0.5, 0)),
                       image(PANEL, "Sprites/UI/Sheet", raycast=True, type=1)], [
            node("Title", [rect((0.5, 1), pos=(0, -70), size=(800, 90)), text("SKINS", 120, WHITE)]),
            button("Back", rect((0, 1), pos=(130, -70), size=(200, 120)), TILE, "BACK", 48),
            node("Inventory", [rect((0.5, 1), pos=(0, -150), size=(936, 420), pivot=(0.5, 1)),
                               {"type": "GridLayout", "fields": {
                                   "cellSize": [168, 168], "spacing": [24, 24],
                                   "constraint": 1, "constraintCount": 5, "childAlignment": 1}},
                               {"type": "ToggleGroup", "fields": {"allowSwitchOff": False}}]),
            button("Buy", rect((0.5, 0), pos=(0, 90), size=(560, 150)), SUN, "", 56, children=[
                node("Caption", [rect((0.5, 1), pos=(0, 50), size=(560, 50)),
                                 text("UNLOCK A RANDOM SKIN", 36, WHITE)]),
                # The price reads on from the icon, the pair near the button's middle.
                gem_icon("Gem", rect((0.5, 0.5), pos=(-70, 0), size=(64, 64))),
                node("Price", [rect((0.5, 0.5), pos=(-28, 0), size=(260, 100), pivot=(0, 0.5)),
                               text("150", 60, INK, align=3)]),
                # In the offer's place once every skin is owned: no gem, no price.
                node("AllOwned", [stretch(), text("ALL OWNED", 56, INK)], active=False),
            ]),
            # Present for the screen's controller, which never wires it: kept hidden so no
            # player presses a button that does nothing.
            node("WatchAds", [rect((1, 0), pos=(-130, 90), size=(180, 120)),
                              image(TURQUOISE, "Sprites/UI/Key", raycast=True, type=1),
                              {"type": "Button", "fields": {"transition": 1}}],
                 [node("Label", [stretch(), text("+GEMS", 36, INK)])], active=False),
        ]),
    ], animator="Animations/UI/SkinSelection")


# ---- daily -----------------------------------------------------------------------------------

DAILY_GEMS = [50, 80, 100, 150, 250]


def daily_slot(k):
    x = (k - 2) * 186
    return node("Day%d" % (k + 1), [rect((0.5, 0.5), pos=(x, 40), size=(170, 300)),
                                    {"type": "Animator", "fields": {
                                        "controllerPath": "Animations/UI/DailyDay", "updateMode": 1}}], [
        node("Claim", [stretch(), image(TILE, "Sprites/UI/Sheet", raycast=True, type=1),
                       {"type": "Button", "fields": {"transition": 1}}], [
            node("DayText", [rect((0.5, 1), pos=(0, -40), size=(170, 60)),
                             text("Day %d" % (k + 1), 36, INK)]),
            gem_icon("Gem", rect((0.5, 0.5), pos=(0, 10), size=(64, 64))),
            node("Amount", [rect((0.5, 0), pos=(0, 50), size=(170, 60)),
                            text("+%d" % DAILY_GEMS[k], 40, INK)]),
        ]),
        node("Claimed", [stretch(), image(NAVY, "Sprites/UI/Sheet", type=1)], [
            node("Mark", [rect((0.5, 0.5), size=(110, 110)), image(SUN, "Sprites/UI/Frame")]),
            node("Label", [rect((0.5, 0), pos=(0, 40), size=(170, 50)), text("TAKEN", 36, SUN)]),
        ], active=False),
        # A Sun ring that widens from the card and fades once, as a bought skin's does, so it
        # leaves nothing over the cards beside it while the screen stays open.
        node("ClaimParticle", [rect((0.5, 0.5), size=(240, 240)), image(SUN + "99", "Sprites/Ring"),
                               {"type": "Animator", "fields": {
                                   "controllerPath": "Animations/UI/SkinUnlock", "updateMode": 1}}],
             active=False),
    ])


def daily():
    slots = [daily_slot(k) for k in range(5)]
    details = []
    for k in range(5):
        base = "Panel/Day%d/" % (k + 1)
        details.append({"name": "Day %d" % (k + 1), "dayID": k + 1, "claim": base + "Claim",
                        "currentDay": False, "claimed": base + "Claimed",
                        "claimParticle": base + "ClaimParticle",
                        "dayText": base + "Claim/DayText", "gem": DAILY_GEMS[k]})
    return screen_root("Daily", [{"type": "UIDaily", "fields": {
        "dailyAnim": ["Panel/Day%d" % (k + 1) for k in range(5)],
        "currentDayPanel": "Animations/UI/DailyToday", "dayPanel": "Animations/UI/DailyDay",
        "rewardDetail": details, "backMenu": "Panel/Back", "timer": "Panel/Timer"}}], [
        node("Backdrop", [stretch(), image(DIM, raycast=True)]),
        node("Panel", [rect((0.5, 0.5), pos=(0, 60), size=(1010, 820)),
                       image(PANEL, "Sprites/UI/Sheet", raycast=True, type=1)],
             [node("Title", [rect((0.5, 1), pos=(0, -90), size=(960, 110)),
                             text("DAILY REWARD", 88, WHITE)])] + slots + [
                 node("Timer", [rect((0.5, 0), pos=(0, 200), size=(960, 70)),
                                text("NEXT CHEST IN: 00:00:00", 44, SUN)]),
                 button("Back", rect((0.5, 0), pos=(0, 90), size=(300, 120)), TILE, "BACK", 44),
             ]),
    ], animator="Animations/UI/Daily")


# ---- gem counter -----------------------------------------------------------------------------

def gem():
    flying = [gem_icon("Gem%d" % j, rect((0.5, 0.5), pos=(0.5, 0.5), size=(64, 64)))
              for j in range(10)]
    return screen_root("Gem", [{"type": "UIGem", "fields": {
        "gemText": "Counter/Count", "gemReceived": "Received", "gemGO": "Counter/Icon",
        "gems": ["Received/Gem%d" % j for j in range(10)]}}], [
        node("Counter", [rect((1, 1), pos=(-40, -150), size=(300, 96), pivot=(1, 0.5)),
                         image(PANEL, "Sprites/UI/Capsule")], [
            gem_icon("Icon", rect((0, 0.5), pos=(56, 0), size=(60, 60))),
            node("Count", [rect((0, 0.5), pos=(110, 0), size=(180, 90), pivot=(0, 0.5)),
                           text("0", 56, WHITE, align=3)]),
        ]),
        node("Received", [rect((0.5, 0.5), size=(10, 10))], flying, active=False),
    ])


# ---- loading, transition, quit dialog --------------------------------------------------------

def loading():
    return screen_root("Loading", [{"type": "UILoading", "fields": {"loading": "Loading"}}], [
        node("Water", [stretch(), image(TURQUOISE, raycast=True)]),
        node("Deep", [rect((0, 0), (1, 0.45), size=(0, 0)), image("#1a9fb8")]),
        node("Title", [rect((0.5, 0.6), size=(1000, 200)), text("TIDELINE", 150, WHITE)]),
        node("Wave", [rect((0.5, 0.52), size=(520, 28)), image(WHITE, "Sprites/UI/Capsule")]),
        node("Loading", [rect((0.5, 0.3), size=(700, 100)), text("LOADING", 64, WHITE)]),
    ], animator="Animations/UI/Loading")


def transition():
    return template("Transition", [stretch(), {"type": "UITransition", "fields": {
        "background": "Background"}}], [
        # Starts clear; it blocks presses while it covers the screen.
        node("Background", [stretch(), image(NAVY_DEEP + "00", raycast=True)]),
    ])


def leave_confirmation():
    return screen_root("LeaveConfirmation", [{"type": "UILeaveConfirmation", "fields": {
        "accept": "Dialog/Yes", "decline": "Dialog/No"}}], [
        node("Backdrop", [stretch(), image(DIM, raycast=True)]),
        node("Dialog", [rect((0.5, 0.5), size=(860, 560)),
                        image(NAVY, "Sprites/UI/Sheet", raycast=True, type=1)], [
            node("Question", [rect((0.5, 1), pos=(0, -120), size=(820, 100)),
                              text("LEAVE THE GAME?", 72, WHITE)]),
            node("Note", [rect((0.5, 1), pos=(0, -220), size=(800, 70)),
                          text("Your progress is saved.", 48, TILE, bold=False)]),
            button("Yes", rect((0.5, 0), pos=(-200, 120), size=(320, 130)), TILE, "YES", 64),
            button("No", rect((0.5, 0), pos=(200, 120), size=(320, 130)), SUN, "NO", 64),
        ]),
    ], animator="Animations/UI/LeaveConfirmation")


# ---- vignette, idle hint, first-run overlay --------------------------------------------------
# None of them takes a press: the swimmer's taps go through them to the game.

def vignette():
    # Each band's outer edge passes beyond the canvas's corners (the ring's outline is the
    # rectangle's inscribed ellipse, so its box is the canvas scaled by the square root of 2).
    bands = [node("Band%d" % (b + 1), [rect((0.5, 0.5), size=(1528, 2716)),
                                       image(NAVY + "12", "Sprites/UI/Vignette%d" % (b + 1))])
             for b in range(VIGNETTE_BANDS)]
    return template("Vignette", [stretch()], bands)


def tap_hint(name, layout):
    """A finger pressing with a ring widening from it, animated by TapHint."""
    return node(name, [layout, {"type": "Animator", "fields": {
        "controllerPath": "Animations/UI/TapHint", "updateMode": 1}}], [
        node("Ripple", [rect((0.5, 0.5), size=(180, 180)), image(WHITE, "Sprites/Ring")]),
        node("Finger", [rect((0.5, 0.5), size=(110, 110))], [
            node("Pad", [stretch(), image(WHITE, "Sprites/Circle")]),
            node("Nail", [rect((0.5, 0.5), pos=(0, 18), size=(44, 44)), image(TURQUOISE, "Sprites/Circle")]),
        ]),
    ])


def tutorial():
    # The idle hint: over the open water between the swimmer and the banner, never over the
    # indicator the player watches.
    return template("Tutorial", [stretch()], [
        node("Plate", [rect((0.5, 0.3), size=(640, 120)), image(PANEL, "Sprites/UI/Capsule")],
             [node("Label", [stretch(), text("TAP TO SWIM", 64, WHITE)])]),
        tap_hint("Hint", rect((0.5, 0.3), pos=(0, -170), size=(180, 180))),
    ])


def first_tutorial():
    # The game stands still under it with the bar at its top: this is the moment to tap.
    return template("FirstTutorial", [stretch()], [
        node("Backdrop", [stretch(), image(NAVY + "55")]),
        node("Card", [rect((0.5, 0.32), size=(920, 440)), image(PANEL, "Sprites/UI/Sheet", type=1)], [
            node("Title", [rect((0.5, 1), pos=(0, -80), size=(880, 110)), text("TAP NOW!", 104, SUN)]),
            node("Line", [rect((0.5, 1), pos=(0, -190), size=(880, 70)),
                          text("Tap when the bar is at the top", 44, WHITE)]),
            node("Desktop", [rect((0.5, 1), pos=(0, -280), size=(880, 60)),
                             text("or click, press Space or controller A", 40, TILE, bold=False)]),
            node("Stroke", [rect((0.5, 0), pos=(0, 50), size=(880, 60)),
                            text("A good tap is a stronger stroke", 40, TURQUOISE, bold=False)]),
        ]),
        tap_hint("Hint", rect((0.5, 0.32), pos=(0, -330), size=(180, 180))),
    ])


# ---- house adverts ---------------------------------------------------------------------------

def house_ads():
    def panel(name, countdown):
        children = [
            node("Backdrop", [stretch(), image(NAVY_DEEP + "f2", raycast=True)]),
            node("Card", [rect((0.5, 0.5), pos=(0, 40), size=(920, 1200)),
                          image(TURQUOISE, "Sprites/UI/Sheet", type=1)], [
                node("Tag", [rect((0, 1), pos=(110, -50), size=(160, 56)),
                             image(NAVY, "Sprites/UI/Capsule")],
                     [node("Label", [stretch(), text("AD", 36, WHITE)])]),
                node("Swimmer", [rect((0.5, 0.62), size=(180, 180))],
                     [character_icon(3)], scale=[2.2, 2.2, 1]),
                node("Text", [rect((0.5, 0.3), size=(860, 260)), text("", 48, NAVY)]),
            ]),
            button("Close", rect((1, 1), pos=(-170, -230), size=(220, 120)), TILE, "CLOSE", 40),
        ]
        if countdown:
            children.append(node("Countdown", [rect((0.5, 0), pos=(0, 260), size=(1000, 80)),
                                               text("REWARD IN 5", 52, SUN)]))
        return node(name, [stretch()], children, active=False)

    return template("HouseAds", [stretch(), {"type": "Canvas", "fields": {"sortingOrder": 100}},
                                 {"type": "HouseAdView", "fields": {
                                     "banner": "Banner", "bannerText": "Banner/Text",
                                     "interstitial": "Interstitial",
                                     "interstitialText": "Interstitial/Card/Text",
                                     "interstitialClose": "Interstitial/Close",
                                     "rewarded": "Rewarded", "rewardedText": "Rewarded/Card/Text",
                                     "rewardedCountdown": "Rewarded/Countdown",
                                     "rewardedClose": "Rewarded/Close"}}], [
        # A standard banner: 50 of a phone's 320 points across, at the bottom.
        node("Banner", [rect((0, 0), (1, 0), pos=(0, 0), size=(0, 169), pivot=(0.5, 0)),
                        image(WHITE, raycast=True)], [
            node("Stripe", [rect((0, 1), (1, 1), size=(0, 8), pivot=(0.5, 1)), image(TURQUOISE)]),
            gem_icon("Gem", rect((0, 0.5), pos=(80, 0), size=(70, 70))),
            node("Text", [rect((0, 0), (1, 1), pos=(70, 0), size=(-180, 0)),
                          text("", 38, NAVY)]),
        ], active=False),
        panel("Interstitial", False),
        panel("Rewarded", True),
    ])


def main(argv):
    global OUT
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", help="the folder to write into instead of content/")
    OUT = parser.parse_args(argv).out or CONTENT
    write_sprites()
    write_controllers()
    for i in range(8):
        write("Prefabs/UI/Skin/Skin%d" % i, skin_button(i))
    write("Prefabs/UI/SkinSelection", skin_selection())
    write("Prefabs/UI/Daily", daily())
    write("Prefabs/UI/Gem", gem())
    write("Prefabs/UI/Loading", loading())
    write("Prefabs/UI/Transition", transition())
    write("Prefabs/UI/LeaveConfirmation", leave_confirmation())
    write("Prefabs/UI/Vignette", vignette())
    write("Prefabs/UI/Tutorial", tutorial())
    write("Prefabs/UI/FirstTutorial", first_tutorial())
    write("Prefabs/Ads/HouseAds", house_ads())
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
