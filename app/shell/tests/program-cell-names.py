#!/usr/bin/python3
"""The names of the cells as a screen reader reads them.

Starts the program as the user starts it, with a report that has every
table, and reads its windows through the accessibility bus (AT-SPI): each
tab is chosen as a screen reader user chooses it, and every input cell of
its page (the web content that the web view exposes) must carry a name of
its own, the one the page gives it; every toolbar button must carry a name.
Prints the count of each page.

Run it inside a session bus of its own, on a display:
    dbus-run-session -- program-cell-names.py PATH-TO-TARVIK EXAMPLE-REPORT
"""

import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402

# The tabs in their order: the tab's caption, what the page is called in
# the report, and how many cells it shows for a report with two rows of
# table 1.1 and of the SKE table (232 in all).
TABS = [
    ("Титульный лист", "title page", 37),
    ("Таб. 1,2", "tables 1 and 2", 107),
    ("Таб. 1.1", "table 1.1", 28),
    ("Таб. 3,4", "tables 3 and 4", 24),
    ("Таб. 5", "table 5", 6),
    ("Таблица СКЕ", "SKE table", 30),
]
ALL_CELLS = 232

# Names the pages give known cells, by page and id: the whole name, or its
# beginning followed by "…".
KNOWN_NAMES = {
    "title page": {
        "INN": "ИНН",
        "ADDRESS_3": "Город",
        "CRE_DATE_MONTH": "Дата, месяц",
        "YEAR_NUM": "Календарный год, вычисляется",
    },
    "tables 1 and 2": {
        "C1": "Таблица 1, строка 3 «База для начисления страховых взносов», графа 4 «1 месяц»",
        "SUM_R1C3": "Таблица 1, строка 1 «Сумма выплат и иных вознаграждений, начисленных в "
        "пользу застрахованных», графа 3 «Всего с начала расчетного периода», вычисляется",
        "PO_SUM3": "Таблица 2, строка 16 «Уплачено страховых взносов 1 месяц», запись 3, сумма",
        "T7R41C1": "Таблица 2, строка 1.1 …",
    },
    "table 1.1": {
        # The running total is calculated in the third quarter.
        "FOT_P_2": "Таблица 1.1, строка 2, графа 6 «всего с начала расчетного периода, всего»…",
        "I2_1": "Таблица 1.1, строка 1, графа 11 «2 месяц, в том числе в пользу работающих "
        "инвалидов»",
    },
    "tables 3 and 4": {"T6R3C2": "Таблица 3, строка 1 …"},
    "table 5": {"ATT_C1": "Таблица 5, строка 1 …"},
    "SKE table": {"C2_2": "Таблица СКЕ, строка 2, графа 8 «2 месяц»…"},
}

# The names a screen reader falls back on: the role, or a number.
NO_NAME = re.compile(r"^(поле ввода|entry|text|[\d\s.,]*)$", re.IGNORECASE)

CELL_ROLES = (Atspi.Role.ENTRY, Atspi.Role.TEXT, Atspi.Role.PASSWORD_TEXT,
              Atspi.Role.CHECK_BOX, Atspi.Role.RADIO_BUTTON, Atspi.Role.COMBO_BOX,
              Atspi.Role.SPIN_BUTTON)
BUTTON_ROLES = (Atspi.Role.PUSH_BUTTON, Atspi.Role.TOGGLE_BUTTON)

START_SECONDS = 180  # the sanitized program starts slowly
PAGE_SECONDS = 90

failures = []


def fail(text):
    failures.append(text)
    print("FAILED: " + text, flush=True)


def wait_for(what, seconds, probe):
    """Calls probe until it returns something true, for at most seconds."""
    deadline = time.monotonic() + seconds
    while True:
        try:
            result = probe()
        except GLib.Error:
            result = None  # an object went away as the tree changed
        if result or time.monotonic() > deadline:
            if not result:
                print("waited %d s in vain for %s" % (seconds, what), flush=True)
            return result
        time.sleep(0.2)


def descendants(node, roles, stop_at=()):
    """The descendants of node of the roles, not looking inside stop_at."""
    found, stack = [], [node]
    while stack:
        o = stack.pop()
        if o is None:
            continue
        role = o.get_role()
        if o is not node and role in roles:
            found.append(o)
        if o is not node and role in stop_at:
            continue
        stack.extend(o.get_child_at_index(i) for i in reversed(range(o.get_child_count())))
    return found


def find_application(pid):
    desktop = Atspi.get_desktop(0)
    for i in range(desktop.get_child_count()):
        app = desktop.get_child_at_index(i)
        if app is not None and app.get_process_id() == pid:
            return app
    return None


def report_tabs(app):
    """The tab list of the report once it has all its tabs (the lists under
    the pages, "Замечания" and "Изменения", are a tab list of their own)."""
    for tabs in descendants(app, (Atspi.Role.PAGE_TAB_LIST,)):
        if tabs.get_child_count() == len(TABS):
            return tabs
    return None


def report_with_every_table(example, folder):
    """The example report with a second row of table 1.1."""
    with open(example, "rb") as f:
        text = f.read()
    row = re.search(rb"<F4DOGOV [^>]*/>\r?\n", text)
    if not row:
        sys.exit("the example report has no row of table 1.1")
    second = row.group(0).replace(b'REG_NUM_P="', b'REG_NUM_P="1', 1)
    path = os.path.join(folder, "every-table.xml")
    with open(path, "wb") as f:
        f.write(text[:row.end()] + second + text[row.end():])
    return path


