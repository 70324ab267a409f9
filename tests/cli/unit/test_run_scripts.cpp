// The events and expectations files: their statements, their errors, when
// inputs apply and what the expectations find.
#include <gtest/gtest.h>

#include "cli/events.h"
#include "cli/expectations.h"
#include "cli/common.h"
#include "cli/program_run.h"
#include "cli_test_support.h"
#include "machine/memory.h"
#include "settings/settings.h"

namespace etabli::cli {
namespace {

using clitest::linesOf;
using clitest::loadProgram;

// Splits the text into lines and drops comments and blank lines with scriptLines, then parses what
// is left. On a bad line the result is empty and error holds that line's number and the reason.
std::optional<std::vector<TimedInput>> eventsOf(const std::string& text, ScriptError& error) {
  return parseEvents(scriptLines(linesOf(text)), error);
}
// Same path as eventsOf, but the kept lines are parsed as expectations.
std::optional<std::vector<Expectation>> expectationsOf(const std::string& text, ScriptError& error) {
  return parseExpectations(scriptLines(linesOf(text)), error);
}

// A line that starts with "*" or ";" is dropped, and so is a blank one. A ";" later on a line ends
// it, and surrounding blanks and tabs are trimmed. Numbers count from 1 over the lines as given,
// so the fourth line keeps number 4 even though three lines before it were dropped.
TEST(ScriptLines, DropCommentsAndBlankLinesAndKeepLineNumbers) {
  const auto lines = scriptLines({"* titre", "", "  ; note", "pas 1 : IRQ ; le bouton", "\tA = $37  ", "*"});
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].number, 4);
  EXPECT_EQ(lines[0].text, "pas 1 : IRQ");
  EXPECT_EQ(lines[1].number, 5);
  EXPECT_EQ(lines[1].text, "A = $37");
}

// One events line and the single input it must give. The value is 1 for a press and 0 for a
// release or an interrupt; for a port it is the byte written.
struct GoodEvent {
  const char* text;
  TimedInput::Clock clock;
  uint64_t at;
  uint8_t value;
};

TEST(EventsFormat, GoodLines) {
  using C = TimedInput::Clock;
  // Keywords ignore case, and "cycles" stands for "cycle". Blanks around ":" and "=" are optional,
  // and "relache" needs no accent. Numbers may be decimal, $hex or %binary: %10100101 gives $A5,
  // and $10 gives 16.
  const GoodEvent cases[] = {
      {"pas 120 : IRQ", C::Step, 120, 0},
      {"PAS 1:nmi", C::Step, 1, 0},
      {"pas 7 : FIRQ ; commentaire", C::Step, 7, 0},
      {"pas 200 : CA1 appui", C::Step, 200, 1},
      {"pas 210 : CA1 relâche", C::Step, 210, 0},
      {"Pas 3 : cb2 RELACHE", C::Step, 3, 0},
      {"pas 4 : CB1 Appui", C::Step, 4, 1},
      {"cycle 5000 : PA = $0F", C::Cycle, 5000, 0x0F},
      {"cycles 0 : PB=%10100101", C::Cycle, 0, 0xA5},
      {"cycle $10 : PA = 255", C::Cycle, 16, 0xFF},
      // French typography: a non-breaking space before ":" and "=".
      {"pas 120\u00A0: IRQ", C::Step, 120, 0},
      {"cycle 9\u202F: PB\u00A0= $0F", C::Cycle, 9, 0x0F},
  };
  // Each good line must yield exactly one input, carrying the expected clock, moment and value and
  // a non-null action.
  for (const GoodEvent& c : cases) {
    ScriptError error;
    const auto inputs = eventsOf(c.text, error);
    ASSERT_TRUE(inputs) << c.text << ": " << error.text();
    ASSERT_EQ(inputs->size(), 1u);
    const TimedInput& input = inputs->front();
    EXPECT_EQ(input.clock, c.clock) << c.text;
    EXPECT_EQ(input.at, c.at) << c.text;
    EXPECT_EQ(input.value, c.value) << c.text;
    EXPECT_NE(input.apply, nullptr) << c.text;
  }
}

