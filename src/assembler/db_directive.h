// The DB directive written in a comment: "*$hhhh DB $hh" gives the byte at
// that address its initial value, while other assemblers see a comment.
#pragma once

#include <string>
#include <string_view>

#include "assembler/pass.h"

namespace etabli {

// Reads the directive a comment line may carry (upper case, tabs as
// blanks) and appends it to p.program.ListeDB. An address outside RAM and ROM is
// an error of the program: message "Ligne n / Commande DB : Adresse mal
// définie.", p.program.PrgOK cleared, and the reason returned (empty
// otherwise). A malformed directive is a plain comment.
std::string ScruteDB(Pass& p, std::string_view line);

}  // namespace etabli
