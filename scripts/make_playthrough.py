#!/usr/bin/env python3
"""Writes tests/data/playthrough.input: a fresh profile played from the start-up scene through the
game's own buttons, as the playthrough end-to-end test and scripts/screenshots.sh replay it.

The script is found by playing, not guessed:
- every tap is at a button's drawn place, read from the table of the level walk
  (`switchback_tests --gtest_filter=LevelReachability.*`), which taps each button there;
- the runs' swipes are the road bot's (`--bot-from S` lets it drive from the script's current
  step on and traces each swipe with its frame), written out as the same touches, so the replay
  drives exactly as the bot did;
- each step's time comes from the trace of the script so far (a crash, a results screen, a level
  load), and each tap is checked by what it must cause before the next step is added.

Run it after a change to the road, the run or the menus moves what the script meets:
    scripts/make_playthrough.py [BUILD_DIR]
"""
import json
import math
import re
import subprocess
import sys
import tempfile
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
BUILD = Path(sys.argv[1]) if len(sys.argv) > 1 else ROOT / "build"
BINARY = BUILD / "switchback"
OUT = ROOT / "tests" / "data" / "playthrough.input"
FPS = 60

# The bot's swipe (src/run/RoadBot.h): down at the centre column 0.55 up the 640 x 960 view, then
# 0.30 inch and 0.32 inch of travel at the headless 326 dpi, lifted in the fourth frame.
SWIPE_ORIGIN = (320.0, 528.0)
SWIPE_TRAVEL = (0.30 * 326.0, 0.32 * 326.0)
SWIPE_DIRECTION = {"up": (0, 1), "down": (0, -1), "left": (-1, 0), "right": (1, 0)}

# The continue prompt fills the middle of the run camera's view (RunScene's SecondChanceObject, a
# 2.4 x 1.4 box 4 units ahead of the camera, where the view is 3.1 units wide).
PROMPT = (320, 480)


def button_table():
    """(level, state, object path) -> pixel, from the level walk's table."""
    walk = subprocess.run(
        [str(BUILD / "switchback_tests"), "--gtest_filter=LevelReachability.*"],
        capture_output=True, text=True, check=True).stdout
    table = {}
    for m in re.finditer(r"^  (\S+) \[([^\]]+)\] (\S+) @ (\d+) (\d+)", walk, re.M):
        table[(m[1], m[2], m[3])] = (int(m[4]), int(m[5]))
    if not table:
        sys.exit("the level walk printed no buttons")
    return table


def at(frame):
    """A script time that the headless runner schedules in exactly this frame."""
    return f"{math.floor(frame * 10000 / FPS) / 10000:.4f}"


def frame_of(seconds):
    return math.ceil(seconds * FPS - 1e-6)


def tap_line(seconds, point, why=None):
    """A script line tapping a pixel at a time; `why` names the button in a comment."""
    line = f"{at(frame_of(seconds))} tap {point[0]} {point[1]}"
    return f"{line}  # {why}" if why else line