// Each bad line comes third, after a comment and a good line. Because the comment still counts,
// error.line must be 3: numbers refer to the file's lines, not to the kept ones. The largest
// moment accepted is 2^64 − 1.
TEST(EventsFormat, BadLinesGiveTheLineAndTheReason) {
  const std::pair<const char*, const char*> cases[] = {
      {"pas 0 : IRQ", "pas 0 : les pas sont numérotés à partir de 1"},
      {"pas : IRQ", "« pas » ou « cycle » suivi d'un nombre attendu"},
      {"heure 3 : IRQ", "« heure 3 » : « pas » ou « cycle » suivi d'un nombre attendu"},
      {"pas $G : IRQ", "« $G » : nombre entier attendu après « pas »"},
      {"pas 99999999999999999999 : IRQ", "« 99999999999999999999 » : nombre trop grand, au plus 18446744073709551615"},
      {"IRQ", "« IRQ » : « : » attendu entre le moment et l'entrée"},
      {"pas 3 : LED", "« LED » : entrée inconnue"},
      {"pas 3 :", "entrée inconnue"},
      {"pas 3 : CA1", "CA1 : « appui » ou « relâche » attendu"},
      {"pas 3 : CA1 = $01", "CA1 : « appui » ou « relâche » attendu"},
      {"pas 3 : PA = $100", "PA : valeur sur 8 bits attendue"},
      {"pas 3 : PB", "PB : valeur sur 8 bits attendue"},
      {"pas 3 : PA = $01 $02", "PA : valeur sur 8 bits attendue"},
      {"pas 3 : IRQ appui", "IRQ s'écrit seul"},
  };
  for (const auto& [text, reason] : cases) {
    ScriptError error;
    EXPECT_FALSE(eventsOf(std::string("* entrées\npas 1 : NMI\n") + text, error)) << text;
    EXPECT_EQ(error.line, 3) << text;
    EXPECT_NE(error.text().find(reason), std::string::npos) << text << " gave: " << error.text();
    // rfind(…, 0) == 0 checks that the message starts with "ligne 3 : ".
    EXPECT_EQ(error.text().rfind("ligne 3 : ", 0), 0u) << error.text();
  }
}

// Waits for CA1, then copies port A's input lines into A and lights port B.
const std::string kButtonProgram = clitest::readFile(clitest::dataFile("bouton.as9"));

// Parses the events, fails the test if they don't parse, and runs the machine for at most maxSteps
// steps with an EventPlayer feeding the inputs. The player lives only for this call, so its
// remarks are lost once the call returns.
RunOutcome runWith(Machine& m, const std::string& events, uint64_t maxSteps = 1000) {
  ScriptError error;
  const auto inputs = eventsOf(events, error);
  EXPECT_TRUE(inputs) << error.text();
  EventPlayer player(*inputs);
  return runProgram(m, {maxSteps, &player});
}

// A run mutes the machine while it steps, and whoever listened before hears
// of what follows: a program analysed again after it is reported.
TEST(RunProgram, GivesTheListenerItsPlaceBack) {
  // A listener that only counts registersChanged notifications, to see what reaches it during a
  // run and after it.
  struct Counting : Notifications {
    int registerChanges = 0;
    void registersChanged() override { ++registerChanges; }
  } listener;
  Machine m(&listener);
  loadProgram(m, kButtonProgram);
  // The count before the run is the baseline. A five-step run with no events must leave it
  // unchanged, and reloading afterwards must raise it.
  const int beforeRun = listener.registerChanges;
  runWith(m, "", 5);
  EXPECT_EQ(listener.registerChanges, beforeRun);
  loadProgram(m, kButtonProgram);
  EXPECT_GT(listener.registerChanges, beforeRun);
}

// The wait loop has two steps, with six steps before it and five after. A press due at step N
// therefore gives N + 5 steps in all: for a press at 7 the run ends after 12 steps. Port B then
// reads $F0.
TEST(EventPlayer, TheButtonPressedAtStepNEndsTheWaitThere) {
  // The wait loop is two steps; six steps come before it and five after.
  for (const uint64_t press : {7, 9, 51, 301}) {
    Machine m;
    loadProgram(m, kButtonProgram);
    const RunOutcome outcome = runWith(m, "pas " + std::to_string(press) + " : CA1 appui");
    EXPECT_EQ(outcome.stop, RunStop::End) << press;
    EXPECT_EQ(outcome.steps, press + 5) << press;
    EXPECT_EQ(m.memory.pia.ORBNum, 0xF0) << press;
  }
  // The press at step 2000 falls past the 1000-step limit. The run stops on Limit and port B stays
  // dark at $00.
  Machine never;
  loadProgram(never, kButtonProgram);
  EXPECT_EQ(runWith(never, "pas 2000 : CA1 appui").stop, RunStop::Limit);
  EXPECT_EQ(never.memory.pia.ORBNum, 0x00);
}

