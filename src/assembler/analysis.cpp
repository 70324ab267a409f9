#include "assembler/analysis.h"

#include <algorithm>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "assembler/line_decoder.h"
#include "machine/conversions.h"
#include "machine/memory.h"
#include "machine/text_file.h"
#include "pia/pia.h"
#include "settings/settings.h"
#include "simulator/simulator.h"

namespace etabli {
namespace {

constexpr const char* kInitFailure =
    "Une erreur s'est produite lors de l'initialisation du programme.Vérifiez votre disque et la mémoire "
    "disponible";
constexpr const char* kSyntaxHint = "Initialisation|Analyse de la syntaxe du programme";
constexpr const char* kNoErrorHint = "Indicateur d'erreurs|Votre programme ne comporte pas d'erreurs de syntaxe";
constexpr const char* kErrorHint = "Indicateur d'erreurs|Votre programme comporte des erreurs";
// The error boxes of the result name no topic of their own: the main window's.
constexpr int kHelpMainWindow = 22;
constexpr std::string_view kConstantMark = " EQU ";
constexpr uint16_t kResetVector = 0xFFFE;
// S starts this far below the end of the RAM when InitS is set.
constexpr uint32_t kInitialStackRoom = 0x40;

bool initFailure(Machine& m) {
  m.ui().message(MessageKind::Error, kInitFailure, 0);
  return false;
}

// --- Constants -------------------------------------------------------------

struct Constant {
  std::string name, value;
};

size_t firstNonBlank(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && static_cast<unsigned char>(text[i]) <= ' ') ++i;
  return i;
}

// Letters (accented ones included), digits and "_" make words.
bool isWordChar(char c) {
  const auto u = static_cast<unsigned char>(c);
  return (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') || u == '_' || u >= 0x80;
}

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

struct NameHash {
  using is_transparent = void;
  size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
};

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

// --- Memory ----------------------------------------------------------------

uint8_t& romCell(Machine& m, uint16_t address) { return m.ListeROM[size_t(address - m.ROMBaseAdress)]; }

void placeResetVector(Machine& m) {
  romCell(m, kResetVector) = uint8_t(m.FirstAdress >> 8);
  romCell(m, kResetVector + 1) = uint8_t(m.FirstAdress);
}

// A byte placed on an interrupt vector makes its entry available.
void noteVector(Machine& m, uint16_t address) {
  switch (address) {
    case 0xFFF6: case 0xFFF7: m.FIRQExiste = true; break;
    case 0xFFF8: case 0xFFF9: m.IRQExiste = true; break;
    case 0xFFFC: case 0xFFFD: m.NMIExiste = true; break;
    default: break;
  }
}

void placeData(Machine& m) {
  m.IRQExiste = m.FIRQExiste = m.NMIExiste = false;
  for (const TRAM& db : m.ListeDB) {
    if (m.inRam(db.Adresse)) {
      m.ListeRAM[size_t(db.Adresse - m.RAMBaseAdress)] = db.octet;
    } else if (m.inRom(db.Adresse)) {
      romCell(m, db.Adresse) = db.octet;
      noteVector(m, db.Adresse);
    }
  }
  if (!m.ListeDB.empty()) m.ui().ramImageChanged();
  m.ui().interruptButtons(m.IRQExiste, m.FIRQExiste, m.NMIExiste);
}

// The code text of a branch to a label, its displacement resolved.
std::string GetBranchCode(Machine& m, const TInstr& rec) {
  const std::string opcode = rec.CodeHexa.substr(0, rec.CodeHexa.size() - 2);
  bool found = false;
  const uint16_t target = ChercheLabelAdress(m, rec.Etiquette, found);
  if (!found) {
    m.PrgOK = false;
    m.ui().message(MessageKind::Error,
                   "L'étiquette spécifiée dans l'instruction\n" + rec.Instruction +
                       " est inexistante. \nLa simulation est impossible.",
                   0);
    return opcode;
  }
  const int displacement = int(target) - int(rec.address + rec.Taille);
  if (displacement > 127 || displacement < -128) {
    m.PrgOK = false;
    m.ui().message(MessageKind::Error,
                   "Vous tentez un branchement de l'adresse $" + rec.Adresse + " vers $" + Hex(target, 4) +
                       " .\n Ce branchement est trop long pour cette instruction.",
                   0);
    return opcode + "**";
  }
  return opcode + Hex(displacement & 0xFF, 2);
}

// The code text as the bytes the simulator reads. Once the branches are
// resolved, the only text that is not a byte is the "**" of a displacement
// out of range (an undefined label leaves the opcode alone).
void decodeCodeText(TInstr& rec) {
  rec.nbBytes = 0;
  rec.mark = BranchMark::None;
  for (size_t i = 0; i < rec.CodeHexa.size(); i += 3) {
    const std::string_view token = std::string_view(rec.CodeHexa).substr(i, 2);
    if (token == "**") rec.mark = BranchMark::OutOfRange;
    else if (token.size() == 2 && rec.nbBytes < rec.bytes.size()) rec.bytes[rec.nbBytes++] = uint8_t(hexValue(token));
  }
  rec.isEnd = rec.Instruction == "END";
}

void placeCode(Machine& m) {
  m.lineAtAddress.assign(0x10000, -1);
  for (size_t i = 0; i < m.ListeInstr.size(); ++i) {
    TInstr& rec = m.ListeInstr[i];
    if (!rec.isCode) continue;
    if (!rec.Etiquette.empty()) rec.CodeHexa = GetBranchCode(m, rec);
    decodeCodeText(rec);
    // Code lines lie in the ROM, below $10000, by construction.
    for (uint8_t k = 0; k < rec.nbBytes; ++k) romCell(m, uint16_t(rec.address + k)) = rec.bytes[k];
    if (m.lineAtAddress[rec.address] < 0) m.lineAtAddress[rec.address] = int32_t(i);
  }
}

// --- Run state and result --------------------------------------------------

void resetRunState(Machine& m) {
  m.EndExiste = false;
  m.PrgOK = true;
  m.ExecErreur = 0;
  m.BreakAdress = 0;
  m.BreakIDX = 0;
  m.ui().breakpointChanged(0);
  m.CmptCycle = 0;
}

// Nothing of an older program stays when the source cannot be read.
void forgetProgram(Machine& m) {
  m.ListeInstr.clear();
  m.ListeLabel.clear();
  m.ListeDB.clear();
  m.TotalByte = 0;
  m.PrgOK = false;
}

void resetProcessor(Machine& m) {
  m.resetRegisters();
  m.Reg_PC_Num = uint16_t(ContenuMem(m, kResetVector) << 8 | ContenuMem(m, kResetVector + 1));
  if (readInitS(m)) m.Reg_S_Num = uint16_t(m.RAMBaseAdress + m.ramSize() - kInitialStackRoom);
}

// `explained`: a message already told why the program is not runnable.
void reportResult(Machine& m, bool explained) {
  if (m.PrgOK && m.EndExiste) {
    m.ui().statusLed(true, kNoErrorHint);
    m.ui().accesMenu({"1111111", "1101", "111", "11111", "111", ""});
    resetProcessor(m);
    ChercheInstrCourante(m);
  } else {
    m.ui().statusLed(false, kErrorHint);
    m.ui().beep();
    if (!explained && m.PrgOK) m.ui().message(MessageKind::Error, "Pseudo-instruction END absente", kHelpMainWindow);
    if (!explained && !m.PrgOK)
      m.ui().message(MessageKind::Error, "Votre programme comporte des erreurs", kHelpMainWindow);
    m.ui().accesMenu({"XXXXXXX", "0000", "111", "1000X", "XXX", ""});
  }
  m.ui().registersChanged();
  m.EndPrg = false;
  m.ui().byteCount(m.TotalByte);
}

}  // namespace

bool TraiterEQU(Machine& m) {
  TextFile source;
  if (readTextFile(m.SAVFile, source) != ReadStatus::Ok) return initFailure(m);
  ConstantTable constants;
  for (std::string& text : source.lines) {
    SourceLine line(text);
    line.substitute(constants);
    if (std::optional<Constant> c = line.definition()) constants.add(std::move(*c));
  }
  std::string error;
  if (!writeFileAtomic(m.TempFile, joinLines(source.lines, LineEnd::LF), error)) return initFailure(m);
  return true;
}

bool InitListeInstr(Machine& m) {
  m.TotalByte = 0;
  m.ORGExiste = false;
  TextFile program;
  if (readTextFile(m.TempFile, program) != ReadStatus::Ok) return initFailure(m);
  m.ListeInstr.clear();
  m.ListeLabel.clear();
  m.ListeDB.clear();
  m.FichierOuvert = true;
  m.ScanLigne = 0;
  m.AdresseScan = m.FirstAdress = m.ROMBaseAdress;
  m.AdresseScanDepassee = false;
  const int last = std::max(0, int(program.lines.size()) - 1);
  m.ui().progress(0, last, 0, kSyntaxHint);
  m.ListeInstr.reserve(program.lines.size());
  for (const std::string& line : program.lines) {
    const std::string text = LTrim(line);
    if (text.empty()) {
      ++m.ScanLigne;
      continue;
    }
    m.ListeInstr.push_back(decodeLine(m, upperCase(text)));
    if (!m.PrgOK && m.SpeedDebug) break;
  }
  m.ui().progress(0, last, last, kSyntaxHint);
  placeResetVector(m);
  return true;
}

uint16_t ChercheLabelAdress(const Machine& m, std::string_view etiquette, bool& ok) {
  for (const TEtiq& label : m.ListeLabel)
    if (label.Nom == etiquette) {
      ok = true;
      return uint16_t(hexValue(label.Adresse));
    }
  ok = false;
  return 0;
}

void OuvrirFile(Machine& m) {
  const bool readable = TraiterEQU(m);
  resetRunState(m);
  InitListROM(m);
  const bool decoded = readable && InitListeInstr(m);
  if (!decoded) forgetProgram(m);
  InitListeUndo(m);
  InitListRAM(m);
  InitPIA(m);
  m.CWait = false;
  placeData(m);
  placeCode(m);
  reportResult(m, !decoded);
}

}  // namespace etabli
