#!/usr/bin/env python3
"""The example thumbs as its users meet it: each case runs the program.

    thumbs_cases.py THUMBS

Each case runs THUMBS in a scratch folder that holds the images a.jpg and
b.jpg, a file named -v and the folder out, with an environment of its own
(no THUMBS_ setting unless the case gives one), and checks the exit status,
the whole standard output and what standard error must hold (nothing, on
success). Each case prints one line; any mismatch fails the test.
"""

import os
import shutil
import subprocess
import sys
import tempfile

# The lines of a run that gave nothing but the input a.jpg.
DEFAULTS = ["width=256", "quality=85", "scale=none", "rotate=0", "filter=lanczos", "out_dir=.",
            "jobs=4", "verbose=0", "overwrite=false", "input=a.jpg"]


def lines(**changed):
    """DEFAULTS with some values changed, and lists in place of single lines:
    exclude=[...] (after jobs) and input=[...]."""
    out = []
    for line in DEFAULTS:
        key = line.split("=")[0]
        if key == "verbose" and "exclude" in changed:
            out += ["exclude=" + value for value in changed["exclude"]]
        if key == "input" and "input" in changed:
            out += ["input=" + value for value in changed["input"]]
        elif key in changed:
            out.append("%s=%s" % (key, changed[key]))
        else:
            out.append(line)
    return "\n".join(out) + "\n"


# (name, arguments, environment, status, standard output, what standard error holds)
OK = [
    ("defaults", ["a.jpg"], {}, lines()),
    ("a negative rotation", ["-r", "-90", "a.jpg"], {}, lines(rotate=-90)),
    ("a negative rotation, long", ["a.jpg", "--rotate", "-90"], {}, lines(rotate=-90)),
    ("scale in shortest form", ["-s", "0.50", "a.jpg"], {}, lines(scale="0.5")),
    ("scale at its top", ["--scale=10", "a.jpg"], {}, lines(scale="10")),
    ("values attached and following", ["-w10", "--quality=50", "-j", "3", "a.jpg"], {},
     lines(width=10, quality=50, jobs=3)),
    ("a cluster of flags and a value", ["-vvw10", "a.jpg"], {}, lines(width=10, verbose=2)),
    ("-vvv counts three", ["a.jpg", "-vvv"], {}, lines(verbose=3)),
    ("verbose counted wherever it stands", ["-v", "a.jpg", "--verbose", "b.jpg", "-v"], {},
     lines(verbose=3, input=["a.jpg", "b.jpg"])),
    ("the last of a pair wins", ["--overwrite", "--no-overwrite", "a.jpg"], {},
     lines(overwrite="false")),
    ("a negatable flag given again", ["--no-overwrite", "--overwrite", "a.jpg", "--no-overwrite"],
     {}, lines()),
    ("the last of a pair wins, turned", ["--no-overwrite", "a.jpg", "--overwrite"], {},
     lines(overwrite="true")),
    ("options before, between and after inputs", ["-w", "9", "a.jpg", "-x", "*.tmp", "b.jpg",
                                                  "-f", "nearest"], {},
     lines(width=9, filter="nearest", exclude=["*.tmp"], input=["a.jpg", "b.jpg"])),
    ("every exclude kept in order", ["-x", "b", "a.jpg", "--exclude=a", "-xb"], {},
     lines(exclude=["b", "a", "b"])),
    ("after --, every word an input", ["a.jpg", "--", "-v"], {}, lines(input=["a.jpg", "-v"])),
    ("a folder for the thumbnails", ["-o", "out", "a.jpg"], {}, lines(out_dir="out")),
    ("THUMBS_JOBS=8 read", ["a.jpg"], {"THUMBS_JOBS": "8"}, lines(jobs=8)),
    ("THUMBS_JOBS= ignored", ["a.jpg"], {"THUMBS_JOBS": ""}, lines()),
    ("-j 2 wins over THUMBS_JOBS", ["-j", "2", "a.jpg"], {"THUMBS_JOBS": "8"}, lines(jobs=2)),
    ("-j 2 wins over a bad THUMBS_JOBS", ["-j", "2", "a.jpg"], {"THUMBS_JOBS": "0"},
     lines(jobs=2)),
    ("THUMBS_FILTER and THUMBS_OUT_DIR read", ["a.jpg"],
     {"THUMBS_FILTER": "bilinear", "THUMBS_OUT_DIR": "out"},
     lines(filter="bilinear", out_dir="out")),
]