// The program copies port A into A after the press at step 8, so A shows which PA write came last.
// When two writes are due at the same step, file order decides. Cycle 15 lies between step 4's 14
// cycles and step 5's 16, so it falls due with step 5. A step-6 write comes after a step-5 write,
// whatever their place in the file.
TEST(EventPlayer, InputsDueTogetherApplyInFileOrder) {
  const std::pair<const char*, uint8_t> cases[] = {
      {"pas 5 : PA = $0F\npas 5 : PA = $F0\npas 8 : CA1 appui", 0xF0},
      {"pas 5 : PA = $F0\npas 5 : PA = $0F\npas 8 : CA1 appui", 0x0F},
      // 14 cycles before step 4, 16 before step 5: cycle 15 falls due with step 5.
      {"cycle 15 : PA = $33\npas 5 : PA = $44\npas 8 : CA1 appui", 0x44},
      {"pas 5 : PA = $44\ncycle 15 : PA = $33\npas 8 : CA1 appui", 0x33},
      // Later in the file but earlier in time.
      {"pas 6 : PA = $55\npas 5 : PA = $66\npas 8 : CA1 appui", 0x55},
  };
  for (const auto& [events, a] : cases) {
    Machine m;
    loadProgram(m, kButtonProgram);
    EXPECT_EQ(runWith(m, events).stop, RunStop::End) << events;
    EXPECT_EQ(m.regs.Reg_A_Num, a) << events;
  }
}

// DDRA = $F0 makes the upper nibble output lines. An input of $AF therefore changes only the lower
// nibble: ($50 & $F0) | ($AF & $0F) = $5F. applyDue applies the inputs due at step 1 directly,
// with no run.
TEST(EventPlayer, PortInputsLeaveTheOutputLinesAlone) {
  Machine m;
  loadProgram(m, kButtonProgram);
  m.memory.pia.DDRANum = 0xF0;
  m.memory.pia.ORANum = 0x50;
  ScriptError error;
  const auto inputs = eventsOf("pas 1 : PA = $AF", error);
  EventPlayer player(*inputs);
  player.applyDue(m, 1);
  EXPECT_EQ(m.memory.pia.ORANum, 0x5F);
}

// The IRQ vector points to $FD00, where the handler increments $30 and returns. ANDCC #$EF clears
// I, and the main loop counts X up to $0100. Three IRQs are sent and only two are counted.
TEST(EventPlayer, InterruptsEnterAsTheButtonsDo) {
  Machine m;
  loadProgram(m,
              "*$FFF8 DB $FD\n*$FFF9 DB $00\n"
              "        ORG $FC00\n        LDS #$0400\n        CLR $30\n        ANDCC #$EF\n        LDX #$0000\n"
              "ATTENTE:\n        LEAX $01,X\n        CMPX #$0100\n        BNE ATTENTE\n        END\n"
              "        ORG $FD00\n        INC $30\n        RTI\n");
  // The third comes while I is still set by the second's entry: it is lost.
  const RunOutcome outcome = runWith(m, "pas 10 : IRQ\npas 100 : IRQ\npas 101 : IRQ", 5000);
  // The 5000-step limit leaves room for the whole loop and both handlers, so the run must end on
  // END.
  EXPECT_EQ(outcome.stop, RunStop::End);
  EXPECT_EQ(peekMem(m, 0x30), 2);
}

