#!/usr/bin/env python3
"""The example vcs as its users meet it: each case runs the program.

    vcs_cases.py VCS

Each case runs VCS in a scratch folder that holds the folder repo and the
file notes.txt, and checks the exit status, the whole standard output and
what standard error must hold (nothing, on success). Each case prints one
line; any mismatch fails the test.
"""

import os
import shutil
import subprocess
import sys
import tempfile

GLOBALS = [("dir", "."), ("verbose", "0"), ("quiet", "false"), ("color", "auto"),
           ("pager", "true")]

# Each command's fields in declaration order with their values when absent;
# a list field has the value [].
FIELDS = {
    "commit": [("message", []), ("all", "false"), ("amend", "false"), ("fixup", "none"),
               ("gpg_sign", "none"), ("author", "none")],
    "log": [("max_count", "none"), ("oneline", "false"), ("author", []), ("grep", "none"),
            ("rev", []), ("path", [])],
    "remote add": [("name", ""), ("url", ""), ("track", []), ("tags", "true")],
    "remote remove": [("name", "")],
    "remote list": [],
    "push": [("remote", "none"), ("refspec", []), ("force", "false"),
             ("force_with_lease", "none"), ("push_option", [])],
    "cp": [("src", []), ("dest", ""), ("recursive", "false")],
    "config": [("get", "none"), ("set", []), ("list", "false"), ("type", "none")],
    "external": [("external", ""), ("arg", [])],
}


def lines(command, **changed):
    """What vcs prints for `command`: the globals, then the command's fields,
    each as absent unless `changed` gives it (a list for a list field)."""
    out = ["command=" + command]
    for key, absent in GLOBALS + FIELDS[command]:
        value = changed.pop(key, absent)
        if isinstance(value, list):
            out += ["%s=%s" % (key, v) for v in value]
        else:
            out.append("%s=%s" % (key, value))
    assert not changed, "no such field: %r" % changed
    return "\n".join(out) + "\n"


def commit(**changed):
    """A commit with the message m unless the case says otherwise."""
    changed.setdefault("message", ["m"])
    return lines("commit", **changed)


