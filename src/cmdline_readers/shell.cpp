// The adaptor scripts. Each is a fixed text with the program's name, its
// function's name and its setting filled in.

#include "cmdline_readers/shell.hpp"

#include <array>

namespace cmdline {

namespace {

// Bash splits words at '=' and ':' (COMP_WORDBREAKS); the program reads the
// words as the user typed them, so the pieces that no space separates on the
// line are glued back. Readline replaces only the text after the word's last
// break character, $2, so that much of the word is cut off the answers.
constexpr std::string_view bash_script =
    R"(# bash completion for @PROGRAM@, written by @PROGRAM@ itself (@SETTING@=bash @PROGRAM@).
# It asks @PROGRAM@ what may stand at the cursor, so it never falls behind the program.
@FUNCTION@() {
  local -a words=() lines=()
  local i gap rest=$COMP_LINE cword=0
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
  mapfile -t lines < <(@SETTING@=bash @SETTING@_INDEX=$cword "${words[0]/#\~/$HOME}" \
    "${words[@]:1}" 2>/dev/null)
  local cur=${words[cword]} keep= line prefix
  [[ $cur == *"$2" ]] && keep=${cur%"$2"}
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
// defines the function and calls it. Sourced, it registers it.
constexpr std::string_view zsh_script = R"(#compdef @PROGRAM@
# zsh completion for @PROGRAM@, written by @PROGRAM@ itself (@SETTING@=zsh @PROGRAM@).
# It asks @PROGRAM@ what may stand at the cursor, so it never falls behind the program.
@FUNCTION@() {
  local -a lines described
  local line ret=1
  lines=("${(@f)$(@SETTING@=zsh @SETTING@_INDEX=$((CURRENT - 1)) ${(Q)words[1]} \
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

constexpr std::string_view fish_script =
    R"(# fish completion for @PROGRAM@, written by @PROGRAM@ itself (@SETTING@=fish @PROGRAM@).
# It asks @PROGRAM@ what may stand at the cursor, so it never falls behind the program.
function @FUNCTION@
    set -l words (commandline -opc) (commandline -ct)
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
    set -l typed (string sub -s (math (string length -- "$prefix") + 1) -- $words[-1])
    for path in (__fish_complete_path "$typed")
        printf '%s%s\n' $prefix $path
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

}  // namespace cmdline
