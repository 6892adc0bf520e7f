#!/usr/bin/env python3
"""Writes the main menu (scene 0) and the lobby (scene 1) as JSON data.

Both are screen-space interfaces on the 1280 x 720 reference canvas, built
from the toolkit's components; their controls reach the game through
OnlineUIAction (operation by name) and the Matchmaker's room-name field.
Run it after changing it:  python3 content/tools/online_screens.py
"""
import json
import os
import re

from generate_content import versioned

HERE = os.path.dirname(os.path.abspath(__file__))
CONTENT = os.path.dirname(HERE)
L_UI = 5

BACKGROUND = [0.035, 0.045, 0.065, 1]
PANEL = [0.075, 0.09, 0.12, 0.96]
SLOT = [0.11, 0.13, 0.17, 1]
BUTTON = [0.17, 0.2, 0.26, 1]
ACCENT = [1, 0.78, 0.22, 1]
ACCENT_DARK = [0.12, 0.09, 0.02, 1]
TEXT = [0.93, 0.95, 0.98, 1]
MUTED = [0.6, 0.65, 0.72, 1]
RANK_ICONS = [f"Ranks/Rank{i}" for i in range(13)]
SLOTS = 4


def rect(pos=(0, 0), size=(100, 30), anchor=(0.5, 0.5), pivot=None):
    return {"type": "RectTransform", "anchorMin": list(anchor), "anchorMax": list(anchor),
            "pivot": list(pivot if pivot else anchor), "anchoredPosition": list(pos), "sizeDelta": list(size)}


def stretch(margin=0):
    return {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0.5, 0.5],
            "anchoredPosition": [0, 0], "sizeDelta": [-2 * margin, -2 * margin]}


def node(name, components, children=None, active=True):
    o = {"name": name, "layer": L_UI, "components": components}
    if children:
        o["children"] = children
    if not active:
        o["active"] = False
    return o


def text(name, value, pos, size, font=24, color=TEXT, bold=False, align="MiddleCenter", anchor=(0.5, 0.5),
         pivot=None):
    t = {"type": "Text", "text": value, "fontSize": font, "alignment": align, "color": color, "raycastTarget": False}
    if bold:
        t["fontStyle"] = "Bold"
    return node(name, [rect(pos, size, anchor, pivot), t])


def image(name, pos, size, color, anchor=(0.5, 0.5), pivot=None, raycast=False, children=None):
    return node(name, [rect(pos, size, anchor, pivot), {"type": "Image", "color": color, "raycastTarget": raycast}],
                children)


def button(name, label, pos, size, operation, color=BUTTON, label_color=TEXT, font=28, anchor=(0.5, 0.5),
           extra=None, children=None, label_pos=(0, 0)):
    action = {"type": "OnlineUIAction", "operation": operation}
    action.update(extra or {})
    return node(name, [rect(pos, size, anchor), {"type": "Image", "color": color}, {"type": "Button"}, action,
                       {"type": "ButtonPress"}],
                [text("Label", label, label_pos, size, font, label_color, bold=True)] + (children or []))


def menu_button(name, label, pos, size, operation, color=BUTTON, label_color=TEXT, font=28, anchor=(0.5, 0.5),
                screen=None):
    """A button bound to a menu operation (MenuUIAction); `screen` for ChangeScreen."""
    action = {"type": "MenuUIAction", "operation": operation}
    if screen:
        action["screen"] = screen
    return node(name, [rect(pos, size, anchor), {"type": "Image", "color": color}, {"type": "Button"}, action,
                       {"type": "ButtonPress"}],
                [text("Label", label, (0, 0), size, font, label_color, bold=True)])


def shared_windows(match=False):
    """AddScreens: the settings, profile, armory and chat windows this build has, the black fade."""
    screens = {"type": "AddScreens"}
    if match:
        screens["matchScene"] = True
    return {"name": "Screens", "layer": L_UI, "components": [screens]}


def ui_sounds():
    # The buttons' press sound (ButtonPress plays it through UISoundsManger.current).
    return {"name": "UISounds", "components": [
        {"type": "AudioSource", "outputAudioMixerGroup": "Effects", "playOnAwake": False},
        {"type": "UISoundsManger", "buttonPress": "Sounds/ButtonPress"}]}