// An input that did nothing is named with its line and why: an interrupt
// masked or without a vector, asked by a button or by the PIA; one the
// processor entered, or a press the program polls, is not.
TEST(EventPlayer, RemarksNameTheInputsThatDidNothing) {
  // One scenario: whether the vectors are given, which instruction may set a mask, the events, and
  // the one remark expected.
  struct Case {
    const char* name;
    bool vectors;       // the IRQ, FIRQ and NMI vectors given
    const char* start;  // the program's first instruction
    const char* events;
    std::string remark;  // empty: none
  };
  // The shared end of a remark for an IRQ, whether asked by a button or through the PIA, when the
  // program has no IRQ vector.
  const std::string noIrqVector = " : sans effet : le programme n'a pas de vecteur IRQ ($FFF8-$FFF9)";
  const Case cases[] = {
      {"IRQ without its vector", false, "NOP", "pas 5 : IRQ", "ligne 1 : pas 5 : IRQ" + noIrqVector},
      {"NMI without its vector", false, "NOP", "pas 5 : NMI",
       "ligne 1 : pas 5 : NMI : sans effet : le programme n'a pas de vecteur NMI ($FFFC-$FFFD)"},
      {"IRQ masked", true, "ORCC #$10", "pas 5 : IRQ", "ligne 1 : pas 5 : IRQ : sans effet : IRQ masquée (bit I de CC à 1)"},
      {"FIRQ masked", true, "ORCC #$40", "* FIRQ\ncycle 20 : FIRQ",
       "ligne 2 : cycle 20 : FIRQ : sans effet : FIRQ masquée (bit F de CC à 1)"},
      {"the PIA's IRQ without its vector", false, "NOP", "pas 5 : CA1 appui", "ligne 1 : pas 5 : CA1 appui" + noIrqVector},
      {"IRQ entered", true, "NOP", "pas 5 : IRQ", ""},
      {"the PIA's IRQ entered", true, "NOP", "pas 5 : CA1 appui\npas 6 : CA1 relâche", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Machine m;
    loadProgram(m, std::string(c.vectors ? "*$FFF6 DB $FD\n*$FFF7 DB $00\n*$FFF8 DB $FD\n*$FFF9 DB $00\n"
                                           "*$FFFC DB $FD\n*$FFFD DB $00\n"
                                         : "") +
                       "        ORG $FC00\n        LDS #$0400\n        " + c.start +
                       "\n        LDA #$05\n        STA $8001       ; CA1 demande une IRQ\n"
                       "        LDX #$0000\nATTENTE:\n        LEAX $01,X\n        CMPX #$0010\n        BNE ATTENTE\n"
                       "        END\n        ORG $FD00\n        RTI\n");
    m.config.IRQAConnect = 1;  // CA1's interrupt wired to IRQ
    ScriptError error;
    const auto inputs = eventsOf(c.events, error);
    ASSERT_TRUE(inputs) << error.text();
    EventPlayer player(*inputs);
    const RunOutcome outcome = runProgram(m, {1000, &player});
    ASSERT_EQ(outcome.stop, RunStop::End);
    std::vector<std::string> remarks;
    // remarks() is given the run's final step and cycle counts. Only each remark's text is
    // compared.
    for (const InputRemark& remark : player.remarks(outcome.steps, m.run.CmptCycle)) remarks.push_back(remark.text);
    // Each case expects either no remark or exactly the one given.
    EXPECT_EQ(remarks, c.remark.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.remark});
  }
}

// Nobody undoes a run of etabli-cli: whatever depth the settings give, its
// machine holds no history and its steps and interrupt entries record
// nothing, where a machine set up as the desktop's records them all.
TEST(ProgramRun, RecordsNoHistoryWhateverTheDepthSet) {
  // analyseSource reads a path, so the program is written to a scratch folder first.
  clitest::ScratchFolder folder;
  const std::string source = folder.write("bouton.as9", kButtonProgram);
  Settings settings;
  // A very large undo depth: the desktop set-up honours it, and the etabli-cli set-up must ignore
  // it.
  settings.setNumber(Key::UndoDepth, 1000000);
  for (const bool asTheDesktop : {false, true}) {
    SCOPED_TRACE(asTheDesktop ? "desktop" : "etabli-cli");
    Machine m;
    Workspace w;
    // The desktop path reads the settings into the machine and the workspace, then powers on. The
    // etabli-cli path goes through setUpMachine alone.
    if (asTheDesktop) {
      GetIniValue(m, settings);
      GetIniValue(w, settings);
      m.powerOn();
    } else {
      setUpMachine(m, w, settings);
    }
    std::string failure;
    ASSERT_EQ(analyseSource(m, w, source, failure), kSuccess) << failure;
    // Port A gets $0F at cycle 10, and CA1 is pressed at step 190, which lets the program reach
    // END.
    const RunOutcome outcome = runWith(m, "cycle 10 : PA = $0F\npas 190 : CA1 appui");
    ASSERT_EQ(outcome.stop, RunStop::End);
    // The desktop set-up keeps one undo entry per step run. The etabli-cli set-up keeps none and
    // reserves no bytes for them.
    EXPECT_EQ(m.run.ListeUndo.size(), asTheDesktop ? outcome.steps : 0u);
    EXPECT_EQ(m.run.ListeUndo.bytesReserved() == 0, !asTheDesktop);
  }
}

