"""Prints the entries of the popup menus that program PID shows now, one a line, in order, read
through the accessibility bus: a separator as "---". Submenus that are not open are not shown."""

import sys

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi  # noqa: E402

ENTRIES = {Atspi.Role.MENU_ITEM, Atspi.Role.CHECK_MENU_ITEM, Atspi.Role.RADIO_MENU_ITEM}


def showing(node):
    return node.get_state_set().contains(Atspi.StateType.SHOWING)


def entries_of(node, depth=0):
    """The entries under `node` that show; a menu's own entries come in its order."""
    if depth > 10 or not showing(node) and depth > 1:
        return []
    role = node.get_role()
    if role in ENTRIES:
        return [node.get_name()]
    if role == Atspi.Role.SEPARATOR:
        return ["---"]
    found = []
    for index in range(node.get_child_count()):
        child = node.get_child_at_index(index)
        if child is not None:
            found += entries_of(child, depth + 1)
    return found


pid = int(sys.argv[1])
desktop = Atspi.get_desktop(0)
for index in range(desktop.get_child_count()):
    application = desktop.get_child_at_index(index)
    if application is not None and application.get_process_id() == pid:
        for entry in entries_of(application):
            print(entry)
