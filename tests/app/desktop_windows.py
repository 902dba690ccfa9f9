#!/usr/bin/python3
# The real program on a desktop as users have it (an X server with a window manager), read from
# outside as the user sees it: every window's title is exactly its caption, the window the user
# works in is on top (where it stands, the screen shows its own pixels) and has the keyboard,
# and Enter and Esc work on each kind of dialog; in a windowed run and in a full-screen one.
#
#     desktop_windows.py PROGRAM DEMO_FOLDER
import os
import shutil
import subprocess
import sys
import tempfile
import time

from Xlib import X, display

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import xdesktop  # noqa: E402

TITLE = "Vantrel's Brindlemar 1.30"
failures = []
run = ""  # which run a failure belongs to


def fail(message):
    failures.append(f"{run}: {message}")
    print(f"FAIL ({run}): {message}", flush=True)


class Screen:
    """What the window manager and the screen show, through the X server."""

    def __init__(self):
        self.d = display.Display()
        self.root = self.d.screen().root
        self.atom = self.d.intern_atom

    def _property(self, window, name, kind=X.AnyPropertyType):
        try:
            p = window.get_full_property(self.atom(name), kind)
        except Exception:
            return None
        return p.value if p is not None else None

    def windows(self):
        """The program's windows the user can see, bottom to top, as (id, title, rectangle)."""
        out = []
        for wid in self._property(self.root, "_NET_CLIENT_LIST_STACKING") or []:
            w = self.d.create_resource_object("window", wid)
            try:
                if w.get_attributes().map_state != X.IsViewable:
                    continue
                g = w.get_geometry()
                at = w.translate_coords(self.root, 0, 0)
            except Exception:
                continue
            name = self._property(w, "_NET_WM_NAME", self.atom("UTF8_STRING"))
            out.append((wid, name.decode("utf-8") if name is not None else None,
                        (-at.x, -at.y, g.width, g.height)))
        return out

    def titles(self):
        return [title for _, title, _ in self.windows()]

    def covers_screen(self, rect):
        g = self.root.get_geometry()
        return rect == (0, 0, g.width, g.height)

    def wait_for(self, title, other_than=(), wait=20):
        end = time.time() + wait
        while time.time() < end:
            # A full-screen run's backdrop, named as the window before it, is not one of them.
            for wid, name, rect in reversed(self.windows()):
                if name == title and wid not in other_than and not self.covers_screen(rect):
                    return wid
            time.sleep(0.1)
        fail(f"no window titled {title!r} appeared; shown: {self.titles()}")
        return None

    def above_all_it_overlaps(self, wid):
        """Whether the window manager stacks the window above every other one over it."""
        shown = self.windows()
        ids = [w for w, _, _ in shown]
        if wid not in ids:
            return False
        x, y, width, height = shown[ids.index(wid)][2]
        for _, _, (ox, oy, ow, oh) in shown[ids.index(wid) + 1:]:
            if ox < x + width and x < ox + ow and oy < y + height and y < oy + oh:
                return False
        return True

    def wait_gone(self, wid, wait=10):
        end = time.time() + wait
        while time.time() < end:
            if wid not in [w for w, _, _ in self.windows()]:
                return True
            time.sleep(0.1)
        return False

    def active(self):
        value = self._property(self.root, "_NET_ACTIVE_WINDOW")
        return value[0] if value else None

    def share_on_top(self, wid):
        """How much of the window the screen shows as the window draws it."""
        w = self.d.create_resource_object("window", wid)
        g = w.get_geometry()
        at = w.translate_coords(self.root, 0, 0)
        x, y = -at.x, -at.y
        shown = self.root.get_image(x, y, g.width, g.height, X.ZPixmap, 0xFFFFFFFF).data
        own = w.get_image(0, 0, g.width, g.height, X.ZPixmap, 0xFFFFFFFF).data
        same = sum(1 for i in range(0, len(own), 4) if shown[i:i + 3] == own[i:i + 3])
        return same / max(1, len(own) // 4)


def key(*keystrokes):
    # To whichever window has the keyboard, as a user's keys go.
    subprocess.run(["xdotool", "key", "--delay", "50", *keystrokes], check=False)


def expect_in_front(screen, title, other_than=()):
    """Waits for the window titled so; checks it is on top and has the keyboard."""
    wid = screen.wait_for(title, other_than)
    if wid is None:
        return None

    def in_front():
        # What the window manager says, and what the screen shows: the window's own pixels
        # where it stands (all but a few, for its animations may move between two looks).
        return screen.above_all_it_overlaps(wid) and screen.share_on_top(wid) >= 0.9

    end = time.time() + 20
    while time.time() < end and (screen.active() != wid or not in_front()):
        time.sleep(0.1)
    if not screen.above_all_it_overlaps(wid):
        fail(f"{title!r} is stacked under another window; shown: {screen.titles()}")
    share = screen.share_on_top(wid)
    if share < 0.9:
        fail(f"{title!r}: only {share:.0%} of it is on the screen; shown: {screen.titles()}")
    if screen.active() != wid:
        fail(f"{title!r} does not have the keyboard (window {screen.active()} has)")
    return wid


def expect_closed_by(screen, wid, title, keystroke):
    key(keystroke)
    if not screen.wait_gone(wid):
        fail(f"{keystroke} did not close {title!r}")
        key("Escape")  # and try to go on
        screen.wait_gone(wid)


def expect_exact_titles(screen, known):
    for title in screen.titles():
        if title not in known:
            fail(f"a window titled {title!r}, which is no caption of the program")


def start_program(program, work, settings):
    config = os.path.join(work, "config")
    os.makedirs(config, exist_ok=True)
    with open(os.path.join(config, "brindlemar.ini"), "wb") as f:
        f.write(settings)
    env = dict(os.environ, XDG_CONFIG_HOME=config, XDG_CACHE_HOME=os.path.join(work, "cache"),
               XDG_DATA_HOME=os.path.join(work, "data"))
    env.pop("QT_QPA_PLATFORM", None)
    return subprocess.Popen([program], cwd=os.path.join(work, "libraries"), env=env)


def stop_program(process):
    process.kill()
    process.wait()


def copy_libraries(demo, work, leave_out=()):
    folder = os.path.join(work, "libraries")
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(folder)
    for name in os.listdir(demo):
        if name.endswith(".vex") and name not in leave_out:
            shutil.copy(os.path.join(demo, name), folder)
    return folder


KNOWN = {TITLE, "Chyba !", "Chyba", "Hledání", "Najít", "Hledat v textech knihovny",
         "Nahrávám..."}


def main_paths(screen, program, demo, work, mode, settings):
    print(f"-- {mode}: main menu, item list, viewer, find, text search, an error window",
          flush=True)
    # Without "navody.vex" its category is a placeholder whose choice opens an error window.
    copy_libraries(demo, work, leave_out=("navody.vex",))
    process = start_program(program, work, settings)
    try:
        menu = expect_in_front(screen, TITLE)
        if menu is None:
            return
        expect_exact_titles(screen, KNOWN)
        backdrop = any(screen.covers_screen(rect) for _, _, rect in screen.windows())
        if backdrop != (mode == "full screen"):
            fail("a window covers the screen" if backdrop else "no backdrop covers the screen")
        key("Return")  # the first category, "Cheaty"
        if not screen.wait_gone(menu):
            fail(f"{mode}: Enter in the main menu did not open the item list")
            return
        items = expect_in_front(screen, TITLE)
        expect_exact_titles(screen, KNOWN)
        for opening, title in (("ctrl+f", "Hledání"), ("ctrl+shift+f", "Hledat v textech knihovny")):
            key(opening)
            dialog = expect_in_front(screen, title)
            expect_exact_titles(screen, KNOWN)
            if dialog is not None:
                expect_closed_by(screen, dialog, title, "Escape")
                expect_in_front(screen, TITLE)
        key("Return")  # the first entry, a help text, in the viewer
        if items is not None and not screen.wait_gone(items):
            fail(f"{mode}: Enter in the item list did not open the viewer")
            return
        viewer = expect_in_front(screen, TITLE)
        key("ctrl+f")  # the viewer's own find window, which belongs to it
        found = expect_in_front(screen, "Najít")
        expect_exact_titles(screen, KNOWN)
        if found is not None:
            expect_closed_by(screen, found, "Najít", "Escape")
            expect_in_front(screen, TITLE)
        key("Escape")  # the viewer goes back to the item list
        if viewer is not None and not screen.wait_gone(viewer):
            fail(f"{mode}: Esc did not leave the viewer")
            return
        items = expect_in_front(screen, TITLE)
        key("Escape")  # the item list goes back to the main menu
        if items is not None and not screen.wait_gone(items):
            fail(f"{mode}: Esc did not leave the item list")
            return
        expect_in_front(screen, TITLE)
        key("Down", "Return")  # the missing "Návody"
        error = expect_in_front(screen, "Chyba !")
        expect_exact_titles(screen, KNOWN)
        if error is not None:
            expect_closed_by(screen, error, "Chyba !", "Return")
        key("Return")
        error = expect_in_front(screen, "Chyba !")
        if error is not None:
            expect_closed_by(screen, error, "Chyba !", "Escape")
        expect_in_front(screen, TITLE)
    finally:
        stop_program(process)


def start_up_message(screen, program, demo, work, mode, settings):
    print(f"-- {mode}: a message at start-up (a saved skin that is a pipe)", flush=True)
    folder = copy_libraries(demo, work)
    os.mkfifo(os.path.join(folder, "s.vsk"))
    process = start_program(program, work, settings + b"Skin=s.vsk\n")
    try:
        message = expect_in_front(screen, "Chyba")
        expect_exact_titles(screen, KNOWN)
        if message is not None:
            expect_closed_by(screen, message, "Chyba", "Return")
        expect_in_front(screen, TITLE)
    finally:
        stop_program(process)


def main():
    program, demo = sys.argv[1], sys.argv[2]
    work = tempfile.mkdtemp()
    desktop = xdesktop.start_desktop(work)
    try:
        screen = Screen()
        global run
        for mode, settings in (("windowed", b"[Nastaven\xed]\n"),
                               ("full screen", b"[Nastaven\xed]\nFullscreen=1\n")):
            run = mode
            main_paths(screen, program, demo, work, mode, settings)
            start_up_message(screen, program, demo, work, mode, settings)
    finally:
        xdesktop.stop_desktop(desktop)
        shutil.rmtree(work, ignore_errors=True)


main()
sys.exit(1 if failures else 0)
