// A reader of compiled terminfo entries, enough to colour a report.
#include "terminal/terminfo.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <fstream>
#include <limits>
#include <system_error>
#include <variant>

namespace cli_parse::harness {
namespace {

// Finds a compiled terminfo entry, parses it and expands its parameterised strings.
// load_terminfo() takes the first file found in the search folders, reads it up to a size limit
// and hands the bytes to TerminfoEntry::parse(), which checks the layout once so that string() can
// rely on it. expand_capability() needs no entry: it runs a string as a small program on a stack
// of values. Malformed input gives nullopt at either stage.
constexpr int kLegacyMagic = 0432;
constexpr int kExtendedNumbersMagic = 01036;

// Reads a little-endian 16-bit number and extends its sign: the bytes 1A 01 give 282, which is
// kLegacyMagic, and FF FF give -1. The caller must have checked that at + 1 lies inside `bytes`.
int read_short(std::string_view bytes, std::size_t at) {
  const auto lo = static_cast<unsigned char>(bytes[at]);
  const auto hi = static_cast<unsigned char>(bytes[at + 1]);
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(lo | (hi << 8)));
}

// The order matters, since find_terminfo() takes the first match. A folder listed twice costs only
// a repeated lookup.
std::vector<std::filesystem::path> search_folders(const TerminalSettings& terminal) {
  static constexpr std::array<const char*, 3> kSystem = {"/etc/terminfo", "/lib/terminfo",
                                                         "/usr/share/terminfo"};
  std::vector<std::filesystem::path> folders;
  if (terminal.terminfo) folders.emplace_back(*terminal.terminfo);
  if (terminal.home) folders.push_back(std::filesystem::path(*terminal.home) / ".terminfo");
  if (terminal.terminfo_dirs) {
    std::string_view rest = *terminal.terminfo_dirs;
    while (true) {
      const std::size_t colon = rest.find(':');
      const std::string_view part = rest.substr(0, colon);
      // "/a::/b" gives /a, the three system folders, then /b.
      if (part.empty()) {
        folders.insert(folders.end(), kSystem.begin(), kSystem.end());
      } else {
        folders.emplace_back(part);
      }
      if (colon == std::string_view::npos) break;
      rest.remove_prefix(colon + 1);
    }
  }
  folders.insert(folders.end(), kSystem.begin(), kSystem.end());
  return folders;
}

// The evaluation stack of a parameterised string holds numbers and texts.
using Value = std::variant<int, std::string>;

// A text where a number is needed counts as 0 and does not fail the expansion.
int as_int(const Value& v) {
  return std::holds_alternative<int>(v) ? std::get<int>(v) : 0;
}

// Capability arithmetic is on 32-bit two's complement numbers and wraps, so
// that no string an entry holds can overflow or trap: it goes through
// unsigned numbers, and the conversion back is modular.
static_assert(std::numeric_limits<int>::digits == 31);

int from_bits(std::uint32_t n) {
  return static_cast<int>(n);
}

std::uint32_t to_bits(int value) {
  return static_cast<std::uint32_t>(value);
}

int binary_operation(char op, int a, int b) {
  switch (op) {
    case '+':
      return from_bits(to_bits(a) + to_bits(b));
    case '-':
      return from_bits(to_bits(a) - to_bits(b));
    case '*':
      return from_bits(to_bits(a) * to_bits(b));
    case '/':
      // The one quotient that does not fit, INT_MIN / -1, wraps to INT_MIN.
      if (b == 0) return 0;
      return b == -1 ? from_bits(0u - to_bits(a)) : a / b;
    case 'm':
      // INT_MIN % -1 is undefined in C++ and can trap like the division. Every remainder by -1 is
      // 0, so none is computed.
      return b == 0 || b == -1 ? 0 : a % b;
    case '&':
      return a & b;
    case '|':
      return a | b;
    case '^':
      return a ^ b;
    case '=':
      return a == b;
    case '>':
      return a > b;
    case '<':
      return a < b;
    case 'A':
      return a != 0 && b != 0;
    case 'O':
      return a != 0 || b != 0;
    default:
      return 0;
  }
}

// Reads the digits of a field width or precision at `at`; nullopt when the
// number is larger than kMaxConversionField.
std::optional<int> field_number(std::string_view s, std::size_t& at) {
  // Without a digit the result is 0 and `at` stays put, so a missing width reads as 0.
  int value = 0;
  while (at < s.size() && std::isdigit(static_cast<unsigned char>(s[at]))) {
    value = value * 10 + (s[at++] - '0');
    // Checked after each digit: value is at most 64 before a step and 649 after it, so it cannot
    // overflow however many digits follow.
    if (value > kMaxConversionField) return std::nullopt;
  }
  return value;
}

// printf with a format whose width and precision are bounded; the result is
// as long as it needs to be.
template <typename T>
std::optional<std::string> printf_text(const std::string& format, T value) {
  const int length = std::snprintf(nullptr, 0, format.c_str(), value);
  if (length < 0) return std::nullopt;
  std::string text(static_cast<std::size_t>(length), '\0');
  // The first call only measured. This one writes its NUL over the string's own terminator, hence
  // the size plus one.
  std::snprintf(text.data(), text.size() + 1, format.c_str(), value);
  return text;
}

// Skips from just after a %t (or %e) whose branch is not taken, to just after
// the %e or %; that ends it at the same nesting depth. With `to_end` only %;
// ends the skip.
std::size_t skip_branch(std::string_view s, std::size_t i, bool to_end) {
  int depth = 0;
  while (i + 1 < s.size()) {
    if (s[i] != '%') {
      ++i;
      continue;
    }
    const char op = s[i + 1];
    i += 2;
    // In %?A%tB%?C%tD%;%eE%; a false A skips B and the whole inner conditional: the inner %?
    // raises depth, its %; lowers it again, and the %e met at depth 0 ends the skip just before E.
    if (op == '?') {
      ++depth;
    } else if (op == ';') {
      if (depth == 0) return i;
      --depth;
    } else if (op == 'e' && depth == 0 && !to_end) {
      return i;
    }
  }
  // An unclosed conditional is not an error: the skip runs to the end of the string.
  return s.size();
}

}  // namespace

