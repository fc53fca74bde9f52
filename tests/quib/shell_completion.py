#!/usr/bin/env python3
"""quib's completion in a real shell, loaded the way a user's shell finds it.

    shell_completion.py [--write-adaptors] bash|zsh|fish PREFIX QUIB [BASH_COMPLETION]

PREFIX is a folder where the install rules put quib's files (`cmake --install
--component quib_docs`), QUIB the built front-end, BASH_COMPLETION the script
that bash-completion's package installs (bash only). The shell finds the adaptor
under PREFIX/share as it would under /usr/share: bash through bash-completion's
loader, zsh through its function path and compinit, fish through its vendor
completion folder. An interactive shell on a pseudo-terminal (fish: `complete
-C`) then completes each case below, in a scratch folder that is also the home
folder, and the words it offers are compared with the expected ones. Each case
prints one line; any mismatch fails the test.

Other programs that complete themselves the same way, named `thumbs` and
`vcs` (the examples' trees, tests/examples), have cases of their own; with --write-adaptors
the adaptors it prints are first written where an install would put them.
"""

import os
import pty
import re
import select
import shutil
import subprocess
import sys
import tempfile
import time

# What is typed, and what the shell must offer, with what one shell offers
# in its own way (fish marks a folder with '/'; zsh adds a word typed with a
# backslash as it will insert it, as it does for `cat dir\ w`). The scratch folder, which is also the home folder (its name
# holds a space and '&'), holds notes.txt, notes-old.txt, other.txt, -rf,
# --message-file=evil, the folder "dir w" and bin/quib (quib itself).
CASES = [
    ("a top-level prefix", "quib li", {"list", "list-working", "live"}, {}),
    ("a live subcommand", "quib live s", {"start", "stop", "signoff"}, {}),
    ("an option after a subcommand", "quib poll myid --s", {"--setup", "--session-id"}, {}),
    ("a path value", "quib new-alarm me 10m --message-file no", {"notes.txt", "notes-old.txt"},
     {}),
    ("a path after '='", "quib new-alarm me 10m --message-file=no",
     {"notes.txt", "notes-old.txt"}, {}),
    ("only paths after '--', one like an option", "quib send target -- --",
     {"--message-file=evil"}, {}),
    ("paths that begin with '-'", "quib new-alarm me 10m --message-file -",
     {"-rf", "--message-file=evil"}, {}),
    ("paths that begin with '-' after '='", "quib new-alarm me 10m --message-file=-",
     {"-rf", "--message-file=evil"}, {}),
    ("a path in double quotes", 'quib new-alarm me 10m --message-file "dir',
     {"dir w"}, {"fish": {"dir w/"}}),
    ("a path in single quotes after '='", "quib new-alarm me 10m --message-file='dir w",
     {"dir w"}, {"fish": {"dir w/"}, "zsh": {"dir\\ w"}}),
    ("a path with an escaped space", "quib new-alarm me 10m --message-file dir\\ w",
     {"dir w"}, {"fish": {"dir w/"}, "zsh": {"dir\\ w"}}),
    ("quib typed as ~/bin/quib", "~/bin/quib li", {"list", "list-working", "live"}, {}),
    ("quib typed as $HOME/bin/quib", "$HOME/bin/quib li", {"list", "list-working", "live"}, {}),
]

# The example thumbs: choices of a value, a negation, a count given again.
THUMBS_CASES = [
    ("every choice of a value", "thumbs a.jpg --filter ", {"nearest", "bilinear", "lanczos"}, {}),
    ("a choice by its start", "thumbs -f l", {"lanczos"}, {}),
    ("a choice after '='", "thumbs --filter=b", {"bilinear"}, {"zsh": {"--filter=bilinear"}}),
    ("a negation", "thumbs a.jpg --no", {"--no-overwrite"}, {}),
    ("the negation once its flag is given", "thumbs --overwrite --",
     {"--no-overwrite", "--width", "--quality", "--scale", "--rotate", "--filter", "--out-dir",
      "--jobs", "--exclude", "--verbose", "--help", "--version"}, {}),
    ("a count again", "thumbs -vv --verb", {"--verbose"}, {}),
    ("an input file", "thumbs no", {"notes.txt", "notes-old.txt"}, {}),
]

