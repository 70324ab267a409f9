// What the print-out of a listing shows and how (settings "Impression").
#pragma once

#include <cstdint>
#include <string>

namespace etabli {

struct PrintOptions {
  bool PrintLineNo = true, PrintAdresse = true, PrintCodesHexa = true;
  bool PrintDate = true, PrintTime = true, PrintEntete = true, PrintPortrait = true, PrintCfg = true;
  std::string PrintEnteteStr = "Simulateur ETABLI", PrintFont = "System";
  int32_t PrintSize = 12;
};

}  // namespace etabli
