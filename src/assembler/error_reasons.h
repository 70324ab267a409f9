// Why a line of the program is wrong: the French sentences the analysis
// attaches to a line where it finds the error. Each starts with the text the
// student has to change, then " : " and what is wrong with it, with an
// example of what is accepted when one helps.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "machine/machine.h"

namespace etabli {

// What an encoder made of an operand: its value, or why it has none. The
// reason is empty when nothing more precise can be said than that the
// operand is not of the encoder's kind; the decoder then gives its own.
template <class T>
class Outcome {
 public:
  Outcome(T value) : value_(std::move(value)) {}  // implicit, as std::optional's
  static Outcome rejected(ErrorReason reason) {
    Outcome o;
    o.reason_ = std::move(reason);
    return o;
  }

  bool has_value() const { return value_.has_value(); }
  explicit operator bool() const { return has_value(); }
  const T& operator*() const { return *value_; }
  const T* operator->() const { return &*value_; }
  const ErrorReason& reason() const { return reason_; }

 private:
  Outcome() = default;
  std::optional<T> value_;
  ErrorReason reason_;
};

namespace reasons {

// --- Mnemonics and addressing modes (`first`: the mnemonic's first row) ------

// With the table's closest mnemonic when one is near.
std::string unknownMnemonic(std::string_view word);
// The closest mnemonic of the table, empty when none is near: one edit
// away (an inserted, removed, changed or swapped letter), two for a word of
// five letters or more. Among the nearest, one the word holds with letters
// added, then one with the word's first letter, then the first in the table.
std::string_view closestMnemonic(std::string_view word);
std::string noOperandAllowed(std::string_view operand, std::string_view mnemonic);
std::string missingOperand(int first);
std::string missingBranchTarget(std::string_view mnemonic);
std::string modeUnavailable(std::string_view operand, int first, AddressingMode mode);
// An operand that fits none of the mnemonic's modes.
std::string operandNotUnderstood(std::string_view operand, int first);
// Text before the character (`marker`) the operand's mode starts with.
std::string textBeforeMarker(std::string_view operand, size_t marker);
std::string noIndirectForm(std::string_view operand, std::string_view instead);

// --- Numbers -------------------------------------------------------------------

// The decimal number at [at, end) of `text`; the example shows it in
// hexadecimal with at least `digits` digits.
std::string decimalNumber(std::string_view text, size_t at, size_t end, int digits);
// The "$" at `at` of `text` and the digits up to `end`: a character that is
// not a hexadecimal digit, or a count other than 2 or 4 digits. Empty when
// neither is wrong, or when the first wrong character is no letter or digit.
std::string hexNumber(std::string_view text, size_t at, size_t end);
// "[$hh]": an indirect address has four digits.
std::string indirectAddressDigits(std::string_view operand, uint32_t value);
// An immediate value for a mnemonic whose immediate value has `bits` bits:
// too large, or written with another number of digits.
std::string immediateValue(std::string_view operand, std::string_view mnemonic, int bits, uint32_t value);
std::string binaryNumber(std::string_view operand);
// A number written with a sign or in decimal, as other assemblers read it
// ("-1", "10", "-$01", "+$7F"): its value, beyond -$FFFF or $FFFF when it
// has more digits than that. Nothing for any other text, a plain "$hh"
// included, whose faults hexNumber tells.
std::optional<int32_t> signedNumber(std::string_view text);
// An indexed offset (`offset`) written with a sign or in decimal; `accepted`
// is the whole operand as ETABLI reads it, empty when no offset fits.
std::string indexedOffset(std::string_view offset, std::string_view accepted);
// An immediate value (`operand`, from "#") written with a sign or in
// decimal, for a mnemonic whose immediate value has `bits` bits.
std::string immediateNumber(std::string_view operand, std::string_view mnemonic, int bits, int32_t value);

// --- Register operands ------------------------------------------------------------

std::string missingRegisters(std::string_view mnemonic, std::string_view example);
std::string registerPairExpected(std::string_view operand, std::string_view mnemonic);
std::string notARegister(std::string_view operand, std::string_view name);
std::string sameRegisterTwice(std::string_view operand);
std::string registerWidths(std::string_view operand, std::string_view narrow, std::string_view wide);
std::string emptyRegisterName(std::string_view operand);
std::string ownStackInList(std::string_view operand, std::string_view name, std::string_view mnemonic);

// --- Labels and branches ------------------------------------------------------------

std::string duplicateLabel(std::string_view name);
std::string labelNotAlone(std::string_view statement);
std::string undefinedLabel(std::string_view name);
// A short branch of `displacement` bytes from the next instruction to
// `label`: the advice names the long branch, and for BRA and BSR the jump too.
std::string branchTooFar(int displacement, std::string_view mnemonic, std::string_view label);
// A branch whose operand is an address ("BRA $F000"), not a label.
std::string branchToAddress(std::string_view operand, std::string_view mnemonic);

// --- Other assemblers' syntax ----------------------------------------------------------

// "ICI NOP": a label written without its colon, before `statement`.
std::string labelWithoutColon(std::string_view label, std::string_view statement);
// A word alone on its line that is no mnemonic and near none: most likely
// a label without its colon.
std::string lonelyWord(std::string_view word);
// RMB, FCB, FDB, FCC or DB as a statement; `label` is the name written
// before it, if any. The examples use the RAM's first address.
std::string dataDirective(std::string_view directive, std::string_view label, uint16_t ramStart);
// An instruction of the MC6809 that ETABLI's set leaves out.
std::string absentInstruction(std::string_view mnemonic);

// --- Constants ---------------------------------------------------------------------

// The substitutions of the program's constants would write more than
// `limit` bytes of text by the end of `line`, which is left as typed.
std::string substitutionTooLong(std::string_view line, long limit);

// --- Places in memory ----------------------------------------------------------------

// Code that would cover the reset vector at $FFFE-$FFFF.
std::string codeReachesResetVector(std::string_view what);
std::string originForm(std::string_view operand, uint16_t romStart);
std::string originOutsideRom(std::string_view operand, uint16_t romStart, uint16_t last);
std::string dataOutsideMemory(uint16_t address, const MemoryConfig& config);

}  // namespace reasons
}  // namespace etabli
