#!/usr/bin/env python3
"""Generates src/text/unicode_tables.cpp from the Unicode Character Database.

Usage: gen_unicode_tables.py [UCD_DIR] [-o OUTPUT]

UCD_DIR holds UnicodeData.txt, DerivedCoreProperties.txt, EastAsianWidth.txt
and HangulSyllableType.txt of one Unicode version (default:
/usr/share/unicode, where Debian's unicode-data package installs them).
OUTPUT defaults to src/text/unicode_tables.cpp next to this script's
repository. The output depends only on the four input files.
"""

import argparse
import pathlib
import re
import sys

MAX_CODE_POINT = 0x10FFFF
# General categories whose characters the escaper writes as \u{...}. Cn
# (unassigned) is every code point UnicodeData.txt does not list.
NOT_PRINTABLE_CATEGORIES = {"Cc", "Cf", "Cs", "Co", "Cn", "Zl", "Zp", "Zs"}
SPACE = 0x20
SOFT_HYPHEN = 0xAD
# Characters a terminal draws over the one before them, taking no column:
# combining marks, and format characters (but SOFT HYPHEN, which terminals
# show as a hyphen).
ZERO_WIDTH_CATEGORIES = {"Mn", "Me", "Cf"}
# Hangul medial vowels and final consonants join the leading consonant
# before them into one syllable (Hangul_Syllable_Type V and T).
ZERO_WIDTH_HANGUL_TYPES = {"V", "T"}
# East_Asian_Width values a terminal gives two columns: Wide and Fullwidth.
WIDE_WIDTHS = {"W", "F"}
# Code points that EastAsianWidth.txt does not list but declares Wide in its
# header: the unassigned ones of the CJK ideograph blocks and of planes 2
# and 3. Each range must still be named there, as "U+3400..U+4DBF".
DEFAULT_WIDE_RANGES = [(0x3400, 0x4DBF), (0x4E00, 0x9FFF), (0xF900, 0xFAFF),
                       (0x20000, 0x2FFFD), (0x30000, 0x3FFFD)]
RANGES_PER_LINE = 4

REPO_ROOT = pathlib.Path(__file__).resolve().parent.parent
DEFAULT_UCD_DIR = pathlib.Path("/usr/share/unicode")
DEFAULT_OUTPUT = REPO_ROOT / "src" / "text" / "unicode_tables.cpp"


class UcdError(Exception):
    pass


def read_lines(path):
    try:
        return path.read_text(encoding="utf-8").splitlines()
    except OSError as e:
        raise UcdError(f"cannot read {path}: {e.strerror}") from e


def general_categories(path):
    """Maps every assigned code point to its general category."""
    categories = {}
    range_start = None
    for number, line in enumerate(read_lines(path), 1):
        if not line.strip():
            continue
        fields = line.split(";")
        if len(fields) < 3:
            raise UcdError(f"{path.name}:{number}: expected at least 3 fields")
        code, name, category = int(fields[0], 16), fields[1], fields[2]
        if name.endswith(", First>"):
            range_start = (code, category)
            continue
        if name.endswith(", Last>"):
            if range_start is None or range_start[1] != category:
                raise UcdError(f"{path.name}:{number}: range end without matching start")
            for c in range(range_start[0], code + 1):
                categories[c] = category
            range_start = None
            continue
        categories[code] = category
    if range_start is not None:
        raise UcdError(f"{path.name}: range starting at {range_start[0]:04X} has no end")
    return categories


def derived_property(path, wanted):
    """The code points that have the binary property `wanted`, and the UCD version."""
    lines = read_lines(path)
    version = None
    if lines:
        match = re.match(r"#\s*DerivedCoreProperties-(\d+\.\d+\.\d+)\.txt", lines[0])
        if match:
            version = match.group(1)
    if version is None:
        raise UcdError(f"{path.name}: no version in the first line")
    code_points = set()
    for number, line in enumerate(lines, 1):
        data = line.split("#", 1)[0].strip()
        if not data:
            continue
        fields = [f.strip() for f in data.split(";")]
        if len(fields) < 2 or fields[1] != wanted:
            continue
        bounds = fields[0].split("..")
        first = int(bounds[0], 16)
        last = int(bounds[-1], 16)
        if first > last or last > MAX_CODE_POINT:
            raise UcdError(f"{path.name}:{number}: bad range {fields[0]}")
        code_points.update(range(first, last + 1))
    if not code_points:
        raise UcdError(f"{path.name}: no code point has {wanted}")
    return code_points, version


def file_version(path, lines):
    """The Unicode version a UCD file names in its first line."""
    match = re.match(r"#\s*" + re.escape(path.stem) + r"-(\d+\.\d+\.\d+)\.txt", lines[0]) \
        if lines else None
    if match is None:
        raise UcdError(f"{path.name}: no version in the first line")
    return match.group(1)


def property_values(path):
    """Maps each listed code point to its value in a two-field UCD property
    file ("0000..001F;N" or "1160..11A7 ; V"), and gives the file's version
    and its header comment."""
    lines = read_lines(path)
    version = file_version(path, lines)
    values = {}
    for number, line in enumerate(lines, 1):
        data = line.split("#", 1)[0].strip()
        if not data:
            continue
        fields = [f.strip() for f in data.split(";")]
        if len(fields) != 2:
            raise UcdError(f"{path.name}:{number}: expected 2 fields")
        bounds = fields[0].split("..")
        first = int(bounds[0], 16)
        last = int(bounds[-1], 16)
        if first > last or last > MAX_CODE_POINT:
            raise UcdError(f"{path.name}:{number}: bad range {fields[0]}")
        for c in range(first, last + 1):
            values[c] = fields[1]
    if not values:
        raise UcdError(f"{path.name}: no code point listed")
    header = "\n".join(line for line in lines if line.startswith("#"))
    return values, version, header


