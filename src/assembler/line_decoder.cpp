#include "assembler/line_decoder.h"

#include <algorithm>
#include <optional>

#include "assembler/analysis.h"
#include "assembler/classic_syntax.h"
#include "assembler/db_directive.h"
#include "assembler/error_reasons.h"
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

// The word a line begins with: its letters and digits, else its text up
// to the first blank.
std::string_view leadingWord(std::string_view line) {
  size_t end = 0;
  while (end < line.size() && isWordChar(line[end])) ++end;
  if (end == 0) end = std::min(line.find(' '), line.size());
  return line.substr(0, end);
}

// The line keeps what it has counted; it loses its address and code. The
// listing shows it as it was typed (`typed`), after the error mark.
void makeErroneous(Pass& p, TInstr& rec, std::string_view typed, ErrorReason reason) {
  p.program.PrgOK = false;
  rec.kind = LineKind::Erroneous;
  rec.nbBytes = 0;
  rec.Instruction = shown(std::string(kErrorMark).append(typed));
  rec.reason = std::move(reason);
}

void addOpcode(TInstr& rec, uint16_t code) {
  if (opcodeLength(code) == 2) rec.addByte(uint8_t(code >> 8));
  rec.addByte(uint8_t(code));
}

TInstr erroneousLine(Pass& p, std::string_view line, ErrorReason reason) {
  TInstr rec;
  makeErroneous(p, rec, line, std::move(reason));
  return rec;
}

// A mnemonic followed at once by a letter or a digit was most likely not
// the one meant: "LDAA" reads as LDA with the operand "A". The whole word is
// then what is wrong, rather than the operand.
ErrorReason operandReason(std::string_view line, const TMnem& row, ErrorReason reason) {
  const std::string_view word = leadingWord(line);
  return word.size() > row.Instr.size() ? ErrorReason(reasons::unknownMnemonic(word)) : reason;
}

// Gives the line the address counter and moves the counter past its `size`
// bytes. Code never reaches the reset vector: a line that would cover it gets
// no address (false), nor does any code line after it until the next origin.
bool takeAddress(Pass& p, TInstr& rec, uint8_t size) {
  const uint32_t next = uint32_t(p.AdresseScan) + size;
  if (p.pastResetVector || next > kResetVector) {
    p.pastResetVector = true;
    return false;
  }
  rec.kind = LineKind::Code;
  rec.address = p.AdresseScan;
  p.pastResetVector = next >= kResetVector;
  p.AdresseScan = uint16_t(next);
  p.program.TotalByte += size;
  return true;
}

// "ORG" followed by its operand, not by another letter or digit.
bool isOriginStatement(std::string_view statement) {
  return statement.starts_with("ORG") && (statement.size() == 3 || !isWordChar(statement[3]));
}

// The address of "ORG $hhhh": in the ROM, below the vectors.
Outcome<uint16_t> readOrigin(const Pass& p, std::string_view statement) {
  const std::string operand = compact(statement.substr(3));
  const uint16_t romStart = p.config.ROMBaseAdress;
  if (operand.size() != 5 || !ValidHexStr(operand, 5, true))
    return Outcome<uint16_t>::rejected(reasons::originForm(operand, romStart));
  const uint32_t address = hexValue(std::string_view(operand).substr(1));
  if (address < romStart || address >= kOriginLimit)
    return Outcome<uint16_t>::rejected(reasons::originOutsideRom(operand, romStart, kOriginLimit - 1));
  return uint16_t(address);
}

TInstr originLine(Pass& p, std::string_view line, uint16_t address) {
  p.AdresseScan = address;
  p.pastResetVector = false;
  if (!p.program.ORGExiste) {
    p.program.FirstAdress = address;
    p.program.ORGExiste = true;
  }
  return nonCodeLine(line);
}

bool isDefined(const LabelIndex& labels, std::string_view name) {
  bool defined = false;
  ChercheLabelAdress(labels, name, defined);
  return defined;
}

// A label denotes the address of the next code line.
void defineLabel(Pass& p, std::string_view name) {
  p.program.ListeLabel.push_back({std::string(name), p.AdresseScan});
  p.labels.add(p.program.ListeLabel.back());
}