def canvas(name, children):
    # The raycaster is what lets the pointer press the screen's controls.
    return node(name, [{"type": "RectTransform"},
                       {"type": "Canvas", "renderMode": "ScreenSpace", "sortOrder": 0,
                        "referenceResolution": [1280, 720]},
                       {"type": "GraphicRaycaster"}], children)


def camera(color):
    return {"name": "Camera", "tag": "MainCamera", "position": [0, 1, -10],
            "components": [{"type": "Camera", "clearFlags": "SolidColor", "backgroundColor": color},
                           {"type": "AudioListener"}]}


def popup():
    # The scene's popup box ("Game does not exist.", the lost connection); it builds its own panel.
    return {"name": "Popup", "layer": L_UI, "components": [{"type": "IAPMessage"}]}


def backdrop():
    return [node("Background", [stretch(), {"type": "Image", "color": BACKGROUND, "raycastTarget": False}]),
            image("TopBand", (0, 0), (0, 6), ACCENT, anchor=(0.5, 1), pivot=(0.5, 1))]


def stretch_top(obj):
    # The first rect of an element spanning the width at the top.
    obj["components"][0].update({"anchorMin": [0, 1], "anchorMax": [1, 1]})
    return obj


def credits(anchor, pos):
    """CreditsDisplay: the coin balance, the rank badge and the level, in a corner."""
    pivot = anchor
    return node("Credits", [rect(pos, (300, 56), anchor, pivot), {"type": "Image", "color": PANEL, "raycastTarget": False},
                            {"type": "CreditsDisplay", "creditsText": "@./Coins", "levelText": "@./Level",
                             "levelIcon": "@./RankIcon"}], [
        image("Coin", (-122, 0), (28, 28), ACCENT),
        text("Coins", "0", (-48, 0), (110, 40), 26, TEXT, bold=True, align="MiddleLeft"),
        node("RankIcon", [rect((40, 0), (44, 44)), {"type": "Image", "raycastTarget": False}]),
        text("LevelLabel", "LVL", (86, 8), (50, 20), 14, MUTED),
        text("Level", "0", (86, -10), (50, 26), 22, ACCENT, bold=True),
    ])


# ---------------------------------------------------------------- menu

BG_ANCHORS = 7
ABOUT_TEXT = ("Bolthaven is a co-op survival shooter for up to four players.\n"
              "Hold out against endless rounds of path-finding robots, buy doors,\n"
              "weapons, upgrades and perks with your points, and revive your team.\n"
              "Every third round brings a boss, every fifth changes the rules.\n\n"
              "Coins and experience earned in matches unlock weapons, sights\n"
              "and camouflages in the armory. The settings tune look, sound and aim.")


def background():
    """BgController's drifting points joined by lines, and the robot that drives round the edge."""
    dot = [0.3, 0.38, 0.5, 0.9]
    line = [0.22, 0.28, 0.38, 0.7]
    anchors = [image(f"Anchor{i}", (0, 0), (10, 10), dot) for i in range(BG_ANCHORS)]
    lines = [image(f"Line{i}", (0, 0), (10, 2), line, anchor=(0, 0), pivot=(0, 0.5)) for i in range(BG_ANCHORS - 1)]
    bg = node("Lines", [stretch(), {"type": "BgController", "anchors": [f"@./Anchor{i}" for i in range(BG_ANCHORS)],
                                    "lines": [f"@./Line{i}" for i in range(BG_ANCHORS - 1)], "lineWidth": 2}],
              lines + anchors)
    robot = {"name": "Robot", "tag": "Robot", "layer": L_UI, "components": [
        rect((0, -320), (64, 64)), {"type": "Image", "color": [0.55, 0.6, 0.68, 1]}, {"type": "Button"},
        {"type": "MenuUIAction", "operation": "IncreaseSpeed"},
        {"type": "MenuRobot", "halfWidth": 600, "halfHeight": 320}],
        "children": [image("Visor", (0, 10), (44, 14), [0.05, 0.06, 0.08, 1], children=[
                         image("Eye", (0, 0), (30, 6), [1, 0.35, 0.2, 1])]),
                     image("Grille", (0, -16), (36, 6), [0.35, 0.38, 0.44, 1])]}
    return [bg, robot]


