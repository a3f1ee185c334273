#pragma once
// Where a resource source said something, and what is wrong with it there.
// Every message the compiler gives names a file and a line, so that the
// person editing res/ can go straight to it.
#include <stdexcept>
#include <string>
#include <vector>

namespace pictdexrc {

struct Origin {
  std::string file;
  int line = 0;                  // 0: the file as a whole
  std::string Where() const;     // "file:line" or "file"
};

struct Fault {
  Origin where;
  std::string message;
  std::string Text() const { return where.Where() + ": " + message; }
};

// A source that cannot be read on: thrown while a file is parsed.
class SourceError : public std::runtime_error {
 public:
  explicit SourceError(Fault fault) : std::runtime_error(fault.Text()), fault_(std::move(fault)) {}
  const Fault& GetFault() const { return fault_; }

 private:
  Fault fault_;
};

[[noreturn]] void Fail(const Origin& where, const std::string& message);

// Checks that can go on after a fault collect them here, so one run reports
// every problem of the sources at once.
using Faults = std::vector<Fault>;

}  // namespace pictdexrc