class Playthrough:
    def __init__(self, buttons):
        self.buttons = buttons
        self.lines = ["# A fresh profile, played through the game's own buttons.",
                      "# Written by scripts/make_playthrough.py; run it again to renew."]
        self.work = Path(tempfile.mkdtemp(prefix="playthrough-"))
        self.runs = 0

    def comment(self, text):
        self.lines.append(f"# {text}")

    def screen(self, name, seconds):
        """A moment worth a picture: scripts/screenshots.sh takes one of each."""
        self.lines.append(f"# screen {name} at {seconds:.2f}")

    def tap(self, seconds, level, state, path, why):
        self.lines.append(tap_line(seconds, self.buttons[(level, state, path)], why))

    def run(self, seconds, bot=None, lines=None):
        """Plays the script (or the given lines) from a fresh data directory; the trace."""
        self.runs += 1
        tag = self.work / f"run{self.runs}"
        tag.with_suffix(".input").write_text("\n".join(lines or self.lines) + "\n")
        cmd = [str(BINARY), "--headless", "--data-dir", str(tag) + ".data", "--input",
               str(tag.with_suffix(".input")), "--seconds", f"{seconds:.2f}", "--trace",
               str(tag.with_suffix(".jsonl")), "--dump", str(tag.with_suffix(".json"))]
        if bot is not None:
            cmd += ["--bot-from", f"{bot:.4f}"]  # the script's own steps before it
        subprocess.run(cmd, check=True, capture_output=True)
        self.dump = json.loads(tag.with_suffix(".json").read_text())
        return [json.loads(line) for line in tag.with_suffix(".jsonl").read_text().splitlines()]

    def camera_on(self, path):
        """Whether the last run ended with the camera of this object drawing."""
        for o in self.dump["objects"]:
            if o["path"] == path:
                return o["activeInHierarchy"] and o["components"]["Camera"]["enabled"]
        return False

    def add_swipes(self, trace, start, stop):
        """The bot's swipes of a trace between two times, replayed as the same touches."""
        for event in trace:
            if event["kind"] != "bot-swipe" or not start <= real(event) < stop:
                continue
            dx, dy = SWIPE_DIRECTION[event["swipe"]]
            ox, oy = SWIPE_ORIGIN
            first, last = SWIPE_TRAVEL
            f = event["frame"]
            self.lines += [
                f"{at(f)} touch-down {ox:g} {oy:g}  # the bot's swipe {event['swipe']}",
                f"{at(f + 1)} touch-move {ox + dx * first:.2f} {oy + dy * first:.2f}",
                f"{at(f + 2)} touch-move {ox + dx * last:.2f} {oy + dy * last:.2f}",
                f"{at(f + 3)} touch-up {ox + dx * last:.2f} {oy + dy * last:.2f}",
            ]


def real(event):
    """An event's time on the script's clock: real time, one 60th of a second a frame (the trace's
    `t` is game time, which a crash's slow motion holds back)."""
    return event["frame"] / FPS


def first(trace, kind, after=0.0, **fields):
    for e in trace:
        if e["kind"] == kind and real(e) > after and all(e.get(k) == v for k, v in fields.items()):
            return e
    return None


def level_after(trace, after):
    e = first(trace, "level", after)
    return e["name"] if e else None


def tap_leading_to(p, start, level, state, path, to, why, tries=16):
    """Taps a button from `start` on, half a second later each try, until it loads `to`."""
    for i in range(tries):
        t = start + 0.5 * i
        trace = p.run(t + 4, lines=p.lines + [tap_line(t, p.buttons[(level, state, path)])])
        if level_after(trace, t) == to:
            p.tap(t, level, state, path, why)
            return real(first(trace, "level", t, name=to))
    sys.exit(f"{path} in {level} did not load {to}")


RESULTS_CAMERA = "/ResultsCameraObject"
PANEL_CAMERA = "/MissionsListObject/OverlayCameraObject"
PANEL_BUTTON = ("RunScene", "missions panel", "/MissionsListObject/MenuButtonObject")


def through_results(p, crash):
    """From a crash to the results screen: the prompt runs out, and when the run has earned an
    award its missions panel comes first and is collected with its OK. The time the results
    show."""
    p.panel_collected = False
    for i in range(60):
        t = crash + 1.5 + 0.5 * i
        p.run(t)
        if p.camera_on(RESULTS_CAMERA):
            return t
        if p.camera_on(PANEL_CAMERA):
            break
    else:
        sys.exit("neither the results nor the missions panel showed after the crash")
    for i in range(20):
        tap = t + 0.5 * i
        p.run(tap + 3, lines=p.lines + [tap_line(tap, p.buttons[PANEL_BUTTON])])
        if p.camera_on(RESULTS_CAMERA):
            p.tap(tap, *PANEL_BUTTON, "OK on the missions panel: collect")
            p.panel_collected = True
            p.panel_at = tap
            return tap + 3
    sys.exit("the missions panel took no tap")


def drive_and_crash(p, start, drive_seconds):
    """The bot drives from `start` for a while (or until it crashes itself); then nobody steers
    and the run crashes. The time of the crash."""
    trace = p.run(start + drive_seconds + 1, bot=start)
    stop = start + drive_seconds
    own = first(trace, "crash", start)
    if own and real(own) < stop:
        stop = real(own)  # no swipe after it: one would land on the continue prompt
    p.add_swipes(trace, start, stop)
    crash = first(p.run(stop + 60), "crash", start)
    if not crash:
        sys.exit("the run did not crash")
    return real(crash)


