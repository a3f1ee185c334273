#pragma once
// Catalogue texts on their way to a terminal, a pipe or a spreadsheet, and
// typed texts on their way in. Names and labels are code page 437 bytes that
// anyone could have put in the files: no byte of them may reach a terminal
// as a control character. A name is shown the same way everywhere: by
// `find`, by `export` as CSV and as JSON.
#include <optional>
#include <string>
#include <string_view>

namespace cli {

// Where shown text goes: to the user in the locale's encoding, or to a file
// format that is UTF-8 whatever the locale (export).
enum class Encoding { Locale, Utf8 };

// Text for people and scripts: a control byte (0-31, 127) becomes \xNN and a
// backslash \\, so the escapes cannot be confused with the text; bytes from
// 128 on are their code page 437 glyphs in the encoding, or \xNN where the
// locale's encoding has no such character.
std::string Printable(std::string_view cp437, Encoding to = Encoding::Locale);

// The same for a text that is UTF-8 already (a whole name from a disk). C1
// controls, direction overrides and isolates and the other invisible format
// characters are escaped as controls are, byte by byte (U+202E: \xe2\x80\xae).
std::string PrintableUtf8(std::string_view utf8, Encoding to = Encoding::Locale);

// One CSV field (RFC 4180) of a Printable UTF-8 text: quoted when it holds a
// comma, a quote or a blank at either end; quotes doubled. A text that
// begins with =, +, -, @, a tab or a carriage return gets a leading ' so
// that no spreadsheet runs it as a formula.
std::string CsvField(std::string_view cp437);
// The same for a text that is printable already.
std::string CsvQuoted(std::string text);

// The Printable UTF-8 text, for a JSON string.
std::string JsonText(std::string_view cp437);

// A text typed in the locale's encoding (a pattern) as code page 437 bytes;
// nullopt when it is not valid in the locale or has a character code page
// 437 lacks.
std::optional<std::string> FromLocale(std::string_view typed);

// A name typed back as Printable showed it, in any locale: its escapes
// (\xNN, \\) are the bytes they stand for, the rest is read as FromLocale
// reads it. nullopt as FromLocale.
std::optional<std::string> TypedName(std::string_view typed);

}  // namespace cli
