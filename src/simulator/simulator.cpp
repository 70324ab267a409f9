// The step executor, the line at the program counter and the simulation
// error messages.
#include "simulator/simulator.h"

#include <array>
#include <cctype>
#include <initializer_list>
#include <string>
#include <vector>

#include "machine/conversions.h"
#include "machine/help_contexts.h"
#include "machine/mc6809.h"
#include "simulator/handlers.h"

namespace etabli {

namespace {

constexpr uint8_t kPage2 = 0x10, kPage3 = 0x11;
constexpr uint8_t kCWAI = 0x3C, kSWI = 0x3F, kRTS = 0x39, kRTI = 0x3B;

using Table = std::array<Handler, 256>;

constexpr void put(Table& t, std::initializer_list<uint8_t> codes, Handler h) {
  for (uint8_t code : codes) t[code] = h;
}

constexpr Table page1() {
  Table t{};
  put(t, {0x00, 0x40, 0x50, 0x60, 0x70}, INEG);
  put(t, {0x03, 0x43, 0x53, 0x63, 0x73}, ICOM);
  put(t, {0x04, 0x44, 0x54, 0x64, 0x74}, ILSR);
  put(t, {0x06, 0x46, 0x56, 0x66, 0x76}, IROR);
  put(t, {0x07, 0x47, 0x57, 0x67, 0x77}, IASR);
  put(t, {0x08, 0x48, 0x58, 0x68, 0x78}, iASL);
  put(t, {0x09, 0x49, 0x59, 0x69, 0x79}, IROL);
  put(t, {0x0A, 0x4A, 0x5A, 0x6A, 0x7A}, IDEC);
  put(t, {0x0C, 0x4C, 0x5C, 0x6C, 0x7C}, IINC);
  put(t, {0x0D, 0x4D, 0x5D, 0x6D, 0x7D}, itst);
  put(t, {0x0F, 0x4F, 0x5F, 0x6F, 0x7F}, ICLR);
  put(t, {0x0E, 0x6E, 0x7E}, IJMP);
  put(t, {0x19}, IDAA);
  put(t, {0x1A}, IORCC);
  put(t, {0x1C}, iANDCC);
  put(t, {0x1D}, iSEX);
  put(t, {mc6809::kExg, mc6809::kTfr}, IEXG);
  for (int code = 0x20; code <= 0x2F; ++code) t[code] = IBRA;
  put(t, {0x8D}, IBRA);
  put(t, {0x16, 0x17}, ILBRA);  // LBRA LBSR
  put(t, {0x30, 0x31, 0x32, 0x33}, iLEA);
  put(t, {mc6809::kPshs}, IPSHS);
  put(t, {mc6809::kPuls}, IPULS);
  put(t, {mc6809::kPshu}, IPSHU);
  put(t, {mc6809::kPulu}, IPULU);
  put(t, {kRTS}, IRTS);
  put(t, {0x3A}, IABX);
  put(t, {kRTI}, IRTI);
  put(t, {kCWAI}, ICWAI);
  put(t, {0x3D}, iMul);
  put(t, {0x80, 0x90, 0xA0, 0xB0, 0xC0, 0xD0, 0xE0, 0xF0}, ISUB);
  put(t, {0x81, 0x91, 0xA1, 0xB1, 0xC1, 0xD1, 0xE1, 0xF1}, iCMP);
  put(t, {0x82, 0x92, 0xA2, 0xB2, 0xC2, 0xD2, 0xE2, 0xF2}, ISBC);
  put(t, {0x83, 0x93, 0xA3, 0xB3}, ISUBD);
  put(t, {0x84, 0x94, 0xA4, 0xB4, 0xC4, 0xD4, 0xE4, 0xF4}, IAND);
  put(t, {0x85, 0x95, 0xA5, 0xB5, 0xC5, 0xD5, 0xE5, 0xF5}, IBIT);
  put(t, {0x86, 0x96, 0xA6, 0xB6, 0xC6, 0xD6, 0xE6, 0xF6}, ILDA);
  put(t, {0x88, 0x98, 0xA8, 0xB8, 0xC8, 0xD8, 0xE8, 0xF8}, IEOR);
  put(t, {0x89, 0x99, 0xA9, 0xB9, 0xC9, 0xD9, 0xE9, 0xF9}, IADC);
  put(t, {0x8A, 0x9A, 0xAA, 0xBA, 0xCA, 0xDA, 0xEA, 0xFA}, IOR);
  put(t, {0x8B, 0x9B, 0xAB, 0xBB, 0xCB, 0xDB, 0xEB, 0xFB}, IADD);
  put(t, {0x8C, 0x9C, 0xAC, 0xBC}, ICMPX);
  put(t, {0x8E, 0x9E, 0xAE, 0xBE, 0xCC, 0xDC, 0xEC, 0xFC, 0xCE, 0xDE, 0xEE, 0xFE}, ILDD);  // LDX LDD LDU
  put(t, {0x97, 0xA7, 0xB7, 0xD7, 0xE7, 0xF7}, ISTA);
  put(t, {0x9D, 0xAD, 0xBD}, IJSR);
  put(t, {0x9F, 0xAF, 0xBF, 0xDF, 0xEF, 0xFF}, ISTU);  // STX STU
  put(t, {0xC3, 0xD3, 0xE3, 0xF3}, IADDD);
  put(t, {0xDD, 0xED, 0xFD}, ISTD);
  return t;
}

constexpr Table page2() {
  Table t{};
  put(t, {0x83, 0x93, 0xA3, 0xB3, 0x8C, 0x9C, 0xAC, 0xBC}, iCMPD);        // CMPD CMPY
  put(t, {0x8E, 0x9E, 0xAE, 0xBE, 0xCE, 0xDE, 0xEE, 0xFE}, ILDS);        // LDY LDS
  put(t, {0x9F, 0xAF, 0xBF, 0xDF, 0xEF, 0xFF}, ISTS);                    // STY STS
  for (int code = 0x21; code <= 0x2F; ++code) t[code] = ILBRA;           // LBRN..LBLE
  return t;
}

constexpr Table page3() {
  Table t{};
  put(t, {0x83, 0x93, 0xA3, 0xB3, 0x8C, 0x9C, 0xAC, 0xBC}, iCMPS);        // CMPU CMPS
  return t;
}

constexpr Table kPage1 = page1(), kPage2Table = page2(), kPage3Table = page3();

bool isPagePrefix(uint8_t byte) { return byte == kPage2 || byte == kPage3; }

const Table& tableOf(uint8_t firstByte) {
  switch (firstByte) {
    case kPage2: return kPage2Table;
    case kPage3: return kPage3Table;
    default: return kPage1;
  }
}

// SWI and END share $3F and keep the program counter on their line: SWI
// costs one cycle a step, END none and ends the program.
uint8_t swiOrEnd(Machine& m, const TInstr& line) {
  m.run.ExecErreur = 0;
  if (!line.isEnd) return 1;
  m.run.EndPrg = true;
  return 0;
}

}  // namespace

// 64 bits: even at full speed the counter would take centuries to wrap.
void countCycles(Machine& m, uint8_t cycles) {
  m.run.CmptCycle += cycles;
}

std::string ErrMsg(uint8_t code) {
  struct Text { SimError code; const char* text; };
  static constexpr Text kMessages[] = {
      {kWriteRefused, "On ne peut rien écrire à cet endroit"},
      {kUnmappedRead, "Cette adresse ne correspond pas à un espace mémoire occupé"},
      {kRomWrite, "Tentative d'écriture dans une mémoire morte"},
      {kBranchRefused, "Adresse de branchement inexistante"},
      {kJumpRefused, "Adresse de saut inexistante"},
      {kNoLineAtPC, "L'adresse du compteur de programme ne correspond à aucune ligne de programme."},
      {kAddressRefused, "Vous ne pouvez rien écrire à cette adresse"},
      {kBranchTooFar, "Le branchement demandé est supérieur à 127 ou inférieur à -128. Utiliser plutot une instruction de saut"},
  };
  for (const Text& message : kMessages)
    if (message.code == code) return message.text;
  return "";
}

namespace {

const char* entryName(Interrupt which) {
  switch (which) {
    case Interrupt::IRQ: return "IRQ";
    case Interrupt::FIRQ: return "FIRQ";
    case Interrupt::NMI: return "NMI";
    case Interrupt::None: break;
  }
  return "";
}

// "$FC00, ligne 31 : STA $FC00": the address at fault, then what raised it.
// Where the pending error arose: the interrupt entry, or the line and its
// instruction; empty when neither is known.
std::string errorSource(const Machine& m) {
  const ErrorPlace& place = m.run.errorPlace;
  if (place.entry != Interrupt::None) return std::string("entrée d'interruption ") + entryName(place.entry);
  if (place.line >= 0 && size_t(place.line) < m.program.ListeInstr.size()) {
    const TInstr& line = m.program.ListeInstr[size_t(place.line)];
    return "ligne " + std::to_string(line.Ligne) + " : " + line.Instruction;
  }
  return {};
}

std::string errorAddress(const Machine& m) { return "$" + Hex(m.run.errorPlace.address, 4); }

std::string placeText(const Machine& m) {
  const std::string source = errorSource(m);
  return errorAddress(m) + (source.empty() ? "" : ", " + source);
}

// A push from a pointer left at $0000: where to load it instead.
std::string unloadedStackAdvice(const Machine& m, char pointer) {
  const uint32_t top = m.config.RAMBaseAdress + m.config.ramSize();
  return std::string(". Le pointeur de pile ") + pointer + " n'a pas été chargé : commencez le programme par LD" +
         pointer + " #$" + Hex(uint16_t(top), 4) + " (la pile descend depuis le haut de la RAM)";
}

// What the place of the error tells the student to change, after its text.
std::string advice(const Machine& m) {
  const ErrorPlace& place = m.run.errorPlace;
  if (place.unloadedStack) return unloadedStackAdvice(m, place.unloadedStack);
  if (place.returned)
    return ". Le retour a dépilé une adresse hors du programme : la pile est sans doute déséquilibrée (un "
           "empilement sans son dépilement avant le retour, ou un retour sans appel)";
  return {};
}

}  // namespace

std::string ErrorMessage(const Machine& m) {
  std::string text = ErrMsg(m.run.ExecErreur);
  if (text.empty()) return text;
  const std::string then = advice(m);
  // The advice ends the sentence the place is in.
  if (!then.empty() && text.back() == '.') text.pop_back();
  return text + " (" + placeText(m) + ")" + then;
}

std::string ErrorFeedback(const Machine& m) {
  std::string text = ErrMsg(m.run.ExecErreur);
  if (text.empty()) return text;
  if (text.back() == '.') text.pop_back();
  text.front() = char(std::tolower(static_cast<unsigned char>(text.front())));
  const std::string address = errorAddress(m);
  std::string where = errorSource(m);
  if (where.empty()) where = "PC = " + address;
  if (where.find(address) == std::string::npos) text += " (" + address + ")";
  return where + " : " + text + advice(m);
}

void AfficheErreurMsg(Machine& m) {
  if (const std::string text = ErrorMessage(m); !text.empty()) m.ui().message(MessageKind::Error, text, kHelpSimulationErrors);
}

Op decodeInstruction(const TInstr& line, uint16_t pc) {
  const size_t opcodeAt = isPagePrefix(line.bytes[0]) ? 1 : 0;
  return {line.bytes[opcodeAt], line.bytes.data() + opcodeAt + 1, uint16_t(pc + line.Taille), line};
}

void ChercheInstrCourante(Machine& m) {
  const int32_t index = m.regs.Reg_PC_Num < m.program.lineAtAddress.size() ? m.program.lineAtAddress[m.regs.Reg_PC_Num] : -1;
  if (index >= 0) m.run.currentLineIndex = index;
  else m.raiseError(kNoLineAtPC, m.regs.Reg_PC_Num, -1);
  m.ui().currentLineChanged(index);
  m.ui().registersChanged();
}

namespace {

// RTS, RTI, PULS PC and PULU PC (page 1): the program counter comes from a stack.
bool isReturn(const Op& op) {
  const bool pull = op.code == mc6809::kPuls || op.code == mc6809::kPulu;
  return op.code == kRTS || op.code == kRTI || (pull && (op.operand[0] & mc6809::kListPC));
}

// A return to where no line lies found no return address on the stack (it
// was not balanced): the error names the returning line, which the search
// for the next line could not.
void checkReturn(Machine& m, const Op& op) {
  const std::vector<int32_t>& lines = m.program.lineAtAddress;
  const uint16_t pc = m.regs.Reg_PC_Num;
  if (m.run.ExecErreur != 0 || !isReturn(op) || (pc < lines.size() && lines[pc] >= 0)) return;
  m.raiseError(kNoLineAtPC, pc, m.run.currentLineIndex);
  m.run.errorPlace.returned = true;
}

}  // namespace

void UnPas(Machine& m) {
  if (m.config.piaIrqLevel && enterRequestedInterrupt(m)) return;
  const TInstr* current = m.currentLine();
  if (!current) {  // no line was ever found at the program counter
    m.raiseError(kNoLineAtPC, m.regs.Reg_PC_Num, -1);
    return;
  }
  const TInstr& line = *current;
  m.run.ExecErreur = 0;
  if (m.regs.Reg_PC_Num == m.run.BreakAdress && m.run.BreakAdress != 0) m.run.breakpointCycle = m.run.CmptCycle;
  // A run nobody can undo (its history turned off) records nothing, not
  // even the last change, which only the windows show.
  const bool recording = m.run.ListeUndo.recording();
  StateBefore before;
  if (recording) beginRecord(m, before);

  const bool prefixed = isPagePrefix(line.bytes[0]);
  const Op op = decodeInstruction(line, m.regs.Reg_PC_Num);
  uint8_t cycles = line.nbCycle;

  if (!prefixed && op.code == kCWAI) {
    // The first step stacks the state; the next ones wait on the line.
    if (!m.run.CWait) ICWAI(m, op);
    m.run.CWait = true;
  } else {
    if (!prefixed && op.code == kSWI) {
      cycles = swiOrEnd(m, line);
    } else {
      m.regs.Reg_PC_Num = op.next;  // before the handler, which may jump
      if (const Handler handler = tableOf(line.bytes[0])[op.code]) handler(m, op);
      if (!prefixed) checkReturn(m, op);
    }
    m.run.CWait = false;
  }

  countCycles(m, cycles);
  if (recording) commitRecord(m, before);
  if (m.config.piaIrqLevel) enterRequestedInterrupt(m);
}

}  // namespace etabli