def east_asian_wide(path):
    """The code points of East_Asian_Width Wide or Fullwidth, with the
    defaults the file's header declares for code points it does not list."""
    widths, version, header = property_values(path)
    for first, last in DEFAULT_WIDE_RANGES:
        if f"U+{first:04X}..U+{last:04X}" not in header:
            raise UcdError(f"{path.name}: the header no longer declares "
                           f"U+{first:04X}..U+{last:04X} Wide by default")
    wide = {c for c, width in widths.items() if width in WIDE_WIDTHS}
    for first, last in DEFAULT_WIDE_RANGES:
        wide.update(c for c in range(first, last + 1) if c not in widths)
    return wide, version


def to_ranges(code_points):
    """Sorted, merged inclusive ranges covering exactly `code_points`."""
    ranges = []
    for c in sorted(code_points):
        if ranges and ranges[-1][1] + 1 == c:
            ranges[-1][1] = c
        else:
            ranges.append([c, c])
    return ranges


def format_table(name, ranges):
    entries = [f"{{0x{first:04X}, 0x{last:04X}}}," for first, last in ranges]
    lines = [f"constexpr Range {name}[] = {{"]
    for i in range(0, len(entries), RANGES_PER_LINE):
        lines.append("    " + " ".join(entries[i:i + RANGES_PER_LINE]))
    lines.append("};")
    return "\n".join(lines)


def render(version, grapheme_extend, not_printable, zero_width, wide):
    return f"""\
// Generated by tools/gen_unicode_tables.py from the Unicode Character Database
// {version} (UnicodeData.txt, DerivedCoreProperties.txt, EastAsianWidth.txt,
// HangulSyllableType.txt). Do not edit by hand; regenerate with
//   python3 tools/gen_unicode_tables.py [UCD directory]
// (the directory defaults to /usr/share/unicode, Debian's unicode-data).

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <string_view>

#include "cli_parse/text/display_width.hpp"
#include "cli_parse/text/escape.hpp"

namespace text {{
namespace {{

struct Range {{
  char32_t first;
  char32_t last;
}};

// clang-format off
// Code points with the Grapheme_Extend property.
{format_table("kGraphemeExtend", grapheme_extend)}

// Code points of general category Cc, Cf, Cs, Co, Cn, Zl, Zp, and Zs other
// than U+0020 SPACE.
{format_table("kNotPrintable", not_printable)}

// Code points that take no column: general category Mn, Me, and Cf other than
// U+00AD SOFT HYPHEN, and Hangul_Syllable_Type V and T.
{format_table("kZeroWidth", zero_width)}

// Code points of East_Asian_Width W or F (with the file's defaults for the
// unlisted ones), less those that take no column.
{format_table("kWide", wide)}
// clang-format on

template <std::size_t N>
bool contains(const Range (&table)[N], char32_t c) noexcept {{
  // The first range ending at or after c holds c if any range does.
  const Range* it = std::lower_bound(std::begin(table), std::end(table), c,
                                     [](const Range& r, char32_t v) {{ return r.last < v; }});
  return it != std::end(table) && it->first <= c;
}}

}}  // namespace

bool is_grapheme_extend(char32_t c) noexcept {{
  return contains(kGraphemeExtend, c);
}}

bool is_printable(char32_t c) noexcept {{
  return c <= 0x{MAX_CODE_POINT:X} && !contains(kNotPrintable, c);
}}

std::string_view unicode_version() noexcept {{
  return "{version}";
}}

std::size_t column_width(char32_t c) noexcept {{
  if (c >= 0x20 && c < 0x7F) return 1;
  if (contains(kZeroWidth, c)) return 0;
  return contains(kWide, c) ? 2 : 1;
}}

}}  // namespace text
"""


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("ucd_dir", nargs="?", type=pathlib.Path, default=DEFAULT_UCD_DIR,
                        help="directory holding UnicodeData.txt, DerivedCoreProperties.txt, "
                        "EastAsianWidth.txt and HangulSyllableType.txt")
    parser.add_argument("-o", "--output", type=pathlib.Path, default=DEFAULT_OUTPUT,
                        help="file to write (default: src/text/unicode_tables.cpp)")
    args = parser.parse_args(argv)

    try:
        categories = general_categories(args.ucd_dir / "UnicodeData.txt")
        extend, version = derived_property(args.ucd_dir / "DerivedCoreProperties.txt",
                                           "Grapheme_Extend")
        east_asian, east_asian_version = east_asian_wide(args.ucd_dir / "EastAsianWidth.txt")
        hangul, hangul_version, _ = property_values(args.ucd_dir / "HangulSyllableType.txt")
        for name, other in (("EastAsianWidth.txt", east_asian_version),
                            ("HangulSyllableType.txt", hangul_version)):
            if other != version:
                raise UcdError(f"{name} is of Unicode {other}, "
                               f"DerivedCoreProperties.txt of {version}")
    except UcdError as e:
        print(f"gen_unicode_tables: {e}", file=sys.stderr)
        return 1

    not_printable = {
        c for c in range(MAX_CODE_POINT + 1)
        if c != SPACE and categories.get(c, "Cn") in NOT_PRINTABLE_CATEGORIES
    }
    zero_width = {
        c for c in range(MAX_CODE_POINT + 1)
        if (categories.get(c, "Cn") in ZERO_WIDTH_CATEGORIES and c != SOFT_HYPHEN)
        or hangul.get(c) in ZERO_WIDTH_HANGUL_TYPES
    }
    wide = east_asian - zero_width
    text = render(version, to_ranges(extend), to_ranges(not_printable), to_ranges(zero_width),
                  to_ranges(wide))
    args.output.write_text(text, encoding="utf-8", newline="\n")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
