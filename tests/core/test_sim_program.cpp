// Analysed programs run by the session's commands: the listing's cycles
// against what the counter counts, the cycles of the interrupt entries, the
// place that a simulation error's message gives, the reset's CC and the PIA's
// requests by level.
#include "simulator/run.h"
#include "simulator/simulator.h"
#include "test_assembler_fixture.h"

namespace etabli::testing {
namespace {

class ProgramRun : public AnalysisTest {
 protected:
  const TInstr& sourceLine(int32_t number) const {
    for (const TInstr& line : m.program.ListeInstr)
      if (line.Ligne == number) return line;
    ADD_FAILURE() << "no line " << number;
    return m.program.ListeInstr.front();
  }
  void stepTimes(int count) {
    for (int i = 0; i < count; ++i) SBPaPClick(m);
  }
};

// The register list's byte count is in the listing's cycles (base 5, one per
// byte moved, MC6809 datasheet), and a step adds exactly that count.
TEST_F(ProgramRun, StackListCyclesInTheListingAreTheCountedOnes) {
  struct Row { const char* instruction; int cycles; };
  const Row rows[] = {
      {"PSHS A", 6},
      {"PSHS A,B,X", 9},
      {"PSHS CC,A,B,DP,X,Y,U,PC", 17},
      {"PULS CC,A,B,DP,X,Y,U", 15},
      {"PSHU D,S", 9},
      {"PULU A", 6},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.instruction);
    analyse(std::string("        ORG $E000\n        LDS #$0300\n        LDU #$0200\n        ") + row.instruction +
            "\n        END\n");
    ASSERT_TRUE(m.program.PrgOK);
    stepTimes(2);
    const int64_t before = m.run.CmptCycle;
    SBPaPClick(m);
    EXPECT_EQ(sourceLine(4).nbCycle, row.cycles);
    EXPECT_EQ(m.run.CmptCycle - before, row.cycles);
  }
}

// IRQ and NMI stack the entire state (19 cycles), FIRQ PC and CC (10); after
// CWAI the state is stacked already and the entry costs 7. The reverse step
// takes the entry back, the counter with it.
TEST_F(ProgramRun, InterruptEntriesCountTheirCyclesAndUndoRestoresThem) {
  struct Row { const char* name; InterruptRequest (*click)(Machine&); bool afterCwai; int cycles; };
  const Row rows[] = {
      {"IRQ", SBIRQClick, false, 19},          {"FIRQ", SBFIRQClick, false, 10},
      {"NMI", SBNMIClick, false, 19},          {"IRQ after CWAI", SBIRQClick, true, 7},
      {"FIRQ after CWAI", SBFIRQClick, true, 7}, {"NMI after CWAI", SBNMIClick, true, 7},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    analyse(
        "*$FFF6 DB $E1\n*$FFF7 DB $00\n*$FFF8 DB $E1\n*$FFF9 DB $00\n*$FFFC DB $E1\n*$FFFD DB $00\n"
        "        ORG $E000\n"
        "        LDS #$0300\n"
        "        CWAI #$AF\n"
        "        END\n"
        "        ORG $E100\n"
        "        RTI\n");
    ASSERT_TRUE(m.program.PrgOK);
    stepTimes(row.afterCwai ? 2 : 1);  // on CWAI, or waiting in it
    ASSERT_EQ(m.run.CWait, row.afterCwai);
    const int64_t before = m.run.CmptCycle;
    const uint16_t pc = m.regs.Reg_PC_Num;
    row.click(m);
    ASSERT_EQ(m.regs.Reg_PC_Num, 0xE100);
    EXPECT_EQ(m.run.CmptCycle - before, row.cycles);
    Defaire1Click(m);
    EXPECT_EQ(m.run.CmptCycle, before);
    EXPECT_EQ(m.regs.Reg_PC_Num, pc);
  }
}

// Each message keeps its text and says where: the address at fault (the
// memory address, the branch or jump target, the program counter), the
// source line and its instruction; a push from a stack pointer left at
// $0000 says how to load it, a return to where no line lies names the
// return and the stack it found unbalanced. Its feedback form gives the place first, and
// the address only where the instruction does not show it.
TEST_F(ProgramRun, ErrorMessagesGiveTheAddressAndTheLine) {
  struct Row { const char* name; const char* body; InterruptRequest (*before)(Machine&); std::string message, feedback; };
  const std::string unloadedS =
      ". Le pointeur de pile S n'a pas été chargé : commencez le programme par LDS #$0400 (la pile descend depuis "
      "le haut de la RAM)";
  const std::string unbalanced =
      ". Le retour a dépilé une adresse hors du programme : la pile est sans doute déséquilibrée (un empilement "
      "sans son dépilement avant le retour, ou un retour sans appel)";
  const Row rows[] = {
      {"write into the ROM", "LDA #$01\n STA $E000\n", nullptr,
       "On ne peut rien écrire à cet endroit ($E000, ligne 5 : STA $E000)",
       "ligne 5 : STA $E000 : on ne peut rien écrire à cet endroit"},
      {"unmapped read", "LDA $4000\n", nullptr,
       "Cette adresse ne correspond pas à un espace mémoire occupé ($4000, ligne 4 : LDA $4000)",
       "ligne 4 : LDA $4000 : cette adresse ne correspond pas à un espace mémoire occupé"},
      {"branch below the ROM", "BRA $FC\n", nullptr, "Adresse de branchement inexistante ($DFFE, ligne 4 : BRA $FC)",
       "ligne 4 : BRA $FC : adresse de branchement inexistante ($DFFE)"},
      {"jump into the RAM", "NOP\n JMP $0100\n", nullptr, "Adresse de saut inexistante ($0100, ligne 5 : JMP $0100)",
       "ligne 5 : JMP $0100 : adresse de saut inexistante"},
      {"no line at the program counter", "JMP $E100\n", nullptr,
       "L'adresse du compteur de programme ne correspond à aucune ligne de programme. ($E100)",
       "PC = $E100 : l'adresse du compteur de programme ne correspond à aucune ligne de programme"},
      {"BSR with S never loaded", "BSR SOUSPROG\n END\nSOUSPROG:\n RTS\n", nullptr,
       "On ne peut rien écrire à cet endroit ($FFFF, ligne 4 : BSR SOUSPROG)" + unloadedS,
       "ligne 4 : BSR SOUSPROG : on ne peut rien écrire à cet endroit ($FFFF)" + unloadedS},
      {"push on U never loaded", "PSHU A\n", nullptr,
       "On ne peut rien écrire à cet endroit ($FFFF, ligne 4 : PSHU A). Le pointeur de pile U n'a pas été chargé : "
       "commencez le programme par LDU #$0400 (la pile descend depuis le haut de la RAM)",
       "ligne 4 : PSHU A : on ne peut rien écrire à cet endroit ($FFFF). Le pointeur de pile U n'a pas été chargé : "
       "commencez le programme par LDU #$0400 (la pile descend depuis le haut de la RAM)"},
      {"RTS without a call", "LDS #$0300\n LDX #$04FC\n PSHS X\n RTS\n", nullptr,
       "L'adresse du compteur de programme ne correspond à aucune ligne de programme ($04FC, ligne 7 : RTS)" +
           unbalanced,
       "ligne 7 : RTS : l'adresse du compteur de programme ne correspond à aucune ligne de programme ($04FC)" +
           unbalanced},
      {"PULS PC of a pushed word", "LDS #$0300\n LDX #$04FC\n PSHS X\n PULS PC\n", nullptr,
       "L'adresse du compteur de programme ne correspond à aucune ligne de programme ($04FC, ligne 7 : PULS PC)" +
           unbalanced,
       "ligne 7 : PULS PC : l'adresse du compteur de programme ne correspond à aucune ligne de programme ($04FC)" +
           unbalanced},
      {"RTI outside an interrupt", "LDS #$0300\n LDX #$04FC\n CLRA\n PSHS A,X\n RTI\n", nullptr,
       "L'adresse du compteur de programme ne correspond à aucune ligne de programme ($04FC, ligne 8 : RTI)" +
           unbalanced,
       "ligne 8 : RTI : l'adresse du compteur de programme ne correspond à aucune ligne de programme ($04FC)" +
           unbalanced},
      {"IRQ entry with S never loaded", "NOP\n", SBIRQClick,
       "On ne peut rien écrire à cet endroit ($FFFF, entrée d'interruption IRQ)" + unloadedS,
       "entrée d'interruption IRQ : on ne peut rien écrire à cet endroit ($FFFF)" + unloadedS},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    analyse(std::string("*$FFF8 DB $E0\n*$FFF9 DB $00\n ORG $E000\n ") + row.body + " END\n");
    ASSERT_TRUE(m.program.PrgOK);
    ui.messages.clear();
    if (row.before) row.before(m);
    uint64_t steps = 0;
    ASSERT_EQ(runSteps(m, {.maxSteps = 6}, steps), RunStop::Error);
    EXPECT_EQ(ErrorFeedback(m), row.feedback);
    SBPaPClick(m);  // shows the pending error
    ASSERT_EQ(ui.texts(), std::vector<std::string>{row.message});
    EXPECT_EQ(ui.messages.front().helpContext, 105);
  }
}

// The reset leaves CC at $04 (interrupts allowed at once), or at $50 when
// the settings ask for the MC6809's own reset (I and F set).
TEST_F(ProgramRun, ResetStates) {
  for (const bool masks : {false, true}) {
    SCOPED_TRACE(masks);
    m.config.resetMasksInterrupts = masks;
    analyse(" ORG $E000\n NOP\n END\n");
    ASSERT_TRUE(m.program.PrgOK);
    EXPECT_EQ(m.regs.Reg_CC_Num, masks ? 0x50 : 0x04);
  }
}

// CA1 wired to IRQ, pressed while I is set (the MC6809's reset). As a level,
// the request is entered once ANDCC clears I, its entry undone exactly and
// entered again by the next step; after RTI it comes back unless the handler
// read the port. As an event it is lost.
TEST_F(ProgramRun, MaskedPiaRequestAsALevel) {
  struct Row { const char* name; bool level; const char* handler; uint16_t afterRti; };
  const Row rows[] = {
      {"level, port not read", true, "NOP", 0xE100},
      {"level, port read", true, "LDA $8000", 0xE00B},
      {"event", false, "NOP", 0xE00B},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    m.config.resetMasksInterrupts = true;
    m.config.piaIrqLevel = row.level;
    m.config.IRQAConnect = 1;
    analyse(std::string("*$FFF8 DB $E1\n*$FFF9 DB $00\n ORG $E000\n LDS #$0300\n LDA #$05\n STA $8001\n"
                        " ANDCC #$EF\n BRA $FE\n END\n ORG $E100\n ") + row.handler + "\n RTI\n");
    ASSERT_TRUE(m.program.PrgOK);
    stepTimes(3);  // CRA = $05: CA1's interrupt enabled, ORA selected
    const InterruptRequest press = PIAPressC1(m, PiaPort::A);
    EXPECT_FALSE(press.entered);
    EXPECT_EQ(press.held, row.level) << "a masked event is lost";
    SBPaPClick(m);  // ANDCC
    if (!row.level) {
      EXPECT_EQ(m.regs.Reg_PC_Num, 0xE00B);
      continue;
    }
    ASSERT_EQ(m.regs.Reg_PC_Num, 0xE100);
    EXPECT_EQ(m.regs.Reg_CC_Num, CC_E | CC_F | CC_I);
    const Registers entered = m.regs;
    const int64_t enteredAt = m.run.CmptCycle;
    const std::vector<uint8_t> stacked = m.memory.ListeRAM;
    Defaire1Click(m);
    EXPECT_EQ(m.regs.Reg_PC_Num, 0xE00B);
    EXPECT_EQ(m.regs.Reg_CC_Num, CC_F);
    EXPECT_EQ(m.regs.Reg_S_Num, 0x0300);
    EXPECT_EQ(m.run.CmptCycle, enteredAt - 19);
    EXPECT_EQ(m.memory.pia.CRANum, 0x85) << "the flag still asks";
    SBPaPClick(m);  // the pending request, entered as the step
    EXPECT_TRUE(m.regs == entered);
    EXPECT_EQ(m.run.CmptCycle, enteredAt);
    EXPECT_EQ(m.memory.ListeRAM, stacked);
    stepTimes(2);  // the handler's line, RTI
    EXPECT_EQ(m.regs.Reg_PC_Num, row.afterRti);
  }
}

// NMI is entered on the rising edge of the PIA's output, not again while the
// flag stays set.
TEST_F(ProgramRun, NmiFromALevelOnItsEdgeOnly) {
  m.config.piaIrqLevel = true;
  m.config.IRQAConnect = 3;
  analyse("*$FFFC DB $E1\n*$FFFD DB $00\n ORG $E000\n LDS #$0300\n LDA #$05\n STA $8001\n BRA $FE\n END\n"
          " ORG $E100\n RTI\n");
  ASSERT_TRUE(m.program.PrgOK);
  stepTimes(3);
  EXPECT_TRUE(PIAPressC1(m, PiaPort::A).entered);
  EXPECT_EQ(m.regs.Reg_PC_Num, 0xE100);
  SBPaPClick(m);  // RTI, the flag still set
  EXPECT_EQ(m.regs.Reg_PC_Num, 0xE009);
  SBPaPClick(m);
  EXPECT_EQ(m.regs.Reg_PC_Num, 0xE009);
}

}  // namespace
}  // namespace etabli::testing
