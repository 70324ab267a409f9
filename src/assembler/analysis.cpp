#include "assembler/analysis.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <queue>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "assembler/error_reasons.h"
#include "assembler/line_decoder.h"
#include "files/text_file.h"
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

// "NAME EQU value" outside a comment, read from a line as substitution
// left it (`upper`: its upper case with tabs as blanks).
std::optional<Constant> definition(const std::string& text, std::string_view upper) {
  const size_t start = firstNonBlank(upper);
  const std::string_view stripped = upper.substr(start);
  if (isCommentLine(stripped)) return std::nullopt;
  const size_t mark = withoutComment(stripped).find(kConstantMark);
  if (mark == std::string_view::npos) return std::nullopt;
  const std::string original = blanksForTabs(text.substr(start));
  const std::string_view value = withoutComment(std::string_view(original).substr(mark + kConstantMark.size()));
  return Constant{std::string(stripped.substr(0, stripped.find(' '))), compact(value)};
}

// The constants defined so far, in definition order. A name made of word
// characters is found through the words of a line; any other name (such as
// "X+1") by searching the line's text.
class ConstantTable {
 public:
  using Indices = std::vector<size_t>;

  const Constant& operator[](size_t i) const { return all_[i]; }
  // Its value in upper case, as names are looked up.
  const std::string& upperValue(size_t i) const { return upperValues_[i]; }

  void add(Constant c) {
    const size_t index = all_.size();
    if (isWord(c.name)) byName_[c.name].push_back(index);
    else otherNames_.push_back(index);
    upperValues_.push_back(upperCase(c.value));
    all_.push_back(std::move(c));
  }

  // The numbers of the constants named `word` (upper case), in order; null
  // when there are none.
  const Indices* named(std::string_view word) const {
    const auto it = byName_.find(word);
    return it == byName_.end() ? nullptr : &it->second;
  }
  const Indices& otherNames() const { return otherNames_; }

 private:
  std::vector<Constant> all_;
  std::vector<std::string> upperValues_;
  std::unordered_map<std::string, Indices, NameHash, std::equal_to<>> byName_;
  Indices otherNames_;
};

// What every substitution of a program may write together: as much text as
// the largest file ETABLI reads, so that constants which double at each
// definition, or one constant used many times, are refused before they
// exhaust memory or time. The work of searching a line for a name that is
// no word is counted too.
constexpr long kLargestSubstitution = kLargestTextFile;

// The substitution of one line. The line is a list of pieces: each word
// that names a constant is a piece of its own, the text between them is
// kept in pieces that are never searched. Each name keeps its occurrences
// in the line's order, and a queue gives the next constant to replace, so
// that each replacement costs the length of the value it writes, however
// long the line has grown.
class LineSubstitution {
 public:
  LineSubstitution(const ConstantTable& constants, long& budget) : constants_(constants), budget_(budget) {}

  // Each earlier constant, in definition order, replaces its first
  // occurrence (as a whole word) after `start` in the line as the previous
  // ones left it. False when the substitution would write more than the
  // budget left.
  bool run(const std::string& text, const std::string& upper, size_t start) {
    start_ = start;
    build(text, upper, 0);
    for (size_t from = 0;;) {
      const size_t next = queue_.empty() ? SIZE_MAX : queue_.top().first;
      if (const std::optional<Occurrence> other = otherName(from, next)) {
        if (!replaceText(*other)) return false;
        from = other->constant + 1;
        continue;
      }
      if (exhausted_) return false;
      if (queue_.empty()) return true;
      const Indices* name = queue_.top().second;
      queue_.pop();
      std::set<int32_t, ByOrder>& places = occurrences_.at(name);
      const int32_t piece = *places.begin();
      places.erase(places.begin());
      from = next + 1;
      if (!places.empty()) queueName(name, from);
      if (!spend(constants_[next].value.size())) return false;
      replacePiece(piece, constants_[next].value, constants_.upperValue(next), from);
    }
  }