def main_screen():
    # PLAY in the middle, the windows' row under it, QUIT at the bottom.
    return node("MainMenu", [stretch(), {"type": "CanvasGroup"}], [
        menu_button("Play", "PLAY", (0, -50), (460, 96), "ChangeScreen", ACCENT, ACCENT_DARK, 44,
                    screen="@/MenuCanvas/Menu/PlayMenu"),
        menu_button("Settings", "SETTINGS", (-345, -160), (210, 58), "OpenSettings", font=24),
        menu_button("Profile", "PROFILE", (-115, -160), (210, 58), "OpenProfile", font=24),
        menu_button("Armory", "ARMORY", (115, -160), (210, 58), "OpenArmory", font=24),
        menu_button("About", "ABOUT", (345, -160), (210, 58), "ChangeScreen", font=24,
                    screen="@/MenuCanvas/Menu/About"),
        button("Quit", "QUIT", (0, -250), (220, 52), "Quit", font=24),
        menu_button("Achievements", "ACHIEVEMENTS", (-215, -318), (200, 40), "ShowAchievements", font=17),
        menu_button("Leaderboards", "LEADERBOARDS", (0, -318), (200, 40), "ShowLeaderboards", font=17),
        menu_button("ReportBugs", "REPORT A BUG", (215, -318), (200, 40), "ReportBugs", font=17),
    ])


def play_screen():
    return node("PlayMenu", [stretch(), {"type": "CanvasGroup"}], [
        image("Panel", (0, -110), (560, 330), PANEL, children=[
            button("QuickPlay", "QUICK PLAY", (0, 100), (460, 90), "JoinRandomRoom", ACCENT, ACCENT_DARK, 40),
            menu_button("Browse", "BROWSE ROOMS", (-118, 32), (224, 48), "ChangeScreen", font=20,
                        screen="@/MenuCanvas/Menu/RoomBrowser"),
            menu_button("Create", "CREATE ROOM", (118, 32), (224, 48), "ChangeScreen", font=20,
                        screen="@/MenuCanvas/Menu/CreateCustom"),
            text("JoinLabel", "JOIN A ROOM BY NAME", (0, -4), (460, 26), 18, MUTED),
            room_name_field("RoomName", (0, -40), "Room name, then Enter"),
            text("Hint", "QUICK PLAY joins a free room or opens a new one", (0, -82), (520, 26), 17, MUTED),
            menu_button("Back", "BACK", (0, -122), (220, 52), "ChangeScreen", font=24,
                        screen="@/MenuCanvas/Menu/MainMenu"),
        ])])


def room_name_field(name, pos, hint, width=460):
    return node(name, [rect(pos, (width, 56)), {"type": "Image", "color": [0.03, 0.035, 0.05, 1]},
                       {"type": "InputField", "textComponent": "@./Text", "placeholder": "@./Placeholder",
                        "characterLimit": 64}],
                [text("Text", "", (0, 0), (width - 30, 56), 24, TEXT, align="MiddleLeft"),
                 text("Placeholder", hint, (0, 0), (width - 30, 56), 22, [0.45, 0.49, 0.55, 1], align="MiddleLeft")])


def toggle(name, label, pos, operation, on=False, width=230):
    t = {"type": "Toggle", "targetGraphic": "@.", "graphic": "@./Box/Check"}
    if on:
        t["isOn"] = True
    return node(name, [rect(pos, (width, 40)), {"type": "Image", "color": BUTTON}, t,
                       {"type": "OnlineUIAction", "operation": operation}],
                [image("Box", (-width / 2 + 22, 0), (26, 26), [0.85, 0.87, 0.9, 1], children=[
                    image("Check", (0, 0), (18, 18), [0.25, 0.75, 0.35, 1])]),
                 text("Label", label, (16, 0), (width - 50, 40), 18, TEXT, bold=True)])


# Columns of the server browser: x of each column's centre and its width.
BROWSER_WIDTH = 940
COLUMNS = {"Name": (-250, 420), "Map": (70, 160), "Players": (190, 100), "State": (345, 220)}


