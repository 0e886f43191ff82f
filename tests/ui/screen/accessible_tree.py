"""Prints the accessible tree of the application of a process as AT-SPI shows it to a screen
reader, one JSON object a line (depth, role, name, showing); exits 3 when no such application is
registered."""
import json
import sys

import pyatspi


def walk(node, depth):
    print(json.dumps({"depth": depth, "role": node.getRoleName(), "name": node.name or "",
                      "showing": node.getState().contains(pyatspi.STATE_SHOWING)}, ensure_ascii=False))
    for child in node:
        if child is not None:
            walk(child, depth + 1)


def main():
    pid = int(sys.argv[1])
    for app in pyatspi.Registry.getDesktop(0):
        if app is not None and app.get_process_id() == pid:
            walk(app, 0)
            return 0
    return 3


if __name__ == "__main__":
    sys.exit(main())
