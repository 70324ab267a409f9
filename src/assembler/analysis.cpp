#include "assembler/analysis.h"

#include <algorithm>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "assembler/error_reasons.h"
#include "assembler/line_decoder.h"
#include "machine/conversions.h"
#include "machine/help_contexts.h"

namespace etabli {
namespace {

constexpr std::string_view kConstantMark = " EQU ";

// --- Constants -------------------------------------------------------------

struct Constant {
  std::string name, value;
};

size_t firstNonBlank(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && static_cast<unsigned char>(text[i]) <= ' ') ++i;
  return i;
}

bool hasText(const std::string& line) { return !LTrim(line).empty(); }

// The first occurrence of `name` from `from` on that stands as a whole word.
size_t findWord(std::string_view text, std::string_view name, size_t from) {
  for (size_t p = text.find(name, from); p != std::string_view::npos; p = text.find(name, p + 1)) {
    const size_t end = p + name.size();
    if ((p == 0 || !isWordChar(text[p - 1])) && (end == text.size() || !isWordChar(text[end]))) return p;
  }
  return std::string_view::npos;
}

// Constants are replaced after the name a definition gives, after the
// word a line begins with (its mnemonic, which the operand may follow
// without a blank: "LDA#CST"), and anywhere in a comment line, so that a DB
// directive may use them.
size_t substitutionStart(std::string_view upper) {
  const size_t start = firstNonBlank(upper);
  const std::string_view stripped = upper.substr(start);
  if (isCommentLine(stripped)) return start;
  if (withoutComment(stripped).find(kConstantMark) != std::string_view::npos) {
    const size_t end = upper.find(' ', start);
    return end == std::string_view::npos ? upper.size() : end;
  }
  size_t end = start;
  while (end < upper.size() && isWordChar(upper[end])) ++end;
  return end;
}

bool isWord(std::string_view text) { return !text.empty() && std::all_of(text.begin(), text.end(), isWordChar); }

// Where a constant occurs in a line.
struct Occurrence {
  size_t constant, position;
};

// The constants defined so far, in definition order. A name made of word
// characters is found through the words of a line rather than by searching
// the line for every name, so that the pass stays linear in the program.
class ConstantTable {
 public:
  const Constant& operator[](size_t i) const { return all_[i]; }

  void add(Constant c) {
    const size_t index = all_.size();
    if (isWord(c.name)) byName_[c.name].push_back(index);
    else otherNames_.push_back(index);
    all_.push_back(std::move(c));
  }

  // The first constant, from number `from` on, that occurs in `upper` after
  // `start`, at its first occurrence.
  std::optional<Occurrence> next(std::string_view upper, size_t start, size_t from) const {
    std::optional<Occurrence> best;
    for (size_t p = start; p < upper.size();) {
      if (!isWordChar(upper[p])) {
        ++p;
        continue;
      }
      size_t end = p;
      while (end < upper.size() && isWordChar(upper[end])) ++end;
      if (const auto it = byName_.find(upper.substr(p, end - p)); it != byName_.end()) {
        const auto index = std::lower_bound(it->second.begin(), it->second.end(), from);
        if (index != it->second.end() && (!best || *index < best->constant)) best = Occurrence{*index, p};
      }
      p = end;
    }
    for (size_t index : otherNames_) {
      if (index < from) continue;
      if (best && index > best->constant) break;
      if (const size_t p = findWord(upper, all_[index].name, start); p != std::string_view::npos)
        return Occurrence{index, p};
    }
    return best;
  }

 private:
  std::vector<Constant> all_;
  std::unordered_map<std::string, std::vector<size_t>, NameHash, std::equal_to<>> byName_;
  std::vector<size_t> otherNames_;
};

// The line's source text and its upper case with tabs as blanks; both have
// the same length, so a position found in one holds in the other.
struct SourceLine {
  std::string& text;
  std::string upper;
  explicit SourceLine(std::string& line) : text(line), upper(blanksForTabs(upperCase(line))) {}

  // Each earlier constant, in definition order, replaces its first
  // occurrence (as a whole word) in the line as the previous ones left it.
  void substitute(const ConstantTable& constants) {
    for (size_t from = 0;;) {
      const std::optional<Occurrence> found = constants.next(upper, substitutionStart(upper), from);
      if (!found) return;
      const Constant& c = constants[found->constant];
      text.replace(found->position, c.name.size(), c.value);
      upper = blanksForTabs(upperCase(text));
      from = found->constant + 1;
    }
  }

