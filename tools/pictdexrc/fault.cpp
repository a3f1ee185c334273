/*
 * Formats a source position and throws the SourceError that stops parsing a file.
 */
#include "tools/pictdexrc/fault.h"

namespace pictdexrc {

std::string Origin::Where() const {
  return line > 0 ? file + ":" + std::to_string(line) : file;
}

void Fail(const Origin& where, const std::string& message) { throw SourceError(Fault{where, message}); }

}  // namespace pictdexrc
