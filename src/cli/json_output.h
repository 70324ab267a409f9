// The --json documents of asm and run: the analysis, the listing, the final
// state of a run and the verdicts of its expectations. Numbers are JSON
// numbers (addresses and bytes in decimal), texts are UTF-8.
#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "cli/expectations.h"
#include "cli/program_run.h"

namespace etabli::cli {

using Json = nlohmann::ordered_json;

// Whether the program is right, the messages shown, each wrong line and why.
Json analysisJson(const Machine& m, const std::vector<std::string>& messages);
// One entry per line of the listing.
Json listingJson(const Machine& m);
// Registers, flags, counts, the stop and its error, the PIA, the RAM when asked.
Json finalStateJson(const Machine& m, const RunOutcome& outcome, bool withRam);
// Each expectation, whether it was met and the value found.
Json expectationsJson(const std::vector<Expectation>& expectations, const std::vector<Verdict>& verdicts);

// The remarks on the inputs that did nothing, as texts.
Json remarksJson(const std::vector<InputRemark>& remarks);

// The document on standard output, indented, ended by a line end.
void printJson(const Json& document);

}  // namespace etabli::cli
