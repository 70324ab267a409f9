// Statements that many MC6809 assemblers accept but ETABLI does not: a label
// without its colon, the data directives RMB, FCB, FDB and FCC (and DB
// outside a comment), the instructions ETABLI's set leaves out. They are
// told apart from typing mistakes so that the reason shows the form ETABLI
// reads.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "machine/records.h"

namespace etabli {

struct ClassicStatement {
  ErrorReason reason;
  std::string label;  // the label the line meant to define, if any
};

// `statement`: upper case, tabs as blanks, without its comment; a line with
// a colon is a label line and never comes here. `ramStart` is the RAM's first
// address, which the examples of data use.
std::optional<ClassicStatement> classicStatement(std::string_view statement, uint16_t ramStart);

}  // namespace etabli