def browser_screen():
    """ServerBrowser: the list options, the column heads, the scrolling rows, a private room's name."""
    path = "@/MenuCanvas/Menu/RoomBrowser/Panel"
    heads = [text(f"Head{c}", c.upper(), (x, 142), (w, 26), 17, MUTED, bold=True,
                  align="MiddleLeft" if c == "Name" else "MiddleCenter") for c, (x, w) in COLUMNS.items()]
    viewport = node("List", [rect((0, 6), (BROWSER_WIDTH, 230)), {"type": "Image", "color": [0.05, 0.06, 0.08, 1],
                                                                  "raycastTarget": True},
                             {"type": "RectMask"},
                             {"type": "ScrollRect", "content": "@./Content", "viewport": "@.", "vertical": True}], [
        node("Content", [rect((0, 0), (BROWSER_WIDTH, 0), anchor=(0.5, 1), pivot=(0.5, 1))]),
        node("Looking", [rect((0, 0), (BROWSER_WIDTH, 60)),
                         {"type": "Text", "text": "Looking for rooms... none is open yet: create one!",
                          "fontSize": 22, "alignment": "MiddleCenter", "color": MUTED, "raycastTarget": False}],
             active=False),
    ])
    return node("RoomBrowser", [stretch(), {"type": "CanvasGroup"},
                                {"type": "ServerBrowser", "roomButtonFab": "Menu/RoomRow",
                                 "roomButtonParent": f"{path}/List/Content", "lookingText": f"{path}/List/Looking",
                                 "nameInput": f"{path}/RoomName", "spacingBetweenButtons": 55}], [
        image("Panel", (0, -130), (1000, 420), PANEL, children=[
            text("Heading", "ROOMS", (-400, 184), (160, 40), 28, ACCENT, bold=True, align="MiddleLeft"),
            toggle("SortByPlayers", "FULLEST FIRST", (-130, 184), "SortByPlayers", width=250),
            toggle("HideInGame", "HIDE MATCHES", (120, 184), "HideRoomsInGame", width=210),
            toggle("HideFull", "HIDE FULL", (330, 184), "HideFullRooms", on=True, width=180),
            *heads,
            viewport,
            room_name_field("RoomName", (-230, -166), "Private room? Its name, then Enter", width=440),
            button("Refresh", "REFRESH", (130, -166), (180, 52), "RefreshRooms", font=22),
            menu_button("Back", "BACK", (360, -166), (180, 52), "ChangeScreen", font=22,
                        screen="@/MenuCanvas/Menu/PlayMenu"),
        ])])


def room_row():
    """One server-browser row (ServerInfo): pressing it joins the room."""
    cells = [text(c, "", (x, 0), (w, 50), 22 if c == "Name" else 20, TEXT if c == "Name" else MUTED,
                  bold=(c == "Name"), align="MiddleLeft" if c == "Name" else "MiddleCenter")
             for c, (x, w) in COLUMNS.items()]
    return {"name": "RoomRow", "layer": L_UI, "components": [
        rect((0, 0), (BROWSER_WIDTH - 20, 50), anchor=(0.5, 1), pivot=(0.5, 1)),
        {"type": "Image", "color": SLOT}, {"type": "Button"}, {"type": "ButtonPress"},
        {"type": "ServerInfo", "roomName": "@./Name", "players": "@./Players", "gameState": "@./State",
         "mapName": "@./Map"}], "children": cells}


def stepper(name, label, y, operation, value_name):
    return image(name, (0, y), (600, 56), SLOT, children=[
        text("Label", label, (-200, 0), (180, 56), 20, MUTED, bold=True, align="MiddleLeft"),
        button("Less", "<", (20, 0), (56, 48), operation, font=30, extra={"amount": -1}),
        text(value_name, "", (130, 0), (150, 56), 26, TEXT, bold=True),
        button("More", ">", (240, 0), (56, 48), operation, font=30, extra={"amount": 1}),
    ])


def create_screen():
    """CreateCustom: a room's name, size and visibility, then CREATE."""
    path = "@/MenuCanvas/Menu/CreateCustom/Panel"
    return node("CreateCustom", [stretch(), {"type": "CanvasGroup"},
                                 {"type": "CreateCustom", "nameInput": f"{path}/RoomName",
                                  "playersAmountText": f"{path}/Players/Amount",
                                  "isVisibleText": f"{path}/Visibility/Visible",
                                  "visibilityDesc": f"{path}/Description"}], [
        image("Panel", (0, -130), (700, 420), PANEL, children=[
            text("Heading", "CREATE A ROOM", (0, 180), (600, 40), 30, ACCENT, bold=True),
            text("NameLabel", "ROOM NAME", (0, 138), (600, 26), 18, MUTED),
            room_name_field("RoomName", (0, 100), "Empty: a name from the clock", width=600),
            stepper("Players", "PLAYERS", 34, "ChangePlayersAmount", "Amount"),
            stepper("Visibility", "VISIBILITY", -30, "ChangeVisibility", "Visible"),
            text("Description", "", (0, -102), (640, 80), 18, TEXT),
            button("CreateRoom", "CREATE", (-120, -172), (220, 56), "CreateCustomRoom", ACCENT, ACCENT_DARK, 28),
            menu_button("Back", "BACK", (120, -172), (220, 56), "ChangeScreen", font=24,
                        screen="@/MenuCanvas/Menu/PlayMenu"),
        ])])