def main():
    p = Playthrough(button_table())
    menu = "MainMenuScene"
    results = ("RunScene", "results")
    results_path = "/ResultsCameraObject/ResultsScreenObject/ResultsPanelObject/"

    trace = p.run(3)
    menu_at = real(first(trace, "level", name=menu))
    p.screen("startup", 0.3)
    p.comment("The intro run: the lessons, driven as the road bot drives, then a crash.")
    run_at = tap_leading_to(p, menu_at + 0.5, menu, "start", "/PlayButton", "SceneForAction22",
                            "Play")
    p.screen("intro-hint", run_at + 8.5)
    trace = p.run(run_at + 100, bot=run_at)
    lessons_end = first(trace, "hint", step=20)
    if not lessons_end:
        sys.exit("the intro run did not reach its last hint")
    crash = drive_and_crash(p, run_at, real(lessons_end) + 3 - run_at)
    p.comment("The continue prompt runs out; the end of the run.")
    results_at = through_results(p, crash)
    menu_at = tap_leading_to(p, results_at + 1, *results, results_path + "MenuButton", menu,
                             "Menu, on the results")

    p.comment("A normal run: a crash, a second chance, a crash, the missions panel.")
    p.screen("menu", menu_at + 3.8)  # the garage open, the vehicle rolled out
    run_at = tap_leading_to(p, menu_at + 4, menu, "start", "/PlayButton", "SceneForAction22",
                            "Play")
    p.screen("run", run_at + 9)
    crash = drive_and_crash(p, run_at, 20)
    for i in range(20):
        t = crash + 1.6 + 0.25 * i
        trace = p.run(t + 40, lines=p.lines + [tap_line(t, PROMPT)])
        if first(trace, "crash", t):
            p.lines.append(tap_line(t, PROMPT, "the continue prompt: spend a second chance"))
            crash = real(first(trace, "crash", t))
            break
    else:
        sys.exit("the continue prompt took no tap")
    results_at = through_results(p, crash)
    if not p.panel_collected:
        sys.exit("no missions panel came before the results")
    p.screen("missions-panel", p.panel_at - 0.1)
    p.screen("results", results_at + 0.9)

    p.comment("The shop: buy the selected upgrade, leave.")
    shop_at = tap_leading_to(p, results_at + 1, *results, results_path + "ShopButton",
                             "MenuReturnScene", "Shop, on the results")
    p.screen("shop", shop_at + 2.4)
    before = p.dump["prefs"]
    p.tap(shop_at + 2.5, "MenuReturnScene", "start",
          "/ShopRoot/FrameBAnchor/ShopFrameB/CoinBuyButton", "BUY the selected upgrade")
    p.run(shop_at + 3.5)
    bought = {k: v for k, v in p.dump["prefs"].items() if before.get(k) != v}
    print("the purchase changed", bought)
    # The shop opened from the results goes back to them (their own level after a run).
    post_at = tap_leading_to(p, shop_at + 4, "MenuReturnScene", "start",
                             "/ShopRoot/FrameDAnchor/ShopFrameD/BackButton", "PostRunScene",
                             "Back, in the shop")
    menu_at = tap_leading_to(p, post_at + 1.5, "PostRunScene", "start",
                             "/PostRunPanelObject/ResultsPanelObject/MenuButton", menu,
                             "Menu, on the results")
    p.comment("The missions scene and back; a second run.")
    missions_at = tap_leading_to(p, menu_at + 1.5, menu, "start", "/MissionsButton",
                                 "MissionsScene", "Missions")
    p.screen("missions", missions_at + 1.4)
    back_at = tap_leading_to(p, missions_at + 1.5, "MissionsScene", "start",
                             "/MainCameraObject/BackButton", menu, "Back, on the missions board")
    run_at = tap_leading_to(p, back_at + 1, menu, "start", "/PlayButton", "SceneForAction22",
                            "Play")
    end = run_at + 6
    p.comment(f"The second run starts; the playthrough ends at {end:.0f} s.")
    OUT.write_text("\n".join(p.lines) + "\n")
    print(f"{OUT.relative_to(ROOT)}: {len(p.lines)} lines, play it for {math.ceil(end)} s")


if __name__ == "__main__":
    main()
