#!/usr/bin/python3
"""The launcher as a screen reader reads it, through AT-SPI (pyatspi), on a virtual display.

A blind customer must hear what a sighted one reads and be offered only what is on screen:
the welcome and the billing clause (pictures) by their full text, "A PAGAMENTO" included;
windows and dialogs with their roles and captions; no hidden control (the main window's hidden
acceptance flag once let "Altro" skip the clause); the alternative tools as a named list of its
real rows; the download's progress as a progress bar with its value; the default button marked.
Pressing a button through AT-SPI must answer at once, even when the click opens a modal dialog.

Usage (see run_atspi_test.sh): atspi_test.py LAUNCHER, inside a session bus and an X display.
"""

import http.server
import os
import subprocess
import sys
import tempfile
import threading
import time

import pyatspi

WINDOW_WAIT = 90.0   # generous: the machine may be loaded; only the press bound is strict
PRESS_BOUND = 1.0    # an action invoked through AT-SPI answers within this many seconds
TOOL_BYTES = 96 * 1024

failures = []


def check(condition, what):
    print(("ok   " if condition else "FAIL ") + what, flush=True)
    if not condition:
        failures.append(what)
    return condition


def wait_for(find, seconds=WINDOW_WAIT, step=0.1):
    deadline = time.monotonic() + seconds
    while True:
        try:
            found = find()
        except Exception:  # an object that went away while it was read
            found = None
        if found or time.monotonic() > deadline:
            return found
        time.sleep(step)


def children(node):
    return [node.getChildAtIndex(i) for i in range(node.childCount)]


def descendants(node):
    for child in children(node):
        if child is None:
            continue
        yield child
        yield from descendants(child)


def states(node):
    return node.getState()


def role_name(node):
    return node.getRoleName()


# ---- the support site -------------------------------------------------------------------------

SITE = {
    "velmarassist.ini": (
        "[velmarassist]\nversione=4.0.0\n"
        "[1]\nnome=HELP\neseguibile=help.sh\nversione=\n"
        "[2]\nnome=SOS\neseguibile=sos.sh\nversione=\n"
        "[3]\nnome=Strumento tre\neseguibile=tre.sh\n"
        "[5]\nnome=Strumento cinque\neseguibile=cinque.sh\n").encode(),
}


class Site(http.server.BaseHTTPRequestHandler):
    """Serves the configuration at once and the HELP tool slowly, so its progress can be read."""

    marker = ""

    def body(self):
        name = self.path.rsplit("/", 1)[-1]
        if name == "help.sh":
            script = ("#!/bin/sh\ntouch '%s'\n" % Site.marker).encode()
            return script + b"#" * (TOOL_BYTES - len(script) - 1) + b"\n"
        return SITE.get(name)

    def do_HEAD(self):
        body = self.body()
        self.send_response(200 if body is not None else 404)
        self.send_header("Content-Length", str(len(body or b"")))
        self.end_headers()

    def do_GET(self):
        body = self.body()
        if body is None:
            self.send_error(404)
            return
        self.send_response(200)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        slow = self.path.endswith("help.sh")
        try:
            for at in range(0, len(body), 4096):
                self.wfile.write(body[at:at + 4096])
                self.wfile.flush()
                if slow:
                    time.sleep(0.12)  # about 3 s for the whole tool
        except (BrokenPipeError, ConnectionResetError):
            pass  # the launcher's length query reads the headers only

    def log_message(self, *args):
        pass


# ---- the checks -------------------------------------------------------------------------------

def press(node, action_name):
    """Invokes the named action and answers how long the call took, in seconds."""
    action = node.queryAction()
    names = [action.getName(i) for i in range(action.nActions)]
    if not check(action_name in names, "%s '%s' offers %s (has %s)" % (role_name(node), node.name, action_name, names)):
        return None
    started = time.monotonic()
    action.doAction(names.index(action_name))
    return time.monotonic() - started


def top_level(app, title):
    for window in children(app):
        if window is not None and window.name == title:
            return window
    return None


def named(root, role, name=None):
    for node in descendants(root):
        if node.getRole() == role and (name is None or node.name == name):
            return node
    return None


def check_only_shown_controls(window, what):
    hidden = [f"{role_name(n)} '{n.name}'" for n in descendants(window)
              if not states(n).contains(pyatspi.STATE_VISIBLE)]
    check(not hidden, f"{what} exposes no hidden control (hidden: {hidden})")