def about_screen():
    return node("About", [stretch(), {"type": "CanvasGroup"}], [
        image("Panel", (0, -110), (900, 360), PANEL, children=[
            text("Heading", "ABOUT", (0, 140), (800, 44), 34, ACCENT, bold=True),
            text("Body", ABOUT_TEXT, (0, 10), (840, 200), 21, TEXT),
            menu_button("Back", "BACK", (0, -135), (220, 52), "ChangeScreen", font=24,
                        screen="@/MenuCanvas/Menu/MainMenu"),
        ])])


def tutorial():
    return node("Tutorial", [stretch(), {"type": "Image", "color": [0, 0, 0, 0.7], "raycastTarget": True}], [
        image("Box", (0, -40), (820, 300), PANEL, children=[
            image("Accent", (0, 147), (820, 6), ACCENT),
            text("Text", "", (0, 30), (760, 180), 26, TEXT),
            menu_button("Next", "NEXT", (0, -105), (240, 60), "TutorialNext", ACCENT, ACCENT_DARK, 30),
        ])])


ACHIEVEMENTS = 11
BOARD_ROWS = 20


def overlay(name, size, children, component):
    """A window over the whole menu: a dark backdrop that takes the pointer, a panel."""
    return node(name, [stretch(), {"type": "CanvasGroup"}], [
        node("Backdrop", [stretch(), {"type": "Image", "color": [0, 0, 0, 0.75], "raycastTarget": True}]),
        image("Panel", (0, -20), size, PANEL, raycast=True, children=children),
    ])


def achievements_window():
    path = "@/MenuCanvas/AchievementsWindow/Panel"
    rows = []
    for i in range(ACHIEVEMENTS):
        y = 215 - i * 42
        rows.append(image(f"Row{i}", (0, y), (860, 38), SLOT, children=[
            image("Badge", (-410, 0), (22, 22), MUTED),
            text("Title", "", (-250, 0), (280, 38), 20, TEXT, bold=True, align="MiddleLeft"),
            text("Description", "", (90, 0), (400, 38), 18, MUTED, align="MiddleLeft"),
            text("State", "", (360, 0), (140, 38), 18, MUTED, bold=True),
        ]))
    window = overlay("AchievementsWindow", (900, 620), [
        text("Heading", "ACHIEVEMENTS", (-200, 270), (460, 44), 32, ACCENT, bold=True, align="MiddleLeft"),
        text("Summary", "", (240, 270), (360, 36), 22, TEXT, align="MiddleRight"),
        *rows,
        menu_button("Close", "CLOSE", (0, -272), (220, 50), "CloseAchievements", font=22),
    ], None)
    # The window's controller stays on an object that is always active (it hears the open requests).
    window["controller"] = {
        "type": "AchievementsWindow", "window": "@/MenuCanvas/AchievementsWindow",
        "titles": [f"{path}/Row{i}/Title" for i in range(ACHIEVEMENTS)],
        "descriptions": [f"{path}/Row{i}/Description" for i in range(ACHIEVEMENTS)],
        "states": [f"{path}/Row{i}/State" for i in range(ACHIEVEMENTS)],
        "badges": [f"{path}/Row{i}/Badge" for i in range(ACHIEVEMENTS)],
        "summary": f"{path}/Summary"}
    return window


