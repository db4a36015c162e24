#pragma once
// A guard around the TOML library's parser. The toml++ 3.3 of Debian 12
// tests whether a character is horizontal white space with a generated
// function that reaches __builtin_unreachable (undefined behaviour) for the
// code points U+00A1..U+0499 and U+FB26..U+FEFE (é, ü, Greek, Cyrillic,
// Arabic presentation forms ...) wherever it asks, and it asks for some of
// them even inside valid strings (after a line-ending backslash). So the
// parser is handed a shielded copy of the text in which those code points
// are moved, one to one, to the private-use code points 0xF0000 above them,
// which it handles safely; every string taken from the parsed tree is moved
// back. Text that already holds one of those private-use code points is
// refused, so that the move is exact both ways.

#include <optional>
#include <string>
#include <string_view>

namespace qb {

// The shielded copy of `text`, or nothing when `text` holds a code point of
// the private-use ranges used for shielding (`line` then tells where).
std::optional<std::string> ShieldToml(std::string_view text, std::size_t& line);

// A string of the shielded text back as it was in the original.
std::string UnshieldToml(std::string_view text);

}  // namespace qb
