#!/usr/bin/python3
"""Reads the wizard the way a screen reader does.

On a virtual X server and a private session bus with the AT-SPI registry, the
real host IDE starts with the add-in registered in a temporary home; the wizard
is opened from the Add-Ins menu, and an AT-SPI client reads the accessibility
tree: names, roles, states, the icon strip's value, and the events that
announce a change. Keys go in through the X server (xdotool), as a user
types them; the sample button is clicked with the mouse.

Usage: atspi_wizard.py <folder of host-ide and TolvaMsgBox>

Every process started here (the X server, the buses, the AT-SPI services,
the host IDE) is ended before the script exits, also on failure.
"""

import ctypes
import os
import random
import shutil
import signal
import subprocess
import sys
import tempfile
import time

TIMEOUT = 20.0
WIZARD_TITLE = "Tolva Message Box Wizard"
MENU_LINE = "Tolva Message Box Wizard..."
STRIP_ORDER = ["Information", "Exclamation", "Question", "Critical", "No icon"]
PR_SET_CHILD_SUBREAPER = 36


class Failure(Exception):
    pass


def check(condition, message):
    if not condition:
        raise Failure(message)


def wait_for(what, probe, timeout=TIMEOUT, pump=None):
    """Polls `probe` until it returns something true; returns that."""
    deadline = time.monotonic() + timeout
    last_error = None
    while time.monotonic() < deadline:
        if pump:
            pump()
        try:
            result = probe()
            if result:
                return result
        except Exception as error:  # the tree changes under the reader
            last_error = error
        time.sleep(0.05)
    raise Failure(f"timed out waiting for {what}" + (f" ({last_error})" if last_error else ""))


class Processes:
    """The processes of the test; also adopts the services the buses start."""

    def __init__(self):
        self.started = []
        libc = ctypes.CDLL(None, use_errno=True)
        # Services that the bus daemons start are re-parented to this process
        # when their parent ends, so none can be left behind.
        libc.prctl(PR_SET_CHILD_SUBREAPER, 1, 0, 0, 0)

    def start(self, args, **kwargs):
        process = subprocess.Popen(args, **kwargs)
        self.started.append(process)
        return process

    @staticmethod
    def descendants():
        me = os.getpid()
        parents = {}
        for entry in os.listdir("/proc"):
            if not entry.isdigit():
                continue
            try:
                with open(f"/proc/{entry}/stat") as stat:
                    fields = stat.read().rsplit(")", 1)[1].split()
                parents[int(entry)] = int(fields[1])
            except (OSError, IndexError, ValueError):
                continue
        found = set()
        frontier = {me}
        while frontier:
            frontier = {pid for pid, ppid in parents.items() if ppid in frontier and pid not in found}
            found |= frontier
        return found

    def stop_all(self):
        # The programs first, politely, then whatever the buses started.
        for process in reversed(self.started):
            if process.poll() is None:
                process.terminate()
                try:
                    process.wait(timeout=5)
                except subprocess.TimeoutExpired:
                    process.kill()
                    process.wait()
        for sig in (signal.SIGTERM, signal.SIGKILL):
            for pid in self.descendants():
                try:
                    os.kill(pid, sig)
                except ProcessLookupError:
                    pass
            deadline = time.monotonic() + 5
            while time.monotonic() < deadline:
                self.reap()
                if not self.descendants():
                    return
                time.sleep(0.05)
        self.reap()
        left = self.descendants()
        if left:
            raise Failure(f"processes left running: {sorted(left)}")

    @staticmethod
    def reap():
        while True:
            try:
                pid, _ = os.waitpid(-1, os.WNOHANG)
            except ChildProcessError:
                return
            if pid == 0:
                return


def read_fd_line(fd, timeout=TIMEOUT):
    deadline = time.monotonic() + timeout
    data = b""
    os.set_blocking(fd, False)
    while b"\n" not in data:
        if time.monotonic() > deadline:
            raise Failure("no answer from a starting server")
        try:
            chunk = os.read(fd, 256)
            if not chunk:
                break
            data += chunk
        except BlockingIOError:
            time.sleep(0.05)
    os.close(fd)
    return data.decode().strip()


