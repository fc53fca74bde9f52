#!/usr/bin/env python3
"""quib's completion in a real shell, loaded the way a user's shell finds it.

    shell_completion.py bash|zsh|fish PREFIX QUIB [BASH_COMPLETION]

PREFIX is a folder where the install rules put quib's files (`cmake --install
--component quib_docs`), QUIB the built front-end, BASH_COMPLETION the script
that bash-completion's package installs (bash only). The shell finds the adaptor
under PREFIX/share as it would under /usr/share: bash through bash-completion's
loader, zsh through its function path and compinit, fish through its vendor
completion folder. The shell then completes each case below, in a scratch
folder with a few files, and the words it offers are compared with the
expected ones. Each case prints one line; any mismatch fails the test.
"""

import os
import pty
import select
import shutil
import subprocess
import sys
import tempfile
import time

# What is typed, and what the shell must offer. Paths are offered relative to
# the scratch folder, whose files are notes.txt, notes-old.txt and other.txt.
CASES = [
    ("a top-level prefix", "quib li", {"list", "list-working", "live"}),
    ("a live subcommand", "quib live s", {"start", "stop", "signoff"}),
    ("an option after a subcommand", "quib poll myid --s", {"--setup", "--session-id"}),
    ("a path value", "quib new-alarm me 10m --message-file no", {"notes.txt", "notes-old.txt"}),
    ("a path after '='", "quib new-alarm me 10m --message-file=no",
     {"notes.txt", "notes-old.txt"}),
    ("nothing but paths after '--'", "quib send target -- --", set()),
]

DEADLINE = 10.0  # seconds a shell may take to answer one case


def scratch_folder():
    folder = tempfile.mkdtemp(prefix="quib-completion-")
    for name in ("notes.txt", "notes-old.txt", "other.txt"):
        open(os.path.join(folder, name), "w").close()
    return folder


def environment(prefix, quib, folder):
    env = {key: value for key, value in os.environ.items()
           if not key.startswith(("QUIB_", "BASH_COMPLETION", "XDG_"))}
    env["PATH"] = os.path.dirname(quib) + os.pathsep + env.get("PATH", "/usr/bin:/bin")
    env["HOME"] = folder
    env["XDG_CONFIG_HOME"] = os.path.join(folder, ".config")
    env["XDG_DATA_DIRS"] = os.path.join(prefix, "share")
    env["TERM"] = "dumb"
    return env


def bash_words(line):
    """COMP_WORDS, COMP_CWORD, and readline's word, as bash makes them: words
    split at spaces, and '=' a word of its own (it is in COMP_WORDBREAKS)."""
    words = []
    for token in line.split(" "):
        head, eq, tail = token.partition("=")
        words.append(head)
        if eq:
            words.append("=")
            if tail:
                words.append(tail)
    cur = line.split(" ")[-1].rpartition("=")[2]
    return words, len(words) - 1, cur


def complete_bash(line, env, folder, bash_completion):
    words, cword, cur = bash_words(line)
    script = """
source %s
_completion_loader quib
registration=$(complete -p quib) || exit 3
function=${registration#*-F }
function=${function%% *}
COMP_WORDS=(%s)
COMP_CWORD=%d
COMP_LINE=%s
COMP_POINT=${#COMP_LINE}
"$function" quib %s %s
printf '%%s\\n' "${COMPREPLY[@]}"
""" % (quote(bash_completion), " ".join(quote(w) for w in words), cword, quote(line), quote(cur),
       quote(words[cword - 1]))
    out = subprocess.run(["bash", "--norc", "--noprofile", "-c", script], env=env, cwd=folder,
                         capture_output=True, text=True, timeout=DEADLINE)
    if out.returncode != 0:
        raise RuntimeError("bash failed (%d): %s" % (out.returncode, out.stderr))
    return {w for w in out.stdout.split("\n") if w}


def complete_fish(line, env, folder):
    out = subprocess.run(["fish", "-c", "complete -C " + quote(line)], env=env, cwd=folder,
                         capture_output=True, text=True, timeout=DEADLINE)
    if out.returncode != 0:
        raise RuntimeError("fish failed (%d): %s" % (out.returncode, out.stderr))
    words = {w.split("\t")[0] for w in out.stdout.split("\n") if w}
    # fish offers whole words, the option before a path included.
    return {w.partition("=")[2] if w.startswith("--message-file=") else w for w in words}


class Zsh:
    """An interactive zsh on a pseudo-terminal. Every word its completion
    functions add is logged by a wrapper around compadd, and Tab runs a
    completion widget that logs a marker when completion is over. Nothing is
    typed while a completion runs: zsh gives up a completion when keys are
    waiting."""

    MARKER = "-- completion done"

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
        open(self.log, "w").close()
        env = dict(env, ZDOTDIR=zdotdir)
        self.pid, self.fd = pty.fork()
        if self.pid == 0:
            os.chdir(folder)
            os.execvpe("zsh", ["zsh", "-i"], env)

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
        raise RuntimeError("zsh did not finish completing %r" % line)

    def close(self):
        try:
            os.write(self.fd, b"exit\n")
        except OSError:
            pass
        os.waitpid(self.pid, 0)


def quote(text):
    return "'" + text.replace("'", "'\\''") + "'"


def main():
    shell, prefix, quib = sys.argv[1], os.path.abspath(sys.argv[2]), os.path.abspath(sys.argv[3])
    folder = scratch_folder()
    env = environment(prefix, quib, folder)
    failed = 0

    # The installed adaptor is the one the program prints: they cannot drift.
    installed = {
        "bash": "share/bash-completion/completions/quib",
        "zsh": "share/zsh/vendor-completions/_quib",
        "fish": "share/fish/vendor_completions.d/quib.fish",
    }[shell]
    printed = subprocess.run([quib], env=dict(env, QUIB_COMPLETE=shell), capture_output=True,
                             text=True, check=True).stdout
    with open(os.path.join(prefix, installed)) as f:
        if f.read() != printed:
            print("FAIL %s differs from `QUIB_COMPLETE=%s quib`" % (installed, shell))
            failed += 1

    zsh = Zsh(prefix, env, folder) if shell == "zsh" else None
    try:
        for name, line, expected in CASES:
            if shell == "bash":
                got = complete_bash(line, env, folder, sys.argv[4])
            elif shell == "fish":
                got = complete_fish(line, env, folder)
            else:
                got = zsh.complete(line)
            ok = got == expected
            failed += not ok
            print("%s %s: %r offers %s" % ("ok  " if ok else "FAIL", name, line, sorted(got)) +
                  ("" if ok else ", expected %s" % sorted(expected)))
    finally:
        if zsh:
            zsh.close()
        shutil.rmtree(folder, ignore_errors=True)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
