#!/usr/bin/python3
"""Checks that the application's wings include no header of a wing above them.

The application is built in floors, lowest first (FLOORS below); a floor holds
one wing or several side by side, and a wing one folder or a few. A C++ source
or header of a wing may include the headers of its own wing and of the floors
below it, never those of a wing on its own floor or above. Every source and
header below Include/ and app/ must lie in a wing. Prints each include that
breaks the order and exits 1; exits 0 when there is none.

    /usr/bin/python3 scripts/check-wings.py [ROOT]
"""
import os
import re
import sys

# Lowest first. A floor is a list of wings; a wing maps its name to its folders.
FLOORS = [
    {"controls": ["Include"]},
    {"resources": ["app/res"]},
    {"model": ["app/model", "app/model/scoreforms"]},
    # The archive engine: its archivers, worker, job log and schedule.
    {"stores": ["app/stores"], "archiver": ["app/archiver"]},
    {"search": ["app/search"], "player": ["app/player"]},
    # Scoring a call plays it through the player session.
    {"scoring": ["app/scoring"]},
    {"access": ["app/access"]},
    {"calllist": ["app/calllist"]},
    # The reports and their PDF writer are one subsystem: only the shell
    # includes them.
    {"reports": ["app/reports", "app/pdf"]},
    # The archive wizard, settings pages and countdown: only the shell opens them.
    {"archivewindows": ["app/archivewindows"]},
    {"shell": ["app/shell", "app/shell/main", "app/shell/sender"]},
]

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')


def wing_folders():
    """Maps each folder to its wing's name and floor."""
    folders = {}
    for floor, wings in enumerate(FLOORS):
        for name, paths in wings.items():
            for path in paths:
                folders[path] = (name, floor)
    return folders


def sources(root):
    for top in ("Include", "app"):
        for folder, _, names in os.walk(os.path.join(root, top)):
            for name in sorted(names):
                if name.endswith((".cpp", ".h")):
                    yield os.path.relpath(os.path.join(folder, name), root)


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..")
    folders = wing_folders()
    files = list(sources(root))
    headers = [f for f in files if f.endswith(".h")]
    problems = []
    for path in files:
        wing = folders.get(os.path.dirname(path))
        if wing is None:
            problems.append(f"{path}: lies in no wing")
            continue
        with open(os.path.join(root, path), encoding="utf-8", errors="replace") as text:
            for number, line in enumerate(text, 1):
                match = INCLUDE.match(line)
                if not match:
                    continue
                included = match.group(1)
                # Headers are included by bare name or by a path from a wing's
                # folder or the tree's root; those of framework/, Common/ and
                # toolkit/ lie below every wing.
                found = [h for h in headers if ("/" + h).endswith("/" + included)]
                if len(found) > 1:
                    problems.append(f"{path}:{number}: \"{included}\" names {', '.join(found)}")
                    continue
                # A header in no wing is reported as such on its own.
                target = folders.get(os.path.dirname(found[0])) if found else None
                if target is None or target == wing or target[1] < wing[1]:
                    continue
                problems.append(f"{path}:{number}: includes {found[0]} of the {target[0]} wing, "
                                f"{'beside' if target[1] == wing[1] else 'above'} its own {wing[0]}")
    if problems:
        print("wings: these includes break the order of the wings (scripts/check-wings.py):",
              file=sys.stderr)
        for problem in problems:
            print("  " + problem, file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
