#!/usr/bin/python3
"""What an assistive tool does to the running program through the real AT-SPI registry, and what a
listener on the bus hears meanwhile. The wake time is entered by Tab (told focused before
its time is selected) and stepped, the wake box unticked with its Toggle action, the
power-off time set to 21:15 through its editable text, "Appliquer" pressed with its Press action;
then, in the password dialog, the password is typed with a wrong key first, corrected, its end
pasted, and the dialog accepted (it clears its field as it closes). Every event the program sends
meanwhile is listened to: none may carry a character of the password, and the password field
must be one, with no text of it to read. Prints what it heard and did; exits 1 on any problem.
Usage: atspi_input.py PASSWORD (in the session whose accessibility bus the program uses, with
xdotool and xclip on the search path)"""
import subprocess
import sys

import pyatspi
from gi.repository import GLib

from atspi_check import program

EVENTS = ["object:text-changed", "object:property-change", "object:state-changed", "object:value-changed",
          "object:text-caret-moved", "object:text-selection-changed", "object:children-changed",
          "object:active-descendant-changed", "object:text-attributes-changed", "window", "focus"]


def nodes(node):
    yield node
    for i in range(node.childCount):
        child = node.getChildAtIndex(i)
        if child is not None:
            yield from nodes(child)


def find(app, role, name=None):
    for node in nodes(app):
        if node.getRoleName() == role and (name is None or node.name == name):
            return node
    return None


def act(node, wanted):
    action = node.queryAction()
    for i in range(action.nActions):
        if action.getName(i).lower() == wanted.lower():
            action.doAction(i)
            return
    raise RuntimeError(f"{node.name!r} has no action {wanted!r}")


def keys(*what):
    subprocess.run(["xdotool", *what], check=True)


class Listener:
    def __init__(self, app, secret):
        self.app = app
        self.secret = secret
        self.heard = []
        self.problems = []
        self.steps = []

    def event(self, event):
        try:
            if event.host_application is None or event.host_application.name != "Cadencor":
                return
        except Exception:  # an object gone meanwhile
            pass
        said = [str(event.any_data)]
        try:
            said += [event.source.name or "", event.source.description or ""]
        except Exception:
            pass
        self.heard.append(f"{event.type} {event.detail1} {event.detail2} {said}")
        for text in said:
            carried = sorted({c for c in self.secret if c in text})
            if carried:
                self.problems.append(f"{event.type} carries {carried}: {said}")

    # The steps, each on a later turn of the loop, with the events of the one before heard.
    def run(self, steps):
        self.steps = list(steps)
        GLib.timeout_add(300, self.next)
        pyatspi.Registry.registerEventListener(self.event, *EVENTS)
        GLib.timeout_add(60000, self.timeout)
        pyatspi.Registry.start()

    def next(self):
        if not self.steps:
            pyatspi.Registry.stop()
            return False
        step = self.steps.pop(0)
        try:
            again = step()
        except Exception as error:  # noqa: BLE001 (any failure ends the run, said)
            self.problems.append(f"{step.__name__}: {error}")
            pyatspi.Registry.stop()
            return False
        if again:
            self.steps.insert(0, step)
        GLib.timeout_add(300, self.next)
        return False

    def timeout(self):
        self.problems.append(f"still waiting after 60 s, at {self.steps[0].__name__ if self.steps else 'the end'}")
        pyatspi.Registry.stop()
        return False


def main(secret):
    app = program()
    if app is None:
        print("FAIL: Cadencor is not on the accessibility bus")
        return 1
    typo, head, tail = "^", secret[: len(secret) // 2], secret[len(secret) // 2:]
    # The key typed by mistake is the user's too: none of it may be heard either.
    listener = Listener(app, secret + typo)
    field = {}

    def step_the_wake_days():
        find(app, "combo box", "Jours du démarrage ou du réveil").queryComponent().grabFocus()
        keys("key", "Down")

    def tab_to_the_wake_time():
        keys("key", "Tab")

    def step_the_wake_time():
        keys("key", "Up")

    def untick_wake():
        act(find(app, "check box", "Démarrer ou réactiver"), "Toggle")

    def set_power_off_time():
        find(app, "spin button", "Heure de l'arrêt").queryEditableText().setTextContents("21:15")

    def press_apply():
        act(find(app, "push button", "Appliquer"), "Press")

    def password_dialog():
        node = find(app, "password text")
        if node is None:
            return True  # not yet: sudo's prompt comes first
        field["node"] = node
        return False

    def type_with_a_typo():
        keys("type", "--delay", "30", head + typo)

    def correct_it():
        keys("key", "BackSpace")

    def paste_the_rest():
        subprocess.run(["xclip", "-selection", "clipboard"], input=tail.encode(), check=True)
        keys("key", "ctrl+v")

    def read_the_field():
        node = field["node"]
        try:
            text = node.queryText()
            listener.problems.append(f"the password field offers its text: {text.getText(0, -1)!r}")
        except NotImplementedError:
            pass
        for said in (node.name, node.description):
            if any(c in said for c in secret):
                listener.problems.append(f"the password field says {said!r}")
        if node.name != "Indiquer le mot de passe de la session":
            listener.problems.append(f"the password field is named {node.name!r}")

    def accept():
        keys("key", "Return")

    def closing_message():
        return not any(node.name == "Programmation enregistrée" for node in nodes(app))

    listener.run([step_the_wake_days, tab_to_the_wake_time, step_the_wake_time, untick_wake, set_power_off_time, press_apply, password_dialog, type_with_a_typo, correct_it,
                  paste_the_rest, read_the_field, accept, closing_message])
    for line in listener.heard:
        print("heard:", line)
    # A box's new item, told as text inserted (selected): what Orca speaks when the arrows step.
    if not any(line.startswith("object:text-changed:insert") and "'Week-ends'" in line and "Jours du démarrage" in line
               for line in listener.heard):
        listener.problems.append("the day box's new item, Week-ends, was not told")
    # A time field's step, told as its value's change: what Orca speaks, with the new time.
    if not any(line.startswith("object:property-change:accessible-value") and "Heure du démarrage" in line
               for line in listener.heard):
        listener.problems.append("the wake time's step was not told as a change of its value")
    # Entered by Tab, the field is told focused before its time is selected: otherwise Orca says
    # the selection ("08:00 selected") before the field, then the time again with it.
    wake_time = [line for line in listener.heard if "Heure du démarrage" in line]
    focused = next((i for i, line in enumerate(wake_time) if line.startswith("object:state-changed:focused 1")), None)
    selected = next((i for i, line in enumerate(wake_time) if line.startswith("object:text-selection-changed")), None)
    if focused is None or selected is None:
        listener.problems.append("Tab into the wake time: no focus, or no selection, was told")
    elif selected < focused:
        listener.problems.append("Tab into the wake time: its selection was told before its focus")
    for problem in listener.problems:
        print("FAIL:", problem)
    return 1 if listener.problems else 0


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit(__doc__.splitlines()[-2])
    sys.exit(main(sys.argv[1]))