std::optional<TerminfoEntry> TerminfoEntry::parse(std::string_view bytes) {
  if (bytes.size() < 12) return std::nullopt;
  const int magic = read_short(bytes, 0);
  if (magic != kLegacyMagic && magic != kExtendedNumbersMagic) return std::nullopt;
  const std::size_t number_size = magic == kLegacyMagic ? 2 : 4;
  const int names_size = read_short(bytes, 2);
  const int bool_count = read_short(bytes, 4);
  const int number_count = read_short(bytes, 6);
  const int string_count = read_short(bytes, 8);
  const int table_size = read_short(bytes, 10);
  // A negative size would become huge as a size_t. After this check each is at most 32767, so the
  // sums in `at` below cannot overflow.
  if (names_size < 0 || bool_count < 0 || number_count < 0 || string_count < 0 || table_size < 0) {
    return std::nullopt;
  }

  std::size_t at = 12;
  const auto need = [&](std::size_t n) { return at + n <= bytes.size(); };
  TerminfoEntry entry;
  if (!need(static_cast<std::size_t>(names_size))) return std::nullopt;
  entry.names_ = std::string(bytes.substr(at, static_cast<std::size_t>(names_size)));
  if (const std::size_t nul = entry.names_.find('\0'); nul != std::string::npos) {
    entry.names_.resize(nul);
  }
  // Booleans take one byte each and are skipped. With 11 bytes of names and 8 booleans, `at`
  // becomes 12 + 11 + 8 = 31, and the next line moves it to 32.
  at += static_cast<std::size_t>(names_size) + static_cast<std::size_t>(bool_count);
  if (at % 2 != 0) ++at;  // numbers start on an even offset
  at += static_cast<std::size_t>(number_count) * number_size;
  const std::size_t offsets_at = at;
  at += static_cast<std::size_t>(string_count) * 2;
  // The table comes last, so this check also covers the numbers and offsets before it. Bytes after
  // the table are ignored.
  if (!need(static_cast<std::size_t>(table_size))) return std::nullopt;
  const std::string_view table = bytes.substr(at, static_cast<std::size_t>(table_size));

  // The strings stay in the one table they came in: entries where many
  // offsets share a long tail must not be copied once per offset.
  entry.table_ = std::string(table);
  const std::size_t last_nul = entry.table_.rfind('\0');
  entry.offsets_.assign(static_cast<std::size_t>(string_count), -1);
  for (int i = 0; i < string_count; ++i) {
    const int offset = read_short(bytes, offsets_at + 2 * static_cast<std::size_t>(i));
    // Absent and cancelled strings have negative offsets. They and offsets beyond the table keep
    // the -1 set above and do not reject the entry.
    if (offset < 0 || static_cast<std::size_t>(offset) >= table.size()) continue;
    // A string must end inside the table.
    if (last_nul == std::string::npos || static_cast<std::size_t>(offset) > last_nul) {
      return std::nullopt;
    }
    entry.offsets_[static_cast<std::size_t>(i)] = offset;
  }
  return entry;
}