// One expectations line, with the subject, comparison and values it must parse into.
struct GoodExpectation {
  const char* text;
  Expectation::Subject subject;
  Comparison comparison;
  std::vector<uint64_t> values;
};

TEST(ExpectationsFormat, GoodLines) {
  using S = Expectation::Subject;
  using C = Comparison;
  // Register names ignore case, and flags are written CC.x. A memory subject is one address, or an
  // upward range with one byte per address. PIA registers go by name, and "cycles" and "pas"
  // compare the run's counts.
  const GoodExpectation cases[] = {
      {"A = $37", S::Register, C::Equal, {0x37}},
      {"x=$1234", S::Register, C::Equal, {0x1234}},
      {"PC >= $FC00", S::Register, C::GreaterOrEqual, {0xFC00}},
      {"CC.Z = 1", S::Flag, C::Equal, {1}},
      {"cc.e != 0", S::Flag, C::NotEqual, {0}},
      {"$0010 = $0A", S::Memory, C::Equal, {0x0A}},
      {"$0010 > 9", S::Memory, C::Greater, {9}},
      {"$0020..$0023 = $01 $02 $03 $04", S::Memory, C::Equal, {1, 2, 3, 4}},
      {"ORB = %11110000", S::Pia, C::Equal, {0xF0}},
      {"ddra = $FF", S::Pia, C::Equal, {0xFF}},
      {"cycles <= 2000", S::Cycles, C::LessOrEqual, {2000}},
      {"pas < 300", S::Steps, C::Less, {300}},
  };
  for (const GoodExpectation& c : cases) {
    ScriptError error;
    const auto expectations = expectationsOf(c.text, error);
    ASSERT_TRUE(expectations) << c.text << ": " << error.text();
    const Expectation& e = expectations->front();
    EXPECT_EQ(e.subject, c.subject) << c.text;
    EXPECT_EQ(e.comparison, c.comparison) << c.text;
    EXPECT_EQ(e.values, c.values) << c.text;
    // The expectation keeps its line exactly as written, for the report.
    EXPECT_EQ(e.text, c.text);
  }
}

TEST(ExpectationsFormat, BadLinesGiveTheLineAndTheReason) {
  // A range must go upward, and its byte count must match the values given. An address above $FFFF
  // is refused. Ranges and the stop compare only with = or !=.
  const std::pair<const char*, const char*> cases[] = {
      {"A $37", "« A $37 » : comparaison attendue"},
      {"Q = 1", "« Q » : inconnu"},
      {"CC.Q = 1", "« CC.Q » : inconnu"},
      {"A = $100", "« $100 » : valeur trop grande, au plus $FF"},
      {"X = $10000", "au plus $FFFF"},
      {"CC.Z = 2", "« 2 » : valeur trop grande, au plus 1"},
      {"A =", "une valeur attendue après la comparaison"},
      {"A = zz", "« zz » : nombre attendu"},
      {"$0020..$0023 = $01 $02", "4 octets attendus, 2 donnés"},
      {"$0023..$0020 = $01", "« $0023..$0020 » : adresse attendue"},
      {"$10000 = $01", "adresse attendue"},
      {"$0020..$0021 < $01 $02", "une plage se compare avec = ou != seulement"},
      {"arrêt = FINI", "« FINI » : END, ERROR, ERROR n ou LIMIT attendu"},
      {"arrêt < END", "l'arrêt se compare avec = ou != seulement"},
      {"= $01", "inconnu"},
  };
  for (const auto& [text, reason] : cases) {
    ScriptError error;
    EXPECT_FALSE(expectationsOf(std::string("A = $01\n\n") + text, error)) << text;
    EXPECT_EQ(error.line, 3) << text;
    EXPECT_NE(error.text().find(reason), std::string::npos) << text << " gave: " << error.text();
  }
}

