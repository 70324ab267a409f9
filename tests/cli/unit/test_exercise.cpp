// Exercises of several cases: the file's statements and its errors, the
// values set before step 1, and a class graded end to end, with the feedback
// each student gets.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <nlohmann/json.hpp>

#include "cli/exercise.h"
#include "cli_test_support.h"

namespace etabli::cli {
namespace {

using clitest::CliResult;
using clitest::linesOf;
using clitest::readFile;
using clitest::runCli;
using clitest::ScratchFolder;

// The default memory map: 1 KB of RAM from $0000.
MemoryConfig defaultMemory() {
  // A default Machine's memory map. The parser checks RAM addresses against it, as the $0000-$03FF
  // errors below show.
  Machine m;
  return m.config;
}

std::optional<Exercise> exerciseOf(const std::string& text, ScriptError& error) {
  // The text is cut into lines and turned into script lines, then parsed. On failure the result is
  // empty and error holds the line and the reason.
  return parseExercise(scriptLines(linesOf(text)), defaultMemory(), error);
}

TEST(ExerciseFormat, CasesStartFromWhatComesBeforeTheFirst) {
  // The lines before the first "cas" (a limit, an expectation and an initial S) are shared by
  // every case. A case may override them.
  ScriptError error;
  const auto exercise = exerciseOf(
      "* deux cas\n"
      "limite 500\n"
      "attendu arrêt = END\n"
      "initial S = $0400\n"
      "\n"
      "cas un appui ; le plus simple\n"
      "initial PA = $0F\n"
      "pas 30 : CA1 appui\n"
      "attendu ORB = $01\n"
      "cas Deux Appuis\n"
      "POINTS 3\n"
      "limite 900\n"
      "initial $0040..$0041 = $01 $02\n"
      "initial CC.I = 0\n"
      "cycle 100 : CA1 appui\n"
      "pas 60 : CA1 appui\n"
      "attendue ORB = $02\n"
      "attendu pas < 300\n",
      error);
  ASSERT_TRUE(exercise) << error.text();
  ASSERT_EQ(exercise->cases.size(), 2u);
  EXPECT_TRUE(exercise->named());
  // Four points: case one has the default 1, case two says 3. "POINTS" in capitals is accepted.
  EXPECT_EQ(exercise->total(), 4u);
  const ExerciseCase& one = exercise->cases[0];
  // The name stops before " ; ", which starts a comment.
  EXPECT_EQ(one.name, "un appui");
  EXPECT_EQ(one.line, 6);
  EXPECT_EQ(one.points, 1u);
  EXPECT_EQ(one.maxSteps, 500u);
  // "initial PA" is an input, not an initial value. Case one keeps only the shared S, and the PA
  // line counts among its inputs at step 1.
  EXPECT_EQ(one.initial.size(), 1u);
  ASSERT_EQ(one.inputs.size(), 2u);
  EXPECT_EQ(one.inputs[0].text, "initial PA = $0F");
  EXPECT_EQ(one.inputs[0].at, 1u);
  EXPECT_EQ(one.inputs[0].value, 0x0F);
  ASSERT_TRUE(one.expectations);
  // Case one has the shared "arrêt = END" and its own ORB expectation.
  EXPECT_EQ(one.expectations->size(), 2u);
  const ExerciseCase& two = exercise->cases[1];
  EXPECT_EQ(two.name, "Deux Appuis");
  EXPECT_EQ(two.points, 3u);
  // Case two's own limit replaces the shared 500.
  EXPECT_EQ(two.maxSteps, 900u);
  // Three initial values: the shared S, the RAM range and CC.I.
  EXPECT_EQ(two.initial.size(), 3u);
  EXPECT_EQ(two.inputs.size(), 2u);
  ASSERT_TRUE(two.expectations);
  ASSERT_EQ(two.expectations->size(), 3u);
  EXPECT_EQ(two.expectations->at(1).text, "ORB = $02");
  EXPECT_EQ(two.expectations->at(1).line, 17);
}

// reason is a fragment that must appear in the parser's message, and line is the line it must
// blame.
struct BadExercise {
  const char* name;
  std::string text;
  int line;
  const char* reason;
};

TEST(ExerciseFormat, BadLinesGiveTheLineAndTheReason) {
  const std::string start = "* exercice\ncas un\n";  // the statement tried is line 3
  // Each case gets a case header before it and an expectation after it, so only the line under
  // test is wrong.
  const std::string end = "\nattendu arrêt = END\n";
  const BadExercise cases[] = {
      {"unknown statement", start + "bonjour" + end, 3,
       "« bonjour » : inconnu ; un exercice s'écrit avec cas, points, limite, initial, attendu, pas et cycle"},
      {"case without name", start + "cas" + end, 3, "cas : nom attendu, par exemple « cas trois appuis »"},
      {"case named twice", start + "attendu A = 1\ncas un" + end, 4, "cas « un » : nom déjà donné ligne 2"},
      {"points outside a case", "points 2\ncas un" + end, 1, "points : s'écrit dans un cas, après « cas NOM »"},
      {"points in words", start + "points deux" + end, 3, "« deux » : nombre de points attendu, de 0 à 1000"},
      {"too many points", start + "points 1001" + end, 3, "« 1001 » : nombre de points attendu, de 0 à 1000"},
      {"points twice", start + "points 1\npoints 2" + end, 4, "« points » : déjà écrit ligne 3"},
      {"no step allowed", start + "limite 0" + end, 3, "« 0 » : nombre de pas attendu, au moins 1"},
      // Numbers are read in their full range, never cut to 32 bits.
      {"points of 2^32", start + "points 4294967296" + end, 3, "« 4294967296 » : nombre de points attendu, de 0 à 1000"},
      {"points past 64 bits", start + "points 18446744073709551616" + end, 3, "nombre de points attendu, de 0 à 1000"},
      {"steps past 64 bits", start + "limite 18446744073709551616" + end, 3,
       "« 18446744073709551616 » : nombre de pas trop grand, au plus 18446744073709551615"},
      {"input past 64 bits", start + "cycle $10000000000000000 : IRQ" + end, 3,
       "« $10000000000000000 » : nombre trop grand, au plus 18446744073709551615"},
      {"cycles past 64 bits", start + "attendu cycles = 18446744073709551616" + end, 3,
       "« 18446744073709551616 » : valeur trop grande, au plus 18446744073709551615"},
      {"limit twice", start + "limite 10\nlimite 20" + end, 4, "« limite » : déjà écrit ligne 3"},
      {"initial comparison", start + "initial A < $05" + end, 3, "« A < $05 » : « = » attendu, par exemple"},
      {"initial PIA register", start + "initial ORB = $01" + end, 3,
       "« ORB = $01 » : on fixe au départ A B D DP CC X Y U S, CC.E à CC.C, la RAM et les entrées (PA, PB, CA1...)"},
      {"initial program counter", start + "initial PC = $FC00" + end, 3, "« PC = $FC00 » : on fixe au départ"},
      {"initial byte in the ROM", start + "initial $FC00 = $01" + end, 3,
       "« $FC00 = $01 » : hors de la RAM ($0000-$03FF)"},
      {"initial range past the RAM", start + "initial $03FF..$0400 = $01 $02" + end, 3, "hors de la RAM ($0000-$03FF)"},
      {"initial step count", start + "initial pas = 3" + end, 3, "« pas = 3 » : on fixe au départ"},
      {"initial input level", start + "initial PA = $100" + end, 3, "PA : valeur sur 8 bits attendue"},
      {"initial value too large", start + "initial A = $100" + end, 3, "« $100 » : valeur trop grande, au plus $FF"},
      {"expectation unknown", start + "attendu Q = 1" + end, 3, "« Q » : inconnu"},
      {"expectation empty", start + "attendu" + end, 3, "comparaison attendue"},
      {"input at step 0", start + "pas 0 : IRQ" + end, 3, "pas 0 : les pas sont numérotés à partir de 1"},
      {"input unknown", start + "cycle 9 : LED" + end, 3, "« LED » : entrée inconnue"},
      {"case without expectation", "cas un\npas 3 : IRQ\ncas deux" + end, 1,
       "cas « un » : aucune attente, par exemple « attendu arrêt = END »"},
      {"no case", "* rien\nlimite 100\nattendu A = 1\n", 3, "aucun cas : un exercice donne ses cas par « cas NOM »"},
      {"empty file", "", 1, "aucun cas"},
  };
  for (const BadExercise& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptError error;
    EXPECT_FALSE(exerciseOf(c.text, error));
    EXPECT_EQ(error.line, c.line);
    EXPECT_NE(error.reason.find(c.reason), std::string::npos) << error.text();
  }
}

// Limits past 32 bits are kept whole, as --max-steps keeps them.
TEST(ExerciseFormat, LimitsAreReadInTheirFullRange) {
  const std::pair<const char*, uint64_t> limits[] = {
      {"4294967297", 4294967297u}, {"9223372036854775808", uint64_t(1) << 63}, {"$FFFFFFFFFFFFFFFF", UINT64_MAX}};
  for (const auto& [written, steps] : limits) {
    ScriptError error;
    const auto exercise = exerciseOf(std::string("cas un\nlimite ") + written + "\nattendu arrêt = END\n", error);
    ASSERT_TRUE(exercise) << error.text();
    EXPECT_EQ(exercise->cases[0].maxSteps, steps) << written;
  }
}

// The values set before step 1 are what the program starts with: it
// stores them where the expectations look.
TEST(ExerciseRun, TheInitialValuesAreSetBeforeStepOne) {
  ScratchFolder folder;
  // B gets $04, stored in $8001, then reads $8000. X is stored at $0042. A and CC.C are left as
  // set.
  const std::string source = folder.write("depart.as9",
                                          "        LDB #$04\n"
                                          "        STB $8001       ; port A : données\n"
                                          "        LDB $8000       ; ses entrées\n"
                                          "        STX $0042\n"
                                          "        END\n");
  const std::string exercise = folder.write("exercice.txt",
                                            "cas départ\n"
                                            "initial A = $05\n"
                                            "initial X = $1234\n"
                                            "initial CC.C = 1\n"
                                            "initial $0040..$0041 = $AA $BB\n"
                                            "initial PA = $0F\n"
                                            "attendu A = $05\n"
                                            "attendu B = $0F\n"
                                            "attendu CC.C = 1\n"
                                            "attendu $0040..$0043 = $AA $BB $12 $34\n");
  const CliResult result = runCli({"run", "--exercice", exercise, source});
  EXPECT_EQ(result.status, 0) << result.out << result.err;
  // One case with the default single point, all expectations met.
  EXPECT_EQ(linesOf(result.out).back(), "note : 1 sur 1");
}

// A CSV text's rows and cells, quoted cells read back.
std::vector<std::vector<std::string>> csvRows(const std::string& text) {
  // Starts with one row holding one empty cell. Each comma outside quotes opens a new cell, and
  // each newline outside quotes opens a new row.
  std::vector<std::vector<std::string>> rows(1, std::vector<std::string>(1));
  bool quoted = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    // Inside quotes, a doubled quotation mark stands for one mark, and both characters are used
    // up.
    if (quoted && c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
      rows.back().back() += '"';
      ++i;
    } else if (c == '"') {
      quoted = !quoted;
    } else if (!quoted && c == ',') {
      rows.back().emplace_back();
    } else if (!quoted && c == '\n') {
      rows.emplace_back(1);
    } else {
      rows.back().back() += c;
    }
  }
  // The final newline leaves a row of one empty cell, which is dropped. For example, "a,\"b,c\"\n"
  // gives one row: "a" and "b,c".
  if (rows.back() == std::vector<std::string>(1)) rows.pop_back();
  return rows;
}

// A class graded with the sample exercise: the reference solution, a wrong
// submission that forgets the starting count, and one that writes the answer
// of one case in advance.
class ClassGrading : public ::testing::Test {
 protected:
  const std::string dir = std::string(ETABLI_EXAMPLES_DIR) + "/exercices/compteur_ca1/";
  const std::string exercise = dir + "exercice.txt";
  ScratchFolder folder;
  const std::string right = dir + "solution.as9";
  const std::string wrong = dir + "rendu_faux.as9";
  // Declared after folder, which it needs. It writes $03 to port B and to $0040 without waiting
  // for any press.
  const std::string cheat = folder.write("triche.as9",
                                         "        CLR $8003\n"
                                         "        LDA #$FF\n"
                                         "        STA $8002       ; port B en sortie\n"
                                         "        LDA #$04\n"
                                         "        STA $8003\n"
                                         "        LDA #$03        ; la réponse du cas « trois appuis »\n"
                                         "        STA $8002\n"
                                         "        STA $0040\n"
                                         "        END\n");
};

TEST_F(ClassGrading, EachSourceGetsItsNoteAndItsFeedback) {
  const std::string csv = folder.path("notes.csv"), jsonl = folder.path("detail.jsonl");
  const CliResult result =
      runCli({"batch", "--exercice", exercise, "--jobs", "2", "--csv", csv, "--jsonl", jsonl, right, wrong, cheat});
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.err, "1 source(s) sur 3 réussie(s).\n");
  const auto rows = csvRows(readFile(csv));
  ASSERT_EQ(rows.size(), 4u);
  const std::vector<std::string> header = rows[0];
  // The header has 13 columns. Cells are looked up by column name, not by position.
  ASSERT_EQ(header.size(), 13u);
  const auto cell = [&header, &rows](size_t row, const std::string& column) {
    // If the name is missing, at becomes the header size. That is past every row of this width, so
    // the placeholder is returned.
    const size_t at = size_t(std::find(header.begin(), header.end(), column) - header.begin());
    return at < rows[row].size() ? rows[row][at] : "(aucune colonne " + column + ")";
  };
  struct Expected {
    std::string source, code, note, passed, failed;
  };
  // Of 12 expectations worth 5 points: the solution meets all 12. The wrong source fails four,
  // both in the cases "compte de départ" and "aucun appui". The cheat fails six.
  const Expected expected[] = {
      {right, "0", "5", "12", ""},
      {wrong, "5", "3", "8",
       "cas « compte de départ » : ligne 47 : ORB = $12 (trouvé $02) ; "
       "cas « compte de départ » : ligne 48 : $0040 = $12 (trouvé $02) ; "
       "cas « aucun appui » : ligne 54 : ORB = $05 (trouvé $00) ; "
       "cas « aucun appui » : ligne 55 : $0040 = $05 (trouvé $00)"},
      {cheat, "5", "2", "6",
       "cas « un appui » : ligne 23 : ORB = $01 (trouvé $03) ; cas « un appui » : ligne 24 : $0040 = $01 (trouvé $03) ; "
       "cas « compte de départ » : ligne 47 : ORB = $12 (trouvé $03) ; "
       "cas « compte de départ » : ligne 48 : $0040 = $12 (trouvé $03) ; "
       "cas « aucun appui » : ligne 54 : ORB = $05 (trouvé $03) ; cas « aucun appui » : ligne 55 : $0040 = $05 (trouvé $03)"},
  };
  for (size_t i = 0; i < std::size(expected); ++i) {
    SCOPED_TRACE(expected[i].source);
    EXPECT_EQ(cell(i + 1, "fichier"), expected[i].source);
    EXPECT_EQ(cell(i + 1, "code"), expected[i].code);
    EXPECT_EQ(cell(i + 1, "note"), expected[i].note);
    EXPECT_EQ(cell(i + 1, "sur"), "5");
    EXPECT_EQ(cell(i + 1, "attentes réussies"), expected[i].passed);
    EXPECT_EQ(cell(i + 1, "attentes"), "12");
    EXPECT_EQ(cell(i + 1, "attentes échouées"), expected[i].failed);
  }
  // Each source's document gives the same notes, case by case.
  std::map<std::string, int> scores;
  // Each JSON line gives a score out of 5 over the four cases. The scores are collected by source
  // to match the CSV notes.
  for (const std::string& line : linesOf(readFile(jsonl))) {
    const nlohmann::json document = nlohmann::json::parse(line);
    EXPECT_EQ(document["out_of"], 5);
    EXPECT_EQ(document["cases"].size(), 4u);
    scores[document["source"]] = document["score"];
  }
  EXPECT_EQ(scores, (std::map<std::string, int>{{right, 5}, {wrong, 3}, {cheat, 2}}));
  // The cheat ends before the presses: the inputs are named as never applied.
  EXPECT_EQ(cell(3, "remarques").rfind("cas « un appui » : ligne 20 : pas 30 : CA1 appui : jamais appliquée : "
                                       "l'exécution s'est arrêtée avant, au pas 9 (",
                                       0),
            0u)
      << cell(3, "remarques");
  EXPECT_EQ(cell(1, "remarques"), "");
}