std::optional<std::string> TerminfoEntry::string(std::size_t index) const {
  if (index >= offsets_.size() || offsets_[index] < 0) return std::nullopt;
  const std::string_view rest =
      std::string_view(table_).substr(static_cast<std::size_t>(offsets_[index]));
  // parse() keeps only offsets at or before the table's last NUL, so find() always has one to stop
  // at.
  return std::string(rest.substr(0, rest.find('\0')));
}

std::optional<std::filesystem::path> find_terminfo(std::string_view term,
                                                   const TerminalSettings& terminal) {
  // The name becomes part of a path, so a slash in it could lead outside the searched folders.
  if (term.empty() || term.find('/') != std::string_view::npos) return std::nullopt;
  char hex[3];
  // The hex layout names the folder after the first byte: xterm lies in x/xterm or 78/xterm. The
  // unsigned cast keeps bytes above 127 to two digits, all that `hex` has room for beside the NUL.
  std::snprintf(hex, sizeof hex, "%02x", static_cast<unsigned char>(term[0]));
  for (const std::filesystem::path& folder : search_folders(terminal)) {
    for (const std::filesystem::path& candidate :
         {folder / std::string(1, term[0]) / term, folder / hex / term}) {
      // With an error code, a folder that cannot be examined counts as a miss and the search goes
      // on. The overload without one would throw.
      std::error_code ignored;
      if (std::filesystem::is_regular_file(candidate, ignored)) return candidate;
    }
  }
  return std::nullopt;
}

std::optional<TerminfoEntry> load_terminfo(const TerminalSettings& terminal) {
  if (!terminal.term) return std::nullopt;
  const std::optional<std::filesystem::path> path = find_terminfo(*terminal.term, terminal);
  if (!path) return std::nullopt;
  std::ifstream in(*path, std::ios::binary);
  if (!in) return std::nullopt;
  // One byte past the limit tells an oversized file, whatever its size was
  // when it was found: it can still be growing.
  std::string bytes;
  std::array<char, 4096> chunk{};
  while (in && bytes.size() <= kMaxTerminfoEntrySize) {
    // At least 1, because the loop runs only while bytes is within the limit, and small enough
    // that bytes never grows past the limit plus one.
    const std::size_t want = std::min(chunk.size(), kMaxTerminfoEntrySize + 1 - bytes.size());
    in.read(chunk.data(), static_cast<std::streamsize>(want));
    bytes.append(chunk.data(), static_cast<std::size_t>(in.gcount()));
  }
  // Reaching the end of the file sets the fail bit as well, so only bad() tells a real read error.
  if (in.bad() || bytes.size() > kMaxTerminfoEntrySize) return std::nullopt;
  return TerminfoEntry::parse(bytes);
}