def leaderboards_window():
    path = "@/MenuCanvas/LeaderboardsWindow/Panel"
    rows = []
    half = BOARD_ROWS // 2
    for i in range(BOARD_ROWS):
        x = -215 if i < half else 215
        y = 175 - (i % half) * 38
        rows.append(image(f"Row{i}", (x, y), (420, 34), SLOT, children=[
            text("Rank", "", (-175, 0), (60, 34), 18, MUTED, bold=True, align="MiddleRight"),
            text("Name", "", (-10, 0), (250, 34), 19, TEXT, align="MiddleLeft"),
            text("Score", "", (170, 0), (70, 34), 20, ACCENT, bold=True),
        ]))
    window = overlay("LeaderboardsWindow", (900, 620), [
        text("Title", "", (-150, 270), (560, 44), 28, ACCENT, bold=True, align="MiddleLeft"),
        menu_button("TestLab", "TESTLAB", (225, 270), (140, 44), "LeaderboardMap", font=18),
        menu_button("YfelCorp", "YFELCORP", (375, 270), (140, 44), "LeaderboardMap", font=18),
        *[text(f"Head{c}{k}", label, (x + dx, 218), (w, 26), 15, MUTED, bold=True, align=al)
          for k, x in enumerate((-215, 215))
          for c, (label, dx, w, al) in {"Place": ("PLACE", -175, 60, "MiddleRight"),
                                         "Name": ("NAME", -10, 250, "MiddleLeft"),
                                         "Round": ("ROUND", 170, 70, "MiddleCenter")}.items()],
        *rows,
        text("Status", "", (0, 0), (700, 40), 24, MUTED),
        text("Own", "", (0, -228), (860, 34), 22, TEXT, bold=True),
        menu_button("Close", "CLOSE", (0, -272), (220, 50), "CloseLeaderboards", font=22),
    ], None)
    for b in window["children"][1]["children"]:
        if b["name"] == "YfelCorp":
            b["components"][3]["map"] = 2
    window["controller"] = {
        "type": "LeaderboardsWindow", "window": "@/MenuCanvas/LeaderboardsWindow", "title": f"{path}/Title", "status": f"{path}/Status",
        "own": f"{path}/Own", "ranks": [f"{path}/Row{i}/Rank" for i in range(BOARD_ROWS)],
        "names": [f"{path}/Row{i}/Name" for i in range(BOARD_ROWS)],
        "scores": [f"{path}/Row{i}/Score" for i in range(BOARD_ROWS)]}
    return window


def rating_prompt():
    return node("Rating", [stretch(), {"type": "Image", "color": [0, 0, 0, 0.7], "raycastTarget": True}], [
        image("Box", (0, -40), (820, 280), PANEL, children=[
            image("Accent", (0, 137), (820, 6), ACCENT),
            text("Text", "", (0, 40), (760, 140), 26, TEXT),
            menu_button("Yes", "YES", (-140, -90), (220, 60), "RatingYes", ACCENT, ACCENT_DARK, 30),
            menu_button("No", "NO", (140, -90), (220, 60), "RatingNo", font=30),
        ])], active=False)


def backdrop_group(children):
    # Hidden with the menu while a window is open (MenuUIController's and
    # LobbyUIController's backdropGroup): the armory's stage is a camera, and
    # this canvas would draw over it.
    return node("Backdrop", [stretch(), {"type": "CanvasGroup"}], children)