# (name, arguments, standard output)
OK = [
    # Global options, at the top and beneath a command.
    ("-C an existing folder", ["-C", "repo", "commit", "-m", "m"], commit(dir="repo")),
    ("-C beneath the command", ["commit", "-m", "m", "-C", "repo"], commit(dir="repo")),
    ("-v counted at every level", ["-v", "commit", "-vm", "m", "--verbose"], commit(verbose=3)),
    ("-q", ["-q", "commit", "-m", "m"], commit(quiet="true")),
    ("--quiet beneath", ["commit", "--quiet", "-m", "m"], commit(quiet="true")),
    ("the hidden --silent", ["--silent", "commit", "-m", "m"], commit(quiet="true")),
    ("--color bare is always", ["--color", "commit", "-m", "m"], commit(color="always")),
    ("--color=never", ["commit", "--color=never", "-m", "m"], commit(color="never")),
    ("--color=always", ["--color=always", "commit", "-m", "m"], commit(color="always")),
    ("--color never leaves never to the command", ["--color", "never"],
     lines("external", color="always", external="never")),
    ("--no-pager", ["--no-pager", "commit", "-m", "m"], commit(pager="false")),
    ("--pager after --no-pager wins", ["--no-pager", "commit", "-m", "m", "--pager"], commit()),
    ("--no-pager after --pager wins", ["--pager", "commit", "--no-pager", "-m", "m"],
     commit(pager="false")),
    # commit
    ("every message in order", ["commit", "-m", "a", "--message", "b", "-mc"],
     commit(message=["a", "b", "c"])),
    ("-a", ["commit", "-a", "-m", "m"], commit(all="true")),
    ("--all", ["commit", "--all", "-m", "m"], commit(all="true")),
    ("--amend alone", ["commit", "--amend"], commit(message=[], amend="true")),
    ("--no-amend after --amend", ["commit", "--amend", "--no-amend"], commit(message=[])),
    ("--fixup alone", ["commit", "--fixup", "abc"], commit(message=[], fixup="abc")),
    ("-S bare is the default key", ["commit", "-S", "-m", "m"], commit(gpg_sign="default")),
    ("--gpg-sign bare", ["commit", "-m", "m", "--gpg-sign"], commit(gpg_sign="default")),
    ("--gpg-sign=KEYID", ["commit", "--gpg-sign=K1", "-m", "m"], commit(gpg_sign="K1")),
    ("-SKEYID", ["commit", "-SK2", "-m", "m"], commit(gpg_sign="K2")),
    ("the last --author wins", ["commit", "--author", "a", "-m", "m", "--author", "b"],
     commit(author="b")),
    # log
    ("log with nothing", ["log"], lines("log")),
    ("the last -n wins", ["log", "-n", "3", "--max-count=5"], lines("log", max_count="5")),
    ("-n at the top of u32", ["log", "-n4294967295"], lines("log", max_count="4294967295")),
    ("--oneline", ["log", "--oneline"], lines("log", oneline="true")),
    ("every --author", ["log", "--author", "a", "--author=b"], lines("log", author=["a", "b"])),
    ("-G takes a value that begins with -", ["log", "-G", "-foo"], lines("log", grep="-foo")),
    ("-G takes --", ["log", "-G", "--", "p"], lines("log", grep="--", rev=["p"])),
    ("revisions", ["log", "main", "dev"], lines("log", rev=["main", "dev"])),
    ("revisions, then paths after --", ["log", "main", "--oneline", "dev", "--", "src", "-v"],
     lines("log", oneline="true", rev=["main", "dev"], path=["src", "-v"])),
    ("paths alone after --", ["log", "--", "src"], lines("log", path=["src"])),
    # remote
    ("remote add", ["remote", "add", "origin", "u"], lines("remote add", name="origin", url="u")),
    ("remote add with every option",
     ["remote", "add", "-t", "main", "origin", "--track", "dev", "u", "--no-tags"],
     lines("remote add", name="origin", url="u", track=["main", "dev"], tags="false")),
    ("--tags after --no-tags", ["remote", "add", "--no-tags", "o", "u", "--tags"],
     lines("remote add", name="o", url="u")),
    ("remote remove", ["remote", "remove", "o"], lines("remote remove", name="o")),
    ("remote rm", ["remote", "rm", "o"], lines("remote remove", name="o")),
    ("remote list", ["remote", "list"], lines("remote list")),
    ("remote ls, a global beneath", ["remote", "ls", "-v"], lines("remote list", verbose=1)),
    # push
    ("push with nothing", ["push"], lines("push")),
    ("push a remote and refspecs", ["push", "origin", "main", "dev"],
     lines("push", remote="origin", refspec=["main", "dev"])),
    ("-f", ["push", "-f"], lines("push", force="true")),
    ("--force", ["push", "--force", "o"], lines("push", remote="o", force="true")),
    ("--force-with-lease bare", ["push", "--force-with-lease", "o"],
     lines("push", remote="o", force_with_lease="any")),
    ("--force-with-lease=REF", ["push", "--force-with-lease=main"],
     lines("push", force_with_lease="main")),
    ("push options split at ,", ["push", "-o", "a,b", "--push-option=c", "-od"],
     lines("push", push_option=["a", "b", "c", "d"])),
    # cp
    ("cp one source", ["cp", "a", "b"], lines("cp", src=["a"], dest="b")),
    ("cp sources and -r", ["cp", "a", "-r", "b", "c"],
     lines("cp", src=["a", "b"], dest="c", recursive="true")),
    ("cp --recursive", ["cp", "--recursive", "a", "b"],
     lines("cp", src=["a"], dest="b", recursive="true")),
    # config
    ("--get", ["config", "--get", "k"], lines("config", get="k")),
    ("--get with --type", ["config", "--type", "int", "--get", "k"],
     lines("config", get="k", type="int")),
    ("--set takes two values", ["config", "--set", "k", "v"], lines("config", set=["k", "v"])),
    ("-l", ["config", "-l"], lines("config", list="true")),
    ("--list", ["config", "--list"], lines("config", list="true")),
    # any other word
    ("an external command, its words unread", ["-v", "frob", "-x", "--y", "z", "--help"],
     lines("external", verbose=1, external="frob", arg=["-x", "--y", "z", "--help"])),
]

