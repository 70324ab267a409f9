// Why a file operation failed, in French: the reasons a user can act upon.
#pragma once

#include <string>

namespace etabli {

// The French reason of an errno code; the system's own text for the rest.
std::string frenchReason(int code);

}  // namespace etabli
