# A desktop of the tests' own for the real program: a virtual X server (Xvfb) on a display
# number and cookie of our own, with a real window manager (openbox) on it, as users have.
import os
import random
import select
import shutil
import subprocess
import sys
import time

SKIPPED = 77  # ctest's SKIP_RETURN_CODE for the tests that need a desktop


def skip(work, why):
    # Not the program's fault: this machine cannot give it a desktop.
    print("SKIP: " + why, flush=True)
    shutil.rmtree(work, ignore_errors=True)
    sys.exit(SKIPPED)


def x_client_works(env):
    # A real X client (Xlib over xcb, as the program's) gets through.
    try:
        return subprocess.run(["xdotool", "getdisplaygeometry"], env=env, timeout=10,
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL).returncode == 0
    except subprocess.TimeoutExpired:
        return False


def start_x_server(work):
    # A client can only reach this server, whatever else runs on the machine or sits in
    # ~/.Xauthority.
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
    skip(work, "no X server an X client could reach")


def window_manager_running(timeout=20):
    # A window manager that follows the desktop conventions names itself on the root window.
    from Xlib import X, display
    d = display.Display()
    try:
        check = d.intern_atom("_NET_SUPPORTING_WM_CHECK")
        end = time.time() + timeout
        while time.time() < end:
            if d.screen().root.get_full_property(check, X.AnyPropertyType) is not None:
                return True
            time.sleep(0.2)
        return False
    finally:
        d.close()


def start_window_manager(work):
    if shutil.which("openbox") is None:
        skip(work, "openbox is not installed")
    log = open(os.path.join(work, "openbox.log"), "ab")
    manager = subprocess.Popen(["openbox", "--sm-disable"], stdout=log, stderr=log,
                               start_new_session=True)
    log.close()
    if not window_manager_running():
        manager.kill()
        manager.wait()
        with open(os.path.join(work, "openbox.log"), errors="replace") as out:
            print(out.read(), flush=True)
        skip(work, "openbox did not start")
    return manager


def start_desktop(work):
    """The X server and the window manager on it; stop both with stop_desktop."""
    server = start_x_server(work)
    return server, start_window_manager(work)


def stop_desktop(desktop):
    server, manager = desktop
    manager.terminate()
    manager.wait()
    # Asked, not killed: it removes its socket and lock, which a later server would meet.
    server.terminate()
    server.wait()
