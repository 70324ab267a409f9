/*
 * Builds the nlohmann ordered_json documents that asm and run print with --json, and writes them
 * to standard output. runJson starts from sourceJson, adds analysisJson, then the case documents
 * that caseJson makes from finalStateJson, expectationsJson and remarksJson, and ends with the
 * status. printJson and printJsonWithListing both set printedSoFar().document, which main reads to
 * decide whether a failure document is still owed. printJsonWithListing writes a document's
 * "listing" one entry at a time by splicing the entries into the text of a document whose listing
 * is empty.
 */
#include "cli/json_output.h"

#include <cstdio>
#include <string_view>

#include "assembler/analysis.h"
#include "assembler/listing.h"
#include "cli/common.h"
#include "cli/output_text.h"
#include "files/text_encoding.h"
#include "simulator/simulator.h"

namespace etabli::cli {
namespace {

Json registersJson(const Registers& r) {
  return {{"PC", r.Reg_PC_Num}, {"A", r.Reg_A_Num}, {"B", r.Reg_B_Num}, {"DP", r.Reg_DP_Num}, {"CC", r.Reg_CC_Num},
          {"X", r.Reg_X_Num},   {"Y", r.Reg_Y_Num}, {"U", r.Reg_U_Num}, {"S", r.Reg_S_Num}};
}

Json flagsJson(uint8_t cc) {
  Json flags = Json::object();
  constexpr const char* kLetters = "EFHINZVC";
  // Letter i reads bit 7 - i, so E is bit 7 and C is bit 0: CC = $84 sets only E and Z (bit 2,
  // letter 5).
  for (int i = 0; i < 8; ++i) flags[std::string(1, kLetters[i])] = (cc >> (7 - i) & 1) != 0;
  return flags;
}

Json piaJson(const PiaState& p) {
  return {{"ORA", p.ORANum}, {"ORB", p.ORBNum}, {"DDRA", p.DDRANum}, {"DDRB", p.DDRBNum},
          {"CRA", p.CRANum}, {"CRB", p.CRBNum}, {"CA1", p.CA1Down}, {"CB1", p.CB1Down},
          {"CA2", p.CA2},    {"CB2", p.CB2}};
}

// The error that stopped the run, where it arose: the address at fault and
// the source line executed (null for an interrupt entry or no line).
Json errorJson(const Machine& m) {
  const ErrorPlace& place = m.run.errorPlace;
  // The recorded line can be negative or past the listing; only an index inside ListeInstr yields
  // a source line, any other gives null.
  const bool onLine = place.line >= 0 && size_t(place.line) < m.program.ListeInstr.size();
  return {{"code", m.run.ExecErreur},
          {"message", ErrorMessage(m)},
          {"address", place.address},
          {"line", onLine ? Json(m.program.ListeInstr[size_t(place.line)].Ligne) : Json(nullptr)}};
}

// Texts need not be UTF-8 (a file name in a message): their wrong bytes are
// replaced, not refused.
std::string dumped(const Json& document, int indent) {
  return document.dump(indent, ' ', false, Json::error_handler_t::replace) + '\n';
}

}  // namespace

Json sourceJson(const std::string& source) {
  Json document = {{"source", utf8Repaired(source)}};
  // Only a name that is not valid UTF-8 gets "rawSource", so a plain name yields a single field.
  if (!isValidUtf8(source)) document["rawSource"] = escapedName(source);
  return document;
}

Json runJson(const std::string& source, const Machine& m, const std::vector<std::string>& messages,
             const Exercise& exercise, const Json& cases, uint32_t score, int status) {
  Json document = sourceJson(source);
  document["analysis"] = analysisJson(m, messages);
  // A named exercise keeps its cases in an array with the score. Otherwise the single case's
  // fields are merged into the document itself, and the next line then overwrites the "status"
  // that the case brought with the run's status.
  if (!cases.empty() && exercise.named()) {
    document["cases"] = cases;
    document["score"] = score;
    document["out_of"] = exercise.total();
  } else if (!cases.empty()) {
    document.update(cases.front());
  }
  document["status"] = status;
  return document;
}

Json caseJson(const Machine& m, const ExerciseCase& c, const CaseResult& result, bool withRam) {
  Json document = Json::object();
  // An unnamed case has no "name", "points" or "earned" keys; this assignment replaces the empty
  // object.
  if (!c.name.empty()) document = {{"name", c.name}, {"points", c.points}, {"earned", result.earned}};
  document["run"] = finalStateJson(m, result.outcome, withRam);
  if (c.expectations) document["expectations"] = expectationsJson(*c.expectations, result.verdicts);
  document["notes"] = remarksJson(result.remarks);
  if (!result.problem.empty()) document["feedback"] = result.problem;
  document["status"] = result.status;
  return document;
}

Json failureJson(const std::string& source, int status, const std::string& message) {
  Json document = source.empty() ? Json::object() : sourceJson(source);
  document["status"] = status;
  document["message"] = message;
  return document;
}

Json analysisJson(const Machine& m, const std::vector<std::string>& messages) {
  Json errors = Json::array();
  for (const LineError& error : lineErrors(m.program))
    errors.push_back({{"line", error.line}, {"text", error.text}, {"reason", error.reason}});
  return {{"ok", m.program.PrgOK && m.program.EndExiste},
          {"end", m.program.EndExiste},
          {"messages", messages},
          {"errors", std::move(errors)}};
}

Json listingEntryJson(const TInstr& line) {
  Json entry = {{"line", line.Ligne}, {"kind", lineKindName(line.kind)}};
  const bool placed = line.kind == LineKind::Code || line.kind == LineKind::Label;
  // Only code and label lines have an address; every other kind writes null rather than leaving
  // the key out.
  entry["address"] = placed ? Json(line.address) : Json(nullptr);
  // Only the first nbBytes of the line's byte buffer belong to it.
  entry["bytes"] = std::vector<uint8_t>(line.bytes.begin(), line.bytes.begin() + line.nbBytes);
  entry["cycles"] = line.nbCycle;
  entry["text"] = line.Instruction;
  if (!line.reason.empty()) entry["reason"] = line.reason.text();
  return entry;
}

Json finalStateJson(const Machine& m, const RunOutcome& outcome, bool withRam) {
  Json state = {{"stop", stopName(outcome.stop)}};
  // The "error" key is always present: null unless the run stopped on an error.
  state["error"] = outcome.stop == RunStop::Error ? errorJson(m) : Json(nullptr);
  state["steps"] = outcome.steps;
  state["cycles"] = m.run.CmptCycle;
  state["registers"] = registersJson(m.regs);
  state["flags"] = flagsJson(m.regs.Reg_CC_Num);
  state["pia"] = piaJson(m.memory.pia);
  if (withRam) state["ram"] = {{"address", m.config.RAMBaseAdress}, {"bytes", m.memory.ListeRAM}};
  return state;
}

Json expectationsJson(const std::vector<Expectation>& expectations, const std::vector<Verdict>& verdicts) {
  Json results = Json::array();
  size_t passed = 0;
  // verdicts[i] is the verdict of expectations[i], so verdicts must be at least as long as
  // expectations.
  for (size_t i = 0; i < expectations.size(); ++i) {
    passed += verdicts[i].passed;
    results.push_back({{"line", expectations[i].line},
                       {"text", expectations[i].text},
                       {"passed", verdicts[i].passed},
                       {"found", verdicts[i].found}});
  }
  return {{"passed", passed}, {"total", expectations.size()}, {"results", std::move(results)}};
}

Json remarksJson(const std::vector<InputRemark>& remarks) {
  Json texts = Json::array();
  for (const InputRemark& remark : remarks) texts.push_back(remark.text);
  return texts;
}

void printJson(const Json& document) {
  const std::string text = dumped(document, 2);
  std::fwrite(text.data(), 1, text.size(), stdout);
  printedSoFar().document = true;
}

void printJsonWithListing(const Json& document, const Machine& m) {
  constexpr std::string_view kEmpty = "\n  \"listing\": []";
  const std::string text = dumped(document, 2);
  const size_t at = text.find(kEmpty);
  if (at == std::string::npos) return printJson(document);
  const auto print = [](std::string_view part) { std::fwrite(part.data(), 1, part.size(), stdout); };
  // kEmpty is 16 characters, so open is at + 15, the index of its closing ']'. The first print
  // keeps everything up to and including '[', and the last one resumes after that ']'.
  const size_t open = at + kEmpty.size() - 1;
  print(std::string_view(text).substr(0, open));
  const std::vector<TInstr>& lines = m.program.ListeInstr;
  for (size_t i = 0; i < lines.size(); ++i) {
    // An entry two levels deep: each of its lines moves four columns right.
    std::string entry = listingEntryJson(lines[i]).dump(2, ' ', false, Json::error_handler_t::replace);
    // Each newline gets four spaces after it, and the search restarts past them (p + 5). A field
    // that dump put at 2 columns lands at 6, and the closing brace lands at 4, which is the depth
    // of an element of a top-level array.
    for (size_t p = entry.find('\n'); p != std::string::npos; p = entry.find('\n', p + 5)) entry.insert(p + 1, "    ");
    // The first entry follows '[' directly; every later one is preceded by a comma. Both start on
    // a new line indented four columns.
    print(i == 0 ? "\n    " : ",\n    ");
    print(entry);
  }
  // With no lines the result is "[]" again, as in the dumped text; otherwise the bracket goes on
  // its own line at the array's depth.
  print(lines.empty() ? "]" : "\n  ]");
  print(std::string_view(text).substr(open + 1));
  printedSoFar().document = true;
}

std::string jsonLine(const Json& document) { return dumped(document, -1); }

}  // namespace etabli::cli
