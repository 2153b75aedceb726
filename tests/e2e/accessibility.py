#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""What a screen reader finds of the real program, read through AT-SPI.

  accessibility.py listen LOG     writes a line to LOG for each object that takes the focus
                                  ("ROLE<TAB>NAME<TAB>KEY BINDING"), and for a menu item also the
                                  items of its menu ("menu<TAB>NAME|NAME|..."), and for each one
                                  told to be enabled or disabled ("enabled<TAB>ROLE<TAB>NAME<TAB>1"
                                  or 0), as a screen reader that stays connected hears them;
                                  prints "ready" once it is registered, then runs until it is
                                  ended
  accessibility.py check PID WHAT checks the accessible tree of process PID: WHAT is "main" (the
                                  main window), "gradient TEXT" (the gradient dialog over the
                                  text), "colour" (the colour dialog), "message TEXT" (a
                                  message box that says TEXT) or "choice NAME ENTRY" (the combo
                                  box NAME shows ENTRY as its list's selected item); prints what it
                                  found amiss and fails, or prints "ok"

Start the listener before the program: the program asks the registry at its start which events
are listened for, and sends only those.
"""
import sys

import pyatspi

MAIN_CAPTION = "테사릴 색상글 -버전 2.2 (chatcolor 프로젝트)"

# Roles of objects the user acts on: each needs a name that says what it is for.
CONTROL_ROLES = {
    pyatspi.ROLE_PUSH_BUTTON,
    pyatspi.ROLE_TOGGLE_BUTTON,
    pyatspi.ROLE_CHECK_BOX,
    pyatspi.ROLE_COMBO_BOX,
    pyatspi.ROLE_TEXT,
    pyatspi.ROLE_ENTRY,
    pyatspi.ROLE_SPIN_BUTTON,
    pyatspi.ROLE_SLIDER,
    pyatspi.ROLE_TABLE,
    pyatspi.ROLE_TABLE_CELL,
    pyatspi.ROLE_MENU_ITEM,
    pyatspi.ROLE_COLOR_CHOOSER,
    pyatspi.ROLE_IMAGE,
    pyatspi.ROLE_FRAME,
    pyatspi.ROLE_DIALOG,
    pyatspi.ROLE_TOOL_BAR,
}

# The basic colours' cells as the colour box names their colours, row by row.
BASIC_CELLS = [
    "255,128,128", "255,255,128", "128,255,128", "0,255,128",
    "128,255,255", "0,128,255", "255,128,192", "255,128,255",
    "Red", "Yellow", "128,255,0", "0,255,64", "Aqua", "0,128,192", "128,128,192", "Fuchsia",
    "128,64,64", "255,128,64", "Lime", "Teal", "0,64,128", "128,128,255", "128,0,64", "255,0,128",
    "Maroon", "255,128,0", "Green", "0,128,64", "Blue", "0,0,160", "Purple", "128,0,255",
    "64,0,0", "128,64,0", "0,64,0", "0,64,64", "Navy", "0,0,64", "64,0,64", "64,0,128",
    "Black", "Olive", "128,128,64", "Gray", "64,128,128", "Silver", "64,0,64", "White",
]


def role_name(obj):
    return obj.getRoleName()


def key_binding(obj):
    try:
        action = obj.queryAction()
    except NotImplementedError:
        return ""
    return action.getKeyBinding(0) if action.nActions else ""


def children(obj):
    return [child for child in obj if child is not None]


def walk(obj):
    yield obj
    for child in children(obj):
        yield from walk(child)


def listen(log_path):
    log = open(log_path, "a", encoding="utf-8", buffering=1)

    def focused(event):
        if event.detail1 != 1:
            return
        source = event.source
        log.write(f"{role_name(source)}\t{source.name}\t{key_binding(source)}\n")
        if source.getRole() == pyatspi.ROLE_MENU_ITEM and source.parent is not None:
            items = ["-" if item.getRole() == pyatspi.ROLE_SEPARATOR else item.name
                     for item in children(source.parent)]
            log.write("menu\t" + "|".join(items) + "\n")

    def enabled(event):
        source = event.source
        log.write(f"enabled\t{role_name(source)}\t{source.name}\t{event.detail1}\n")

    pyatspi.Registry.registerEventListener(focused, "object:state-changed:focused")
    pyatspi.Registry.registerEventListener(enabled, "object:state-changed:enabled")
    print("ready", flush=True)
    pyatspi.Registry.start()


class Check:
    def __init__(self):
        self.problems = []

    def expect(self, what, expected, actual):
        if expected != actual:
            self.problems.append(f"{what}: expected {expected!r}, found {actual!r}")

    def only(self, what, objects):
        """The one object of the list, noting a problem when there are none or several."""
        if len(objects) != 1:
            self.problems.append(f"{what}: found {len(objects)}")
            return None
        return objects[0]


def application(pid):
    for app in children(pyatspi.Registry.getDesktop(0)):
        if app.get_process_id() == pid:
            return app
    return None


def window(app, role, name):
    return [w for w in children(app) if w.getRole() == role and w.name == name]


def named(root, role, name):
    return [o for o in walk(root) if o.getRole() == role and o.name == name]


def check_names(check, root):
    """Every control has a name, without an access key's ampersand or a shortcut after a tab."""
    for obj in walk(root):
        if obj.getRole() not in CONTROL_ROLES:
            continue
        if not obj.name:
            check.problems.append(f"a {role_name(obj)} without a name")
        elif "&" in obj.name or "\t" in obj.name:
            check.problems.append(f"the {role_name(obj)} named {obj.name!r}")


def selected_items(box):
    """The names of the selected items of a combo box's list, where a screen reader finds its
    entry."""
    return [item.name for item in walk(box) if item.getRole() == pyatspi.ROLE_LIST_ITEM
            and item.getState().contains(pyatspi.STATE_SELECTED)]


def check_choice(check, app, name, entry):
    boxes = [o for w in children(app) for o in named(w, pyatspi.ROLE_COMBO_BOX, name)]
    box = check.only(f"the combo box {name}", boxes)
    if box:
        check.expect(f"the selected items of {name}", [entry], selected_items(box))


def check_main(check, app):
    frame = check.only("a frame named by the caption",
                       window(app, pyatspi.ROLE_FRAME, MAIN_CAPTION))
    if not frame:
        return
    check_names(check, frame)
    bar = check.only("the tool bar", named(frame, pyatspi.ROLE_TOOL_BAR, "도구 모음"))
    if not bar:
        return
    check.expect("the tool bar's items",
                 [("push button", "색상"), ("combo box", "글자 색상"), ("separator", ""),
                  ("text", "채팅 글"), ("push button", "복사"), ("push button", "도움말")],
                 [(role_name(item), item.name) for item in children(bar)])
    box = check.only("the colour box", named(bar, pyatspi.ROLE_COMBO_BOX, "글자 색상"))
    if box:
        check.expect("the colour box's description, its colour", "Black", box.description)
        check.expect("the colour box's selected items, its colour", ["Black"],
                     selected_items(box))


def check_gradient(check, app, text):
    dialog = check.only("the gradient dialog", window(app, pyatspi.ROLE_DIALOG, "그라데이션"))
    if not dialog:
        return
    check_names(check, dialog)
    for role, name in [(pyatspi.ROLE_COMBO_BOX, "시작 색상"), (pyatspi.ROLE_COMBO_BOX, "끝 색상"),
                       (pyatspi.ROLE_PUSH_BUTTON, "시작 색상 고르기"),
                       (pyatspi.ROLE_PUSH_BUTTON, "끝 색상 고르기"),
                       (pyatspi.ROLE_SPIN_BUTTON, "단계"), (pyatspi.ROLE_PUSH_BUTTON, "확인"),
                       (pyatspi.ROLE_PUSH_BUTTON, "취소")]:
        check.only(f"the control {name}", named(dialog, role, name))
    preview = check.only("the preview", named(dialog, pyatspi.ROLE_IMAGE, "미리 보기"))
    if preview:
        check.expect("the preview's description, the text it shows", text, preview.description)


def check_colour(check, app):
    dialog = check.only("the colour dialog", window(app, pyatspi.ROLE_DIALOG, "색"))
    if not dialog:
        return
    check_names(check, dialog)
    for name, cells, rows in [("기본 색", BASIC_CELLS, 6), ("사용자 지정 색", ["빈 칸"] * 16, 2)]:
        grid = check.only(f"the table {name}", named(dialog, pyatspi.ROLE_TABLE, name))
        if not grid:
            continue
        check.expect(f"the cells of {name}", cells, [cell.name for cell in children(grid)])
        check.expect(f"the roles of the cells of {name}", {"table cell"},
                     {role_name(cell) for cell in children(grid)})
        table = grid.queryTable()
        check.expect(f"the rows and columns of {name}", (rows, 8), (table.nRows, table.nColumns))
        check.expect(f"the cell of {name} in the last row and column", cells[-1],
                     table.getAccessibleAt(rows - 1, 7).name)


def check_message(check, app, text):
    """A shown message box of the program says TEXT."""
    said = [o.name for w in children(app) if w.getRole() == pyatspi.ROLE_ALERT
            for o in walk(w) if o.getRole() == pyatspi.ROLE_LABEL and o.name]
    if text not in said:
        check.problems.append(f"no message box says {text!r}; the message boxes say {said!r}")


def check(pid, what, args):
    app = application(pid)
    if app is None:
        print(f"no accessible application of process {pid}")
        return 1
    result = Check()
    if what == "main":
        check_main(result, app)
    elif what == "gradient":
        check_gradient(result, app, args[0])
    elif what == "colour":
        check_colour(result, app)
    elif what == "message":
        check_message(result, app, args[0])
    elif what == "choice":
        check_choice(result, app, args[0], args[1])
    else:
        print(f"nothing to check called {what}")
        return 2
    if result.problems:
        print("; ".join(result.problems))
        return 1
    print("ok")
    return 0


def main():
    if len(sys.argv) == 3 and sys.argv[1] == "listen":
        listen(sys.argv[2])
        return 0
    if len(sys.argv) >= 4 and sys.argv[1] == "check":
        return check(int(sys.argv[2]), sys.argv[3], sys.argv[4:])
    print(__doc__, file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main())