# (name, arguments, what standard error holds)
FAIL = [
    ("-C a file", ["-C", "notes.txt", "commit", "-m", "m"],
     ["error: invalid value 'notes.txt' for '-C <DIR>': not a folder"]),
    ("-C a missing folder", ["commit", "-m", "m", "-C", "gone"],
     ["error: invalid value 'gone' for '-C <DIR>': no such folder"]),
    ("--color=sometimes", ["--color=sometimes", "commit", "-m", "m"],
     ["error: invalid value 'sometimes' for '--color[=<WHEN>]'\n"
      "  [possible values: auto, always, never]"]),
    ("-q with a value", ["--quiet=yes", "commit", "-m", "m"], ["error: unexpected value"]),
    ("no command", [], ["error: 'vcs' requires a subcommand but one was not provided"]),
    ("commit without a message, fixup or amend", ["commit", "-a"],
     ["error: the following required arguments were not provided:\n"
      "  <--message <MSG>...|--fixup <COMMIT>|--amend>"]),
    ("--fixup with --amend", ["commit", "--fixup", "a", "--amend"],
     ["error: the argument '--fixup <COMMIT>' cannot be used with '--amend'"]),
    ("-m without a value", ["commit", "-m"],
     ["error: a value is required for '--message <MSG>...' but none was supplied"]),
    ("-S takes no next word", ["commit", "-S", "K", "-m", "m"],
     ["error: unexpected argument 'K' found"]),
    ("-n not a number", ["log", "-n", "x"],
     ["error: invalid value 'x' for '--max-count <N>': expected a decimal number"]),
    ("-n past u32", ["log", "-n", "4294967296"],
     ["error: invalid value '4294967296' for '--max-count <N>': number is larger than "
      "4294967295"]),
    ("-n negative", ["log", "--max-count=-1"],
     ["error: invalid value '-1' for '--max-count <N>'"]),
    ("-G without a value", ["log", "-G"],
     ["error: a value is required for '-G <REGEX>' but none was supplied"]),
    ("remote alone lists the three", ["remote"],
     ["error: 'vcs remote' requires a subcommand but one was not provided\n"
      "  [subcommands: add, remove, list, help]"]),
    ("remote add without a URL", ["remote", "add", "o"],
     ["error: the following required arguments were not provided:\n  <URL>\n"]),
    ("remote add with a word too many", ["remote", "add", "o", "u", "x"],
     ["error: unexpected argument 'x' found"]),
    ("remote an unknown command", ["remote", "rename"],
     ["error: unrecognized subcommand 'rename'"]),
    ("-f with --force-with-lease", ["push", "-f", "--force-with-lease"],
     ["error: the argument '--force' cannot be used with '--force-with-lease[=<REF>]'"]),
    ("cp without a destination", ["cp", "a"],
     ["error: the following required arguments were not provided:\n  <DEST>\n"]),
    ("cp without a source", ["cp"],
     ["error: the following required arguments were not provided:\n  <SRC>...\n  <DEST>\n"]),
    ("config without an action", ["config"],
     ["error: the following required arguments were not provided:\n"
      "  <--get <KEY>|--set <ARG> <ARG>...|--list>"]),
    ("config with two actions", ["config", "--get", "k", "--list"],
     ["error: the argument '--list' cannot be used with '--get <KEY>'"]),
    ("--set with one value", ["config", "--set", "k"],
     ["error: '--set <ARG> <ARG>...' takes 2 values; 1 was given"]),
    ("--type without --get", ["config", "--type", "int", "--list"],
     ["error: the following required arguments were not provided:\n  --get <KEY>\n"]),
    ("--type not a choice", ["config", "--type", "float", "--get", "k"],
     ["error: invalid value 'float' for '--type <TYPE>'\n  [possible values: bool, int, path]"]),
]

# (name, arguments, the start of standard output)
REQUESTS = [
    ("help", ["--help"], "A version control tool\n\nUsage: vcs [OPTIONS] <COMMAND>\n"),
    ("help of a nested command", ["help", "remote", "add"],
     "Add a remote\n\nUsage: vcs remote add [OPTIONS] <NAME> <URL>\n"),
    ("--help beneath", ["log", "--help"],
     "Show commit logs\n\nUsage: vcs log [OPTIONS] [REV]... [-- <PATH>...]\n"),
    ("version", ["-V"], "vcs 1.0\n"),
]


def run(vcs, folder, args):
    return subprocess.run([vcs] + args, cwd=folder, capture_output=True, text=True, timeout=30)


def report(ok, name, args, out, expected):
    print("%s %s: %r" % ("ok  " if ok else "FAIL", name, args))
    if not ok:
        print("  status %d\n  stdout %r\n  stderr %r\n  expected %r" %
              (out.returncode, out.stdout, out.stderr, expected))
    return not ok


def main():
    vcs = os.path.abspath(sys.argv[1])
    folder = tempfile.mkdtemp(prefix="vcs cases ")
    open(os.path.join(folder, "notes.txt"), "w").close()
    os.mkdir(os.path.join(folder, "repo"))
    failed = 0
    try:
        for name, args, expected in OK:
            out = run(vcs, folder, args)
            ok = out.returncode == 0 and out.stdout == expected and out.stderr == ""
            failed += report(ok, name, args, out, expected)
        for name, args, fragments in FAIL:
            out = run(vcs, folder, args)
            ok = out.returncode == 2 and out.stdout == "" and \
                out.stderr.startswith("error: ") and all(f in out.stderr for f in fragments)
            failed += report(ok, name, args, out, fragments)
        for name, args, start in REQUESTS:
            out = run(vcs, folder, args)
            ok = out.returncode == 0 and out.stdout.startswith(start) and out.stderr == ""
            failed += report(ok, name, args, out, start)
    finally:
        shutil.rmtree(folder, ignore_errors=True)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
