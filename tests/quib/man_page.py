#!/usr/bin/env python3
"""quib's man page as man page tools read it.

    man_page.py QUIB_1 FIXTURE

QUIB_1 is the generated quib.1, FIXTURE a program that prints a page whose
help texts look like roff, and with the argument "controls" a page whose
every text holds a line break and a C1 control. All three pages must pass
`mandoc -Tlint` and `groff -man -ww -z` without a word, quib.1 must render
with `man -l`, with its visible subcommands and without its hidden ones,
every text of the first fixture must render as written, and every text of
the second with spaces for the line break and the control.
"""

import os
import re
import subprocess
import sys
import tempfile

# The texts of the "controls" page that show (the generator's name stands in
# a comment), each "<kind>1\n<kind>2<U+009B><kind>3", and the date.
CONTROL_TEXTS = ["%s1 %s2 %s3" % (kind, kind, kind) for kind in (
    "name", "NAME", "version", "about", "description", "sub", "subabout", "alias", "help",
    "longhelp", "long", "VALUE", "default", "section", "manual", "code", "meaning")] + [
    "November 1, 2026"]

FIXTURE_TEXTS = [
    ".TH starts like a request",
    "-x and --long-option keep their hyphens; C:\\dir\\file keeps its backslashes",
    "'quoted at the start and \\fBnot bold\\fR",
    ". a lone dot, then `ticks`, ^ and ~",
    "ends with a backslash \\",
]


def run(args, **kwargs):
    return subprocess.run(args, capture_output=True, text=True, **kwargs)


def quiet(args, problems):
    done = run(args)
    if done.returncode != 0 or done.stdout or done.stderr:
        problems.append("%s: status %d\n%s%s" % (" ".join(args), done.returncode, done.stdout,
                                                  done.stderr))


def plain(text):
    """Rendered text without overstrike (bold, underline) and with runs of
    white space read as one space."""
    return " ".join(re.sub(".\b", "", text).split())


def main():
    quib_1, fixture = sys.argv[1], sys.argv[2]
    problems = []
    with tempfile.NamedTemporaryFile("w", suffix=".1", delete=False) as page:
        page.write(run([fixture], check=True).stdout)
    with tempfile.NamedTemporaryFile("w", suffix=".1", delete=False) as controls:
        controls.write(run([fixture, "controls"], check=True).stdout)
    try:
        for path in (quib_1, page.name, controls.name):
            quiet(["mandoc", "-Tlint", path], problems)
            quiet(["groff", "-man", "-ww", "-z", path], problems)

        env = dict(os.environ, MANWIDTH="80", MANPAGER="cat", PAGER="cat")
        shown = run(["man", "-l", quib_1], env=env)
        text = plain(shown.stdout)
        if shown.returncode != 0:
            problems.append("man -l %s: status %d\n%s" % (quib_1, shown.returncode, shown.stderr))
        for expected in ("quib live start", "quib new-alarm", "EXIT STATUS", "quib 1.9.0"):
            if expected not in text:
                problems.append("man -l shows no %r" % expected)
        for hidden in ("quib _psyche-wrapper", "quib hook-idle", "quib stash", "quib deliver",
                       "quib ask"):
            if hidden in text:
                problems.append("man -l shows the hidden %r" % hidden)

        ascii_text = plain(run(["mandoc", "-Tascii", "-O", "width=400", page.name]).stdout)
        for expected in FIXTURE_TEXTS:
            if expected not in ascii_text:
                problems.append("the fixture's %r does not render as written" % expected)
        utf8_text = plain(run(["mandoc", "-Tutf8", "-O", "width=400", page.name]).stdout)
        if "caf\u00e9 \u2713" not in utf8_text:
            problems.append("the fixture's 'caf\u00e9 \u2713' does not render as written")

        shown = run(["mandoc", "-Tutf8", "-O", "width=400", controls.name]).stdout
        if "\u009b" in shown:
            problems.append("the controls page renders a C1 control")
        shown = plain(shown)
        for expected in CONTROL_TEXTS:
            if expected not in shown:
                problems.append("the controls page shows no %r" % expected)
    finally:
        os.unlink(page.name)
        os.unlink(controls.name)
    for problem in problems:
        print("FAIL " + problem)
    if not problems:
        print("ok   the three pages are lint-clean; quib.1 renders; the fixtures' texts render "
              "as written")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