  bool changed() const { return changed_; }
  std::string text() const { return joined(&Piece::text); }
  std::string upper() const { return joined(&Piece::upper); }

 private:
  using Indices = ConstantTable::Indices;

  // A piece of the line, linked in the line's order; its label grows along
  // the line, so that two pieces compare in constant time.
  struct Piece {
    std::string_view text, upper;
    const Indices* name = nullptr;  // the constants it names, if any
    uint64_t label = 0;
    int32_t previous = -1, next = -1;
  };
  static constexpr int32_t kHead = 0, kTail = 1;
  static constexpr uint64_t kLabels = uint64_t(1) << 62;

  struct ByOrder {
    const std::vector<Piece>* pieces;
    bool operator()(int32_t a, int32_t b) const { return (*pieces)[a].label < (*pieces)[b].label; }
  };
  // A constant, by number, and the name it is queued under.
  using Queued = std::pair<size_t, const Indices*>;

  // The pieces of `text`: each word from `wordsFrom` on that names a
  // constant stands alone, the text around it makes pieces that name nothing.
  std::vector<int32_t> split(std::string_view text, std::string_view upper, size_t wordsFrom) {
    std::vector<int32_t> made;
    size_t kept = 0;
    const auto keep = [&](size_t end, const Indices* name) {
      if (end == kept) return;
      made.push_back(int32_t(pieces_.size()));
      pieces_.push_back({text.substr(kept, end - kept), upper.substr(kept, end - kept), name});
      kept = end;
    };
    for (size_t p = wordsFrom; p < upper.size();) {
      if (!isWordChar(upper[p])) {
        ++p;
        continue;
      }
      size_t end = p;
      while (end < upper.size() && isWordChar(upper[end])) ++end;
      if (const Indices* name = constants_.named(upper.substr(p, end - p))) {
        keep(p, nullptr);
        keep(end, name);
      }
      p = end;
    }
    keep(text.size(), nullptr);
    return made;
  }

  // The pieces of the line; `from` is the first constant still to replace.
  void build(const std::string& text, const std::string& upper, size_t from) {
    pieces_.assign(2, Piece{});
    pieces_[kHead].next = kTail;
    pieces_[kTail].previous = kHead;
    pieces_[kTail].label = kLabels;
    occurrences_.clear();
    queue_ = {};
    const std::vector<int32_t> made = split(text, upper, start_);
    link(kHead, made);
    labelBetween(kHead, kTail, made.size());
    file(made, from);
  }

  // Links `made` between `after` and the piece that follows it.
  void link(int32_t after, const std::vector<int32_t>& made) {
    const int32_t before = pieces_[after].next;
    for (int32_t piece : made) {
      pieces_[piece].previous = after;
      pieces_[piece].label = pieces_[after].label;
      pieces_[after].next = piece;
      after = piece;
    }
    pieces_[after].next = before;
    pieces_[before].previous = after;
  }

  // Files the names among `made`; `from` is the first constant still to
  // replace.
  void file(const std::vector<int32_t>& made, size_t from) {
    for (int32_t piece : made) {
      const Indices* name = pieces_[piece].name;
      if (!name) continue;
      auto [it, added] = occurrences_.try_emplace(name, ByOrder{&pieces_});
      if (it->second.empty()) queueName(name, from);
      it->second.insert(piece);
    }
  }

  // Queues the first constant of `name` from number `from` on, if any.
  void queueName(const Indices* name, size_t from) {
    const auto index = std::lower_bound(name->begin(), name->end(), from);
    if (index != name->end()) queue_.push({*index, name});
  }

  void replacePiece(int32_t piece, std::string_view value, std::string_view upperValue, size_t from) {
    changed_ = true;
    const int32_t before = pieces_[piece].previous, after = pieces_[piece].next;
    pieces_[before].next = after;
    pieces_[after].previous = before;
    const std::vector<int32_t> made = split(value, upperValue, 0);
    if (made.empty()) return;
    link(before, made);
    labelBetween(before, after, made.size());
    file(made, from);
  }

