// The records held in the machine's lists.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

namespace etabli {

// What a line of the program list is.
enum class LineKind : uint8_t {
  NoCode,     // comment, origin or constant
  Code,       // an instruction placed at `address`
  Label,      // `address` is the label's: the next code line's
  Erroneous,  // neither address nor code
};

// Whether a branch to a label has its displacement byte.
enum class BranchMark : uint8_t {
  None,        // a displacement byte, given or resolved
  Unresolved,  // the label is not known (yet): the byte is missing
  OutOfRange,  // the displacement did not fit in a signed byte
};

// Why a line is wrong, in French, or nothing for a right line. Few lines
// are wrong: the text is held apart, so that a right line carries a null
// pointer, which costs nothing to move.
class ErrorReason {
 public:
  ErrorReason() = default;
  // Implicit: a reason is made from its text (an empty text is no reason).
  ErrorReason(std::string text) {
    if (!text.empty()) text_ = std::make_unique<const std::string>(std::move(text));
  }
  ErrorReason(const ErrorReason& other) : ErrorReason(other.text()) {}
  ErrorReason& operator=(const ErrorReason& other) { return *this = ErrorReason(other); }
  ErrorReason(ErrorReason&&) noexcept = default;
  ErrorReason& operator=(ErrorReason&&) noexcept = default;

  bool empty() const { return text_ == nullptr; }
  const std::string& text() const {
    static const std::string kNone;
    return text_ ? *text_ : kNone;
  }

 private:
  std::unique_ptr<const std::string> text_;
};

// One analysed source line: what the listing shows and the simulator runs.
struct TInstr {
  std::string Instruction;  // shown text, at most 40 characters
  uint8_t Taille = 0;       // size in bytes
  uint8_t Mode = 0;         // addressing mode (0..8, 9 = no valid mode)
  uint8_t nbCycle = 0;
  std::string Etiquette;    // a branch's target label, whole (Instruction may be cut)
  ErrorReason Raison;       // why the line is wrong; none when it is right
  int32_t Ligne = 0;        // line of the source, from 1

  LineKind kind = LineKind::NoCode;
  uint16_t address = 0;
  std::array<uint8_t, 5> bytes{};  // the machine code, page prefix first
  uint8_t nbBytes = 0;             // number of valid entries in `bytes`
  BranchMark mark = BranchMark::None;
  bool isEnd = false;              // the END line

  bool isCode() const { return kind == LineKind::Code; }
  void addByte(uint8_t b) { bytes[nbBytes++] = b; }
};

// One label.
struct TEtiq {
  std::string Nom;  // upper case, compared whole
  uint16_t Adresse = 0;
};

// One byte of initial memory given by a DB directive.
struct TRAM {
  uint16_t Adresse = 0;
  uint8_t octet = 0;
};

// One cell of the memo window: a RAM cell as it was before the first write
// of an instruction.
struct MemoCell {
  bool used = false;  // false where the window lies outside the RAM
  uint16_t adresse = 0;
  uint8_t octet = 0;
};
using MemoWindow = std::array<MemoCell, 13>;

// The six registers of the PIA and the levels of its control lines.
struct PiaState {
  uint8_t ORANum = 0, ORBNum = 0, DDRANum = 0, DDRBNum = 0, CRANum = 0, CRBNum = 0;
  bool CA2 = false, CB2 = false;          // LED lit = line high
  bool CA1Down = false, CB1Down = false;  // push buttons held down
};

// One reverse-execution snapshot: the state before an instruction and the
// RAM cells that it overwrote.
struct TUndo {
  uint16_t PC = 0, S = 0, U = 0, X = 0, Y = 0;
  uint8_t A = 0, B = 0, DP = 0, CC = 0;
  int32_t cycle = 0;
  MemoWindow RAM{};
  uint8_t ORA = 0, ORB = 0, DDRA = 0, DDRB = 0, CRA = 0, CRB = 0;
  bool CWait = false;
};

// The last snapshots, oldest first, at most kCapacity: a ring so that the
// step never moves memory.
class UndoHistory {
 public:
  static constexpr int kCapacity = 10;
  void clear() { first_ = count_ = 0; }
  int size() const { return count_; }
  // Appends a snapshot for the caller to fill in place (the step records
  // into it without copying), dropping the oldest when full.
  TUndo& append() {
    if (count_ < kCapacity) return items_[(first_ + count_++) % kCapacity];
    TUndo& slot = items_[first_];
    first_ = (first_ + 1) % kCapacity;
    return slot;
  }
  // Removes and returns the newest snapshot; the caller checks size() first.
  TUndo pop() { --count_; return items_[(first_ + count_) % kCapacity]; }
  const TUndo& at(int i) const { return items_[(first_ + i) % kCapacity]; }

 private:
  std::array<TUndo, kCapacity> items_{};
  int first_ = 0, count_ = 0;
};

}  // namespace etabli