// A wrong line that was meant to define a label still defines it, unless
// the name is taken: a branch to it is then not reported as well.
TInstr erroneousLabelLine(Pass& p, std::string_view line, std::string_view name,
                          ErrorReason reason) {
  if (!isDefined(p.labels, name)) defineLabel(p, name);
  return erroneousLine(p, line, std::move(reason));
}

// A label line holds the label, its colon and nothing else; a label is
// defined once.
TInstr labelLine(Pass& p, std::string_view line, std::string_view statement) {
  const size_t colon = statement.find(':');
  const std::string_view name = statement.substr(0, colon);
  if (isDefined(p.labels, name)) return erroneousLine(p, line, reasons::duplicateLabel(name));
  if (!compact(statement.substr(colon + 1)).empty())
    return erroneousLabelLine(p, line, name,
                              reasons::labelNotAlone(statement.substr(0, statement.find_last_not_of(' ') + 1)));
  if (p.pastResetVector) {
    p.program.unplacedLabels.emplace_back(name);
    return erroneousLine(p, line, reasons::codeReachesResetVector(name));
  }
  TInstr rec = nonCodeLine(name);
  rec.kind = LineKind::Label;
  rec.address = p.AdresseScan;
  defineLabel(p, name);
  return rec;
}

TInstr classicLine(Pass& p, std::string_view line, ClassicStatement classic) {
  if (classic.label.empty()) return erroneousLine(p, line, std::move(classic.reason));
  return erroneousLabelLine(p, line, classic.label, std::move(classic.reason));
}

TInstr inherentLine(Pass& p, std::string_view line, const TMnem& row, std::string_view operand) {
  if (!operand.empty())
    return erroneousLine(p, line, operandReason(line, row, reasons::noOperandAllowed(operand, row.Instr)));
  TInstr rec;
  if (!takeAddress(p, rec, opcodeLength(row.Code)))
    return erroneousLine(p, line, reasons::codeReachesResetVector(row.Instr));
  rec.Instruction = row.Instr;
  addOpcode(rec, row.Code);
  rec.Taille = opcodeLength(row.Code);
  rec.nbCycle = row.NbCycle;
  rec.isEnd = row.Instr == "END";
  if (rec.isEnd) p.program.EndExiste = true;
  return rec;
}

// The bytes of a branch's displacement: one for a short branch, two for a long one.
uint8_t displacementBytes(const TMnem& row) { return row.Mode == ModeLongRelative ? 2 : 1; }

// A branch's "$" operand that is no displacement ($hh, or $hhhh for a long
// branch): a mistyped digit, or an address where a label belongs.
std::string branchNumberReason(std::string_view operand, std::string_view mnemonic) {
  std::string reason = isHexRun(operand.substr(1)) ? "" : reasons::hexNumber(operand, 0, operand.size());
  return reason.empty() ? reasons::branchToAddress(operand, mnemonic) : reason;
}

// A line whose operand is a label, resolved with the branches once every
// label is known.
void awaitLabel(TInstr& rec, std::string_view label) {
  rec.Etiquette = label;
  rec.mark = BranchMark::Unresolved;
}

// The operand is a label, or a displacement given directly.
TInstr branchLine(Pass& p, std::string_view line, const TMnem& row, std::string_view operand) {
  TInstr rec;
  rec.Mode = row.Mode;
  rec.Taille = uint8_t(opcodeLength(row.Code) + displacementBytes(row));
  rec.nbCycle = row.NbCycle;
  if (!takeAddress(p, rec, rec.Taille))
    return erroneousLine(p, line, reasons::codeReachesResetVector(joined(row.Instr, operand)));
  if (operand.empty()) {
    makeErroneous(p, rec, line, reasons::missingBranchTarget(row.Instr));
    return rec;
  }
  const size_t digits = 2 * displacementBytes(row);
  const bool displacement = operand.size() == digits + 1 && ValidHexStr(operand, digits + 1, true);
  if (operand.starts_with('$') && !displacement) {
    makeErroneous(p, rec, line, branchNumberReason(operand, row.Instr));
    return rec;
  }
  rec.Instruction = shown(joined(row.Instr, operand));
  addOpcode(rec, row.Code);
  if (displacement) {
    OperandBytes bytes;
    bytes.addHexPairs(operand.substr(1));
    for (uint8_t i = 0; i < bytes.count; ++i) rec.addByte(bytes.bytes[i]);
  } else {
    awaitLabel(rec, operand);
  }
  return rec;
}