  // Gives `count` pieces after `before` labels below `after`'s.
  void labelBetween(int32_t before, int32_t after, size_t count) {
    const uint64_t gap = pieces_[after].label - pieces_[before].label;
    if (gap <= count) return relabelAround(pieces_[before].next);
    const uint64_t step = gap / (count + 1);
    uint64_t label = pieces_[before].label;
    for (int32_t p = pieces_[before].next; p != after; p = pieces_[p].next) pieces_[p].label = label += step;
  }

  // Spreads the labels of the smallest aligned range around `piece` that is
  // sparse enough (each range twice as large may hold proportionally fewer
  // pieces), so that labelling stays logarithmic per piece on average.
  void relabelAround(int32_t piece) {
    int32_t first = piece, last = piece;
    uint64_t count = 1;
    double sparseness = 1;
    for (int bits = 1; bits <= 62; ++bits) {
      const uint64_t size = uint64_t(1) << bits, base = pieces_[piece].label & ~(size - 1);
      while (pieces_[first].previous != kHead && pieces_[pieces_[first].previous].label >= base)
        first = pieces_[first].previous, ++count;
      while (pieces_[last].next != kTail && pieces_[pieces_[last].next].label < base + size)
        last = pieces_[last].next, ++count;
      sparseness *= 1.5;
      if (double(count + 1) * sparseness < double(size) || bits == 62) {
        const uint64_t step = size / (count + 1);
        uint64_t label = base;
        for (int32_t p = first;; p = pieces_[p].next) {
          pieces_[p].label = label += step;
          if (p == last) return;
        }
      }
    }
  }

  std::string joined(std::string_view Piece::*part) const {
    std::string all;
    for (int32_t p = pieces_[kHead].next; p != kTail; p = pieces_[p].next) all += pieces_[p].*part;
    return all;
  }

  // The first constant with a name that is no word, numbered from `from`
  // and below `before`, that occurs in the line.
  std::optional<Occurrence> otherName(size_t from, size_t before) {
    const Indices& others = constants_.otherNames();
    std::string upper;
    for (auto index = std::lower_bound(others.begin(), others.end(), from); index != others.end() && *index < before;
         ++index) {
      if (upper.empty()) upper = this->upper();
      if (!spend(upper.size())) return std::nullopt;
      if (const size_t p = findWord(upper, constants_[*index].name, start_); p != std::string::npos)
        return Occurrence{*index, p};
    }
    return std::nullopt;
  }

  // Replaces an occurrence found in the line's text and reads the line
  // again; false when the budget ran out on the way.
  bool replaceText(const Occurrence& found) {
    const Constant& c = constants_[found.constant];
    if (!spend(c.value.size())) return false;
    std::string text = this->text(), upper = this->upper();
    text.replace(found.position, c.name.size(), c.value);
    upper.replace(found.position, c.name.size(), constants_.upperValue(found.constant));
    text_ = std::move(text);
    upper_ = std::move(upper);
    changed_ = true;
    build(text_, upper_, found.constant + 1);
    return true;
  }

  bool spend(size_t characters) {
    budget_ -= long(std::max<size_t>(characters, 1));
    exhausted_ = budget_ < 0;
    return !exhausted_;
  }

  const ConstantTable& constants_;
  long& budget_;
  size_t start_ = 0;
  bool changed_ = false, exhausted_ = false;
  std::string text_, upper_;  // the line's text once a name that is no word was replaced
  std::vector<Piece> pieces_;
  std::unordered_map<const Indices*, std::set<int32_t, ByOrder>> occurrences_;
  std::priority_queue<Queued, std::vector<Queued>, std::greater<>> queue_;
};

