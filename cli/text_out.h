#pragma once
// Catalogue texts on their way to a terminal, a pipe or a spreadsheet. Names
// and labels are code page 437 bytes that anyone could have put in the files:
// no byte of them may reach a terminal as a control character.
#include <string>
#include <string_view>

namespace cli {

// Text for people and scripts: a control byte (0-31, 127) becomes \xNN and a
// backslash \\, so the escapes cannot be confused with the text; bytes from
// 128 on are their code page 437 glyphs in UTF-8, as the screen shows them.
std::string Printable(std::string_view cp437);

// One CSV field (RFC 4180) of a Printable text: quoted when it holds a comma,
// a quote or a blank at either end; quotes doubled.
std::string CsvField(std::string_view cp437);

// The code page 437 text as UTF-8 for a JSON string: ASCII as it is (JSON
// escapes the control characters itself), bytes from 128 on as their glyphs.
std::string JsonText(std::string_view cp437);

}  // namespace cli
