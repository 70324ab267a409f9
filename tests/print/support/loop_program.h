// The program the print-out's and the windows' tests work on.
#pragma once

namespace etabli::test {

// A small program: a loop of five turns writing RAM, END, and an IRQ
// handler whose vector the DB lines set.
inline constexpr char kLoopProgram[] =
    "*$FFF8 DB $FC\n"
    "*$FFF9 DB $20\n"
    "        ORG $FC00\n"
    "        LDA #$05\n"
    "BOUCLE:\n"
    "        STA $0010\n"
    "        DECA\n"
    "        BNE BOUCLE\n"
    "        END\n"
    "        ORG $FC20\n"
    "        RTI\n";

}  // namespace etabli::test