  // "NAME EQU value" outside a comment.
  std::optional<Constant> definition() const {
    const size_t start = firstNonBlank(upper);
    const std::string_view stripped = std::string_view(upper).substr(start);
    if (isCommentLine(stripped)) return std::nullopt;
    const size_t mark = withoutComment(stripped).find(kConstantMark);
    if (mark == std::string_view::npos) return std::nullopt;
    const std::string original = blanksForTabs(text.substr(start));
    const std::string_view value = withoutComment(std::string_view(original).substr(mark + kConstantMark.size()));
    return Constant{std::string(stripped.substr(0, stripped.find(' '))), compact(value)};
  }
};

// Completes a line that names a label with the bytes the label gives it: the
// address for JMP and JSR, the displacement for a branch. Else it stays
// without them and the reason is reported: an unknown label, a target out of
// a short branch's reach (a long one reaches any address).
void GetBranchCode(Program& program, const LabelIndex& labels, TInstr& rec, std::vector<Diagnostic>& diagnostics) {
  const auto report = [&](std::string text) {
    diagnostics.push_back({Diagnostic::Stage::Branches, rec.Ligne, rec.Raison.text(), std::move(text), kNoHelp});
  };
  bool found = false;
  const uint16_t target = ChercheLabelAdress(labels, rec.Etiquette, found);
  // After a stop at the first wrong line, the label may be defined further
  // down, in a line that was not read: it is not known to be missing. A
  // label past the reset vector has its own report.
  const auto& unplaced = program.unplacedLabels;
  if (!found && (program.AnalyseArretee || std::find(unplaced.begin(), unplaced.end(), rec.Etiquette) != unplaced.end()))
    return;
  if (!found) {
    program.PrgOK = false;
    rec.Raison = reasons::undefinedLabel(rec.Etiquette);
    report("L'étiquette spécifiée dans l'instruction\n" + rec.Instruction +
           " est inexistante. \nLa simulation est impossible.");
    return;
  }
  const int displacement = int(target) - int(rec.address + rec.Taille);
  if (rec.Mode != ModeRelative) {
    const auto word = uint16_t(rec.Mode == ModeExtended ? target : displacement);
    rec.addByte(uint8_t(word >> 8));
    rec.addByte(uint8_t(word));
    rec.mark = BranchMark::None;
    return;
  }
  if (displacement > 127 || displacement < -128) {
    program.PrgOK = false;
    rec.mark = BranchMark::OutOfRange;
    rec.Raison = reasons::branchTooFar(displacement, rec.Instruction.substr(0, rec.Instruction.find(' ')), rec.Etiquette);
    report("Vous tentez un branchement de l'adresse $" + Hex(rec.address, 4) + " vers $" + Hex(target, 4) +
           " .\n Ce branchement est trop long pour cette instruction.");
    return;
  }
  rec.addByte(uint8_t(displacement));
  rec.mark = BranchMark::None;
}

}  // namespace

Assembly assemble(std::vector<std::string> lines, const MemoryConfig& config, bool SpeedDebug, Program replaced) {
  Assembly assembly;
  assembly.program.ListeInstr = std::move(replaced.ListeInstr);
  assembly.program.ListeLabel = std::move(replaced.ListeLabel);
  assembly.program.ListeDB = std::move(replaced.ListeDB);
  assembly.program.lineAtAddress = std::move(replaced.lineAtAddress);
  TraiterEQU(lines);
  assembly.program.substitutedLines = std::move(lines);
  InitListeInstr(assembly.program, config, SpeedDebug, assembly.diagnostics);
  ResolveBranches(assembly.program, assembly.diagnostics);
  return assembly;
}

void TraiterEQU(std::vector<std::string>& lines) {
  ConstantTable constants;
  for (std::string& text : lines) {
    SourceLine line(text);
    line.substitute(constants);
    if (std::optional<Constant> c = line.definition()) constants.add(std::move(*c));
  }
}

void InitListeInstr(Program& program, const MemoryConfig& config, bool SpeedDebug,
                    std::vector<Diagnostic>& diagnostics) {
  const std::vector<std::string>& lines = program.substitutedLines;
  program.TotalByte = 0;
  program.ORGExiste = false;
  program.ListeInstr.clear();
  program.ListeLabel.clear();
  program.ListeDB.clear();
  program.FichierOuvert = true;
  program.FirstAdress = config.ROMBaseAdress;
  program.AnalyseArretee = false;
  program.unplacedLabels.clear();
  program.ListeInstr.reserve(lines.size());
  Pass pass(program, config, diagnostics);
  for (auto line = lines.begin(); line != lines.end(); ++line) {
    const std::string text = LTrim(*line);
    if (text.empty()) {
      ++pass.ScanLigne;
      continue;
    }
    program.ListeInstr.push_back(decodeLine(pass, upperCase(text)));
    program.ListeInstr.back().Ligne = pass.ScanLigne;
    if (!program.PrgOK && SpeedDebug) {
      program.AnalyseArretee = std::any_of(std::next(line), lines.end(), hasText);
      break;
    }
  }
}

std::vector<LineError> lineErrors(const Program& program) {
  std::vector<LineError> errors;
  for (const TInstr& line : program.ListeInstr)
    if (!line.Raison.empty()) errors.push_back({line.Ligne, line.Instruction, line.Raison.text()});
  return errors;
}

uint16_t ChercheLabelAdress(const LabelIndex& labels, std::string_view etiquette, bool& ok) {
  const uint16_t* address = labels.addressOf(etiquette);
  ok = address != nullptr;
  return ok ? *address : 0;
}

void ResolveBranches(Program& program, std::vector<Diagnostic>& diagnostics) {
  const LabelIndex labels(program.ListeLabel);
  for (TInstr& rec : program.ListeInstr)
    if (rec.isCode() && rec.mark == BranchMark::Unresolved) GetBranchCode(program, labels, rec, diagnostics);
}

}  // namespace etabli
