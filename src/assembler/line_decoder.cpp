#include "assembler/line_decoder.h"

#include <algorithm>
#include <optional>

#include "assembler/analysis.h"
#include "assembler/db_directive.h"
#include "assembler/instruction_table.h"
#include "assembler/operand_indexed.h"
#include "assembler/operand_registers.h"
#include "machine/conversions.h"
#include "machine/mc6809.h"

namespace etabli {
namespace {

constexpr size_t kShownWidth = 40;
constexpr std::string_view kErrorMark = "---->";
// An origin leaves room for the vectors at $FFF2-$FFFF.
constexpr uint32_t kOriginLimit = 0xFFF2;
// Code ends before the reset vector, which the analysis writes.
constexpr uint32_t kResetVector = 0xFFFE;

std::string shown(std::string_view text) { return utf8Left(text, kShownWidth); }

std::string joined(std::string_view mnemonic, std::string_view operand) {
  std::string text(mnemonic);
  if (!operand.empty()) text.append(" ").append(operand);
  return text;
}

bool isHexRun(std::string_view digits) { return std::all_of(digits.begin(), digits.end(), isHexDigit); }

bool hasIndexRegister(std::string_view operand) {
  return operand.find_first_of(mc6809::kIndexRegisters) != std::string_view::npos;
}

// A line without code: comment, origin or constant.
TInstr nonCodeLine(std::string_view text) {
  TInstr rec;
  rec.Instruction = shown(text);
  return rec;
}

// The line keeps what it has counted; it loses its address and code.
void makeErroneous(Machine& m, TInstr& rec, std::string_view what) {
  m.program.PrgOK = false;
  rec.kind = LineKind::Erroneous;
  rec.nbBytes = 0;
  rec.Instruction = shown(std::string(kErrorMark).append(what));
}

void addOpcode(TInstr& rec, uint16_t code) {
  if (opcodeLength(code) == 2) rec.addByte(uint8_t(code >> 8));
  rec.addByte(uint8_t(code));
}

TInstr erroneousLine(Machine& m, std::string_view line) {
  TInstr rec;
  makeErroneous(m, rec, line);
  return rec;
}

// Gives the line the address counter and moves the counter past its `size`
// bytes. Code never reaches the reset vector: a line that would cover it gets
// no address (false), nor does any code line after it until the next origin.
bool takeAddress(Machine& m, TInstr& rec, uint8_t size) {
  const uint32_t next = uint32_t(m.program.AdresseScan) + size;
  if (m.program.AdresseScanDepassee || next > kResetVector) {
    m.program.AdresseScanDepassee = true;
    return false;
  }
  rec.kind = LineKind::Code;
  rec.address = m.program.AdresseScan;
  m.program.AdresseScanDepassee = next >= kResetVector;
  m.program.AdresseScan = uint16_t(next);
  m.program.TotalByte += size;
  return true;
}

std::optional<uint16_t> validOrigin(const Machine& m, std::string_view statement) {
  if (!statement.starts_with("ORG")) return std::nullopt;
  const std::string operand = compact(statement.substr(3));
  if (operand.size() != 5 || !ValidHexStr(operand, 5, true)) return std::nullopt;
  const uint32_t address = hexValue(std::string_view(operand).substr(1));
  if (address < m.config.ROMBaseAdress || address >= kOriginLimit) return std::nullopt;
  return uint16_t(address);
}

TInstr originLine(Machine& m, std::string_view line, uint16_t address) {
  m.program.AdresseScan = address;
  m.program.AdresseScanDepassee = false;
  if (!m.program.ORGExiste) {
    m.program.FirstAdress = address;
    m.program.ORGExiste = true;
  }
  return nonCodeLine(line);
}

// A label line holds the label, its colon and nothing else; a label is
// defined once and denotes the address of the next code line.
TInstr labelLine(Machine& m, LabelIndex& labels, std::string_view line, std::string_view statement) {
  const size_t colon = statement.find(':');
  const std::string_view name = statement.substr(0, colon);
  bool defined = false;
  ChercheLabelAdress(labels, name, defined);
  if (defined || m.program.AdresseScanDepassee || !compact(statement.substr(colon + 1)).empty())
    return erroneousLine(m, line);
  TInstr rec = nonCodeLine(name);
  rec.kind = LineKind::Label;
  rec.address = m.program.AdresseScan;
  m.program.ListeLabel.push_back({std::string(name), rec.address});
  labels.add(m.program.ListeLabel.back());
  return rec;
}

TInstr inherentLine(Machine& m, std::string_view line, const TMnem& row, std::string_view operand) {
  TInstr rec;
  if (!operand.empty() || !takeAddress(m, rec, opcodeLength(row.Code))) return erroneousLine(m, line);
  rec.Instruction = row.Instr;
  addOpcode(rec, row.Code);
  rec.Taille = opcodeLength(row.Code);
  rec.nbCycle = row.NbCycle;
  rec.isEnd = row.Instr == "END";
  if (rec.isEnd) m.program.EndExiste = true;
  return rec;
}

// The operand is a label, resolved once every label is known, or a
// displacement $hh given directly.
TInstr branchLine(Machine& m, std::string_view line, const TMnem& row, std::string_view operand) {
  TInstr rec;
  rec.Taille = uint8_t(opcodeLength(row.Code) + 1);
  rec.nbCycle = row.NbCycle;
  if (!takeAddress(m, rec, rec.Taille)) return erroneousLine(m, line);
  if (operand.empty()) {
    makeErroneous(m, rec, line);
    return rec;
  }
  rec.Instruction = shown(joined(row.Instr, operand));
  addOpcode(rec, row.Code);
  if (operand.size() == 3 && ValidHexStr(operand, 3, true)) {
    rec.addByte(uint8_t(hexValue(operand.substr(1))));
  } else {
    rec.Etiquette = operand;
    rec.mark = BranchMark::Unresolved;
  }
  return rec;
}

TInstr registerLine(Machine& m, std::string_view line, const TMnem& row, std::string_view operand) {
  TInstr rec;
  rec.Taille = uint8_t(opcodeLength(row.Code) + 1);
  const std::optional<uint8_t> postByte = DefautRegMode(operand, row);
  if (!postByte) {
    m.program.TotalByte += rec.Taille;  // counted, though the counter does not move
    makeErroneous(m, rec, line);
    return rec;
  }
  if (!takeAddress(m, rec, rec.Taille)) return erroneousLine(m, line);
  rec.nbCycle = row.NbCycle;
  addOpcode(rec, row.Code);
  rec.addByte(*postByte);
  rec.Instruction = shown(joined(row.Instr, operand));
  return rec;
}

// Mode detection looks at the operand from its marker ("#", "$" or "[") on;
// text before the marker makes the line erroneous once it is counted.
bool beginsWithMarker(uint8_t mode, std::string_view operand) {
  switch (mode) {
    case ModeImmediate8:
    case ModeImmediate16: return operand.front() == '#';
    case ModeDirect:
    case ModeExtended: return operand.front() == '$';
    case ModeExtendedIndirect: return operand.front() == '[';
    default: return true;
  }
}

TInstr operandLine(Machine& m, std::string_view line, int first, std::string_view operand) {
  TInstr rec;
  const std::string what = joined(Mnem[size_t(first)].Instr, operand);
  const DetectedOperand found = ChercheMode(operand, first);
  rec.Mode = found.mode;
  if (rec.Mode == ModeNone) {
    rec.Taille = uint8_t(1 + found.bytes.count);  // one opcode byte and the operand bytes found
    makeErroneous(m, rec, what);
    return rec;
  }
  const TMnem& row = Mnem[size_t(rowForMode(first, rec.Mode))];
  addOpcode(rec, row.Code);
  for (uint8_t i = 0; i < found.bytes.count; ++i) rec.addByte(found.bytes.bytes[i]);
  rec.Taille = uint8_t(opcodeLength(row.Code) + found.bytes.count);
  rec.nbCycle = uint8_t(row.NbCycle + found.extraCycles);
  rec.Instruction = shown(what);
  if (!takeAddress(m, rec, rec.Taille)) return erroneousLine(m, line);
  if (!beginsWithMarker(rec.Mode, operand)) {
    rec.Mode = ModeNone;
    rec.nbCycle = 0;
    makeErroneous(m, rec, what);
  }
  return rec;
}

// #$hh, #%bbbbbbbb or #$hhhh.
DetectedOperand immediateMode(std::string_view tail) {
  const std::string_view value = tail.substr(std::min<size_t>(2, tail.size()));
  DetectedOperand found;
  if (tail.size() == 10 && tail[1] == '%' && value.find_first_not_of("01") == std::string_view::npos) {
    found.mode = ModeImmediate8;
    found.bytes.add(BinToNum(value));
  } else if ((tail.size() == 4 || tail.size() == 6) && tail[1] == '$' && isHexRun(value)) {
    found.mode = tail.size() == 4 ? ModeImmediate8 : ModeImmediate16;
    found.bytes.addHexPairs(value);
  }
  return found;
}

// $hh or $hhhh.
DetectedOperand memoryMode(std::string_view digits) {
  DetectedOperand found;
  if (!isHexRun(digits)) return found;
  found.mode = digits.size() == 2 ? ModeDirect : ModeExtended;
  found.bytes.addHexPairs(digits);
  return found;
}

DetectedOperand indexedMode(std::string_view operand) {
  const std::optional<IndexedOperand> indexed = GetPostByte(operand);
  if (!indexed) return {};
  return {ModeIndexed, indexed->bytes, indexed->extraCycles};
}

// [$hhhh]: the indexed post-byte of an extended indirect address, then the address.
DetectedOperand extendedIndirectMode(std::string_view pointer) {
  DetectedOperand found;
  if (pointer.size() != 7 || pointer[1] != '$' || pointer[6] != ']' || !isHexRun(pointer.substr(2, 4))) return found;
  found.mode = ModeExtendedIndirect;
  found.bytes.add(mc6809::indexedPostByte(mc6809::kExtendedIndirect, 0, true));
  found.bytes.addHexPairs(pointer.substr(2, 4));
  return found;
}

DetectedOperand detectMode(std::string_view operand) {
  if (operand.empty()) return {};
  if (const size_t hash = operand.find('#'); hash != std::string_view::npos) return immediateMode(operand.substr(hash));
  const size_t dollar = operand.find('$');
  const std::string_view number = dollar == std::string_view::npos ? "" : operand.substr(dollar);
  if (number.size() == 3 || (number.size() == 5 && !hasIndexRegister(operand))) return memoryMode(number.substr(1));
  if (hasIndexRegister(operand)) return indexedMode(operand);
  const size_t bracket = operand.find('[');
  return extendedIndirectMode(bracket == std::string_view::npos ? "" : operand.substr(bracket));
}

}  // namespace

std::string blanksForTabs(std::string_view text) {
  std::string s(text);
  std::replace(s.begin(), s.end(), '\t', ' ');
  return s;
}

bool isCommentLine(std::string_view line) { return !line.empty() && (line[0] == ';' || line[0] == '*'); }

std::string_view withoutComment(std::string_view line) { return line.substr(0, line.find_first_of(";*")); }

std::string compact(std::string_view text) {
  std::string s;
  s.reserve(text.size());
  for (char c : text)
    if (c != ' ') s.push_back(c);
  return s;
}

DetectedOperand ChercheMode(std::string_view operand, int first) {
  DetectedOperand found = detectMode(operand);
  if (found.mode != ModeNone && rowForMode(first, found.mode) < 0) {
    found.mode = ModeNone;
    found.extraCycles = 0;
  }
  return found;
}

TInstr decodeLine(Machine& m, LabelIndex& labels, std::string_view source) {
  ++m.program.ScanLigne;
  const std::string line = blanksForTabs(source);
  if (isCommentLine(line)) {
    ScruteDB(m, line);
    return nonCodeLine(line);
  }
  const std::string_view statement = withoutComment(line);
  if (const std::optional<uint16_t> origin = validOrigin(m, statement)) return originLine(m, line, *origin);
  if (statement.find(" EQU ") != std::string_view::npos) return nonCodeLine(line);
  const bool hasColon = statement.find(':') != std::string_view::npos;
  const int first = hasColon ? -1 : findMnemonic(statement);
  if (first < 0) return hasColon ? labelLine(m, labels, line, statement) : erroneousLine(m, line);
  const TMnem& row = Mnem[size_t(first)];
  const std::string operand = compact(statement.substr(row.Instr.size()));
  switch (row.Kind) {
    case KindInherent: return inherentLine(m, line, row, operand);
    case KindBranch: return branchLine(m, line, row, operand);
    case KindRegisters: return registerLine(m, line, row, operand);
    case KindOperand: break;
  }
  return operandLine(m, line, first, operand);
}

}  // namespace etabli