TInstr registerLine(Pass& p, std::string_view line, const TMnem& row, std::string_view operand) {
  TInstr rec;
  rec.Taille = uint8_t(opcodeLength(row.Code) + 1);
  const Outcome<uint8_t> postByte = DefautRegMode(operand, row);
  if (!postByte) {
    p.program.TotalByte += rec.Taille;  // counted, though the counter does not move
    makeErroneous(p, rec, line, operandReason(line, row, postByte.reason()));
    return rec;
  }
  if (!takeAddress(p, rec, rec.Taille))
    return erroneousLine(p, line, reasons::codeReachesResetVector(joined(row.Instr, operand)));
  // A push or pull costs one cycle more per byte its list moves.
  const bool pair = row.Code == mc6809::kExg || row.Code == mc6809::kTfr;
  rec.nbCycle = uint8_t(row.NbCycle + (pair ? 0 : mc6809::stackedBytes(*postByte)));
  addOpcode(rec, row.Code);
  rec.addByte(*postByte);
  rec.Instruction = shown(joined(row.Instr, operand));
  return rec;
}

// Mode detection looks at the operand from its marker on; text before the
// marker makes the line erroneous once it is counted. No marker: '\0'.
char markerOf(AddressingMode mode) {
  switch (mode) {
    case ModeImmediate8:
    case ModeImmediate16: return '#';
    case ModeDirect:
    case ModeExtended: return '$';
    case ModeExtendedIndirect: return '[';
    default: return '\0';
  }
}

// JMP or JSR to a label: the extended form, its address resolved with the
// branches.
TInstr jumpToLabelLine(Pass& p, std::string_view line, int first, std::string_view label) {
  const TMnem& row = Mnem[size_t(rowForMode(first, ModeExtended))];
  TInstr rec;
  rec.Mode = ModeExtended;
  rec.Taille = uint8_t(opcodeLength(row.Code) + 2);
  rec.nbCycle = row.NbCycle;
  const std::string what = joined(row.Instr, label);
  if (!takeAddress(p, rec, rec.Taille)) return erroneousLine(p, line, reasons::codeReachesResetVector(what));
  rec.Instruction = shown(what);
  addOpcode(rec, row.Code);
  awaitLabel(rec, label);
  return rec;
}

TInstr operandLine(Pass& p, std::string_view line, int first, std::string_view operand) {
  TInstr rec;
  const std::string what = joined(Mnem[size_t(first)].Instr, operand);
  const DetectedOperand found = ChercheMode(operand, first);
  rec.Mode = found.mode;
  if (rec.Mode == ModeNone) {
    rec.Taille = uint8_t(1 + found.bytes.count);  // one opcode byte and the operand bytes found
    makeErroneous(p, rec, line, operandReason(line, Mnem[size_t(first)], found.reason));
    return rec;
  }
  const TMnem& row = Mnem[size_t(rowForMode(first, rec.Mode))];
  addOpcode(rec, row.Code);
  for (uint8_t i = 0; i < found.bytes.count; ++i) rec.addByte(found.bytes.bytes[i]);
  rec.Taille = uint8_t(opcodeLength(row.Code) + found.bytes.count);
  rec.nbCycle = uint8_t(row.NbCycle + found.extraCycles);
  rec.Instruction = shown(what);
  if (!takeAddress(p, rec, rec.Taille)) return erroneousLine(p, line, reasons::codeReachesResetVector(what));
  if (const char marker = markerOf(rec.Mode); marker != '\0' && operand.front() != marker) {
    rec.Mode = ModeNone;
    rec.nbCycle = 0;
    makeErroneous(p, rec, line, operandReason(line, row, reasons::textBeforeMarker(operand, operand.find(marker))));
  }
  return rec;
}

DetectedOperand rejected(ErrorReason reason) {
  DetectedOperand found;
  found.reason = std::move(reason);
  return found;
}

// The bits of the mnemonic's immediate value, 0 when it takes none.
int immediateBits(int first) {
  if (rowForMode(first, ModeImmediate8) >= 0) return 8;
  return rowForMode(first, ModeImmediate16) >= 0 ? 16 : 0;
}

