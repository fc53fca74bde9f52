#include "cmdline/suggest.hpp"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>

namespace cmdline {

namespace {

// Decodes UTF-8 leniently into `out` (room for at least s.size() code
// points): a byte that starts no valid sequence stands for itself, so every
// input has a code-point reading. Returns the number of code points.
std::size_t decode(std::string_view s, char32_t* out) noexcept {
  std::size_t n = 0;
  const auto* p = reinterpret_cast<const unsigned char*>(s.data());
  const auto* end = p + s.size();
  while (p < end) {
    const unsigned char b = *p;
    const std::size_t len = b < 0x80             ? 1
                            : (b & 0xE0) == 0xC0 ? 2
                            : (b & 0xF0) == 0xE0 ? 3
                            : (b & 0xF8) == 0xF0 ? 4
                                                 : 0;
    char32_t cp = len == 1 ? b : len == 2 ? (b & 0x1Fu) : len == 3 ? (b & 0x0Fu) : (b & 0x07u);
    bool ok = len != 0 && static_cast<std::size_t>(end - p) >= len;
    for (std::size_t i = 1; ok && i < len; ++i) {
      if ((p[i] & 0xC0) != 0x80) ok = false;
      cp = (cp << 6) | (p[i] & 0x3Fu);
    }
    if (!ok) {
      out[n++] = 0x110000 + b;  // outside Unicode: equal only to the same stray byte
      ++p;
      continue;
    }
    out[n++] = cp;
    p += len;
  }
  return n;
}

double jaro_points(const char32_t* a, std::size_t na, const char32_t* b, std::size_t nb,
                   bool* a_matched, bool* b_matched) noexcept {
  if (na == 0 || nb == 0) return 0.0;
  const std::size_t longest = std::max(na, nb);
  const std::size_t window = longest / 2 == 0 ? 0 : longest / 2 - 1;
  std::fill(a_matched, a_matched + na, false);
  std::fill(b_matched, b_matched + nb, false);
  std::size_t matches = 0;
  for (std::size_t i = 0; i < na; ++i) {
    const std::size_t lo = i > window ? i - window : 0;
    const std::size_t hi = std::min(i + window + 1, nb);
    for (std::size_t j = lo; j < hi; ++j) {
      if (!b_matched[j] && a[i] == b[j]) {
        a_matched[i] = true;
        b_matched[j] = true;
        ++matches;
        break;
      }
    }
  }
  if (matches == 0) return 0.0;
  std::size_t transpositions = 0;
  std::size_t j = 0;
  for (std::size_t i = 0; i < na; ++i) {
    if (!a_matched[i]) continue;
    while (!b_matched[j]) ++j;
    if (a[i] != b[j]) ++transpositions;
    ++j;
  }
  const double m = static_cast<double>(matches);
  const double t = static_cast<double>(transpositions) / 2.0;
  return (m / static_cast<double>(na) + m / static_cast<double>(nb) + (m - t) / m) / 3.0;
}

}  // namespace

double jaro(std::string_view a_text, std::string_view b_text) noexcept {
  if (a_text == b_text) return 1.0;
  // Words on a command line are short: keep them on the stack.
  constexpr std::size_t small = 64;
  if (a_text.size() <= small && b_text.size() <= small) {
    char32_t a[small];
    char32_t b[small];
    bool a_matched[small];
    bool b_matched[small];
    const std::size_t na = decode(a_text, a);
    const std::size_t nb = decode(b_text, b);
    return jaro_points(a, na, b, nb, a_matched, b_matched);
  }
  std::vector<char32_t> a(a_text.size());
  std::vector<char32_t> b(b_text.size());
  const std::size_t na = decode(a_text, a.data());
  const std::size_t nb = decode(b_text, b.data());
  std::unique_ptr<bool[]> a_matched(new bool[na + 1]);
  std::unique_ptr<bool[]> b_matched(new bool[nb + 1]);
  return jaro_points(a.data(), na, b.data(), nb, a_matched.get(), b_matched.get());
}

namespace {

// The set of ASCII bytes of a text; nullopt when the text is not ASCII.
struct AsciiSet {
  std::uint64_t bits[2] = {0, 0};
  bool contains(unsigned char c) const noexcept { return (bits[c >> 6] >> (c & 63)) & 1; }
};

std::optional<AsciiSet> ascii_set(std::string_view s) noexcept {
  AsciiSet set;
  for (char ch : s) {
    const auto c = static_cast<unsigned char>(ch);
    if (c >= 0x80) return std::nullopt;
    set.bits[c >> 6] |= std::uint64_t{1} << (c & 63);
  }
  return set;
}

// An upper bound of jaro(word, candidate) when both are ASCII (nullopt
// otherwise): no more characters can match than those of the candidate that
// occur in the word at all. Cheap, and enough to rule out most candidates
// without the full computation.
std::optional<double> ascii_upper_bound(const AsciiSet& word_set, std::size_t word_size,
                                        std::string_view candidate) noexcept {
  std::size_t common = 0;
  for (char ch : candidate) {
    const auto c = static_cast<unsigned char>(ch);
    if (c >= 0x80) return std::nullopt;
    common += word_set.contains(c);
  }
  if (word_size == 0 || candidate.empty()) return 0.0;
  const double m = static_cast<double>(std::min({common, word_size, candidate.size()}));
  return (m / static_cast<double>(word_size) + m / static_cast<double>(candidate.size()) + 1.0) /
         3.0;
}

}  // namespace

std::vector<std::string> suggestions(std::string_view word,
                                     std::span<const std::string_view> candidates,
                                     double threshold) {
  struct Scored {
    double score;
    std::size_t order;
    std::string_view name;
  };
  std::vector<Scored> scored;
  const std::optional<AsciiSet> word_set = ascii_set(word);
  for (std::size_t i = 0; i < candidates.size(); ++i) {
    if (word_set) {
      const std::optional<double> bound = ascii_upper_bound(*word_set, word.size(), candidates[i]);
      if (bound && *bound <= threshold) continue;
    }
    const double score = jaro(word, candidates[i]);
    if (score > threshold) scored.push_back({score, i, candidates[i]});
  }
  std::stable_sort(scored.begin(), scored.end(),
                   [](const Scored& l, const Scored& r) { return l.score > r.score; });
  std::vector<std::string> out;
  out.reserve(scored.size());
  for (const Scored& s : scored) {
    if (std::find(out.begin(), out.end(), s.name) == out.end()) out.emplace_back(s.name);
  }
  return out;
}

}  // namespace cmdline