// found is the value read, written as the report shows it: $ and two or four hex digits for
// registers and memory, 0 or 1 for a flag, decimal for counts, and "ERROR n" for an error stop.
struct VerdictCase {
  const char* text;
  bool passed;
  const char* found;
};

// Each expectation checked alone on the machine as the run left it.
template <size_t N>
void expectVerdicts(const Machine& m, const RunOutcome& outcome, const VerdictCase (&cases)[N]) {
  for (const VerdictCase& c : cases) {
    ScriptError error;
    const auto expectations = expectationsOf(c.text, error);
    ASSERT_TRUE(expectations) << c.text << ": " << error.text();
    const Verdict verdict = checkExpectations(m, outcome, *expectations).front();
    EXPECT_EQ(verdict.passed, c.passed) << c.text;
    EXPECT_EQ(verdict.found, c.found) << c.text;
  }
}

// The registers, counters and memory are set by hand after loading. The outcome claims an error
// stop after 11 steps.
TEST(Expectations, VerdictsAndTheValuesFound) {
  Machine m;
  loadProgram(m, "        NOP\n        END\n");
  // A = $37 and B = $12, so D reads $3712.
  m.regs.Reg_A_Num = 0x37;
  m.regs.Reg_B_Num = 0x12;
  m.regs.Reg_X_Num = 0x1234;
  // Only Z and C are set, so CC.E reads 0.
  m.regs.Reg_CC_Num = CC_Z | CC_C;
  m.run.CmptCycle = 2000;
  // With error 5, the stop reads "ERROR 5". "ERROR" with no number matches any error, and "arret"
  // needs no accent.
  m.run.ExecErreur = 5;
  // $0013 is never written and reads $00. $FFFE holds the reset vector's high byte, $FC, because
  // loading put PC at $FC00.
  m.memory.ListeRAM[0x10] = 0x0A;
  m.memory.ListeRAM[0x11] = 0x0B;
  m.memory.ListeRAM[0x12] = 0x0C;
  m.memory.pia.ORBNum = 0xF0;
  const RunOutcome outcome{RunStop::Error, 11};

  const VerdictCase cases[] = {
      {"A = $37", true, "$37"},          {"A != $37", false, "$37"},
      {"D = $3712", true, "$3712"},      {"X = $1235", false, "$1234"},
      {"PC >= $FC00", true, "$FC00"},    {"CC.Z = 1", true, "1"},
      {"CC.E = 1", false, "0"},          {"CC.C = 1", true, "1"},
      {"$0010 = $0A", true, "$0A"},      {"$0013 = $0A", false, "$00"},
      {"$0010..$0012 = $0A $0B $0C", true, "$0A $0B $0C"},
      {"$0010..$0012 = $0A $0B $0D", false, "$0A $0B $0C"},
      {"$0010..$0012 != $0A $0B $0D", true, "$0A $0B $0C"},
      {"$FFFE = $FC", true, "$FC"},      {"ORB = $F0", true, "$F0"},
      {"ORA = $F0", false, "$00"},       {"arrêt = ERROR", true, "ERROR 5"},
      {"arret = ERROR 5", true, "ERROR 5"}, {"arrêt = ERROR 6", false, "ERROR 5"},
      {"arrêt = END", false, "ERROR 5"}, {"arrêt != LIMIT", true, "ERROR 5"},
      {"cycles <= 2000", true, "2000"},  {"cycles < 2000", false, "2000"},
      {"pas > 10", true, "11"},          {"pas = 10", false, "11"},
  };
  expectVerdicts(m, outcome, cases);
}

// The counters are 64 bits wide: a count past 2^32 is compared whole, never
// what is left of it modulo 2^32.
TEST(Expectations, CountsPastThirtyTwoBits) {
  Machine m;
  loadProgram(m, "        NOP\n        END\n");
  m.run.CmptCycle = 5'000'000'000;
  const RunOutcome outcome{RunStop::Limit, 4'294'967'297};
  const VerdictCase cases[] = {
      {"cycles > 4294967296", true, "5000000000"},
      {"cycles = 705032704", false, "5000000000"},  // 5 000 000 000 modulo 2^32
      {"pas = $100000001", true, "4294967297"},
      {"pas < 2", false, "4294967297"},
  };
  expectVerdicts(m, outcome, cases);
}

}  // namespace
}  // namespace etabli::cli
