#!/usr/bin/env python3
"""quib's help on a terminal fits it: run on a pseudo-terminal of 80 columns
(or with COLUMNS set), no line is longer than the width, and the words are
those of the help written to a pipe, in the same order, none cut.

    terminal_width.py QUIB
"""

import fcntl
import os
import pty
import struct
import subprocess
import sys
import termios

# Arguments, the terminal's columns, COLUMNS (None: unset), and the width the
# lines must keep to.
CASES = [
    (["--help"], 80, None, 80),
    (["live", "--help"], 80, None, 80),
    (["new-alarm", "--help"], 80, None, 80),
    ([], 80, None, 80),  # help on the bare command, on standard error
    (["--help"], 80, "60", 60),
    (["poll", "--help"], 200, "50", 50),
    # COLUMNS that is no sane width is passed over for the terminal's size:
    # not a number, 0, wider than the widest width taken (1000), too large
    # for any integer.
    (["--help"], 80, "abc", 80),
    (["--help"], 80, "0", 80),
    (["--help"], 80, "5000", 80),
    (["--help"], 80, "99999999999999999999", 80),
]


def on_terminal(quib, args, columns, setting):
    env = {k: v for k, v in os.environ.items() if not k.startswith(("QUIB_", "COLUMNS"))}
    if setting is not None:
        env["COLUMNS"] = setting
    pid, fd = pty.fork()
    if pid == 0:
        fcntl.ioctl(1, termios.TIOCSWINSZ, struct.pack("HHHH", 24, columns, 0, 0))
        os.execve(quib, [quib] + args, env)
    out = b""
    while True:
        try:
            chunk = os.read(fd, 65536)
        except OSError:
            break
        if not chunk:
            break
        out += chunk
    os.waitpid(pid, 0)
    os.close(fd)
    return out.decode().replace("\r\n", "\n")


def through_a_pipe(quib, args):
    env = {k: v for k, v in os.environ.items() if not k.startswith(("QUIB_", "COLUMNS"))}
    done = subprocess.run([quib] + args, env=env, capture_output=True, text=True)
    return done.stdout + done.stderr


def main():
    quib = os.path.abspath(sys.argv[1])
    failed = 0
    for args, columns, setting, width in CASES:
        shown = "quib %s on %d columns, COLUMNS=%s" % (" ".join(args), columns, setting)
        text = on_terminal(quib, args, columns, setting)
        plain = through_a_pipe(quib, args)
        problems = []
        if text.split() != plain.split():
            problems.append("its words differ from the help written to a pipe")
        for line in text.split("\n"):
            if len(line) > width:
                problems.append("%d columns: %r" % (len(line), line))
        if max(len(line) for line in plain.split("\n")) > width and text == plain:
            problems.append("not wrapped")
        failed += bool(problems)
        print(("ok   " if not problems else "FAIL ") + shown)
        for problem in problems:
            print("       " + problem)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