def cells_of(document):
    """{id: (name, read-only)} of the document's cells, and the cells
    without an id."""
    cells, anonymous = {}, []
    for cell in descendants(document, CELL_ROLES):
        name = cell.get_name() or ""
        ident = (cell.get_attributes() or {}).get("id", "")
        read_only = cell.get_state_set().contains(Atspi.StateType.READ_ONLY)
        if ident:
            cells[ident] = (name, read_only)
        else:
            anonymous.append(name)
    return cells, anonymous


def page_document(tab):
    documents = descendants(tab, (Atspi.Role.DOCUMENT_WEB,), stop_at=(Atspi.Role.DOCUMENT_WEB,))
    return documents[0] if len(documents) == 1 else None


def check_page(tab, caption, page, expected):
    """Reads the page of the chosen tab once it shows its cells, all of them
    named; checks the names; returns the number of cells named."""
    state = {}

    def settled():
        document = page_document(tab)
        if document is None:
            return False
        cells, anonymous = cells_of(document)
        state.update(cells=cells, anonymous=anonymous)
        named = [n for n, _ in cells.values() if n] + [n for n in anonymous if n]
        return len(cells) + len(anonymous) == expected and len(named) == expected

    wait_for("the cells of %s" % page, PAGE_SECONDS, settled)
    cells, anonymous = state.get("cells", {}), state.get("anonymous", [])
    count = len(cells) + len(anonymous)
    if count != expected:
        fail("%s: %d cells on the bus, %d in the page" % (page, count, expected))
    if anonymous:
        fail("%s: cells without an id: %s" % (page, anonymous))
    named, calculated, seen = 0, 0, {}
    for ident, (name, read_only) in sorted(cells.items()):
        if not name.strip() or NO_NAME.match(name.strip()):
            fail("%s: cell %s has no name of its own: %r" % (page, ident, name))
            continue
        named += 1
        calculated += read_only
        if name in seen:
            fail("%s: cells %s and %s have the same name %r" % (page, seen[name], ident, name))
        seen[name] = ident
        if read_only != name.endswith(", вычисляется"):
            fail("%s: cell %s (%s) is named %r" %
                 (page, ident, "calculated" if read_only else "typed into", name))
    for ident, known in KNOWN_NAMES[page].items():
        name = cells[ident][0] if ident in cells else None
        if name is None:
            fail("%s: no cell %s on the bus" % (page, ident))
        elif not (name.startswith(known[:-1].rstrip()) if known.endswith("…") else name == known):
            fail("%s: cell %s is named %r, not %r" % (page, ident, name, known))
    print("%s (tab «%s»): %d of %d cells named, %d of them calculated" %
          (page, caption, named, count, calculated), flush=True)
    return named


def check_toolbar(app):
    def names():
        bars = descendants(app, (Atspi.Role.TOOL_BAR,))
        return [b.get_name() or "" for bar in bars for b in descendants(bar, BUTTON_ROLES)]

    buttons = wait_for("the toolbar buttons", START_SECONDS, names) or []
    if not buttons:
        fail("no toolbar buttons on the bus")
    unnamed = [i for i, name in enumerate(buttons) if not name.strip()]
    if unnamed:
        fail("toolbar buttons without a name: positions %s" % unnamed)
    print("toolbar: %d of %d buttons named (%s)" %
          (len(buttons) - len(unnamed), len(buttons),
           ", ".join("«%s»" % name for name in buttons)), flush=True)


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    program, example = sys.argv[1], sys.argv[2]
    if not os.environ.get("DBUS_SESSION_BUS_ADDRESS"):
        sys.exit("no session bus: run it under dbus-run-session")
    folder = tempfile.mkdtemp(prefix="tarvik-cell-names-")
    environment = dict(os.environ)
    # Nothing may turn the accessibility bridge off.
    for variable in ("NO_AT_BRIDGE", "GTK_A11Y", "AT_SPI_BUS_ADDRESS"):
        environment.pop(variable, None)
    for variable in ("XDG_CONFIG_HOME", "XDG_STATE_HOME", "XDG_DATA_HOME"):
        environment[variable] = os.path.join(folder, variable.lower())
    tarvik = None
    try:
        report = report_with_every_table(example, folder)
        tarvik = subprocess.Popen([program, report], env=environment)
        app = wait_for("the program on the accessibility bus", START_SECONDS,
                       lambda: find_application(tarvik.pid))
        if app is None:
            fail("the program did not appear on the accessibility bus")
            return 1
        tabs = wait_for("the tabs of the report", START_SECONDS, lambda: report_tabs(app))
        if not tabs:
            fail("no tabs of the report on the accessibility bus")
            return 1
        check_toolbar(app)
        total = 0
        for index, (caption, page, expected) in enumerate(TABS):
            tab = tabs.get_child_at_index(index)
            if tab is None or tab.get_name() != caption:
                fail("tab %d is %r, not «%s»" % (index + 1, tab and tab.get_name(), caption))
                continue
            # The tab chosen as a screen reader user chooses it.
            tabs.select_child(index)
            if not wait_for("tab «%s» chosen" % caption, PAGE_SECONDS,
                            lambda: tab.get_state_set().contains(Atspi.StateType.SELECTED)):
                fail("tab «%s» could not be chosen" % caption)
            total += check_page(tab, caption, page, expected)
        print("all pages: %d of %d cells named" % (total, ALL_CELLS), flush=True)
        if total != ALL_CELLS:
            fail("%d of %d cells named" % (total, ALL_CELLS))
        if tarvik.poll() is not None:
            fail("the program ended by itself with status %d" % tarvik.returncode)
    finally:
        if tarvik is not None and tarvik.poll() is None:
            tarvik.send_signal(signal.SIGTERM)
            try:
                tarvik.wait(30)
            except subprocess.TimeoutExpired:
                tarvik.kill()
                tarvik.wait()
        shutil.rmtree(folder, ignore_errors=True)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
