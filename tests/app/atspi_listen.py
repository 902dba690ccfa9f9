#!/usr/bin/python3
# The real program as a screen reader hears it, through the desktop's accessibility bus
# (AT-SPI): each window a frame, or a dialog when it is modal, named by its caption; each text
# once; no picture without a name.
#
#     atspi_listen.py PROGRAM DEMO_FOLDER
#
# Run inside a D-Bus session (dbus-run-session -- ...); it starts its own X server (Xvfb) with a
# window manager (openbox) on it.
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

import pyatspi

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import xdesktop  # noqa: E402

TITLE = "Vantrel's Brindlemar 1.30"
# The program's name among the desktop's programs, as a screen reader says it.
PROGRAM = "Vantrel's Brindlemar"
failures = []


def fail(message):
    failures.append(message)
    print("FAIL: " + message, flush=True)


def showing(acc):
    try:
        return acc.getState().contains(pyatspi.STATE_SHOWING)
    except Exception:
        return False


def the_app(process, name=PROGRAM, wait=30):
    end = time.time() + wait
    while time.time() < end and process.poll() is None:
        desktop = pyatspi.Registry.getDesktop(0)
        for i in range(desktop.childCount):
            app = desktop.getChildAtIndex(i)
            if app is not None and app.name == name:
                return app
        time.sleep(0.2)
    return None


def windows(app):
    out = []
    for i in range(app.childCount):
        w = app.getChildAtIndex(i)
        if w is not None and showing(w):
            out.append(w)
    return out


def wait_for_window(app, role, name, wait=20):
    end = time.time() + wait
    while time.time() < end:
        for w in windows(app):
            if w.getRoleName() == role and w.name == name:
                return w
        time.sleep(0.2)
    seen = [(w.getRoleName(), w.name) for w in windows(app)]
    fail(f"no showing {role} named {name!r}; showing: {seen}")
    return None


def descendants(acc):
    for i in range(acc.childCount):
        child = acc.getChildAtIndex(i)
        if child is None or not showing(child):
            continue
        yield child
        yield from descendants(child)


def listen(window):
    texts = []
    heard = 0
    for node in descendants(window):
        role = node.getRoleName()
        heard += 1
        if role in ("image", "animation") and not node.name:
            fail(f"{window.name!r}: an unnamed {role}")
        if role in ("label", "link") and node.name:
            x, y = node.queryComponent().getPosition(pyatspi.DESKTOP_COORDS)
            for other_role, other_name, ox, oy in texts:
                if other_role == role and other_name == node.name and \
                        abs(ox - x) + abs(oy - y) <= 4:
                    fail(f"{window.name!r}: {role} {node.name!r} heard twice")
            texts.append((role, node.name, x, y))
    if heard == 0:
        fail(f"{window.name!r}: nothing inside it is heard")
    print(f"{window.getRoleName()} {window.name!r}: {heard} nodes, {len(texts)} texts", flush=True)


def keys(window_name, *keystrokes):
    subprocess.run(["xdotool", "search", "--onlyvisible", "--name", window_name,
                    "windowfocus", "--sync", "key", *keystrokes], check=False)


def main():
    program, demo = sys.argv[1], sys.argv[2]
    work = tempfile.mkdtemp()
    desktop = xdesktop.start_desktop(work)
    # In a session of its own, so the bus daemon it starts goes with it.
    bus = subprocess.Popen(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"],
                           start_new_session=True)
    for name in os.listdir(demo):
        if name.endswith(".vex"):
            shutil.copy(os.path.join(demo, name), work)
    env = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1",
               XDG_CONFIG_HOME=os.path.join(work, "config"),
               XDG_CACHE_HOME=os.path.join(work, "cache"),
               XDG_DATA_HOME=os.path.join(work, "data"))
    env.pop("QT_QPA_PLATFORM", None)
    brindlemar = subprocess.Popen([program], cwd=work, env=env)
    try:
        app = the_app(brindlemar)
        if app is None and brindlemar.poll() is not None:
            # Said once, so that a machine's hiccup and a program that cannot start differ.
            print("the program ended at once (exit status %s); starting it again"
                  % brindlemar.poll(), flush=True)
            brindlemar = subprocess.Popen([program], cwd=work, env=env)
            app = the_app(brindlemar)
        if app is None:
            fail("the program never appeared on the accessibility bus (exit status %s)"
                 % brindlemar.poll())
            return
        menu = wait_for_window(app, "frame", TITLE)
        if menu is not None:
            listen(menu)
        # Enter in the category list opens the first category: the item list replaces the menu.
        keys(TITLE, "Return")
        shown = None
        end = time.time() + 20
        while shown is None and time.time() < end:
            for w in windows(app):
                if w.getRoleName() == "frame" and w.name == TITLE and \
                        not any(n.name == "Kategorie" for n in descendants(w)):
                    shown = w
            time.sleep(0.2)
        if shown is None:
            fail("the item list is not heard after Enter in the main menu; showing: " +
                 str([(w.getRoleName(), w.name) for w in windows(app)]))
        else:
            listen(shown)
        # Ctrl+F opens a modal find window over the list ("Hledání") or the viewer ("Najít").
        # A key sent while a window is still settling can be lost: it is sent again.
        dialogs = []
        for _ in range(4):
            keys(TITLE, "ctrl+f")
            end = time.time() + 5
            while not dialogs and time.time() < end:
                dialogs = [w for w in windows(app) if w.getRoleName() == "dialog"]
                time.sleep(0.2)
            if dialogs:
                break
        if not dialogs or dialogs[0].name not in ("Hledání", "Najít"):
            fail("no find dialog named by its caption; showing: " +
                 str([(w.getRoleName(), w.name) for w in windows(app)]))
        else:
            listen(dialogs[0])
    finally:
        brindlemar.kill()
        brindlemar.wait()
        os.killpg(bus.pid, signal.SIGKILL)
        bus.wait()
        xdesktop.stop_desktop(desktop)
        shutil.rmtree(work, ignore_errors=True)


main()
sys.exit(1 if failures else 0)