// Why "#..." (`tail`) is no immediate value of the mnemonic; empty when the
// list of its modes says it best.
std::string immediateReason(std::string_view tail, int first) {
  const int bits = immediateBits(first);
  if (bits == 0) return reasons::modeUnavailable(tail, first, ModeImmediate8);
  const std::string_view number = tail.substr(1);
  if (number.starts_with('%')) return reasons::binaryNumber(tail);
  const std::string_view mnemonic = Mnem[size_t(first)].Instr;
  if (const std::optional<int32_t> value = reasons::signedNumber(number))
    return reasons::immediateNumber(tail, mnemonic, bits, *value);
  if (!number.starts_with('$')) return {};
  const std::string_view digits = number.substr(1);
  if (digits.empty() || !isHexRun(digits)) return reasons::hexNumber(tail, 1, tail.size());
  return reasons::immediateValue(tail, mnemonic, bits, boundedValue(digits, 16, 0xFFFF));
}

// "[$hhhh]" written with another number of digits, or a wrong digit.
std::string extendedIndirectReason(std::string_view pointer) {
  if (pointer.size() < 3 || pointer[1] != '$' || pointer.back() != ']') return {};
  const std::string_view digits = pointer.substr(2, pointer.size() - 3);
  if (digits.empty() || !isHexRun(digits)) return reasons::hexNumber(pointer, 1, pointer.size() - 1);
  const uint32_t value = boundedValue(digits, 16, 0xFFFF);
  return value <= 0xFFFF ? reasons::indirectAddressDigits(pointer, value)
                         : reasons::hexNumber(pointer, 1, pointer.size() - 1);
}

// An operand without a mode's marker, or with a "$" number of a length no
// mode has.
std::string numberReason(std::string_view operand, size_t dollar) {
  if (isDecimalRun(operand)) return reasons::decimalNumber(operand, 0, operand.size(), 2);
  return dollar == std::string_view::npos ? "" : reasons::hexNumber(operand, dollar, operand.size());
}

// A mode the mnemonic lacks; an immediate value of the other width is told
// by the width the mnemonic expects.
std::string unavailableReason(std::string_view operand, int first, const DetectedOperand& found) {
  const int bits = immediateBits(first);
  if ((found.mode != ModeImmediate8 && found.mode != ModeImmediate16) || bits == 0)
    return reasons::modeUnavailable(operand, first, found.mode);
  uint32_t value = 0;
  for (uint8_t i = 0; i < found.bytes.count; ++i) value = value << 8 | found.bytes.bytes[i];
  return reasons::immediateValue(operand, Mnem[size_t(first)].Instr, bits, value);
}

// #$hh, #%bbbbbbbb or #$hhhh.
DetectedOperand immediateMode(std::string_view tail, int first) {
  const std::string_view value = tail.substr(std::min<size_t>(2, tail.size()));
  DetectedOperand found;
  if (tail.size() == 10 && tail[1] == '%' && value.find_first_not_of("01") == std::string_view::npos) {
    found.mode = ModeImmediate8;
    found.bytes.add(BinToNum(value));
  } else if ((tail.size() == 4 || tail.size() == 6) && tail[1] == '$' && isHexRun(value)) {
    found.mode = tail.size() == 4 ? ModeImmediate8 : ModeImmediate16;
    found.bytes.addHexPairs(value);
  } else {
    found.reason = immediateReason(tail, first);
  }
  return found;
}

// $hh or $hhhh.
DetectedOperand memoryMode(std::string_view number) {
  const std::string_view digits = number.substr(1);
  if (!isHexRun(digits)) return rejected(reasons::hexNumber(number, 0, number.size()));
  DetectedOperand found;
  found.mode = digits.size() == 2 ? ModeDirect : ModeExtended;
  found.bytes.addHexPairs(digits);
  return found;
}

DetectedOperand indexedMode(std::string_view operand) {
  const Outcome<IndexedOperand> indexed = GetPostByte(operand);
  if (!indexed) return rejected(indexed.reason());
  return {ModeIndexed, indexed->bytes, indexed->extraCycles, {}};
}

// [$hhhh]: the indexed post-byte of an extended indirect address, then the address.
DetectedOperand extendedIndirectMode(std::string_view pointer) {
  if (pointer.size() != 7 || pointer[1] != '$' || pointer[6] != ']' || !isHexRun(pointer.substr(2, 4)))
    return rejected(extendedIndirectReason(pointer));
  DetectedOperand found;
  found.mode = ModeExtendedIndirect;
  found.bytes.add(mc6809::indexedPostByte(mc6809::kExtendedIndirect, 0, true));
  found.bytes.addHexPairs(pointer.substr(2, 4));
  return found;
}