def menu():
    root = "@/MenuCanvas"
    body = backdrop()
    stretch_top(body[1])
    body = [backdrop_group(body + background())]
    body.append(node("Menu", [stretch(), {"type": "CanvasGroup"}], [
        text("Title", "BOLTHAVEN", (0, -80), (1000, 120), 104, ACCENT, bold=True, anchor=(0.5, 1)),
        text("Subtitle", "CO-OP SURVIVAL  -  UP TO FOUR PLAYERS", (0, -196), (900, 40), 24, MUTED, anchor=(0.5, 1)),
        text("GameInfo", "", (0, -238), (1100, 36), 22, TEXT, anchor=(0.5, 1)),
        main_screen(), play_screen(), browser_screen(), create_screen(), about_screen(),
        text("Version", "", (-18, 12), (300, 28), 18, MUTED, align="MiddleRight", anchor=(1, 0)),
        credits((0, 1), (20, -20)),
        menu_button("RewardedAd", "+50 COINS: WATCH AN AD", (20, -84), (300, 40), "RewardedAd", font=16,
                    anchor=(0, 1)),
    ]))
    windows = [achievements_window(), leaderboards_window()]
    controllers = [w.pop("controller") for w in windows]
    body += windows
    body.append(rating_prompt())
    body.append(tutorial())
    menu_path = f"{root}/Menu"
    main_buttons = [f"{menu_path}/MainMenu/{b}" for b in ("Play", "Settings", "Profile", "Armory", "About", "Quit",
                                                          "Achievements", "Leaderboards", "ReportBugs")]
    objects = [
        camera([0.035, 0.045, 0.065, 1]),
        # The profile window shows the player's level from it.
        {"name": "LevelController", "components": [{"type": "LevelController", "rankIcons": RANK_ICONS}]},
        canvas("MenuCanvas", body),
        {"name": "MenuController", "components": [
            {"type": "MenuUIController", "menuGroup": menu_path, "backdropGroup": f"{root}/Backdrop",
             "mainMenu": f"{menu_path}/MainMenu",
             "playMenu": f"{menu_path}/PlayMenu", "about": f"{menu_path}/About",
             "roomBrowser": f"{menu_path}/RoomBrowser", "createCustom": f"{menu_path}/CreateCustom",
             "versionNumber": f"{menu_path}/Version",
             "highlights": [f"{menu_path}/MainMenu/Play"], "lightColor": [[1, 0.93, 0.7, 1]]},
            {"type": "TutorialController", "tutorial": f"{root}/Tutorial", "tutorialText": f"{root}/Tutorial/Box/Text",
             "buttonsToDisable": main_buttons},
            {"type": "RatingController", "rating": f"{root}/Rating", "ratingText": f"{root}/Rating/Box/Text",
             "buttonsToDisable": main_buttons},
            {"type": "QuitOnEscapeOrBack"}]},
        # Achievements and leaderboards: the windows above ask it.
        {"name": "Social", "components": [{"type": "SocialController"}] + controllers},
        # Kept for the run: it records every scene load.
        {"name": "Ads", "components": [{"type": "AdsManager"}]},
        {"name": "Matchmaker", "components": [
            {"type": "Matchmaker", "nameInput": f"{menu_path}/PlayMenu/Panel/RoomName",
             "gameInfoText": f"{menu_path}/GameInfo"}]},
        ui_sounds(),
        shared_windows(),
        popup(),
    ]
    return {"scene": "Menu", "objects": objects}


# ---------------------------------------------------------------- lobby

def slot(i):
    # Rows of 60 leave room under the list for the chat's lines.
    y = 140 - i * 66
    return image(f"Slot{i}", (-190, y), (680, 60), SLOT, children=[
        image("Ready", (-318, 0), (16, 48), [0.5, 0.5, 0.5, 1]),
        node("RankIcon", [rect((-270, 6), (42, 42)), {"type": "Image", "raycastTarget": False}]),
        text("Rank", "", (-270, -21), (60, 16), 13, MUTED),
        text("Name", "", (-225, 0), (400, 40), 27, TEXT, bold=True, align="MiddleLeft", pivot=(0, 0.5)),
        text("Ping", "", (300, 0), (100, 30), 20, MUTED, align="MiddleRight", pivot=(1, 0.5)),
    ])


def chat_lines():
    # Where the lobby shows the chat (ChatWindow takes a scene's "ChatLines"):
    # under the player list, above the buttons, six lines.
    lines = text("ChatLines", "", (-190, -156), (680, 120), 16, TEXT, align="LowerLeft")
    lines["components"][1]["richText"] = True
    return lines


def vote(name, label, map_number, y):
    return button(name, label, (440, y), (300, 100), "SelectMap", extra={"map": map_number}, font=30,
                  label_pos=(0, 14), children=[text("Votes", "0", (0, -28), (280, 30), 22, ACCENT, bold=True)])