FAIL = [
    ("-w 0", ["-w", "0", "a.jpg"], {},
     ["error: invalid value '0' for '--width <PIXELS>': must be from 1 to 10000"]),
    ("-q 101", ["-q", "101", "a.jpg"], {},
     ["error: invalid value '101' for '--quality <PERCENT>': must be from 1 to 100"]),
    ("-s 0", ["-s", "0", "a.jpg"], {},
     ["error: invalid value '0' for '--scale <FACTOR>': must be more than 0 and at most 10"]),
    ("-s nan", ["-s", "nan", "a.jpg"], {},
     ["error: invalid value 'nan' for '--scale <FACTOR>': expected a finite number"]),
    ("-r 361", ["-r", "361", "a.jpg"], {},
     ["error: invalid value '361' for '--rotate <DEGREES>': must be from -360 to 360"]),
    ("-f lanczo, with the list and a suggestion", ["-f", "lanczo", "a.jpg"], {},
     ["error: invalid value 'lanczo' for '--filter <FILTER>'\n"
      "  [possible values: nearest, bilinear, lanczos]\n\n"
      "  tip: a similar value exists: 'lanczos'"]),
    ("a missing input file", ["a.jpg", "c.jpg"], {},
     ["error: invalid value 'c.jpg' for '<INPUT>...': no such file"]),
    ("a folder as an input", ["out"], {},
     ["error: invalid value 'out' for '<INPUT>...': not a regular file"]),
    ("a file as --out-dir", ["--out-dir", "a.jpg", "b.jpg"], {},
     ["error: invalid value 'a.jpg' for '--out-dir <DIR>': not a folder"]),
    ("THUMBS_JOBS=0, naming the setting", ["a.jpg"], {"THUMBS_JOBS": "0"},
     ["error: invalid value '0' for '--jobs <N>' from the environment setting THUMBS_JOBS: "
      "must be from 1 to 64"]),
    ("a missing THUMBS_OUT_DIR, naming the setting", ["a.jpg"], {"THUMBS_OUT_DIR": "gone"},
     ["from the environment setting THUMBS_OUT_DIR: no such folder"]),
    ("no input", [], {},
     ["error: the following required arguments were not provided:\n  <INPUT>..."]),
    ("an option given twice", ["-w", "1", "a.jpg", "--width", "2"], {},
     ["error: the argument '--width <PIXELS>' cannot be used multiple times"]),
    ("a word like an option before --", ["a.jpg", "-v", "-y"], {},
     ["error: unexpected argument '-y' found"]),
    ("-x without a value", ["a.jpg", "-x"], {},
     ["error: a value is required for '--exclude <PATTERN>...' but none was supplied"]),
    ("-r followed by a flag", ["a.jpg", "-r", "-v"], {},
     ["error: a value is required for '--rotate <DEGREES>' but the next word '-v' begins "
      "with '-', so it is not taken as one\n\n  tip: to give '-v' as the value, write "
      "'--rotate=-v'"]),
    # A terminal escape in what the user gave arrives escaped, never acted on.
    ("a title sequence as a value", ["-f", "\x1b]0;owned\x07", "a.jpg"], {},
     ["error: invalid value '\"\\u{1b}]0;owned\\u{7}\"' for '--filter <FILTER>'"]),
    ("a title sequence in a setting", ["a.jpg"], {"THUMBS_FILTER": "\x1b]0;owned\x07"},
     ["error: invalid value '\"\\u{1b}]0;owned\\u{7}\"' for '--filter <FILTER>' from the "
      "environment setting THUMBS_FILTER"]),
    ("a title sequence as a file name", ["a.jpg", "\x1b]0;owned\x07.jpg"], {},
     ["error: invalid value '\"\\u{1b}]0;owned\\u{7}.jpg\"' for '<INPUT>...': no such file"]),
    ("a title sequence as an option name", ["a.jpg", "--\x1b]0;owned\x07"], {},
     ["error: unexpected argument '\"--\\u{1b}]0;owned\\u{7}\"' found"]),
    ("a C1 control sequence as a value", ["-f", "\u009b31m", "a.jpg"], {},
     ["error: invalid value '\"\\u{9b}31m\"' for '--filter <FILTER>'"]),
]


def raw_controls(text):
    """The control characters of `text` other than line feed: C0, DEL and C1."""
    return [c for c in text if c != "\n" and (ord(c) < 0x20 or 0x7f <= ord(c) <= 0x9f)]

REQUESTS = [
    ("help", ["--help"], "Makes thumbnails of images\n\nUsage: thumbs [OPTIONS] <INPUT>...\n"),
    ("version", ["-V"], "thumbs 1.0\n"),
]


def run(thumbs, folder, args, settings):
    env = {key: value for key, value in os.environ.items() if not key.startswith("THUMBS_")}
    env.update(settings)
    return subprocess.run([thumbs] + args, cwd=folder, env=env, capture_output=True, text=True,
                          timeout=30)


def main():
    thumbs = os.path.abspath(sys.argv[1])
    folder = tempfile.mkdtemp(prefix="thumbs cases ")
    for name in ("a.jpg", "b.jpg", "-v"):
        open(os.path.join(folder, name), "w").close()
    os.mkdir(os.path.join(folder, "out"))
    failed = 0
    try:
        for name, args, settings, expected in OK:
            out = run(thumbs, folder, args, settings)
            ok = out.returncode == 0 and out.stdout == expected and out.stderr == ""
            failed += not ok
            print("%s %s: %r" % ("ok  " if ok else "FAIL", name, args))
            if not ok:
                print("  status %d\n  stdout %r\n  stderr %r\n  expected %r" %
                      (out.returncode, out.stdout, out.stderr, expected))
        for name, args, settings, fragments in FAIL:
            out = run(thumbs, folder, args, settings)
            ok = out.returncode == 2 and out.stdout == "" and \
                out.stderr.startswith("error: ") and all(f in out.stderr for f in fragments) and \
                not raw_controls(out.stderr)
            failed += not ok
            print("%s %s: %r" % ("ok  " if ok else "FAIL", name, args))
            if not ok:
                print("  status %d\n  stdout %r\n  stderr %r\n  expected %r" %
                      (out.returncode, out.stdout, out.stderr, fragments))
        for name, args, start in REQUESTS:
            out = run(thumbs, folder, args, {})
            ok = out.returncode == 0 and out.stdout.startswith(start) and out.stderr == ""
            failed += not ok
            print("%s %s: %r" % ("ok  " if ok else "FAIL", name, args))
            if not ok:
                print("  status %d\n  stdout %r\n  stderr %r" % (out.returncode, out.stdout,
                                                                  out.stderr))
    finally:
        shutil.rmtree(folder, ignore_errors=True)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
