// The records held in the machine's lists.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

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

// Addressing modes, as the instruction table (TMnem::Mode) and the analysed
// lines (TInstr::Mode) hold them.
enum AddressingMode : uint8_t {
  ModeInherent = 0,          // no operand
  ModeRelative = 1,          // short branch: label or $hh
  ModeImmediate8 = 2,        // #$hh or #%bbbbbbbb
  ModeDirect = 3,            // $hh
  ModeIndexed = 4,           // ,X  $10,Y  [D,U]...
  ModeExtended = 5,          // $hhhh
  ModeExtendedIndirect = 6,  // [$hhhh]
  ModeImmediate16 = 7,       // #$hhhh
  ModeRegisters = 8,         // register pair or register list
  ModeLongRelative = 9,      // long branch: label or $hhhh
  ModeNone = 10,             // the line has no valid mode
};

// One analysed source line: what the listing shows and the simulator runs.
struct TInstr {
  std::string Instruction;  // shown text, at most 40 characters
  uint8_t Taille = 0;       // size in bytes
  AddressingMode Mode = ModeInherent;
  uint8_t nbCycle = 0;
  std::string Etiquette;    // a branch's target label, whole (Instruction may be cut)
  ErrorReason reason;       // why the line is wrong; none when it is right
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

// A RAM cell and its byte before a write.
struct RamCell {
  uint16_t address = 0;
  uint8_t oldByte = 0;
  bool operator==(const RamCell&) const = default;
};

// The RAM cells one step wrote, in the order written, with their old bytes.
// A step writes at most 12 bytes (a push of every register, an interrupt
// entry); the rest is room to spare.
struct WrittenCells {
  static constexpr size_t kMax = 16;
  std::array<RamCell, kMax> cells{};
  uint8_t count = 0;
  void clear() { count = 0; }
  void add(uint16_t address, uint8_t oldByte) {
    if (count < kMax) cells[count++] = {address, oldByte};
  }
  bool contains(uint16_t address) const {
    for (uint8_t i = 0; i < count; ++i)
      if (cells[i].address == address) return true;
    return false;
  }
};

// The six registers of the PIA.
struct PiaRegisters {
  uint8_t ORANum = 0, ORBNum = 0, DDRANum = 0, DDRBNum = 0, CRANum = 0, CRBNum = 0;
  bool operator==(const PiaRegisters&) const = default;
};

// The PIA's registers and the levels of its control lines.
struct PiaState : PiaRegisters {
  bool CA2 = false, CB2 = false;          // LED lit = line high
  bool CA1Down = false, CB1Down = false;  // push buttons held down
};

// One step of the reverse-execution history (an instruction or an interrupt
// entry): the registers, the cycle counter, the waiting state and the NMI
// line's level before it.
// The RAM cells it wrote and the PIA registers, when it changed them, lie in
// the history's other rings.
struct TUndo {
  static constexpr uint8_t kCWait = 1, kPiaChanged = 2, kNmiLine = 4;
  uint16_t PC = 0, S = 0, U = 0, X = 0, Y = 0;
  uint8_t A = 0, B = 0, DP = 0, CC = 0;
  uint8_t ramCells = 0;  // how many cells of the cell ring are its own
  uint8_t flags = 0;
  int64_t cycle = 0;  // last, so that the record packs into 24 bytes
};
static_assert(sizeof(TUndo) == 24, "a million-step history keeps its size");

// The last steps, oldest first, as compact records in rings allocated once
// (the step never allocates): one record per step, the written cells of all
// steps in one ring, the PIA registers only for the steps that changed them.
// A history of depth 0 is turned off: it holds no ring and records nothing.
class UndoHistory {
 public:
  static constexpr size_t kDefaultSteps = 10;
  UndoHistory() { setCapacity(kDefaultSteps); }
  // Empties the history and makes room for `steps` steps (0: turned off),
  // releasing the room it held beyond.
  void setCapacity(size_t steps);
  size_t capacity() const { return steps_.size(); }
  bool recording() const { return !steps_.empty(); }
  void clear();
  size_t size() const { return count_; }
  // The memory the rings hold, in bytes.
  size_t bytesReserved() const;
  // Appends a step and gives its record, for the caller to fill in with the
  // registers, the cycle counter and the waiting state before it: written in
  // place, a million-step history costs the step no more than a short one.
  // `cells` are the RAM cells the step wrote; `piaBefore` is null when it
  // left the PIA's registers unchanged. The oldest steps are dropped to make
  // room. The history must be recording.
  TUndo& push(const WrittenCells& cells, const PiaRegisters* piaBefore);
  // Removes the newest step, giving its cells (in the order written) and,
  // when its kPiaChanged flag is set, the PIA registers before it. The
  // caller checks size() first.
  TUndo pop(WrittenCells& cells, PiaRegisters& piaBefore);

 private:
  struct PackedCell {  // 3 bytes: a million steps' cells stay compact
    uint8_t addressHigh, addressLow, oldByte;
  };
  void dropOldest();
  void fetchAhead() const;

  std::vector<TUndo> steps_;
  std::unique_ptr<PackedCell[]> cells_;
  size_t cellRoom_ = 0;
  std::vector<PiaRegisters> pias_;
  size_t first_ = 0, count_ = 0;
  size_t cellFirst_ = 0, cellCount_ = 0;
  size_t piaFirst_ = 0, piaCount_ = 0;
};

}  // namespace etabli