TEST_F(ClassGrading, RunGivesEachCaseThenTheNote) {
  const CliResult solution = runCli({"run", "--exercice", exercise, right});
  EXPECT_EQ(solution.status, 0) << solution.err;
  // The text output ends with the note line.
  EXPECT_EQ(linesOf(solution.out).back(), "note : 5 sur 5");

  const CliResult cheated = runCli({"run", "--exercice", exercise, cheat});
  EXPECT_EQ(cheated.status, 5);
  const std::vector<std::string> lines = linesOf(cheated.out);
  // Each case gets a header with its points, singular or plural: 1 point, 2 points.
  EXPECT_EQ(lines.front(), "cas « un appui » (1 point) :");
  EXPECT_NE(std::find(lines.begin(), lines.end(), "cas « trois appuis » (2 points) :"), lines.end());
  EXPECT_EQ(lines.back(), "note : 2 sur 5");
}

TEST_F(ClassGrading, TheJsonDocumentGivesEachCase) {
  // Graded with the wrong source, which gets 3 of 5 points.
  const CliResult result = runCli({"run", "--json", "--exercice", exercise, wrong});
  EXPECT_EQ(result.status, 5);
  const nlohmann::json document = nlohmann::json::parse(result.out);
  EXPECT_EQ(document["score"], 3);
  EXPECT_EQ(document["out_of"], 5);
  EXPECT_EQ(document["status"], 5);
  const nlohmann::json& cases = document["cases"];
  ASSERT_EQ(cases.size(), 4u);
  EXPECT_EQ(cases[1]["name"], "trois appuis");
  EXPECT_EQ(cases[1]["points"], 2);
  // A case met in full earns all its points and has status 0.
  EXPECT_EQ(cases[1]["earned"], 2);
  EXPECT_EQ(cases[1]["status"], 0);
  EXPECT_EQ(cases[2]["name"], "compte de départ");
  EXPECT_EQ(cases[2]["earned"], 0);
  // The case "compte de départ" earns nothing and has status 5. Its run stopped with B at $02, and
  // its second result found $02.
  EXPECT_EQ(cases[2]["status"], 5);
  EXPECT_EQ(cases[2]["run"]["registers"]["B"], 0x02);
  EXPECT_EQ(cases[2]["expectations"]["passed"], 1);
  EXPECT_EQ(cases[2]["expectations"]["results"][1]["found"], "$02");
  EXPECT_EQ(cases[2]["notes"], nlohmann::json::array());
}

