#!/usr/bin/python3
"""Checks that no source of the tree includes a header of a floor above its own.

The tree is built in floors, lowest first (FLOORS below): the libraries at the
bottom, then the application's wings. A floor holds one wing or several side by
side, and a wing one folder or a few; a folder holds its subfolders too, unless
another wing names them. A C++ source or header of a wing may include the
headers of its own wing and of the floors below it, never those of a wing on
its own floor or above: the common library includes nothing of the toolkit,
the report engine nothing of the controls or of the application.

Every source and header below the folders that FLOORS names must lie in a wing.
Three folders are left unchecked: native/ only wraps the headers of the native
libraries, which any floor may include; tests/ and bench/ test and time the
floors and may include any of them. Prints each include that breaks the order
and exits 1; exits 0 when there is none.

    /usr/bin/python3 scripts/check-wings.py [ROOT]
"""
import os
import re
import sys

# Lowest first. A floor is a list of wings; a wing maps its name to its folders.
FLOORS = [
    {"framework": ["framework"]},
    {"Common": ["Common"]},
    # The ZIP classes, the ISO writer and the charts, which draw with cairo.
    {"ZipArchive": ["ZipArchive"], "iso": ["iso"], "chart": ["chart"]},
    # The report engine draws its charts with the chart library; it knows
    # nothing of the toolkit's windows.
    {"toolkit": ["toolkit"], "report engine": ["reports"]},
    {"controls": ["Include"]},
    {"resources": ["app/res"]},
    {"model": ["app/model", "app/model/scoreforms"]},
    # The archive engine: its archivers, worker, job log and schedule.
    {"stores": ["app/stores"], "archiver": ["app/archiver"]},
    # What the windows show and route of each archive type: every window above
    # that knows the types reads it.
    {"search": ["app/search"], "player": ["app/player"], "archivetypes": ["app/archivetypes"]},
    # Scoring a call plays it through the player session.
    {"scoring": ["app/scoring"]},
    {"access": ["app/access"]},
    {"calllist": ["app/calllist"]},
    # The reports that the application builds over the report engine, with the
    # preview and the builder dialogs: only the shell opens them.
    {"reports": ["app/reports"]},
    # The archive wizard, settings pages and countdown: only the shell opens them.
    {"archivewindows": ["app/archivewindows"]},
    {"shell": ["app/shell"]},
]

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')


def wing_folders():
    """Maps each folder that FLOORS names to its wing's name and floor."""
    folders = {}
    for floor, wings in enumerate(FLOORS):
        for name, paths in wings.items():
            for path in paths:
                folders[path] = (name, floor)
    return folders


def wing_of(folders, path):
    """The wing of the folder that holds path: the longest folder named in
    FLOORS that the path lies in, or None."""
    folder = os.path.dirname(path)
    while folder:
        if folder in folders:
            return folders[folder]
        folder = os.path.dirname(folder)
    return None


def sources(root, tops):
    for top in tops:
        for folder, _, names in os.walk(os.path.join(root, top)):
            for name in sorted(names):
                if name.endswith((".c", ".cpp", ".h")):
                    yield os.path.relpath(os.path.join(folder, name), root)


def resolve(path, included, headers):
    """The checked headers that an include can name: the one beside the
    including file, else the one at that path from the tree's root, else those
    whose path ends in it (included by bare name through a wing's folder)."""
    for candidate in (os.path.normpath(os.path.join(os.path.dirname(path), included)),
                      os.path.normpath(included)):
        if candidate in headers:
            return [candidate]
    return [h for h in headers if ("/" + h).endswith("/" + included)]


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..")
    folders = wing_folders()
    tops = sorted({path.split("/")[0] for path in folders})
    files = list(sources(root, tops))
    headers = {f for f in files if f.endswith(".h")}
    problems = []
    for path in files:
        wing = wing_of(folders, path)
        if wing is None:
            problems.append(f"{path}: lies in no wing")
            continue
        with open(os.path.join(root, path), encoding="utf-8", errors="replace") as text:
            for number, line in enumerate(text, 1):
                match = INCLUDE.match(line)
                if not match:
                    continue
                included = match.group(1)
                # Headers outside the checked folders (native/, the tests'
                # helpers) are no floor's.
                found = resolve(path, included, headers)
                if len(found) > 1:
                    problems.append(f"{path}:{number}: \"{included}\" names {', '.join(sorted(found))}")
                    continue
                # A header in no wing is reported as such on its own.
                target = wing_of(folders, found[0]) if found else None
                if target is None or target == wing or target[1] < wing[1]:
                    continue
                problems.append(f"{path}:{number}: includes {found[0]} of the {target[0]} wing, "
                                f"{'beside' if target[1] == wing[1] else 'above'} its own {wing[0]}")
    if problems:
        print("wings: these includes break the order of the floors (scripts/check-wings.py):",
              file=sys.stderr)
        for problem in problems:
            print("  " + problem, file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
