#pragma once
// TOML value text for the files the program writes: reals in the shortest
// form that reads back to the same 32-bit float, in the C locale; strings
// quoted and escaped; keys bare where TOML allows it.

#include <optional>
#include <string>
#include <string_view>

namespace qb {

// The shortest decimal text that reads back to `value`, always a TOML float
// ("250.0", "0.1", "1e+20", "inf", "nan").
std::string TomlFloat(float value);

// True when `text` is well-formed UTF-8 (TOML text must be).
bool IsValidUtf8(std::string_view text);

// `text` as a TOML basic string in double quotes, or nothing when it is not
// valid UTF-8 and so cannot be written.
std::optional<std::string> TomlString(std::string_view text);

// `text` as a TOML key: bare when it is letters, digits, "_" and "-" only,
// else quoted; nothing when it cannot be written.
std::optional<std::string> TomlKey(std::string_view text);

// `text` with every byte that is not part of well-formed UTF-8 replaced by
// U+FFFD, for text that is only informative (paths in the run record).
std::string ValidUtf8(std::string_view text);

// `text` fit for a comment: valid UTF-8 (as ValidUtf8) with every control
// character but the tab replaced by "?".
std::string TomlComment(std::string_view text);

}  // namespace qb
