#!/usr/bin/env python3
"""quib's help on a terminal fits it: run on a pseudo-terminal of 80 columns
(or with COLUMNS set), no line is longer than the width, and the words are
those of the help written to a pipe, in the same order, none cut. The same
for a help text of wide characters and combining marks (WIDE_HELP, a test
tree shown as quib shows its help) on 40 columns. Lines are measured as a
terminal measures them: by the C library's wcswidth in a UTF-8 locale.

    terminal_width.py QUIB WIDE_HELP
"""

import ctypes
import fcntl
import os
import select
import struct
import subprocess
import sys
import termios
import threading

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

# The wide-character help on a terminal of 40 columns.
WIDE_CASES = [
    (["--help"], 40, None, 40),
]

LIBC = ctypes.CDLL(None)
LIBC.setlocale.restype = ctypes.c_char_p
LIBC.wcswidth.argtypes = [ctypes.c_wchar_p, ctypes.c_size_t]
LC_CTYPE = 0  # glibc's value


def columns(line):
    """The columns a terminal gives `line`; -1 when it holds a character it
    cannot show."""
    return LIBC.wcswidth(line, len(line))


# The line the test writes to the terminal after the program has ended.
END = b"-- end of the program's output --"


def on_terminal(program, args, size, setting):
    """What `program` writes on a pseudo-terminal of `size` columns. The test
    holds the terminal's other end open and, once the program has ended,
    writes a last line of its own to it: a terminal keeps its output in
    order, so reading up to that line reads all the program wrote, however
    late the kernel passes it on (a read that stops at the program's end can
    lose the tail on a loaded machine)."""
    env = {k: v for k, v in os.environ.items() if not k.startswith(("QUIB_", "COLUMNS"))}
    if setting is not None:
        env["COLUMNS"] = setting
    master, slave = os.openpty()
    try:
        fcntl.ioctl(slave, termios.TIOCSWINSZ, struct.pack("HHHH", 24, size, 0, 0))
        out = b""
        with subprocess.Popen([program] + args, env=env, stdin=slave, stdout=slave,
                              stderr=slave, start_new_session=True) as child:
            # Read while it runs, so a help longer than the terminal's buffer
            # cannot stall it.
            while child.poll() is None:
                if select.select([master], [], [], 0.05)[0]:
                    out += os.read(master, 65536)
        # Written beside the reading: with the terminal's buffer full of the
        # program's last output, the write waits until it is read.
        writer = threading.Thread(target=os.write, args=(slave, END + b"\n"))
        writer.start()
        while END not in out:
            out += os.read(master, 65536)
        writer.join()
    finally:
        os.close(slave)
        os.close(master)
    return out[: out.index(END)].decode().replace("\r\n", "\n")


def through_a_pipe(program, args):
    env = {k: v for k, v in os.environ.items() if not k.startswith(("QUIB_", "COLUMNS"))}
    done = subprocess.run([program] + args, env=env, capture_output=True, text=True)
    return done.stdout + done.stderr


def main():
    if LIBC.setlocale(LC_CTYPE, b"C.UTF-8") is None:
        print("FAIL no C.UTF-8 locale to measure lines in")
        return 1
    quib = os.path.abspath(sys.argv[1])
    wide_help = os.path.abspath(sys.argv[2])
    failed = 0
    runs = [(quib, case) for case in CASES] + [(wide_help, case) for case in WIDE_CASES]
    for program, (args, size, setting, width) in runs:
        shown = "%s %s on %d columns, COLUMNS=%s" % (
            os.path.basename(program), " ".join(args), size, setting)
        text = on_terminal(program, args, size, setting)
        plain = through_a_pipe(program, args)
        problems = []
        if text.split() != plain.split():
            problems.append("its words differ from the help written to a pipe")
        for line in text.split("\n"):
            if not 0 <= columns(line) <= width:
                problems.append("%d columns: %r" % (columns(line), line))
        if max(columns(line) for line in plain.split("\n")) > width and text == plain:
            problems.append("not wrapped")
        failed += bool(problems)
        print(("ok   " if not problems else "FAIL ") + shown)
        for problem in problems:
            print("       " + problem)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