# The example vcs: globals offered beneath a command, an alias, the choices
# of an optional value.
VCS_CASES = [
    ("a global beneath a command", "vcs commit --q", {"--quiet"}, {}),
    ("a global two levels down", "vcs remote add --co", {"--color"}, {}),
    ("a command and its alias", "vcs remote r", {"remove", "rm"}, {}),
    ("every choice of --color", "vcs --color=", {"auto", "always", "never"},
     {"zsh": {"--color=auto", "--color=always", "--color=never"}}),
    ("a choice of --color beneath", "vcs log --color=n", {"never"}, {"zsh": {"--color=never"}}),
]

CASES_OF = {"quib": CASES, "thumbs": THUMBS_CASES, "vcs": VCS_CASES}

DEADLINE = 10.0  # seconds a shell may take to answer one case


def scratch_folder(program):
    name = os.path.basename(program)
    folder = tempfile.mkdtemp(prefix=name + " completion & ")
    for file in ("notes.txt", "notes-old.txt", "other.txt", "-rf", "--message-file=evil"):
        open(os.path.join(folder, file), "w").close()
    os.mkdir(os.path.join(folder, "dir w"))
    open(os.path.join(folder, "dir w", "inside.txt"), "w").close()
    os.mkdir(os.path.join(folder, "bin"))
    os.symlink(program, os.path.join(folder, "bin", name))
    return folder


def environment(prefix, program, folder):
    setting = os.path.basename(program).upper() + "_"
    env = {key: value for key, value in os.environ.items()
           if not key.startswith((setting, "BASH_COMPLETION", "XDG_"))}
    env["PATH"] = os.path.dirname(program) + os.pathsep + env.get("PATH", "/usr/bin:/bin")
    env["HOME"] = folder
    env["XDG_CONFIG_HOME"] = os.path.join(folder, ".config")
    env["XDG_DATA_DIRS"] = os.path.join(prefix, "share")
    env["TERM"] = "dumb"
    return env


def complete_fish(line, env, folder):
    out = subprocess.run(["fish", "-c", "complete -C " + quote(line)], env=env, cwd=folder,
                         capture_output=True, text=True, timeout=DEADLINE)
    if out.returncode != 0:
        raise RuntimeError("fish failed (%d): %s" % (out.returncode, out.stderr))
    words = {w.split("\t")[0] for w in out.stdout.split("\n") if w}
    # fish offers whole words, the option before a value after '=' included.
    options = re.findall(r"--[a-z-]+=", line)
    prefix = options[-1] if options else ""
    return {w[len(prefix):] if prefix and w.startswith(prefix) else w for w in words}


class InteractiveShell:
    """A shell on a pseudo-terminal. Every word its completion function
    offers is logged by a wrapper around it, and so is a marker when
    completion is over. Nothing is typed while a completion runs: zsh gives up
    a completion when keys are waiting."""

    MARKER = "-- completion done"

    def __init__(self, argv, env, folder):
        open(self.log, "w").close()
        self.pid, self.fd = pty.fork()
        if self.pid == 0:
            os.chdir(folder)
            os.execvpe(argv[0], argv, env)

    def drain(self):
        while select.select([self.fd], [], [], 0)[0]:
            try:
                if not os.read(self.fd, 65536):
                    return
            except OSError:
                return

    def complete(self, line):
        start = os.path.getsize(self.log)
        os.write(self.fd, line.encode() + b"\t")
        deadline = time.time() + DEADLINE
        while time.time() < deadline:
            self.drain()
            with open(self.log) as log:
                log.seek(start)
                added = log.read().split("\n")
            if self.MARKER in added:
                os.write(self.fd, b"\x15")  # the line is cleared for the next case
                return {w for w in added[:added.index(self.MARKER)] if w}
            time.sleep(0.02)
        raise RuntimeError("%s did not finish completing %r" % (type(self).__name__, line))

    def close(self):
        try:
            os.write(self.fd, b"exit\n")
        except OSError:
            pass
        os.waitpid(self.pid, 0)