std::optional<std::string> expand_capability(std::string_view s, std::span<const int> given) {
  // Parameters not given read as 0, and those after the ninth are ignored.
  std::array<int, 9> params{};
  for (std::size_t i = 0; i < given.size() && i < params.size(); ++i) params[i] = given[i];
  // Static variables would outlive one expansion in a full implementation;
  // the capabilities used here never rely on that.
  std::array<Value, 26> dynamic{};
  std::array<Value, 26> statics{};
  std::vector<Value> stack;
  const auto pop = [&stack]() -> Value {
    // Popping an empty stack gives 0, so a string that pushes too little still expands.
    if (stack.empty()) return 0;
    Value v = std::move(stack.back());
    stack.pop_back();
    return v;
  };
  const auto pop_int = [&pop] { return as_int(pop()); };

  std::string out;
  std::size_t i = 0;
  while (i < s.size()) {
    const char c = s[i];
    // A delay such as $<5> is dropped whole, and one without its > is malformed. A $ before
    // anything else is printed as it is.
    if (c == '$' && i + 1 < s.size() && s[i + 1] == '<') {
      const std::size_t close = s.find('>', i);
      if (close == std::string_view::npos) return std::nullopt;
      i = close + 1;
      continue;
    }
    if (c != '%') {
      out += c;
      ++i;
      continue;
    }
    if (++i >= s.size()) return std::nullopt;
    const char op = s[i++];
    switch (op) {
      case '%':
        out += '%';
        break;
      case 'c':
        out += static_cast<char>(pop_int());
        break;
      case 's': {
        const Value v = pop();
        if (const auto* text = std::get_if<std::string>(&v)) out += *text;
        break;
      }
      case 'p': {
        if (i >= s.size() || s[i] < '1' || s[i] > '9') return std::nullopt;
        stack.emplace_back(params[static_cast<std::size_t>(s[i++] - '1')]);
        break;
      }
      case 'P':
      case 'g': {
        if (i >= s.size()) return std::nullopt;
        const char name = s[i++];
        std::array<Value, 26>* vars = nullptr;
        if (name >= 'a' && name <= 'z') {
          vars = &dynamic;
        } else if (name >= 'A' && name <= 'Z') {
          vars = &statics;
        } else {
          return std::nullopt;
        }
        // Both cases map to 0..25, so %Pc and %PC use slot 2 of separate arrays. A slot not yet
        // written holds the number 0, the variant's default.
        Value& slot = (*vars)[static_cast<std::size_t>(std::tolower(name) - 'a')];
        if (op == 'P') {
          slot = pop();
        } else {
          stack.push_back(slot);
        }
        break;
      }
      case '\'': {
        if (i + 1 >= s.size() || s[i + 1] != '\'') return std::nullopt;
        stack.emplace_back(static_cast<int>(static_cast<unsigned char>(s[i])));
        i += 2;
        break;
      }
      case '{': {
        std::uint32_t value = 0;
        bool digits = false;
        while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) {
          // Unsigned, so that a long constant wraps: %{4294967297} pushes 1.
          value = value * 10 + static_cast<std::uint32_t>(s[i++] - '0');
          digits = true;
        }
        if (!digits || i >= s.size() || s[i] != '}') return std::nullopt;
        ++i;
        stack.emplace_back(from_bits(value));
        break;
      }
      case 'l': {
        const Value v = pop();
        const auto* text = std::get_if<std::string>(&v);
        stack.emplace_back(text ? static_cast<int>(text->size()) : 0);
        break;
      }
      case '+':
      case '-':
      case '*':
      case '/':
      case 'm':
      case '&':
      case '|':
      case '^':
      case '=':
      case '>':
      case '<':
      case 'A':
      case 'O': {
        // The right operand was pushed last and comes off first: %p1%p2%- gives the first
        // parameter minus the second.
        const int b = pop_int();
        const int a = pop_int();
        stack.emplace_back(binary_operation(op, a, b));
        break;
      }
      case '!':
        stack.emplace_back(pop_int() == 0 ? 1 : 0);
        break;
      case '~':
        stack.emplace_back(~pop_int());
        break;
      case 'i':
        // Changes the parameters, not the stack, so it affects only later %p: %i%p1%d with 4
        // prints 5.
        params[0] = from_bits(to_bits(params[0]) + 1);
        params[1] = from_bits(to_bits(params[1]) + 1);
        break;
      case '?':
        break;
      case 't':
        // A false condition resumes after the matching %e, or after %; when there is no else. In
        // %?%p1%{8}%<%t3%p1%d%e9%p1%{8}%-%d%; the parameter 2 prints 32, while 9 goes to the else
        // part and prints 91.
        if (pop_int() == 0) i = skip_branch(s, i, false);
        break;
      case 'e':
        // Control runs into %e at the end of a taken branch, so the rest up to the closing %; is
        // skipped, further %e parts of an else-if chain included.
        i = skip_branch(s, i, true);
        break;
      case ';':
        break;
      default: {
        // %[[:]flags][width[.precision]][doxXs]
        std::size_t j = i - 1;
        // j starts at the character already taken as op. The colon lets a - or + flag be written,
        // since %- and %+ alone are arithmetic and never get here.
        if (s[j] == ':') ++j;
        std::string flags;
        while (j < s.size() && std::string_view("-+# ").find(s[j]) != std::string_view::npos) {
          flags += s[j++];
        }
        // A width written with a leading zero pads with zeros.
        if (j < s.size() && s[j] == '0') flags += '0';
        const std::optional<int> width = field_number(s, j);
        if (!width) return std::nullopt;
        std::optional<int> precision;
        if (j < s.size() && s[j] == '.') {
          // Steps over the dot first. A dot without digits gives precision 0, as in printf.
          precision = field_number(s, ++j);
          if (!precision) return std::nullopt;
        }
        if (j >= s.size() || std::string_view("doxXs").find(s[j]) == std::string_view::npos) {
          return std::nullopt;
        }
        const char conversion = s[j];
        i = j + 1;
        if (conversion == 's') {
          // By hand: printf leaves most flags undefined for %s.
          const Value v = pop();
          const auto* held = std::get_if<std::string>(&v);
          // A number under %s prints as empty text, still padded to the width.
          std::string text = held ? *held : std::string();
          if (precision) text.resize(std::min(text.size(), static_cast<std::size_t>(*precision)));
          const auto field = static_cast<std::size_t>(*width);
          const std::string padding(field > text.size() ? field - text.size() : 0, ' ');
          out += flags.find('-') != std::string::npos ? text + padding : padding + text;
          break;
        }
        // '#' means nothing to %d (and printf leaves it undefined).
        if (conversion == 'd') {
          flags.erase(std::remove(flags.begin(), flags.end(), '#'), flags.end());
        }
        // Rebuilt from checked parts, so it holds exactly one conversion for the one argument:
        // %:-3d becomes %-3d, without the colon that printf does not know. A zero width is left
        // out.
        std::string format = "%" + flags;
        if (*width > 0) format += std::to_string(*width);
        if (precision) format += "." + std::to_string(*precision);
        format += conversion;
        const int value = pop_int();
        // printf wants an unsigned argument for o, x and X, so -1 under %x prints ffffffff.
        const std::optional<std::string> text =
            conversion == 'd' ? printf_text(format, value) : printf_text(format, to_bits(value));
        if (!text) return std::nullopt;
        out += *text;
        break;
      }
    }
  }
  return out;
}

}  // namespace cli_parse::harness
