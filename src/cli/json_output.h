// The --json documents of asm and run: the analysis, the listing, the final
// state of a run and the verdicts of its expectations. Numbers are JSON
// numbers (addresses and bytes in decimal), texts are UTF-8.
#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "cli/case_run.h"
#include "cli/expectations.h"
#include "cli/program_run.h"

namespace etabli::cli {

using Json = nlohmann::ordered_json;

// A document's first fields: "source", the file's name in UTF-8 (a byte
// that is not becomes U+FFFD), and, only for such a name, "rawSource": its
// bytes as escapedName writes them, so that a script finds the file.
Json sourceJson(const std::string& source);
// What a run of `source` gives: its analysis and, when it ran, what each
// case of `exercise` gave (`cases`, one caseJson each: named cases under
// "cases" with "score" and "out_of", the one case of the events and
// expectations files in the document itself); then its status. run --json
// prints it, batch --jsonl writes it on a line.
Json runJson(const std::string& source, const Machine& m, const std::vector<std::string>& messages,
             const Exercise& exercise, const Json& cases, uint32_t score, int status);
// What a case gave, on the machine it left: its name and points when it has
// a name, its final state, verdicts, remarks and feedback, its status.
Json caseJson(const Machine& m, const ExerciseCase& c, const CaseResult& result, bool withRam);
// A failure's document: the source when there is one, the status and the
// French message.
Json failureJson(const std::string& source, int status, const std::string& message);

// Whether the program is right, the messages shown, each wrong line and why.
Json analysisJson(const Machine& m, const std::vector<std::string>& messages);
// One entry per line of the listing.
Json listingEntryJson(const TInstr& line);
// Registers, flags, counts, the stop and its error, the PIA, the RAM when asked.
Json finalStateJson(const Machine& m, const RunOutcome& outcome, bool withRam);
// Each expectation, whether it was met and the value found.
Json expectationsJson(const std::vector<Expectation>& expectations, const std::vector<Verdict>& verdicts);

// The remarks on the inputs that did nothing, as texts.
Json remarksJson(const std::vector<InputRemark>& remarks);

// The document on standard output, indented, ended by a line end.
void printJson(const Json& document);
// `document`, whose "listing" member is an empty array, printed with the
// program's listing there, one line's entry made at a time: the listing of
// a large program is never held whole as a document.
void printJsonWithListing(const Json& document, const Machine& m);
// The document on one line, ended by a line end (JSON Lines).
std::string jsonLine(const Json& document);

}  // namespace etabli::cli