def start_x_server(processes, env):
    """Starts Xvfb on a free display and returns the display once a client
    has been served there. The server must not reset when that client leaves:
    a client that connects during a reset is turned away. Displays are looked
    for well above the low numbers that other servers come and go on."""
    first = random.randrange(300, 900)
    for number in range(first, first + 20):
        if os.path.exists(f"/tmp/.X{number}-lock"):
            continue
        display = f":{number}"
        server = processes.start(["Xvfb", display, "-screen", "0", "1280x1024x24", "-nolisten", "tcp",
                                  "-noreset"],
                                 stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        deadline = time.monotonic() + TIMEOUT
        while server.poll() is None and time.monotonic() < deadline:
            probe = subprocess.run(["xdpyinfo", "-display", display], env=env, stdout=subprocess.DEVNULL,
                                   stderr=subprocess.DEVNULL, timeout=10)
            if probe.returncode == 0:
                return display
            time.sleep(0.1)
        if server.poll() is None:
            server.terminate()
        server.wait()
    raise Failure("no X server could be started")


def start_environment(processes, home):
    """Xvfb and a private session bus; returns the environment for the rest."""
    env = {key: value for key, value in os.environ.items()
           if not key.startswith(("DBUS_", "AT_SPI", "XDG_", "DISPLAY", "WAYLAND", "QT_", "GTK_"))}
    runtime = os.path.join(home, "run")
    os.makedirs(runtime, mode=0o700)
    env.update(HOME=home, XDG_CONFIG_HOME=os.path.join(home, ".config"), XDG_RUNTIME_DIR=runtime,
               XDG_DATA_DIRS="/usr/local/share:/usr/share", LANG="C.UTF-8", LC_ALL="C.UTF-8")

    env["DISPLAY"] = start_x_server(processes, env)

    read_end, write_end = os.pipe()
    processes.start(["dbus-daemon", "--session", "--nofork", "--nopidfile",
                     "--address=unix:dir=" + runtime, f"--print-address={write_end}"],
                    pass_fds=[write_end], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write_end)
    env["DBUS_SESSION_BUS_ADDRESS"] = read_fd_line(read_end)
    return env


def plain(text):
    return (text or "").replace("&", "")


def walk(node, depth=0):
    yield node, depth
    for i in range(node.childCount):
        child = node.getChildAtIndex(i)
        if child is not None:
            yield from walk(child, depth + 1)


def find(root, predicate):
    for node, _ in walk(root):
        try:
            if predicate(node):
                return node
        except Exception:
            continue
    return None


def run(bindir, processes, home):
    env = start_environment(processes, home)
    # The reader's side: the AT-SPI library connects when it is loaded.
    os.environ.clear()
    os.environ.update(env)
    import pyatspi
    from gi.repository import GLib

    context = GLib.MainContext.default()

    def pump():
        while context.iteration(False):
            pass

    subprocess.run([os.path.join(bindir, "TolvaMsgBox")], env=env, check=True, timeout=30)
    app_env = dict(env, QT_QPA_PLATFORM="xcb", QT_ACCESSIBILITY="1", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
    log_path = os.path.join(home, "host-ide.log")
    with open(log_path, "wb") as log:
        host = processes.start([os.path.join(bindir, "host-ide"), "--connect", "TolvaMsgBox.clsConnector"],
                               env=app_env, stdout=log, stderr=subprocess.STDOUT)

    def xdo(*args):
        subprocess.run(["xdotool", *args], env=env, check=True, timeout=10)

    desktop = pyatspi.Registry.getDesktop(0)

    def top_window(title):
        for i in range(desktop.childCount):
            app = desktop.getChildAtIndex(i)
            if app is None:
                continue
            for j in range(app.childCount):
                window = app.getChildAtIndex(j)
                if window is not None and window.name == title:
                    return window
        return None

    def check_host_alive():
        if host.poll() is not None:
            with open(log_path, "rb") as log:
                raise Failure(f"host-ide ended with status {host.returncode}: " + log.read().decode(errors="replace"))

    def alive_probe(probe):
        def wrapped():
            check_host_alive()
            return probe()
        return wrapped

    main = wait_for("the host IDE's main window", alive_probe(lambda: top_window("Host IDE")))

    # Add-Ins > Tolva Message Box Wizard..., through the menu item's own action.
    item = wait_for("the wizard's menu line", alive_probe(lambda: find(
        main, lambda n: n.getRoleName() == "menu item" and plain(n.name) == MENU_LINE)))
    action = item.queryAction()
    names = [action.getName(i) for i in range(action.nActions)]
    check(names, "the menu line has no action")
    action.doAction(names.index("press") if "press" in names else 0)

    wizard = wait_for("the wizard window", alive_probe(lambda: top_window(WIZARD_TITLE)))

    # ---- every control has a name; decoration is not there at all
    # (An editor's scroll bars are its own parts and read as such.)
    def unnamed_leaves(node=None, inside_editor=False):
        node = node or wizard
        leaves = []
        if node.childCount == 0 and not node.name and not inside_editor and node.getRoleName() != "separator":
            parent = node.parent
            leaves.append(f"{node.getRoleName()} in {parent.getRoleName()} {parent.name!r}")
        for i in range(node.childCount):
            leaves += unnamed_leaves(node.getChildAtIndex(i), inside_editor or node.getRoleName() == "text")
        return leaves

    check(unnamed_leaves() == [], f"objects without a name (decoration or unnamed controls): {unnamed_leaves()}")

    images = sorted(n.name for n, _ in walk(wizard) if n.getRoleName() == "image")
    check(images == sorted(STRIP_ORDER[:4]), f"icon images read {images}")

    strip = find(wizard, lambda n: n.getRoleName() == "combo box" and n.name == "Icon")
    check(strip is not None, "no combo box named Icon")
    check(strip.description, "the icon strip has no description")

    def strip_value():
        return strip.queryText().getText(0, -1)

    check(strip_value() == "Information", f"the icon strip starts at {strip_value()!r}")

    announced = []

    def on_event(event):
        if event.source == strip:
            announced.append(event.type)

    pyatspi.Registry.registerEventListener(on_event, "object:text-changed", "object:property-change:accessible-name")

    # ---- keys in the strip: Tab from the prompt, then the arrows, Home, End
    prompt = find(wizard, lambda n: n.name == "Prompt")
    check(prompt is not None and prompt.getState().contains(pyatspi.STATE_FOCUSED),
          "the prompt does not have the focus when the wizard opens")
    xdo("type", "--delay", "20", "Save changes?")
    xdo("key", "Tab")
    wait_for("the focus in the icon strip", lambda: strip.getState().contains(pyatspi.STATE_FOCUSED))

    for key, expected in [("Right", "Exclamation"), ("Right", "Question"), ("Right", "Critical"),
                          ("Right", "No icon"), ("Right", "Information"), ("Left", "No icon"),
                          ("Home", "Information"), ("End", "No icon")]:
        announced.clear()
        xdo("key", key)
        wait_for(f"{expected} after {key}", lambda: strip_value() == expected)
        wait_for(f"the change to {expected} announced", lambda: announced, pump=pump)
    check(strip.name == "Icon", f"the strip's name changed to {strip.name!r}")

    # ---- the sample buttons: Next, then a click on the second button of Yes, No, Cancel
    xdo("key", "alt+n")

    def sample_buttons():
        return {n.name: n for n, _ in walk(wizard)
                if n.getRoleName() in ("push button", "toggle button") and " group: " in (n.name or "")}

    wait_for("step 2", lambda: find(wizard, lambda n: n.getRoleName() == "label" and n.name == "Step 2 of 3"))
    buttons = sample_buttons()
    check(len(buttons) == 13, f"the sample buttons read {sorted(buttons)}")
    # The toolkit's bridge carries the checked state of the chosen button (its
    # checkable state is not sent on this Qt; the in-process tests read it).
    def checked():
        found = []
        for name, button in sample_buttons().items():
            button.clear_cache()
            if button.getState().contains(pyatspi.STATE_CHECKED):
                found.append(name)
        return found

    check(checked() == ["OK group: OK, only button"], f"chosen at start: {checked()}")
    for name in ["OK, Cancel group: Cancel, second button", "Yes, No group: No, second button",
                 "Abort, Retry, Ignore group: Ignore, third button", "Retry, Cancel group: Retry, first button"]:
        check(name in buttons, f"no sample button reads {name!r}; they read {sorted(buttons)}")

    target = buttons["Yes, No, Cancel group: No, second button"]
    toggled = []

    def on_checked(event):
        if event.source in (target, buttons["OK group: OK, only button"]):
            toggled.append((event.source.name, event.detail1))

    pyatspi.Registry.registerEventListener(on_checked, "object:state-changed:checked")
    box = target.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    xdo("mousemove", str(box.x + box.width // 2), str(box.y + box.height // 2), "click", "1")
    wait_for("the clicked button marked chosen",
             lambda: checked() == ["Yes, No, Cancel group: No, second button"], pump=pump)
    wait_for("both changes announced", lambda: len(toggled) >= 2, pump=pump)
    check(sorted(toggled) == [("OK group: OK, only button", 0), ("Yes, No, Cancel group: No, second button", 1)],
          f"announced: {toggled}")
    pyatspi.Registry.deregisterEventListener(on_checked, "object:state-changed:checked")

    # ---- Escape closes the wizard
    xdo("key", "Escape")
    wait_for("the wizard closed", lambda: top_window(WIZARD_TITLE) is None)
    pyatspi.Registry.deregisterEventListener(on_event, "object:text-changed",
                                             "object:property-change:accessible-name")
    check_host_alive()


def main():
    if len(sys.argv) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    bindir = os.path.abspath(sys.argv[1])
    processes = Processes()
    home = tempfile.mkdtemp(prefix="tolva-atspi-")
    failure = None
    try:
        run(bindir, processes, home)
    except Failure as error:
        failure = str(error)
    finally:
        try:
            processes.stop_all()
        except Failure as error:
            failure = failure or str(error)
        shutil.rmtree(home, ignore_errors=True)
    if failure:
        print("FAIL:", failure, file=sys.stderr)
        return 1
    print("PASS: the wizard reads as expected through AT-SPI")
    return 0


if __name__ == "__main__":
    sys.exit(main())
