/*
 * Generates the HTML help pages of the instruction set from the assembler's mnemonic table and a
 * parsed notes file. parseNotes turns the notes text into InstructionNote records.
 * instructionPages indexes those records by mnemonic, then builds one contents page grouped by
 * family plus one page per mnemonic of the table, each filled into a template through "{{key}}"
 * placeholders. Table rows give the addressing modes, opcodes, sizes and cycle counts; notes give
 * the family, effect, flags and example. A mnemonic without a note still gets a page, with empty
 * text and "?" flags.
 */
#include "help/instruction_pages.h"

#include <algorithm>
#include <cctype>
#include <map>

#include "assembler/instruction_table.h"
#include "machine/conversions.h"
#include "machine/mc6809.h"

namespace etabli {
namespace {

// How an instruction page shows each addressing mode (indexed by
// AddressingMode).
struct ModeFacts {
  const char* name;
  const char* anchor;     // its section of modes.html
  const char* operand;    // how the source writes it
  uint8_t operandBytes;   // after the opcode; for the indexed mode, the fewest
};
constexpr ModeFacts kModes[] = {
    {"Inhérent", "inherent", "", 0},
    {"Relatif", "relatif", "étiquette ou $hh", 1},
    {"Immédiat 8 bits", "immediat", "#$hh ou #%bbbbbbbb", 1},
    {"Direct", "direct", "$hh", 1},
    {"Indexé", "indexe", ",X  $hh,Y  B,U  ,S+  [,X++]…", 1},
    {"Étendu", "etendu", "$hhhh", 2},
    {"Étendu indirect", "etendu_indirect", "[$hhhh]", 3},
    {"Immédiat 16 bits", "immediat", "#$hhhh", 2},
    {"Registres", "registres", "", 1},
    {"Relatif long", "relatif_long", "étiquette ou $hhhh", 2},
};
// kModes is indexed by a row's Mode, so it needs exactly one row for each mode before ModeNone, in
// the enum's order.
static_assert(std::size(kModes) == ModeNone);

// --- Text helpers ------------------------------------------------------------

std::string replacedAll(std::string text, std::string_view from, std::string_view to) {
  // The search resumes after the inserted text, so a replacement that contains the searched text
  // is not replaced again and cannot loop.
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

std::vector<std::string_view> split(std::string_view text, std::string_view separator) {
  std::vector<std::string_view> parts;
  // Each part is a view into the text; n separators give n + 1 parts, and empty text gives one
  // empty part.
  for (size_t at = text.find(separator); at != std::string_view::npos; at = text.find(separator)) {
    parts.push_back(text.substr(0, at));
    text.remove_prefix(at + separator.size());
  }
  parts.push_back(text);
  return parts;
}

// The letters of U+00C0..U+00FF without their accent, lower case; "_" for
// the others.
constexpr std::string_view kLatin1Letters = "aaaaaa_ceeeeiiii_nooooo__uuuuy__aaaaaa_ceeeeiiii_nooooo__uuuuy_y";

// An anchor name made of the family's name, in ASCII: "Décalages et
// rotations" -> "decalages_et_rotations".
std::string anchorOf(std::string_view family) {
  constexpr unsigned char kLatin1Lead = 0xC3;  // U+00C0..U+00FF in UTF-8
  std::string anchor;
  for (size_t i = 0; i < family.size(); ++i) {
    const auto c = static_cast<unsigned char>(family[i]);
    const bool continuation = (c & 0xC0) == 0x80;
    if (c < 0x80 && std::isalnum(c)) anchor += char(std::tolower(c));
    else if (c == kLatin1Lead && i + 1 < family.size()) anchor += kLatin1Letters[family[++i] & 0x3F];
    else if (!continuation) anchor += '_';  // one mark for each other character
  }
  return anchor;
}

std::string firstSentence(const std::string& text) {
  // Cuts after the first period that is followed by a space; a text without one is kept whole.
  const size_t end = text.find(". ");
  return end == std::string::npos ? text : text.substr(0, end + 1);
}

// --- The instruction table, mnemonic by mnemonic -----------------------------

std::string opcodeText(uint16_t code) {
  const auto byte = [](unsigned b) { return std::string("$").append(Hex(int32_t(b), 2)); };
  // A two-byte opcode is shown as its page prefix and second byte: 0x1083 gives "$10 $83".
  return opcodeLength(code) == 2 ? byte(code >> 8) + " " + byte(code & 0xFF) : byte(code);
}

// PSHS, PULS, PSHU, PULU: a register list, one more cycle per byte moved.
bool isRegisterList(const TMnem& row) {
  // EXG and TFR share the register mode but take two registers, so they are not lists.
  return row.Mode == ModeRegisters && row.Code != mc6809::kExg && row.Code != mc6809::kTfr;
}

std::string operandForm(const TMnem& row) {
  // A jump in extended mode also takes a label, which the generic "$hhhh" form does not say.
  if (row.Kind == KindJump && row.Mode == ModeExtended) return "$hhhh ou étiquette";
  if (row.Mode != ModeRegisters) return kModes[row.Mode].operand;
  return isRegisterList(row) ? "liste : A,B,X…" : "R1,R2";
}

// LBcc: a long branch with the page prefix that may branch (LBRN never does)
// counts one cycle more when it does.
bool costsMoreWhenTaken(const TMnem& row) {
  return row.Mode == ModeLongRelative && opcodeLength(row.Code) == 2 && row.Instr != "LBRN";
}

// "+" marks a count that the operand makes larger, "(6)" the count of a
// taken LBcc.
std::string modeRow(const TMnem& row) {
  const ModeFacts& mode = kModes[row.Mode];
  const bool indexed = row.Mode == ModeIndexed;
  // The size is the opcode's own length plus the mode's operand bytes: a two-byte opcode in long
  // relative mode gives 2 + 2 = 4. Indexed counts are minimums, hence the "+".
  const std::string bytes = std::to_string(opcodeLength(row.Code) + mode.operandBytes) + (indexed ? "+" : "");
  std::string cycles = std::to_string(row.NbCycle) + (indexed || isRegisterList(row) ? "+" : "");
  // A row with NbCycle 5 shows "5 (6)", the second count being the taken branch.
  if (costsMoreWhenTaken(row)) cycles += " (" + std::to_string(row.NbCycle + 1) + ")";
  // Forms apart by two blanks stay so in HTML.
  const std::string operand = replacedAll(htmlEscaped(operandForm(row)), "  ", "&nbsp; ");
  return "<tr><td><a href=\"modes.html#" + std::string(mode.anchor) + "\">" + mode.name + "</a></td><td><code>" +
         operand + "</code></td><td>" + opcodeText(row.Code) + "</td><td>" + bytes + "</td><td>" + cycles +
         "</td></tr>\n";
}

// Remarks the rows call for: the indexed post-byte, a register list, the
// extended indirect post-byte, a page prefix, a taken LBcc, a jump to a label.
std::string modeRemarks(const std::vector<const TMnem*>& rows) {
  // Each remark appears once per page, however many rows call for it.
  const auto any = [&](auto test) { return std::any_of(rows.begin(), rows.end(), test); };
  std::string remarks;
  if (any([](const TMnem* r) { return r->Mode == ModeIndexed; }))
    remarks += "<li><b>+</b> : en mode indexé, le post-octet et ses octets de décalage "
               "ajoutent des octets et des cycles selon la forme choisie (voir "
               "<a href=\"modes.html#indexe\">l'adressage indexé</a>).</li>\n";
  if (any([](const TMnem* r) { return isRegisterList(*r); }))
    remarks += "<li><b>+</b> : chaque octet empilé ou dépilé ajoute un cycle (voir "
               "<a href=\"modes.html#registres\">les listes de registres</a>).</li>\n";
  if (any([](const TMnem* r) { return r->Mode == ModeExtendedIndirect; }))
    remarks += "<li>En mode étendu indirect, le code opération est celui du mode indexé, "
               "suivi du post-octet $9F et de l'adresse.</li>\n";
  if (any([](const TMnem* r) { return opcodeLength(r->Code) == 2; }))
    remarks += "<li>Le code opération commence par l'octet de page ($10 ou $11) : il "
               "compte dans la taille de l'instruction.</li>\n";
  if (any([](const TMnem* r) { return costsMoreWhenTaken(*r); }))
    remarks += "<li><b>(6)</b> : quand il branche, le branchement compte un cycle de plus. Le listing "
               "donne le compte sans branchement ; le compteur de cycles ajoute le cycle quand le "
               "branchement est pris.</li>\n";
  if (any([](const TMnem* r) { return r->Kind == KindJump && r->Mode == ModeExtended; }))
    remarks += "<li>En mode étendu, l'opérande peut être une <a href=\"syntaxe.html#etiquettes\">étiquette</a>, "
               "placée avant ou après : l'assembleur écrit son adresse.</li>\n";
  // A page whose rows need no remark gets no list at all, rather than an empty one.
  return remarks.empty() ? std::string() : "<ul class=\"remarques\">\n" + remarks + "</ul>\n";
}

std::string flagCells(const InstructionNote* note) {
  std::string cells;
  // Five cells, one per flag field of the note; without a note, every cell shows "?".
  for (size_t i = 0; i < 5; ++i) cells += "<td>" + (note ? htmlEscaped(note->flags[i]) : "?") + "</td>";
  return cells;
}

// --- Notes -------------------------------------------------------------------

// An example reads as a source: instructions indented, labels and constant
// definitions at the margin.
std::string sourceLayout(std::string_view example) {
  constexpr size_t kIndent = 8;
  std::string layout;
  // Lines are separated by the two characters backslash and n, as the one-line notes field writes
  // them, not by real line breaks.
  const std::vector<std::string_view> lines = split(example, "\\n");
  for (size_t i = 0; i < lines.size(); ++i) {
    // A line ending in ":" is taken as a label and one holding " EQU " as a constant definition;
    // all other lines are indented eight spaces.
    const bool atMargin = lines[i].ends_with(':') || lines[i].find(" EQU ") != std::string_view::npos;
    if (i > 0) layout += '\n';
    if (!atMargin) layout.append(kIndent, ' ');
    layout += lines[i];
  }
  return layout;
}

// --- Pages -------------------------------------------------------------------

using NoteIndex = std::map<std::string, const InstructionNote*, std::less<>>;

std::string instructionSetPage(const std::vector<InstructionNote>& notes, const std::string& pageTemplate) {
  std::string families, family;
  for (const InstructionNote& note : notes) {
    // A family heading opens whenever the family differs from the previous note's, so notes are
    // expected to be grouped by family in the file; the closing tag of the previous table is
    // written first.
    if (note.family != family) {
      if (!family.empty()) families += "</table>\n";
      family = note.family;
      families += "<h2 id=\"" + anchorOf(family) + "\">" + htmlEscaped(family) +
                  "</h2>\n<table class=\"liste\" width=\"100%\">\n";
    }
    families += "<tr><td class=\"mnemonique\" width=\"64\"><a href=\"" + instructionPageName(note.mnemonic) + "\">" +
                note.mnemonic + "</a></td><td>" + htmlEscaped(firstSentence(note.effect)) + "</td></tr>\n";
  }
  if (!family.empty()) families += "</table>\n";
  std::vector<std::string> sorted = tableMnemonics();
  std::sort(sorted.begin(), sorted.end());
  std::string index;
  // The index lists every table mnemonic alphabetically, with or without a note; trimming drops
  // the final space.
  for (const std::string& mnemonic : sorted) index += "<a href=\"" + instructionPageName(mnemonic) + "\">" + mnemonic + "</a> ";
  return filledTemplate(pageTemplate, {{"index", std::string(trimmed(index))}, {"familles", families}});
}

std::string instructionPage(const std::string& pageTemplate, const std::string& mnemonic, const NoteIndex& notes) {
  std::vector<const TMnem*> rows;
  std::string modes;
  // Every table row with this mnemonic adds one mode row, in table order.
  for (const TMnem& row : Mnem)
    if (row.Instr == mnemonic) {
      rows.push_back(&row);
      modes += modeRow(row);
    }
  const auto found = notes.find(mnemonic);
  const InstructionNote* note = found == notes.end() ? nullptr : found->second;
  const std::string family = note ? note->family : std::string();
  return filledTemplate(pageTemplate, {{"mnemonique", mnemonic},
                                       {"famille", htmlEscaped(family)},
                                       {"ancre_famille", anchorOf(family)},
                                       {"effet", note ? htmlEscaped(note->effect) : std::string()},
                                       {"modes", modes},
                                       {"remarques", modeRemarks(rows)},
                                       {"drapeaux", flagCells(note)},
                                       {"exemple", note ? htmlEscaped(note->example) : std::string()}});
}

}  // namespace

std::vector<InstructionNote> parseNotes(std::string_view text) {
  constexpr size_t kFields = 9;
  std::vector<InstructionNote> notes;
  for (const std::string_view line : split(text, "\n")) {
    const std::string row(trimmed(line));
    if (row.empty() || row.starts_with('#')) continue;
    const std::vector<std::string_view> f = split(row, "|");
    // A line without exactly nine "|"-separated fields is skipped silently; the fields are
    // mnemonic, family, the five flags in fields 2..6, effect and example.
    if (f.size() != kFields) continue;
    InstructionNote note;
    note.mnemonic = trimmed(f[0]);
    note.family = trimmed(f[1]);
    for (size_t i = 0; i < note.flags.size(); ++i) note.flags[i] = trimmed(f[2 + i]);
    note.effect = trimmed(f[7]);
    note.example = sourceLayout(trimmed(f[8]));
    notes.push_back(std::move(note));
  }
  return notes;
}

std::vector<std::string> tableMnemonics() {
  std::vector<std::string> names;
  for (const TMnem& row : Mnem)
    if (names.empty() || names.back() != row.Instr) names.emplace_back(row.Instr);
  return names;
}

std::string instructionPageName(std::string_view mnemonic) { return std::string(mnemonic) + ".html"; }

std::vector<HelpPageText> instructionPages(const std::vector<InstructionNote>& notes,
                                           const InstructionTemplates& templates) {
  NoteIndex noteOf;
  for (const InstructionNote& note : notes) noteOf[note.mnemonic] = &note;  // the last note of a mnemonic counts
  // The contents page comes first, then one page per table mnemonic; noteOf points into notes,
  // which outlives every use here.
  std::vector<HelpPageText> pages{{kInstructionSetPage, instructionSetPage(notes, templates.instructionSet)}};
  for (const std::string& mnemonic : tableMnemonics())
    pages.push_back({instructionPageName(mnemonic), instructionPage(templates.instruction, mnemonic, noteOf)});
  return pages;
}

std::string filledTemplate(std::string text, std::initializer_list<std::pair<std::string_view, std::string>> values) {
  // Keys are replaced in the order given, each "{{key}}" everywhere in the text; a placeholder
  // with no value stays as written.
  for (const auto& [key, value] : values) text = replacedAll(std::move(text), "{{" + std::string(key) + "}}", value);
  return text;
}

std::string htmlEscaped(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    // Only these four characters are replaced; every other byte, including those of UTF-8
    // sequences, passes through unchanged.
    switch (c) {
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '&': out += "&amp;"; break;
      case '"': out += "&quot;"; break;
      default: out += c;
    }
  }
  return out;
}

}  // namespace etabli
