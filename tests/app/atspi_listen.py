#!/usr/bin/python3
# The real program as a screen reader hears it, through the desktop's accessibility bus
# (AT-SPI): each window a frame, or a dialog when it is modal, named by its caption; each text
# once; no picture without a name.
#
#     atspi_listen.py PROGRAM DEMO_FOLDER
#
# Run inside a D-Bus session (dbus-run-session -- ...); it starts its own X server (Xvfb).
import os
import random
import select
import shutil
import signal
import subprocess
import sys
import tempfile
import time

import pyatspi

TITLE = "Vantrel's Brindlemar 1.30"
SKIPPED = 77  # ctest's SKIP_RETURN_CODE for this test
failures = []


def fail(message):
    failures.append(message)
    print("FAIL: " + message, flush=True)


def showing(acc):
    try:
        return acc.getState().contains(pyatspi.STATE_SHOWING)
    except Exception:
        return False


def the_app(process, name="brindlemar", wait=30):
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


def x_client_works(env):
    # A real X client (Xlib over xcb, as the program's) gets through.
    try:
        return subprocess.run(["xdotool", "getdisplaygeometry"], env=env, timeout=10,
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL).returncode == 0
    except subprocess.TimeoutExpired:
        return False


def start_x_server(work):
    # A display number of our own, far from the usual ones, and a cookie of our own: a client
    # can only reach this server, whatever else runs on the machine or sits in ~/.Xauthority.
    authority = os.path.join(work, "xauthority")
    cookie = os.urandom(16).hex()
    log_path = os.path.join(work, "xvfb.log")
    rng = random.Random()
    for number in rng.sample(range(200, 30000), 6):
        display = ":%d" % number
        subprocess.run(["xauth", "-q", "-f", authority, "add", display, ".", cookie], check=True,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        read_end, write_end = os.pipe()
        # Xvfb writes its display number to the pipe once it takes connections.
        log = open(log_path, "ab")
        server = subprocess.Popen(["Xvfb", display, "-displayfd", str(write_end), "-auth", authority,
                                   "-screen", "0", "1024x768x24", "-nolisten", "tcp"],
                                  pass_fds=(write_end,), stdout=log, stderr=log,
                                  start_new_session=True)
        log.close()
        os.close(write_end)
        told = b""
        end = time.time() + 30
        while not told.endswith(b"\n") and time.time() < end:
            ready, _, _ = select.select([read_end], [], [], 1)
            if ready:
                chunk = os.read(read_end, 16)
                if not chunk:
                    break
                told += chunk
        os.close(read_end)
        env = dict(os.environ, DISPLAY=display, XAUTHORITY=authority)
        if told.strip() and x_client_works(env):
            os.environ.update(DISPLAY=display, XAUTHORITY=authority)
            return server
        server.kill()
        server.wait()
    with open(log_path, errors="replace") as log:
        print(log.read(), flush=True)
    # Not the program's fault: this machine runs no X server its clients can reach.
    print("SKIP: no X server an X client could reach", flush=True)
    shutil.rmtree(work, ignore_errors=True)
    sys.exit(SKIPPED)


def main():
    program, demo = sys.argv[1], sys.argv[2]
    work = tempfile.mkdtemp()
    x_server = start_x_server(work)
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
        # Enter in the category list opens the first category: the item list replaces the menu
        # (without a window manager the key may reach the list too, which then opens an item).
        keys(TITLE, "Return")
        time.sleep(1.5)
        shown = wait_for_window(app, "frame", TITLE)
        if shown is not None:
            listen(shown)
            if any(n.name == "Kategorie" for n in descendants(shown)):
                fail("the main menu is still what is heard")
        # Ctrl+F opens a modal find window over the list ("Hledání") or the viewer ("Najít").
        # Without a window manager a key sent while a window is still settling can be lost:
        # it is sent again.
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
        # Asked, not killed: it removes its socket and lock, which a later server would meet.
        x_server.terminate()
        x_server.wait()
        shutil.rmtree(work, ignore_errors=True)


main()
sys.exit(1 if failures else 0)