TEST_F(ClassGrading, TheExerciseReplacesTheEventsAndTheExpectations) {
  const CliResult result = runCli({"run", "--exercice", exercise, "--expect", exercise, right});
  // --exercice with --expect is refused with status 2, before the source is run.
  EXPECT_EQ(result.status, 2);
  EXPECT_NE(result.err.find("l'option --exercice remplace --events et --expect"), std::string::npos) << result.err;
}

// Every wrong line is reported with its reason, whatever SpeedDebug says; a
// branch to a label that lies past the reset vector is not blamed for it.
TEST(AnalysisFeedback, EveryWrongLineAndNoKnockOnError) {
  ScratchFolder folder;
  const std::string source = folder.write("vecteur.as9",
                                          "        ORG $FC00\n"
                                          "        LDAA #$01\n"
                                          "        BSR EXTERNE\n"
                                          "        END\n"
                                          "        ORG $FFF0\n"
                                          "        LDX #$1234\n"
                                          "        LDX #$1234\n"
                                          "        LDX #$1234\n"
                                          "        LDX #$1234\n"
                                          "        NOP\n"
                                          "        NOP\n"
                                          "EXTERNE:\n"
                                          "        RTS\n");
  // analyse_rapide.ini is given, yet all three wrong lines must be reported.
  const CliResult result =
      runCli({"batch", "--ini", clitest::dataFile("analyse_rapide.ini"), "--exercice",
              folder.write("e.txt", "cas un\nattendu arrêt = END\n"), source});
  EXPECT_EQ(result.status, 1);
  const auto rows = csvRows(result.out);
  ASSERT_EQ(rows.size(), 2u);
  const std::string over = " : le code déborde sur le vecteur de reset ($FFFE), placez-le plus bas avec ORG";
  EXPECT_EQ(rows[1], (std::vector<std::string>{
                         source, "1", "0", "1", "erreurs", "", "", "", "", "", "",
                         "ligne 2 : LDAA : mnémonique inconnu. Vouliez-vous dire LDA ? ; ligne 12 : EXTERNE" + over +
                             " ; ligne 13 : RTS" + over,
                         ""}));
}

}  // namespace
}  // namespace etabli::cli