class Bash(InteractiveShell):
    """bash with bash-completion, whose loader finds the adaptor; the
    function the adaptor registers runs inside a wrapper that logs
    COMPREPLY."""

    def __init__(self, bash_completion, env, folder, program):
        self.log = os.path.join(folder, ".bash-matches")
        rc = os.path.join(folder, ".bashrc")
        with open(rc, "w") as f:
            f.write("""
PS1='$ '
source %(bash_completion)s
_completion_loader %(program)s
registration=$(complete -p %(program)s) || exit 3
function=${registration#*-F }
function=${function%%%% *}
eval "adaptor() $(declare -f "$function" | tail -n +2)"
logged-complete() {
  adaptor "$@"
  local ret=$?
  (( ${#COMPREPLY[@]} )) && printf '%%s\\n' "${COMPREPLY[@]}" >> %(log)s
  printf '%%s\\n' %(marker)s >> %(log)s
  return $ret
}
complete -F logged-complete %(program)s
""" % {"bash_completion": quote(bash_completion), "log": quote(self.log),
       "marker": quote(self.MARKER), "program": program})
        super().__init__(["bash", "--noprofile", "--rcfile", rc, "-i"], env, folder)


class Zsh(InteractiveShell):
    """zsh with compinit, which finds the adaptor on its function path; every
    word a completion function adds is logged by a wrapper around compadd,
    and Tab runs a completion widget that logs the marker."""

    def __init__(self, prefix, env, folder):
        self.log = os.path.join(folder, ".zsh-matches")
        zdotdir = os.path.join(folder, ".zsh")
        os.mkdir(zdotdir)
        with open(os.path.join(zdotdir, ".zshrc"), "w") as rc:
            rc.write("""
PS1='%%# '
bindkey -e
fpath=(%(fpath)s $fpath)
autoload -U compinit && compinit -u -D
compadd() {
  if (( ${@[(I)-[ODA]*]} )); then builtin compadd "$@"; return; fi
  local -a added
  builtin compadd -O added "$@"
  (( ${#added} )) && print -rl -- "${added[@]}" >> %(log)s
  builtin compadd "$@"
}
logged-complete() {
  _main_complete
  local ret=$?
  print -r -- %(marker)s >> %(log)s
  return ret
}
zle -C logged-complete complete-word logged-complete
bindkey '^I' logged-complete
""" % {"fpath": quote(os.path.join(prefix, "share", "zsh", "vendor-completions")),
       "log": quote(self.log), "marker": quote(self.MARKER)})
        super().__init__(["zsh", "-i"], dict(env, ZDOTDIR=zdotdir), folder)


def quote(text):
    return "'" + text.replace("'", "'\\''") + "'"


# Where an install puts a program's adaptor for each shell, under its prefix.
def installed_adaptor(shell, name):
    return {
        "bash": "share/bash-completion/completions/" + name,
        "zsh": "share/zsh/vendor-completions/_" + name,
        "fish": "share/fish/vendor_completions.d/%s.fish" % name,
    }[shell]


def main():
    args = sys.argv[1:]
    write_adaptors = args[0] == "--write-adaptors"
    if write_adaptors:
        args = args[1:]
    shell, prefix, program = args[0], os.path.abspath(args[1]), os.path.abspath(args[2])
    name = os.path.basename(program)
    setting = name.upper() + "_COMPLETE"
    folder = scratch_folder(program)
    env = environment(prefix, program, folder)
    failed = 0

    # The installed adaptor is the one the program prints: they cannot drift.
    installed = os.path.join(prefix, installed_adaptor(shell, name))
    printed = subprocess.run([program], env=dict(env, **{setting: shell}), capture_output=True,
                             text=True, check=True).stdout
    if write_adaptors:
        os.makedirs(os.path.dirname(installed), exist_ok=True)
        with open(installed, "w") as f:
            f.write(printed)
    with open(installed) as f:
        if f.read() != printed:
            print("FAIL %s differs from `%s=%s %s`" % (installed, setting, shell, name))
            failed += 1

    interactive = None
    if shell == "bash":
        interactive = Bash(args[3], env, folder, name)
    elif shell == "zsh":
        interactive = Zsh(prefix, env, folder)
    try:
        for case, line, expected, own in CASES_OF[name]:
            expected = own.get(shell, expected)
            got = complete_fish(line, env, folder) if shell == "fish" else \
                interactive.complete(line)
            ok = got == expected
            failed += not ok
            print("%s %s: %r offers %s" % ("ok  " if ok else "FAIL", case, line, sorted(got)) +
                  ("" if ok else ", expected %s" % sorted(expected)))
    finally:
        if interactive:
            interactive.close()
        shutil.rmtree(folder, ignore_errors=True)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
