// The adaptor scripts. Each is a fixed text with the program's name, its
// function's name and its setting filled in.

#include "cli_parse/cmdline_readers/shell.hpp"

#include <array>

namespace cli_parse::cmdline {

namespace {

// Bash splits words at '=' and ':' (COMP_WORDBREAKS); the program reads the
// words as the user typed them, so the pieces that no space separates on the
// line are glued back, and their quotes and backslashes come off as the
// shell would take them off (without running anything the word holds).
// Readline replaces only the text after the word's last break character, $2
// (without an opening quote), so that much of the word is cut off the
// answers. A program typed as ~/... or $HOME/... is run from the home folder.
constexpr std::string_view bash_script =
    R"(# bash completion for @PROGRAM@, written by @PROGRAM@ itself (@SETTING@=bash @PROGRAM@).
# It asks @PROGRAM@ what may stand at the cursor, so it never falls behind the program.
@FUNCTION@_unquote() {
  local in=$1 c quote=
  REPLY=
  while [[ -n $in ]]; do
    c=${in:0:1}
    in=${in:1}
    if [[ $quote == "'" ]]; then
      [[ $c == "'" ]] && quote= || REPLY+=$c
    elif [[ $c == "\\" && ( -z $quote || $in == [\"\\\$\`]* ) ]]; then
      REPLY+=${in:0:1}
      in=${in:1}
    elif [[ $c == "$quote" ]]; then
      quote=
    elif [[ -z $quote && ( $c == "'" || $c == '"' ) ]]; then
      quote=$c
    else
      REPLY+=$c
    fi
  done
}
@FUNCTION@() {
  local -a words=() lines=()
  local i gap rest=$COMP_LINE cword=0 program REPLY
  for ((i = 0; i < ${#COMP_WORDS[@]}; i++)); do
    gap=${rest%%[![:space:]]*}
    rest=${rest#"$gap"}
    rest=${rest#"${COMP_WORDS[i]}"}
    if ((i > 0)) && [[ -n $COMP_LINE && -z $gap ]]; then
      words[-1]+=${COMP_WORDS[i]}
    else
      words+=("${COMP_WORDS[i]}")
    fi
    ((i == COMP_CWORD)) && cword=$((${#words[@]} - 1))
  done
  # The patterns are the word as typed, before any expansion.
  # shellcheck disable=SC2088,SC2016
  case ${words[0]} in
    '~' | '~/'*) program=$HOME${words[0]:1} ;;
    '$HOME' | '$HOME/'*) program=$HOME${words[0]:5} ;;
    '${HOME}' | '${HOME}/'*) program=$HOME${words[0]:7} ;;
    *) @FUNCTION@_unquote "${words[0]}" && program=$REPLY ;;
  esac
  for ((i = 1; i < ${#words[@]}; i++)); do
    @FUNCTION@_unquote "${words[i]}"
    words[i]=$REPLY
  done
  mapfile -t lines < <(@SETTING@=bash @SETTING@_INDEX=$cword "$program" "${words[@]:1}" \
    2>/dev/null)
  @FUNCTION@_unquote "$2"
  local cur=${words[cword]} keep='' line prefix
  [[ $cur == *"$REPLY" ]] && keep=${cur%"$REPLY"}
  COMPREPLY=()
  for line in "${lines[@]:1}"; do
    line=${line%%$'\t'*}
    [[ $line == "$keep"* ]] && COMPREPLY+=("${line#"$keep"}")
  done
  [[ ${lines[0]} == paths$'\t'* ]] || return 0
  prefix=${lines[0]#paths$'\t'}
  compopt -o filenames 2>/dev/null
  while IFS= read -r line; do
    line=$prefix$line
    [[ $line == "$keep"* ]] && COMPREPLY+=("${line#"$keep"}")
  done < <(compgen -f -- "${cur#"$prefix"}")
  return 0
}
complete -F @FUNCTION@ @PROGRAM@
)";

// Autoloaded from the function path, the file is the body of @FUNCTION@: it
// defines the function and calls it. Sourced, it registers it. The words
// reach the program without their quotes; a program typed as ~/... or
// $HOME/... is run from the home folder.
constexpr std::string_view zsh_script = R"(#compdef @PROGRAM@
# zsh completion for @PROGRAM@, written by @PROGRAM@ itself (@SETTING@=zsh @PROGRAM@).
# It asks @PROGRAM@ what may stand at the cursor, so it never falls behind the program.
@FUNCTION@() {
  local -a lines described
  local line program=${words[1]} ret=1
  case $program in
    ('~'|'~/'*) program=$HOME${program:1} ;;
    ('$HOME'|'$HOME/'*) program=$HOME${program:5} ;;
    ('${HOME}'|'${HOME}/'*) program=$HOME${program:7} ;;
    (*) program=${(Q)program} ;;
  esac
  lines=("${(@f)$(@SETTING@=zsh @SETTING@_INDEX=$((CURRENT - 1)) $program \
    "${(@Q)words[2,-1]}" 2>/dev/null)}")
  for line in "${(@)lines[2,-1]}"; do
    [[ -n $line ]] && described+=("${${line%%$'\t'*}//:/\\:}:${line#*$'\t'}")
  done
  (( ${#described} )) && _describe -t @PROGRAM@-words '@PROGRAM@ argument' described && ret=0
  if [[ ${lines[1]} == paths$'\t'* ]]; then
    compset -P "${(b)lines[1]#paths$'\t'}"
    _files && ret=0
  fi
  return ret
}
if [[ ${zsh_eval_context[-1]} == loadautofunc ]]; then
  @FUNCTION@ "$@"
else
  compdef @FUNCTION@ @PROGRAM@
fi
)";

// The words reach the program without their quotes, the one under the
// cursor too (fish gives it as typed). Paths are fish's own completion of
// the path part of the word as typed, so that quotes, escapes and '~' read
// as on any command line and a name that begins with '-' is a name. A
// program typed as ~/... or $HOME/... is run from the home folder.
constexpr std::string_view fish_script =
    R"(# fish completion for @PROGRAM@, written by @PROGRAM@ itself (@SETTING@=fish @PROGRAM@).
# It asks @PROGRAM@ what may stand at the cursor, so it never falls behind the program.
function @FUNCTION@
    set -l typed (commandline -ct)
    set -l current (string unescape -- "$typed")
    set -l words (commandline -opc) "$current"
    set -l rest
    switch $words[1]
        case '~' '~/*'
            set rest (string sub -s 2 -- $words[1])
            set words[1] "$HOME$rest"
        case '$HOME' '$HOME/*'
            set rest (string sub -s 6 -- $words[1])
            set words[1] "$HOME$rest"
    end
    set -l answer (@SETTING@=fish @SETTING@_INDEX=(math (count $words) - 1) $words 2>/dev/null)
    or return
    set -l mode $answer[1]
    set -e answer[1]
    for line in $answer
        printf '%s\n' $line
    end
    string match -q -r '^paths\t' -- $mode
    or return
    set -l prefix (string replace -r '^paths\t' '' -- $mode)
    set -l length (string length -- "$prefix")
    set -l path (string sub -s (math $length + 1) -- "$typed")
    if test (string sub -l $length -- "$typed") != "$prefix"
        set path (string escape -- (string sub -s (math $length + 1) -- $words[-1]))
    end
    for line in (complete -C "@FUNCTION@_path $path")
        printf '%s%s\n' $prefix $line
    end
end
complete -c @PROGRAM@ -f -a '(@FUNCTION@)'
)";

bool is_word_char(char c) noexcept {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

std::string sanitized(std::string_view name, std::string_view also) {
  std::string out(name);
  for (char& c : out) {
    if (!is_word_char(c) && also.find(c) == std::string_view::npos) c = '_';
  }
  if (out.empty()) out = "_";
  return out;
}

std::string filled(std::string_view script, std::string_view program, std::string_view function,
                   std::string_view setting) {
  const std::array<std::pair<std::string_view, std::string_view>, 3> fields{
      {{"@PROGRAM@", program}, {"@FUNCTION@", function}, {"@SETTING@", setting}}};
  std::string out;
  std::size_t pos = 0;
  while (pos < script.size()) {
    const std::size_t at = script.find('@', pos);
    if (at == std::string_view::npos) break;
    bool replaced = false;
    for (const auto& [key, value] : fields) {
      if (script.substr(at).starts_with(key)) {
        out.append(script.substr(pos, at - pos));
        out.append(value);
        pos = at + key.size();
        replaced = true;
        break;
      }
    }
    if (!replaced) {
      out.append(script.substr(pos, at + 1 - pos));
      pos = at + 1;
    }
  }
  out.append(script.substr(pos));
  return out;
}

}  // namespace

std::optional<Shell> shell_named(std::string_view name) noexcept {
  if (name == "bash") return Shell::Bash;
  if (name == "zsh") return Shell::Zsh;
  if (name == "fish") return Shell::Fish;
  return std::nullopt;
}

std::string shell_adaptor(Shell shell, std::string_view program, std::string_view setting) {
  const std::string name = sanitized(program, "-.+");
  const std::string ident = sanitized(program, "");
  const std::string variable = sanitized(setting, "");
  switch (shell) {
    case Shell::Bash:
      return filled(bash_script, name, "_" + ident + "_complete", variable);
    case Shell::Zsh:
      return filled(zsh_script, name, "_" + ident, variable);
    case Shell::Fish:
      return filled(fish_script, name, "__" + ident + "_complete", variable);
  }
  return {};
}

}  // namespace cli_parse::cmdline
