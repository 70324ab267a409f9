#include "assembler/line_decoder.h"

#include <algorithm>
#include <optional>

#include "assembler/analysis.h"
#include "assembler/db_directive.h"
#include "assembler/instruction_table.h"
#include "assembler/operand_indexed.h"
#include "assembler/operand_registers.h"
#include "machine/conversions.h"

namespace etabli {
namespace {

constexpr size_t kShownWidth = 40;
constexpr std::string_view kErrorMark = "---->";
constexpr std::string_view kNoAddress = "    ";
// An origin leaves room for the vectors at $FFF2-$FFFF.
constexpr uint32_t kOriginLimit = 0xFFF2;

std::string shown(std::string_view text) { return utf8Left(text, kShownWidth); }

std::string joined(std::string_view mnemonic, std::string_view operand) {
  std::string text(mnemonic);
  if (!operand.empty()) text.append(" ").append(operand);
  return text;
}

bool isHexRun(std::string_view digits) { return std::all_of(digits.begin(), digits.end(), isHexDigit); }

std::string opcodeText(uint16_t code) {
  return code > 0xFF ? Hex(code >> 8, 2) + " " + Hex(code & 0xFF, 2) : Hex(code, 2);
}

bool hasIndexRegister(std::string_view operand) { return operand.find_first_of("XYUS") != std::string_view::npos; }

// A line without code: label, comment, origin or constant.
TInstr nonCodeLine(std::string_view text) {
  TInstr rec;
  rec.Adresse = kNoAddress;
  rec.Instruction = shown(text);
  return rec;
}

// The line keeps what it has counted; it loses its address and code.
void makeErroneous(Machine& m, TInstr& rec, std::string_view what) {
  m.program.PrgOK = false;
  rec.Adresse.clear();
  rec.CodeHexa.clear();
  rec.isCode = false;
  rec.Instruction = shown(std::string(kErrorMark).append(what));
}

TInstr erroneousLine(Machine& m, std::string_view line) {
  TInstr rec;
  makeErroneous(m, rec, line);
  return rec;
}

// Gives the line the address counter and moves the counter past its `size`
// bytes. Code never wraps to $0000: a line that would pass $FFFF gets no
// address (false), nor does any code line after it until the next origin.
bool takeAddress(Machine& m, TInstr& rec, uint8_t size) {
  const uint32_t next = uint32_t(m.program.AdresseScan) + size;
  if (m.program.AdresseScanDepassee || next > 0x10000) {
    m.program.AdresseScanDepassee = true;
    return false;
  }
  rec.isCode = true;
  rec.address = m.program.AdresseScan;
  rec.Adresse = Hex(m.program.AdresseScan, 4);
  m.program.AdresseScanDepassee = next > 0xFFFF;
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
TInstr labelLine(Machine& m, std::string_view line, std::string_view statement) {
  const size_t colon = statement.find(':');
  const std::string_view name = statement.substr(0, colon);
  bool defined = false;
  ChercheLabelAdress(m, name, defined);
  if (defined || m.program.AdresseScanDepassee || !compact(statement.substr(colon + 1)).empty())
    return erroneousLine(m, line);
  TInstr rec = nonCodeLine(name);
  rec.CodeHexa = Hex(m.program.AdresseScan, 4);
  m.program.ListeLabel.push_back({std::string(name), rec.CodeHexa});
  return rec;
}

TInstr inherentLine(Machine& m, std::string_view line, const TMnem& row, std::string_view operand) {
  TInstr rec;
  if (!operand.empty() || !takeAddress(m, rec, opcodeLength(row.Code))) return erroneousLine(m, line);
  rec.Instruction = row.Instr;
  rec.CodeHexa = opcodeText(row.Code);
  rec.Taille = opcodeLength(row.Code);
  rec.nbCycle = row.NbCycle;
  if (row.Instr == "END") m.program.EndExiste = true;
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
  if (operand.size() == 3 && ValidHexStr(operand, 3, true)) {
    rec.CodeHexa = opcodeText(row.Code).append(" ").append(operand.substr(1));
  } else {
    rec.CodeHexa = opcodeText(row.Code).append(" /*");
    rec.Etiquette = operand;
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
  rec.Operande = Hex(*postByte, 2);
  rec.CodeHexa = opcodeText(row.Code).append(" ").append(rec.Operande);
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
  rec.Mode = ChercheMode(rec, operand, first);
  if (rec.Mode == ModeNone) {
    makeErroneous(m, rec, what);
    return rec;
  }
  const TMnem& row = Mnem[size_t(rowForMode(first, rec.Mode))];
  rec.CodeHexa = opcodeText(row.Code).append(" ").append(rec.Operande);
  rec.Taille = uint8_t((rec.CodeHexa.size() + 1) / 3);
  rec.nbCycle = uint8_t(row.NbCycle + rec.nbCycle);
  rec.Instruction = shown(what);
  if (!takeAddress(m, rec, rec.Taille)) return erroneousLine(m, line);
  if (!beginsWithMarker(rec.Mode, operand)) {
    rec.Mode = ModeNone;
    rec.nbCycle = 0;
    makeErroneous(m, rec, what);
  }
  return rec;
}

// Appends the bytes written by pairs of hexadecimal digits to the operand.
void addOperandBytes(TInstr& instr, std::string_view digits) {
  for (size_t i = 0; i + 1 < digits.size(); i += 2) {
    if (!instr.Operande.empty()) instr.Operande += ' ';
    instr.Operande.append(digits.substr(i, 2));
    ++instr.Taille;
  }
}

// #$hh, #%bbbbbbbb or #$hhhh.
uint8_t immediateMode(TInstr& instr, std::string_view tail) {
  const std::string_view value = tail.substr(std::min<size_t>(2, tail.size()));
  if (tail.size() == 10 && tail[1] == '%' && value.find_first_not_of("01") == std::string_view::npos) {
    addOperandBytes(instr, Hex(BinToNum(value), 2));
    return ModeImmediate8;
  }
  if ((tail.size() != 4 && tail.size() != 6) || tail[1] != '$' || !isHexRun(value)) return ModeNone;
  addOperandBytes(instr, value);
  return tail.size() == 4 ? ModeImmediate8 : ModeImmediate16;
}

uint8_t detectMode(TInstr& instr, std::string_view operand) {
  if (operand.empty()) return ModeNone;
  if (const size_t hash = operand.find('#'); hash != std::string_view::npos)
    return immediateMode(instr, operand.substr(hash));
  const size_t dollar = operand.find('$');
  const std::string_view number = dollar == std::string_view::npos ? "" : operand.substr(dollar);
  if (number.size() == 3 || (number.size() == 5 && !hasIndexRegister(operand))) {
    if (!isHexRun(number.substr(1))) return ModeNone;
    addOperandBytes(instr, number.substr(1));
    return number.size() == 3 ? ModeDirect : ModeExtended;
  }
  if (hasIndexRegister(operand)) {
    const std::optional<IndexedOperand> indexed = GetPostByte(operand);
    if (!indexed) return ModeNone;
    instr.Operande = indexed->bytes;
    instr.Taille = uint8_t(instr.Taille + (indexed->bytes.size() + 1) / 3);
    instr.nbCycle = indexed->extraCycles;
    return ModeIndexed;
  }
  const size_t bracket = operand.find('[');
  const std::string_view pointer = bracket == std::string_view::npos ? "" : operand.substr(bracket);
  if (pointer.size() == 7 && pointer[1] == '$' && pointer[6] == ']' && isHexRun(pointer.substr(2, 4))) {
    addOperandBytes(instr, "9F");
    addOperandBytes(instr, pointer.substr(2, 4));
    return ModeExtendedIndirect;
  }
  return ModeNone;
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

uint8_t ChercheMode(TInstr& instr, std::string_view operand, int first) {
  instr.Taille = 1;
  instr.nbCycle = 0;
  instr.Operande.clear();
  const uint8_t mode = detectMode(instr, operand);
  if (mode != ModeNone && rowForMode(first, mode) >= 0) return mode;
  instr.Operande.clear();
  instr.nbCycle = 0;
  return ModeNone;
}

TInstr decodeLine(Machine& m, std::string_view source) {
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
  if (first < 0) return hasColon ? labelLine(m, line, statement) : erroneousLine(m, line);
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