def lobby():
    root = "@/LobbyCanvas"
    body = backdrop()
    stretch_top(body[1])
    body = [backdrop_group(body)]
    group = node("Menu", [stretch(), {"type": "CanvasGroup"}], [
        text("RoomLabel", "ROOM", (60, -40), (300, 30), 20, MUTED, align="MiddleLeft", anchor=(0, 1)),
        text("RoomName", "", (60, -78), (700, 50), 40, ACCENT, bold=True, align="MiddleLeft", anchor=(0, 1)),
        text("PlayerCount", "", (60, -120), (700, 34), 24, TEXT, align="MiddleLeft", anchor=(0, 1)),
        text("TimeUntilStart", "Time until start: ", (-60, -78), (500, 50), 34, TEXT, bold=True,
             align="MiddleRight", anchor=(1, 1)),
        text("SlotsLabel", "PLAYERS", (-380, 192), (300, 30), 20, MUTED, align="MiddleLeft"),
        *[slot(i) for i in range(SLOTS)],
        chat_lines(),
        text("VoteLabel", "VOTE FOR A MAP", (440, 192), (300, 30), 20, MUTED),
        vote("VoteTestLab", "TESTLAB", 1, 130),
        vote("VoteYfelCorp", "YFELCORP", 2, 10),
        node("Ready", [rect((440, -140), (300, 90)), {"type": "Image", "color": BUTTON},
                       {"type": "Toggle", "targetGraphic": "@.", "graphic": "@./Box/Check"},
                       {"type": "OnlineUIAction", "operation": "PlayerReady"}],
             [image("Box", (-100, 0), (50, 50), [0.85, 0.87, 0.9, 1], children=[
                 image("Check", (0, 0), (34, 34), [0.25, 0.75, 0.35, 1])]),
              text("Label", "READY", (30, 0), (180, 60), 36, TEXT, bold=True)]),
        button("Leave", "LEAVE", (440, -250), (300, 60), "LeaveLobby", font=26),
        menu_button("Settings", "SETTINGS", (-445, -250), (160, 54), "OpenSettings", font=22),
        menu_button("Profile", "PROFILE", (-275, -250), (160, 54), "OpenProfile", font=22),
        menu_button("Armory", "ARMORY", (-105, -250), (160, 54), "OpenArmory", font=22),
        menu_button("Chat", "CHAT", (65, -250), (160, 54), "OpenChat", font=22),
        credits((1, 0), (-20, 16)),
    ])
    body.append(group)
    menu_path = f"{root}/Menu"
    slots = [f"{menu_path}/Slot{i}" for i in range(SLOTS)]
    objects = [
        camera([0.035, 0.045, 0.065, 1]),
        # Before the lobby manager: the ranks it publishes come from this controller.
        {"name": "LevelController", "components": [{"type": "LevelController", "rankIcons": RANK_ICONS}]},
        canvas("LobbyCanvas", body),
        {"name": "LobbyManager", "components": [
            {"type": "NetworkView", "viewId": 1},
            {"type": "LobbyManager",
             "roomNameText": f"{menu_path}/RoomName", "playerCountText": f"{menu_path}/PlayerCount",
             "timeUntilStartText": f"{menu_path}/TimeUntilStart",
             "playerNames": [f"{s}/Name" for s in slots], "readyIcon": [f"{s}/Ready" for s in slots],
             "playerPings": [f"{s}/Ping" for s in slots], "playerRanks": [f"{s}/Rank" for s in slots],
             "playerRanksIcons": [f"{s}/RankIcon" for s in slots],
             "testLabVotesText": f"{menu_path}/VoteTestLab/Votes",
             "yfelCorpVotesText": f"{menu_path}/VoteYfelCorp/Votes",
             "readyColor": [0.3, 0.85, 0.4, 1], "notReadyColor": [0.85, 0.27, 0.22, 1]},
            {"type": "LobbyUIController", "menuGroup": menu_path, "backdropGroup": f"{root}/Backdrop"}]},
        ui_sounds(),
        shared_windows(),
        popup(),
    ]
    return {"scene": "Lobby", "objects": objects}


def dump(data):
    """JSON with lists of numbers kept on one line."""
    out = json.dumps(data, indent=1)
    return re.sub(r"\[\s*((?:-?[\d.e+-]+,\s*)*-?[\d.e+-]+)\s*\]",
                  lambda m: "[" + ", ".join(p.strip() for p in m.group(1).split(",")) + "]", out) + "\n"


def write(path, data, header):
    data = versioned(data)
    with open(os.path.join(CONTENT, path), "w") as f:
        f.write("".join("// " + h + "\n" for h in header))
        f.write(dump(data))
    print("wrote", path)


if __name__ == "__main__":
    write("maps/Menu.json", menu(),
          ["The main menu: PLAY (quick play, the room browser, a custom room, a room name to join), SETTINGS,",
           "PROFILE, ARMORY, ABOUT, QUIT,",
           "the status line, the version, the moving background and robot, the first-start tutorial.",
           "Generated by content/tools/online_screens.py."])
    write("templates/Menu/RoomRow.json", room_row(),
          ["One row of the main menu's server browser: the room's name, map, players and state; pressing it",
           "joins the room. Generated by content/tools/online_screens.py."])
    write("maps/Lobby.json", lobby(),
          ["The lobby: the room, four player slots, the map votes, READY, the countdown, LEAVE,",
           "SETTINGS, PROFILE, ARMORY, CHAT.",
           "Generated by content/tools/online_screens.py."])