def main(launcher):
    workdir = tempfile.mkdtemp(prefix="velmar-atspi-")
    Site.marker = os.path.join(workdir, "help-ran")
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Site)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    base = "http://127.0.0.1:%d/assistenza/" % server.server_address[1]

    env = dict(os.environ,
               QT_QPA_PLATFORM="xcb",
               QT_ACCESSIBILITY="1",
               QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1",
               LOCALAPPDATA=os.path.join(workdir, "appdata"),
               HOME=workdir)
    env.pop("QT_SCALE_FACTOR", None)
    process = subprocess.Popen([launcher, base], env=env)
    try:
        desktop = pyatspi.Registry.getDesktop(0)
        app = wait_for(lambda: next((a for a in children(desktop) if a is not None and a.name == "assistvelmar"), None))
        if not check(app is not None, "the launcher appears on the accessibility bus"):
            return
        main_window = wait_for(lambda: top_level(app, "Assistenza Remota Velmar 4.0"))
        if not check(main_window is not None, "the main window is found by its caption"):
            return

        # The main window.
        check(main_window.getRole() in (pyatspi.ROLE_FRAME, pyatspi.ROLE_WINDOW),
              "the main window is a window (%s)" % role_name(main_window))
        welcome = named(main_window, pyatspi.ROLE_IMAGE)
        if check(welcome is not None, "the main window's picture is an image"):
            check("Benvenuti nel software di Assistenza Remota." in welcome.name
                  and "collaboratore allo " in welcome.name, "the picture is named by the welcome text")
            check(welcome.description == welcome.name, "the picture is described by the welcome text")
        check(named(main_window, pyatspi.ROLE_CHECK_BOX) is None, "the hidden acceptance flag is not exposed")
        check_only_shown_controls(main_window, "the main window")
        help_button = named(main_window, pyatspi.ROLE_PUSH_BUTTON, "HELP")
        altro = named(main_window, pyatspi.ROLE_PUSH_BUTTON, "Altro")
        if not check(help_button is not None and altro is not None, "HELP and Altro are push buttons"):
            return
        check(wait_for(lambda: states(help_button).contains(pyatspi.STATE_IS_DEFAULT), 10),
              "the focused HELP button is marked as the default one")

        # HELP: the press answers at once although the click opens the modal acceptance dialog.
        took = press(help_button, "Press")
        if took is not None:
            check(took < PRESS_BOUND, "pressing HELP answers within %.1f s (%.3f s)" % (PRESS_BOUND, took))
        dialog = wait_for(lambda: top_level(app, "Clausola di accettazione intervento"))
        if not check(dialog is not None, "the acceptance dialog opens"):
            return
        check(dialog.getRole() == pyatspi.ROLE_DIALOG, "the acceptance dialog is a dialog (%s)" % role_name(dialog))
        clause = named(dialog, pyatspi.ROLE_IMAGE)
        if check(clause is not None, "the clause picture is an image"):
            check("A PAGAMENTO" in clause.name and "minimo fatturabile di 30 minuti" in clause.name,
                  "the clause picture is named by the clause as drawn, A PAGAMENTO included")
            check("A PAGAMENTO" in clause.description, "the clause picture is described by the clause")
        check_only_shown_controls(dialog, "the acceptance dialog")
        tick = named(dialog, pyatspi.ROLE_CHECK_BOX)
        continua = named(dialog, pyatspi.ROLE_PUSH_BUTTON, "Continua")
        if not check(tick is not None and continua is not None, "the dialog offers its check box and Continua"):
            return
        check(not states(continua).contains(pyatspi.STATE_SENSITIVE), "Continua starts unavailable")
        press(tick, "Toggle")
        check(wait_for(lambda: states(continua).contains(pyatspi.STATE_SENSITIVE), 10), "ticking makes Continua available")
        took = press(continua, "Press")
        if took is not None:
            check(took < PRESS_BOUND, "pressing Continua answers within %.1f s (%.3f s)" % (PRESS_BOUND, took))

        # The download's progress is a progress bar with its value.
        values = []

        def progress_value():
            bar = named(main_window, pyatspi.ROLE_PROGRESS_BAR)
            if bar is None:
                return None
            value = bar.queryValue()
            values.append((bar.name, value.currentValue, value.minimumValue, value.maximumValue))
            return values[-1] if value.currentValue > 0 else None

        seen = wait_for(progress_value, WINDOW_WAIT, 0.05)
        if check(seen is not None, "the download shows a progress bar with a value (%s)" % (values[-1:],)):
            name, current, minimum, maximum = seen
            check(name == "Attendere prego, download in corso...", "the progress bar is named by the busy text")
            check(minimum == 0 and maximum == 100 and 0 < current <= 100, "its value is a percentage")
        check(wait_for(lambda: os.path.exists(Site.marker)), "the tool starts after the download")
        check(wait_for(lambda: named(main_window, pyatspi.ROLE_PROGRESS_BAR) is None, 30),
              "the progress bar goes with the busy display")

        # "Altro": the clause is accepted, so the alternative tools open at once.
        check(wait_for(lambda: states(altro).contains(pyatspi.STATE_SENSITIVE), 30), "Altro is available again")
        took = press(altro, "Press")
        if took is not None:
            check(took < PRESS_BOUND, "pressing Altro answers within %.1f s (%.3f s)" % (PRESS_BOUND, took))
        tools = wait_for(lambda: top_level(app, "Assistenze Alternative"))
        if not check(tools is not None, "the alternative-assistance window opens"):
            return
        check(tools.getRole() == pyatspi.ROLE_DIALOG,
              "the alternative-assistance window is a dialog (%s)" % role_name(tools))
        tool_list = named(tools, pyatspi.ROLE_LIST)
        if check(tool_list is not None, "the tools are a list"):
            check(tool_list.name != "", "the list has a name ('%s')" % tool_list.name)
            rows = [(role_name(item), item.name) for item in children(tool_list)]
            check(rows == [("list item", "Strumento tre"), ("list item", "Strumento cinque")],
                  "the list exposes only its real rows (%s)" % rows)
        check_only_shown_controls(tools, "the alternative-assistance window")
    finally:
        process.terminate()
        try:
            process.wait(10)
        except subprocess.TimeoutExpired:
            process.kill()
        server.shutdown()


if __name__ == "__main__":
    main(sys.argv[1])
    if failures:
        print("%d check(s) failed" % len(failures))
        sys.exit(1)