// Completes a line that names a label with the bytes the label gives it: the
// address for JMP and JSR, the displacement for a branch. Else it stays
// without them and the reason is reported: an unknown label, a target out of
// a short branch's reach (a long one reaches any address).
void GetBranchCode(Program& program, const LabelIndex& labels, TInstr& rec, std::vector<Diagnostic>& diagnostics) {
  const auto report = [&](std::string text) {
    diagnostics.push_back({Diagnostic::Stage::Branches, rec.Ligne, rec.reason.text(), std::move(text), kNoHelp});
  };
  bool found = false;
  const uint16_t target = ChercheLabelAdress(labels, rec.Etiquette, found);
  // After a stop at the first wrong line, the label may be defined further
  // down, in a line that was not read: it is not known to be missing. A
  // label past the reset vector has its own report.
  const auto& unplaced = program.unplacedLabels;
  if (!found && (program.analysisStopped || std::find(unplaced.begin(), unplaced.end(), rec.Etiquette) != unplaced.end()))
    return;
  if (!found) {
    program.PrgOK = false;
    rec.reason = reasons::undefinedLabel(rec.Etiquette);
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
    rec.reason = reasons::branchTooFar(displacement, rec.Instruction.substr(0, rec.Instruction.find(' ')), rec.Etiquette);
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
  const std::vector<size_t> refused = TraiterEQU(lines);
  assembly.program.substitutedLines = std::move(lines);
  InitListeInstr(assembly.program, config, SpeedDebug, assembly.diagnostics, refused);
  ResolveBranches(assembly.program, assembly.diagnostics);
  return assembly;
}

std::vector<size_t> TraiterEQU(std::vector<std::string>& lines) {
  ConstantTable constants;
  std::vector<size_t> refused;
  long budget = kLargestSubstitution;
  for (size_t i = 0; i < lines.size(); ++i) {
    std::string& text = lines[i];
    std::string upper = blanksForTabs(upperCase(text));
    LineSubstitution line(constants, budget);
    if (!line.run(text, upper, substitutionStart(upper))) {
      refused.push_back(i);
      continue;
    }
    if (line.changed()) {
      std::string substituted = line.text();
      upper = line.upper();
      text = std::move(substituted);
    }
    if (std::optional<Constant> c = definition(text, upper)) constants.add(std::move(*c));
  }
  return refused;
}

void InitListeInstr(Program& program, const MemoryConfig& config, bool SpeedDebug,
                    std::vector<Diagnostic>& diagnostics, const std::vector<size_t>& unsubstituted) {
  const std::vector<std::string>& lines = program.substitutedLines;
  program.TotalByte = 0;
  program.ORGExiste = false;
  program.ListeInstr.clear();
  program.ListeLabel.clear();
  program.ListeDB.clear();
  program.FichierOuvert = true;
  program.FirstAdress = config.ROMBaseAdress;
  program.analysisStopped = false;
  program.unplacedLabels.clear();
  program.ListeInstr.reserve(lines.size());
  Pass pass(program, config, diagnostics);
  auto refused = unsubstituted.begin();
  for (auto line = lines.begin(); line != lines.end(); ++line) {
    const std::string text = LTrim(*line);
    const bool substituted = refused == unsubstituted.end() || *refused != size_t(line - lines.begin());
    if (!substituted) ++refused;
    if (text.empty()) {
      ++pass.ScanLigne;
      continue;
    }
    const std::string upper = upperCase(text);
    program.ListeInstr.push_back(
        substituted ? decodeLine(pass, upper)
                    : refusedLine(pass, upper, reasons::substitutionTooLong(blanksForTabs(upper), kLargestSubstitution)));
    program.ListeInstr.back().Ligne = pass.ScanLigne;
    if (!program.PrgOK && SpeedDebug) {
      program.analysisStopped = std::any_of(std::next(line), lines.end(), hasText);
      break;
    }
  }
}

std::vector<LineError> lineErrors(const Program& program) {
  std::vector<LineError> errors;
  for (const TInstr& line : program.ListeInstr)
    if (!line.reason.empty()) errors.push_back({line.Ligne, line.Instruction, line.reason.text()});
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