DetectedOperand detectMode(std::string_view operand, int first) {
  if (operand.empty()) return rejected(reasons::missingOperand(first));
  if (const size_t hash = operand.find('#'); hash != std::string_view::npos)
    return immediateMode(operand.substr(hash), first);
  const size_t dollar = operand.find('$');
  const std::string_view number = dollar == std::string_view::npos ? "" : operand.substr(dollar);
  if (number.size() == 3 || (number.size() == 5 && !hasIndexRegister(operand))) return memoryMode(number);
  if (hasIndexRegister(operand)) return indexedMode(operand);
  if (const size_t bracket = operand.find('['); bracket != std::string_view::npos)
    return extendedIndirectMode(operand.substr(bracket));
  return rejected(numberReason(operand, dollar));
}

}  // namespace

std::string blanksForTabs(std::string_view text) {
  std::string s(text);
  std::replace(s.begin(), s.end(), '\t', ' ');
  return s;
}

bool isCommentLine(std::string_view line) { return !line.empty() && (line[0] == ';' || line[0] == '*'); }

std::string_view withoutComment(std::string_view line) { return line.substr(0, line.find_first_of(";*")); }

bool isLabelName(std::string_view word) {
  return !word.empty() && word[0] >= 'A' && word[0] <= 'Z' && std::all_of(word.begin(), word.end(), isWordChar);
}

std::string compact(std::string_view text) {
  std::string s;
  s.reserve(text.size());
  for (char c : text)
    if (c != ' ') s.push_back(c);
  return s;
}

DetectedOperand ChercheMode(std::string_view operand, int first) {
  DetectedOperand found = detectMode(operand, first);
  if (found.mode != ModeNone && rowForMode(first, found.mode) < 0) {
    found.reason = unavailableReason(operand, first, found);
    found.mode = ModeNone;
    found.extraCycles = 0;
  }
  if (found.mode == ModeNone && found.reason.empty()) found.reason = reasons::operandNotUnderstood(operand, first);
  return found;
}

TInstr decodeLine(Pass& p, std::string_view source) {
  ++p.ScanLigne;
  const std::string line = blanksForTabs(source);
  if (isCommentLine(line)) {
    TInstr rec = nonCodeLine(line);
    rec.reason = ScruteDB(p, line);
    return rec;
  }
  const std::string_view statement = withoutComment(line);
  ErrorReason originReason;
  if (isOriginStatement(statement)) {
    const Outcome<uint16_t> origin = readOrigin(p, statement);
    if (origin) return originLine(p, line, *origin);
    originReason = origin.reason();
  }
  if (statement.find(" EQU ") != std::string_view::npos) return nonCodeLine(line);
  const bool hasColon = statement.find(':') != std::string_view::npos;
  if (!hasColon)
    if (std::optional<ClassicStatement> classic = classicStatement(statement, p.config.RAMBaseAdress))
      return classicLine(p, line, std::move(*classic));
  const int first = hasColon ? -1 : findMnemonic(statement);
  if (first < 0) {
    if (hasColon) return labelLine(p, line, statement);
    return erroneousLine(p, line,
                         originReason.empty() ? reasons::unknownMnemonic(leadingWord(statement)) : originReason.text());
  }
  const TMnem& row = Mnem[size_t(first)];
  const std::string operand = compact(statement.substr(row.Instr.size()));
  switch (row.Kind) {
    case KindInherent: return inherentLine(p, line, row, operand);
    case KindBranch:
    case KindLongBranch: return branchLine(p, line, row, operand);
    case KindRegisters: return registerLine(p, line, row, operand);
    case KindJump:  // "JMPFIN" stays a mistyped word
      if (isLabelName(operand) && leadingWord(statement) == row.Instr) return jumpToLabelLine(p, line, first, operand);
      break;
    case KindOperand: break;
  }
  return operandLine(p, line, first, operand);
}

TInstr refusedLine(Pass& p, std::string_view line, ErrorReason reason) {
  ++p.ScanLigne;
  return erroneousLine(p, blanksForTabs(line), std::move(reason));
}

}  // namespace etabli
