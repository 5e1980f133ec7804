#!/usr/bin/python3
"""What a screen reader finds of the running program through the real AT-SPI registry: the
windows by name, each control's name and role, and the About window's texts in reading order.
Prints the tree it read and every difference from what it expects; exits 1 on any.
Usage: atspi_check.py (in the session whose accessibility bus the program uses)"""
import sys
import time

import pyatspi

ABOUT = [
    "CADENCOR",
    "Cadencor votre Mac pour le démarrer, l'éteindre, le mettre",
    "en veille ou le réactiver à des heures spécifiques",
]


def tree(node, depth=0, out=None):
    """(depth, role, name, description, node) for the node and everything under it."""
    out = [] if out is None else out
    out.append((depth, node.getRoleName(), node.name, node.description, node))
    for i in range(node.childCount):
        child = node.getChildAtIndex(i)
        if child is not None:
            tree(child, depth + 1, out)
    return out


def program():
    for _ in range(50):
        for app in pyatspi.Registry.getDesktop(0):
            if app is not None and app.name == "Cadencor":
                return app
        time.sleep(0.2)
    return None


def main():
    app = program()
    if app is None:
        print("FAIL: Cadencor is not on the accessibility bus")
        return 1
    nodes = tree(app)
    for depth, role, name, description, _ in nodes:
        print("  " * depth + f"{role} {name!r}" + (f" ({description!r})" if description else ""))
    problems = []

    def named(role, name):
        return [node for _, r, n, _, node in nodes if r == role and n == name]

    for box in ("Jours du démarrage ou du réveil", "Type d'arrêt", "Jours de l'arrêt"):
        if not named("combo box", box):
            problems.append(f"no combo box named {box!r}: a box is named after the item it shows")
    for field in ("Heure du démarrage ou du réveil", "Heure de l'arrêt"):
        texts = named("spin button", field)
        if not texts or "08:30" not in texts[0].description:
            problems.append(f"no time field {field!r} that says its format")
    for arrow in ("Démarrage ou réveil une heure plus tard", "Arrêt une heure plus tôt"):
        if not named("push button", arrow):
            problems.append(f"no arrow named {arrow!r}")
    windows = {name: node for depth, _, name, _, node in nodes if depth == 1}
    about = windows.get("À propos de Cadencor")
    if about is None:
        problems.append(f"no window named 'À propos de Cadencor' among {sorted(windows)}")
    else:
        labels = [name for _, role, name, _, _ in tree(about) if role == "label"]
        if labels[: len(ABOUT)] != ABOUT:
            problems.append(f"the About window reads {labels}")
    settings = windows.get("Réglages")
    if settings is None:
        problems.append(f"no window named 'Réglages' among {sorted(windows)}")
    else:
        buttons = [(n, d) for _, r, n, d, _ in tree(settings) if r == "push button"]
        if ("Effacer le mot de passe", "Efface le mot de passe enregistré") not in buttons:
            problems.append(f"the Settings window's button reads {buttons}")
    for problem in problems:
        print("FAIL:", problem)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
