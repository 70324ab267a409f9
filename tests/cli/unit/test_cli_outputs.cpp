// etabli-cli as a teacher uses it: a program driven by timed inputs and
// graded by expectations, the --json documents read back, and batch runs.
#include <gtest/gtest.h>

#include <signal.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <map>
#include <thread>
#include <nlohmann/json.hpp>
#include <sstream>

#include "cli_test_support.h"
#include "cli/common.h"
#include "machine/conversions.h"
#include "settings/settings.h"

namespace etabli::clitest {
namespace {

using nlohmann::json;

// Splits on every separator and keeps empty fields. std::getline yields no final empty field, so
// one is added when the text ends with the separator. For example, "a\tb\t" gives "a", "b", "". An
// empty text gives no field at all.
std::vector<std::string> split(const std::string& text, char separator) {
  std::vector<std::string> fields;
  std::string field;
  std::istringstream in(text);
  while (std::getline(in, field, separator)) fields.push_back(field);
  if (!text.empty() && text.back() == separator) fields.push_back("");
  return fields;
}

// A source is analysed as the desktop program reads its working copy back:
// a CR left at the end of a line and a second byte order mark go.
TEST(SourceText, IsAnalysedAsTheWorkingCopyReadsBack) {
  // Each byte string is one case. The first ends its lines with CR LF and has a NOP line ending in
  // CR CR LF. The second starts with two byte order marks.
  ScratchFolder folder;
  for (const char* bytes : {"  ORG $FC00\r\n  NOP\r\r\n  END\r\n", "\xEF\xBB\xBF\xEF\xBB\xBF  ORG $FC00\n  END\n"}) {
    // A fresh Machine and Workspace for each input, so the second analysis does not start from
    // what the first left behind.
    Machine m;
    Workspace w;
    GetIniValue(m, Settings());
    m.powerOn();
    std::string failure;
    // The input bytes are streamed into the failure message, so a failure says which of the two
    // cases broke.
    EXPECT_EQ(cli::analyseSource(m, w, folder.write("prog.as9", bytes), failure), cli::kSuccess) << bytes;
  }
}

TEST(GradedRun, AButtonPressedByTheEventsLightsPortB) {
  // The full run: the events press the button, and the default step limit lets the program reach
  // END.
  const CliResult passed = runCli({"run", "--events", dataFile("bouton.ev"), "--expect", dataFile("bouton.exp"),
                                   dataFile("bouton.as9")});
  EXPECT_EQ(passed.status, 0) << passed.err;
  // The text output is the final-state line, then the tally of met expectations, and nothing else.
  EXPECT_EQ(passed.out,
            "PC=FC1D A=0F B=F0 DP=00 CC=08 X=0000 Y=0000 U=0000 S=0000 CYCLES=502 STEPS=126 STOP=END\n"
            "attentes satisfaites : 6 sur 6\n");

  // Stopped before the press: the LEDs stay dark, every expectation not met
  // is given, the press and the release never came, and the stop says where.
  const CliResult failed = runCli({"run", "--events", dataFile("bouton.ev"), "--expect", dataFile("bouton.exp"),
                                   "--max-steps", "100", dataFile("bouton.as9")});
  // Status 5 is the unmet-expectations status. It comes with output on both streams.
  EXPECT_EQ(failed.status, 5);
  // Eight lines: the final state at [0], one line per unmet expectation at [1] to [4], the tally
  // at [5], and one remark per event never applied at [6] and [7].
  const std::vector<std::string> lines = linesOf(failed.out);
  ASSERT_EQ(lines.size(), 8u) << failed.out;
  EXPECT_EQ(lines[1], "attente non satisfaite, ligne 2 : ORB = $F0 (trouvé $00)");
  EXPECT_EQ(lines[2], "attente non satisfaite, ligne 3 : A = $0F (trouvé $04)");
  EXPECT_EQ(lines[3], "attente non satisfaite, ligne 4 : CC.N = 1 (trouvé 0)");
  EXPECT_EQ(lines[4], "attente non satisfaite, ligne 5 : arrêt = END (trouvé LIMIT)");
  EXPECT_EQ(lines[5], "attentes satisfaites : 2 sur 6");
  // The 100 steps the limit allowed took 402 cycles, and both remarks end with this suffix.
  const std::string never = " : jamais appliquée : l'exécution s'est arrêtée avant, au pas 100 (402 cycles)";
  EXPECT_EQ(lines[6], "remarque : ligne 3 : pas 120 : CA1 appui" + never);
  EXPECT_EQ(lines[7], "remarque : ligne 4 : pas 121 : CA1 relâche" + never);
  // The reason for the stop goes to standard error, named by the source line and the instruction
  // where execution stood.
  EXPECT_EQ(failed.err,
            "ligne 13 : LDA $8001 : limite de 100 pas atteinte (le programme tourne peut-être sans fin dans une "
            "boucle)\n");
}

// A PIA interrupt the program enabled on an output wired to nothing gets a
// remark, on standard output and in the document's notes; wired, none.
TEST(GradedRun, AnEnabledInterruptWiredToNothingIsRemarked) {
  ScratchFolder folder;
  // The program writes $05 to $8001 and ends. No setting is given, so the output it drives stays
  // unwired.
  const std::string source = folder.write("irq.as9", " ORG $FC00\n LDA #$05\n STA $8001\n END\n");
  const std::string unwired =
      "IRQA n'est relié à aucune entrée du processeur : Options > Configuration > PIA 6821";
  const CliResult text = runCli({"run", source});
  EXPECT_EQ(text.status, 0) << text.err;
  // In text mode the remark comes after the final-state line, as the last line of standard output.
  EXPECT_EQ(linesOf(text.out).back(), "remarque : " + unwired);
  const CliResult document = runCli({"run", "--json", source});
  // In the JSON document the note is the bare sentence, without the "remarque : " prefix.
  EXPECT_EQ(json::parse(document.out)["notes"], json::array({unwired}));
  // With IRQA=1 in an ini file, only the final-state line remains, so no remark is printed.
  const CliResult wired = runCli({"run", "--ini", folder.write("irq.ini", "[PIA]\nIRQA=1\n"), source});
  EXPECT_EQ(linesOf(wired.out).size(), 1u) << wired.out;
}

TEST(GradedRun, ABadLineStopsBeforeAnythingRuns) {
  ScratchFolder folder;
  const CliResult result = runCli({"run", "--events", folder.write("e.txt", "* entrées\npas 12 : CA3 appui\n"),
                                   "--trace", dataFile("bouton.as9")});
  // Status 2 with an empty standard output: even with --trace, not one step was printed. The
  // events file is refused before the run.
  EXPECT_EQ(result.status, 2);
  EXPECT_EQ(result.out, "");
  EXPECT_NE(result.err.find("ligne 2 : « CA3 » : entrée inconnue"), std::string::npos) << result.err;
}

// The text listing's fields against the JSON listing of every sample program.
TEST(JsonOutput, TheListingAgreesWithTheTextListing) {
  // Every .as9 file directly in the examples folder; other entries, such as subfolders, are
  // skipped.
  for (const auto& entry : std::filesystem::directory_iterator(ETABLI_EXAMPLES_DIR)) {
    if (entry.path().extension() != ".as9") continue;  // the exercises' folder
    const std::string source = entry.path().string();
    const CliResult text = runCli({"asm", source});
    const CliResult doc = runCli({"asm", "--json", source});
    // The document must parse and report success before its fields are compared with the text
    // listing.
    ASSERT_EQ(doc.status, 0) << source << doc.err;
    const json document = json::parse(doc.out);
    EXPECT_EQ(document["status"], 0);
    EXPECT_EQ(document["analysis"]["ok"], true);
    const json& listing = document["listing"];
    const std::vector<std::string> lines = linesOf(text.out);
    // One JSON entry per text line, in the same order, so index i matches line i.
    ASSERT_EQ(listing.size(), lines.size()) << source;
    for (size_t i = 0; i < lines.size(); ++i) {
      // A text listing line holds, tab-separated, the address, the bytes, the cycles and the
      // source text. Fields 0 and 1 are checked only for code lines.
      const std::vector<std::string> fields = split(lines[i], '\t');
      const json& line = listing[i];
      EXPECT_EQ(line["cycles"].get<int>(), std::stoi(fields[2])) << lines[i];
      EXPECT_EQ(line["text"].get<std::string>(), fields[3]) << lines[i];
      // The source line numbers strictly increase down the listing.
      if (i > 0) {
        EXPECT_GT(line["line"].get<int>(), listing[i - 1]["line"].get<int>()) << lines[i];
      }
      // Only code lines carry an address and bytes, so other kinds stop after the cycles and text
      // checks.
      if (line["kind"] != "code") continue;
      EXPECT_EQ(Hex(line["address"].get<int>(), 4), fields[0]) << lines[i];
      std::string bytes;
      // The bytes are rebuilt in the text's form: two hex digits each, joined by single spaces.
      // For example, [0x86, 0x05] gives "86 05".
      for (const json& b : line["bytes"]) {
        if (!bytes.empty()) bytes += ' ';
        bytes += Hex(b.get<int>(), 2);
      }
      EXPECT_EQ(bytes, fields[1]) << lines[i];
    }
  }
}

TEST(JsonOutput, WrongLinesCarryTheirReason) {
  const CliResult result = runCli({"asm", "--json", dataFile("erreurs.as9")});
  // Status 1 marks an analysis error.
  EXPECT_EQ(result.status, 1);
  const json document = json::parse(result.out);
  EXPECT_EQ(document["analysis"]["ok"], false);
  ASSERT_EQ(document["analysis"]["errors"].size(), 1u);
  EXPECT_EQ(document["analysis"]["errors"][0]["line"], 3);
  EXPECT_EQ(document["analysis"]["errors"][0]["reason"], "#$123 : valeur trop grande pour LDA (8 bits), au plus #$FF");
  EXPECT_EQ(document["analysis"]["messages"][0], "Votre programme comporte des erreurs");
  EXPECT_EQ(document["listing"][2]["kind"], "error");
  EXPECT_EQ(document["listing"][2]["address"], nullptr);
}

// analysis.errors holds every wrong line that the standard error and the
// CSV report, a branch to an undefined label (found once every label is
// known) as well as a line the first pass refuses.
TEST(JsonOutput, ErrorsHoldEveryWrongLineOfEveryStage) {
  const std::string source = dataFile("etiquette_mal_tapee.as9");
  const std::vector<std::string> expected = {
      "ligne 3 : #-1 s'écrit #$FF : les valeurs immédiates s'écrivent en hexadécimal, sur 2 chiffres pour LDB (8 "
      "bits)",
      "ligne 6 : BOUCEL : étiquette non définie"};
  // Both commands must report the same two errors, in the JSON document and on standard error.
  for (const char* command : {"asm", "run"}) {
    SCOPED_TRACE(command);
    const CliResult result = runCli({command, "--json", source});
    EXPECT_EQ(result.status, 1);
    const json document = json::parse(result.out);
    std::vector<std::string> errors;
    for (const json& error : document["analysis"]["errors"])
      errors.push_back("ligne " + std::to_string(error["line"].get<int>()) + " : " + error["reason"].get<std::string>());
    EXPECT_EQ(errors, expected);
    std::vector<std::string> told = linesOf(runCli({command, source}).err);
    // Compares the last two lines of standard error; std::min keeps the slice inside the vector
    // when fewer than two lines were written.
    EXPECT_EQ(std::vector<std::string>(told.end() - std::min<ptrdiff_t>(told.size(), 2), told.end()), expected);
  }
  // batch writes a header and one row for the single source.
  const std::vector<std::string> rows = linesOf(runCli({"batch", source}).out);
  ASSERT_EQ(rows.size(), 2u);
  // The cell holds a comma: it is quoted.
  EXPECT_EQ(rows[1], source + ",1,0,1,erreurs,,,,,,,\"" + expected[0] + " ; " + expected[1] + "\",");
}

// "PC=FC0D A=37 ... STOP=END": the final line as a map.
std::map<std::string, std::string> finalLine(const std::string& line) {
  // Words without '=' are skipped; the key is what comes before the first '=' and the value what
  // follows it. For example, "CYCLES=502" maps "CYCLES" to "502".
  std::map<std::string, std::string> fields;
  for (const std::string& word : split(line, ' ')) {
    const size_t equals = word.find('=');
    if (equals != std::string::npos) fields[word.substr(0, equals)] = word.substr(equals + 1);
  }
  return fields;
}

TEST(JsonOutput, TheFinalStateAgreesWithTheTextOutput) {
  // Two examples and one program that jumps to an address with no code. The text and JSON status
  // codes must agree for each.
  const std::string sources[] = {exampleFile("sous_programme.as9"), exampleFile("pia.as9"),
                                 dataFile("saut_interdit.as9")};
  for (const std::string& source : sources) {
    const CliResult text = runCli({"run", "--ram", source});
    const CliResult doc = runCli({"run", "--ram", "--json", source});
    EXPECT_EQ(doc.status, text.status) << source;
    const json document = json::parse(doc.out);
    const json& run = document["run"];
    const std::vector<std::string> lines = linesOf(text.out);
    // The first text line is the final state; the lines after it are the RAM dump.
    std::map<std::string, std::string> fields = finalLine(lines.front());
    for (const char* name : {"PC", "X", "Y", "U", "S"})
      EXPECT_EQ(Hex(run["registers"][name].get<int>(), 4), fields[name]) << source << " " << name;
    for (const char* name : {"A", "B", "DP", "CC"})
      EXPECT_EQ(Hex(run["registers"][name].get<int>(), 2), fields[name]) << source << " " << name;
    EXPECT_EQ(std::to_string(run["cycles"].get<int>()), fields["CYCLES"]) << source;
    EXPECT_EQ(std::to_string(run["steps"].get<int>()), fields["STEPS"]) << source;
    // rfind(…, 0) == 0 is a prefix test: the text STOP value starts with the JSON stop name.
    EXPECT_EQ(fields["STOP"].rfind(run["stop"].get<std::string>(), 0), 0u) << source;
    // Z is bit 2 of CC, mask 4. For example, CC=04 means Z is true, and CC=08 means Z is false.
    EXPECT_EQ(run["flags"]["Z"].get<bool>(), (std::stoi(fields["CC"], nullptr, 16) & 4) != 0) << source;
    std::string ram;
    // Each dump line loses its first five characters. What remains is concatenated and must equal
    // the JSON bytes, each written as a space and two hex digits.
    for (size_t i = 1; i < lines.size(); ++i) ram += lines[i].substr(5);
    std::string bytes;
    for (const json& b : run["ram"]["bytes"]) bytes.append(" ").append(Hex(b.get<int>(), 2));
    EXPECT_EQ(bytes, ram) << source;
  }
  // Without --ram, the run error is described field by field. Its code 5 differs from the
  // document's status 3.
  const json error = json::parse(runCli({"run", "--json", dataFile("saut_interdit.as9")}).out);
  EXPECT_EQ(error["run"]["error"]["code"], 5);
  EXPECT_EQ(error["run"]["error"]["message"], "Adresse de saut inexistante ($0100, ligne 2 : JMP $0100)");
  EXPECT_EQ(error["run"]["error"]["address"], 0x0100);
  EXPECT_EQ(error["run"]["error"]["line"], 2);
  EXPECT_EQ(error["status"], 3);
}

TEST(JsonOutput, ExpectationsAndTheirVerdicts) {
  // With the step limit at 100, the run stops before the button presses in the events file.
  const CliResult result = runCli({"run", "--json", "--events", dataFile("bouton.ev"), "--expect",
                                   dataFile("bouton.exp"), "--max-steps", "100", dataFile("bouton.as9")});
  EXPECT_EQ(result.status, 5);
  const json document = json::parse(result.out);
  EXPECT_EQ(document["status"], 5);
  // Without --ram the run object has no "ram" key.
  EXPECT_FALSE(document["run"].contains("ram"));
  const json& expectations = document["expectations"];
  EXPECT_EQ(expectations["passed"], 2);
  EXPECT_EQ(expectations["total"], 6);
  // Each result gives the expectation's line, its text, the verdict and what was found.
  EXPECT_EQ(expectations["results"][0],
            json({{"line", 2}, {"text", "ORB = $F0"}, {"passed", false}, {"found", "$00"}}));
  EXPECT_EQ(expectations["results"][5]["passed"], true);
}

// --json promises one document whatever goes wrong, so that a script can
// always parse it: the status and the reason in French.
TEST(JsonOutput, EveryFailureStillGivesOneDocument) {
  ScratchFolder folder;
  const std::string boucle = exampleFile("boucle.as9");
  const std::string noExpectation = folder.write("vide.exp", "* rien à vérifier\n");
  const std::string wrongSetting = folder.write("faux.ini", "[PIA]\nIRQA=IRQ\n");
  // Each case has a name for the trace, the command line, and a fragment the French message must
  // contain.
  const struct {
    const char* name;
    std::vector<std::string> args;
    const char* message;
  } kCases[] = {
      {"missing_source", {"run", "--json", dataFile("absent.as9")}, "est introuvable"},
      {"binary_source", {"asm", "--json", dataFile("binaire.as9")}, "n'est pas un fichier texte"},
      {"folder_as_source", {"asm", "--json", ETABLI_CLI_DATA_DIR}, "ne peut pas être lu"},
      {"bad_events", {"run", "--json", "--events", dataFile("bouton.exp"), boucle}, "comporte une erreur.\nligne 2 : "},
      {"missing_expectations", {"run", "--json", "--expect", dataFile("absent.exp"), boucle}, "est introuvable"},
      {"no_expectation", {"run", "--json", "--expect", noExpectation, boucle}, "ne contient aucune attente"},
      {"wrong_setting", {"run", "--json", "--ini", wrongSetting, boucle}, "ligne 2 : IRQA : 0, 1, 2 ou 3 attendu"},
      {"unwritable_s19", {"asm", "--json", boucle, "--s19", boucle + "/x.s19"}, "n'est pas un dossier"},
      {"unknown_option", {"asm", "--json", "--vite", boucle}, "option inconnue « --vite »"},
      {"no_source", {"run", "--json"}, "fichier source manquant"},
  };
  // Every failure, from an unreadable source to an unknown option, must give status 2 and one
  // document.
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    const CliResult result = runCli(c.args);
    EXPECT_EQ(result.status, 2);
    // With exceptions off, an unparsable output gives a discarded value instead of throwing, so
    // the assertion can show the raw output.
    const json document = json::parse(result.out, nullptr, false);
    ASSERT_FALSE(document.is_discarded()) << result.out;
    EXPECT_EQ(document["status"], 2);
    EXPECT_NE(document["message"].get<std::string>().find(c.message), std::string::npos) << document;
  }
}

// A class's submissions: one right, one with an error, one that never
// ends, one that is no text and one that is missing.
class Batch : public ::testing::Test {
 protected:
  // Members are initialised in declaration order. folder comes first because every path below is
  // built from it.
  ScratchFolder folder;
  const std::string right = folder.write("bon.as9", readFile(dataFile("bouton.as9")));
  const std::string wrong = folder.write("faux.as9", "        LDAA #$01\n        END\n");
  const std::string endless = folder.write("boucle.as9", "BOUCLE:\n        BRA BOUCLE\n        END\n");
  // The explicit length 5 keeps the two NUL bytes that a C string literal would cut off.
  const std::string binary = folder.write("binaire.as9", std::string("NOP\0\0", 5));
  // Only a path: this file is never written, so it stays missing.
  const std::string missing = folder.path("absent.as9");

  // The common grading options come first, then the options of the test, then the five sources in
  // a fixed order, so rows can be checked by position.
  CliResult batch(std::vector<std::string> options) {
    std::vector<std::string> args{"batch", "--events", dataFile("bouton.ev"), "--expect", dataFile("bouton.exp"),
                                  "--max-steps", "2000"};
    args.insert(args.end(), options.begin(), options.end());
    for (const std::string& source : {right, wrong, endless, binary, missing}) args.push_back(source);
    return runCli(args);
  }
};

TEST_F(Batch, OneCsvLinePerSourceInTheOrderGiven) {
  // Two threads, yet the rows must come out in the order the sources were given.
  const CliResult result = batch({"--jobs", "2"});
  // Status 1 because one source of five passes.
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.err, "1 source(s) sur 5 réussie(s).\n");
  const std::vector<std::string> rows = linesOf(result.out);
  ASSERT_EQ(rows.size(), 6u) << result.out;
  EXPECT_EQ(rows[0],
            "fichier,code,note,sur,analyse,arrêt,pas,cycles,attentes réussies,attentes,attentes échouées,message,"
            "remarques");
  EXPECT_EQ(rows[1], right + ",0,1,1,OK,END,126,502,6,6,,,");
  EXPECT_EQ(rows[2], wrong + ",1,0,1,erreurs,,,,,,,ligne 1 : LDAA : mnémonique inconnu. Vouliez-vous dire LDA ?,");
  // The endless loop runs into the 2000-step limit after 6000 cycles, 3 per step of its one BRA.
  // It meets one expectation of six, and its stop goes into the message column.
  EXPECT_EQ(rows[3], endless + ",5,0,1,OK,LIMIT,2000,6000,1,6,"
                               "ligne 2 : ORB = $F0 (trouvé $00) ; ligne 3 : A = $0F (trouvé $00) ; "
                               "ligne 4 : CC.N = 1 (trouvé 0) ; ligne 5 : arrêt = END (trouvé LIMIT) ; "
                               "ligne 6 : pas <= 130 (trouvé 2000),"
                               "ligne 2 : BRA BOUCLE : limite de 2000 pas atteinte (le programme tourne peut-être "
                               "sans fin dans une boucle),");
  // An unreadable source, whether binary or missing, gets code 2 and analysis "illisible", with
  // the French reason as its message.
  EXPECT_EQ(rows[4], binary + ",2,0,1,illisible,,,,,,,Le fichier « " + binary + " » n'est pas un fichier texte.,");
  EXPECT_EQ(rows[5], missing + ",2,0,1,illisible,,,,,,,Le fichier « " + missing + " » est introuvable.,");

  // One thread or a file instead of the standard output: the same table.
  EXPECT_EQ(batch({"--jobs", "1"}).out, result.out);
  const std::string csv = folder.path("notes.csv");
  const CliResult written = batch({"--csv", csv});
  EXPECT_EQ(written.out, "");
  EXPECT_EQ(readFile(csv), result.out);
}

// Each --jsonl line is the document run --json gives for its source, a
// file error's included.
TEST_F(Batch, JsonLinesHoldEachSourcesRunDocument) {
  const std::string jsonl = folder.path("suivi.jsonl");
  // The five sources include the binary and the missing one.
  EXPECT_EQ(batch({"--jobs", "2", "--jsonl", jsonl}).status, 1);
  const std::vector<std::string> lines = linesOf(readFile(jsonl));
  // One JSON line per source, file errors included.
  ASSERT_EQ(lines.size(), 5u);
  for (const std::string& line : lines) {
    const json document = json::parse(line);
    // The lines are matched by their "source" field, not by position, so the test does not depend
    // on the order the two threads finish in.
    const std::string source = document["source"];
    SCOPED_TRACE(source);
    const CliResult run = runCli({"run", "--json", "--events", dataFile("bouton.ev"), "--expect", dataFile("bouton.exp"),
                                  "--max-steps", "2000", source});
    EXPECT_EQ(document, json::parse(run.out));
  }
}

// Constants that double at each definition: 1 KB of source would write
// gigabytes. The analysis refuses the line where the substitutions pass
// their limit, in French, and goes no further; batch gives the file its row.
std::string doublingConstants(int pairs) {
  std::string text = "C0 EQU $01\nD0 EQU $01\n";
  for (int i = 1; i <= pairs; ++i) {
    const std::string previous = std::to_string(i - 1), n = std::to_string(i);
    text += "C" + n + " EQU C" + previous + ",D" + previous + "\nD" + n + " EQU C" + previous + ",D" + previous + "\n";
  }
  return text + "        LDA #C" + std::to_string(pairs) + "\n        END\n";
}

TEST_F(Batch, DoublingConstantsAreRefusedOnTheLineThatPassesTheLimit) {
  const std::string doubling = folder.write("double.as9", doublingConstants(60));
  const std::string reason =
      "ligne 39 : C19 EQU C18,D18 : les constantes remplacées écriraient plus de 4 Mo de texte dans le programme";
  for (const char* command : {"asm", "run"}) {
    const CliResult result = runCli({command, doubling});
    EXPECT_EQ(result.status, 1) << command;
    // find(…) == 0 means standard error begins with the header and then the reason line.
    EXPECT_EQ(result.err.find("Votre programme comporte des erreurs\n" + reason), 0u) << result.err;
  }
  const std::string csv = folder.path("notes.csv");
  // The refused file comes first, so the row that follows shows batch went on to the next source.
  const CliResult result = runCli({"batch", "--csv", csv, doubling, right});
  EXPECT_EQ(result.status, 1) << result.err;
  const std::vector<std::string> rows = linesOf(readFile(csv));
  ASSERT_EQ(rows.size(), 3u);
  // The reason holds a comma, "C18,D18", so the message cell starts with a quotation mark.
  EXPECT_EQ(rows[1].rfind(doubling + ",1,0,1,erreurs,,,,,,,\"" + reason, 0), 0u) << rows[1];
  EXPECT_EQ(rows[2].rfind(right + ",", 0), 0u);
}

// Two names of one file, however written, are refused before anything is
// written: the file keeps its bytes.
TEST(BatchOutputs, TwoNamesOfOneFileAreRefused) {
  ScratchFolder folder;
  const std::string source = readFile(exampleFile("boucle.as9"));
  const std::string program = folder.write("boucle.as9", source);
  const std::string notes = folder.path("notes.csv");
  std::filesystem::create_directory(folder.path("sous"));
  // A directory link "ici" pointing to the scratch folder itself, so ici/notes.csv names
  // notes.csv.
  std::filesystem::create_directory_symlink(folder.path(""), folder.path("ici"));
  const std::string kept = folder.write("gardé.csv", "à garder\n");
  // A symbolic link and a hard link to one existing file, whose content must survive each refused
  // run.
  std::filesystem::create_symlink(kept, folder.path("lien.csv"));
  std::filesystem::create_hard_link(kept, folder.path("dur.csv"));
  const std::pair<std::string, std::string> names[] = {
      {notes, folder.path("./notes.csv")},                  // not yet there, spelt differently
      {notes, folder.path("sous/../notes.csv")},            // through "..", then a link to the folder
      {notes, folder.path("ici/notes.csv")},
      {kept, folder.path("lien.csv")},                      // a link to it
      {kept, folder.path("dur.csv")},                       // a hard link
  };
  // Each pair passes the same file to --csv and --jsonl under two spellings. The run must be
  // refused with status 2.
  for (const auto& [csv, jsonl] : names) {
    SCOPED_TRACE(jsonl);
    const CliResult result = runCli({"batch", "--csv", csv, "--jsonl", jsonl, program});
    EXPECT_EQ(result.status, 2);
    EXPECT_NE(result.err.find("les options --csv et --jsonl nomment le même fichier."), std::string::npos) << result.err;
    // notes.csv is never created and the kept file keeps its bytes: the check happens before any
    // output is opened.
    EXPECT_FALSE(std::filesystem::exists(notes));
    EXPECT_EQ(readFile(kept), "à garder\n");
  }
}

// Ctrl+C stops handing out sources; the rows done are written, the others
// marked, and the status is the shell's for an interrupted command.
TEST_F(Batch, CtrlCKeepsTheRowsDone) {
  const std::string csv = folder.path("notes.csv"), jsonl = folder.path("suivi.jsonl");
  // 400 copies of the endless loop with a 300000-step limit, so the batch is still running when
  // the signal comes.
  std::vector<std::string> args{"batch", "--jobs", "2", "--max-steps", "300000", "--csv", csv, "--jsonl", jsonl};
  constexpr size_t kSources = 400;
  args.insert(args.end(), kSources, endless);
  CliProcess running(args);
  // Polls every 2 ms until the JSON lines file has content, meaning at least one source is done,
  // or until 30 s have passed. Then SIGINT plays Ctrl+C.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (readFile(jsonl).empty() && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  kill(running.pid(), SIGINT);
  const CliResult result = running.wait();
  // 130 is 128 plus SIGINT's number 2, the status a shell gives an interrupted command.
  EXPECT_EQ(result.status, 130);
  EXPECT_NE(result.err.find("Correction interrompue : "), std::string::npos) << result.err;

  const std::vector<std::string> rows = linesOf(readFile(csv));
  // One row per source is still written, plus the header, whether the source was graded or not.
  ASSERT_EQ(rows.size(), kSources + 1);
  const std::string done = endless + ",4,0,1,OK,LIMIT,300000,";
  // A source not graded has empty code and note columns, analysis "interrompu", and a French
  // message.
  const std::string notGraded = endless + ",,,1,interrompu,,,,,,,Correction interrompue avant ce fichier.,";
  // Counts the rows that start with the given prefix.
  const auto count = [&rows](const std::string& start) {
    return std::count_if(rows.begin(), rows.end(), [&](const std::string& row) { return row.rfind(start, 0) == 0; });
  };
  EXPECT_GE(count(done), 1);
  EXPECT_GE(count(notGraded), 1);
  // Every row is either done or not graded, and at least one of each exists.
  EXPECT_EQ(count(done) + count(notGraded), std::ptrdiff_t(kSources));

  size_t ran = 0;
  const std::vector<std::string> lines = linesOf(readFile(jsonl));
  // A JSON line with status 4 is a source that ran. Their number must equal the done CSV rows, and
  // every source still gets a line.
  for (const std::string& line : lines) ran += json::parse(line)["status"] == 4;
  EXPECT_EQ(lines.size(), kSources);
  EXPECT_EQ(std::ptrdiff_t(ran), count(done));
}

// A temporary folder that cannot be used is no student's fault: the tool
// reads the sources in memory and needs none.
TEST_F(Batch, AMissingTemporaryFolderChangesNothing) {
  const std::string boucle = exampleFile("boucle.as9");
  // The second argument sets the environment variable of the child process: TMPDIR points to a
  // folder that does not exist.
  const CliResult result = runCli({"batch", boucle}, {"TMPDIR=/nonexistent"});
  EXPECT_EQ(result.status, 0) << result.err;
  // ",0,1,1,OK,END," is 14 characters, so the prefix covers the path and the columns up to the
  // stop.
  EXPECT_EQ(linesOf(result.out).at(1).substr(0, boucle.size() + 14), boucle + ",0,1,1,OK,END,");
}

TEST_F(Batch, SucceedsWhenEverySourcePasses) {
  const CliResult result = runCli({"batch", "--events", dataFile("bouton.ev"), "--expect", dataFile("bouton.exp"),
                                   right, dataFile("bouton.as9")});
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.err, "2 source(s) sur 2 réussie(s).\n");
}

TEST_F(Batch, QuotesFieldsThatHoldACommaOrAQuotationMark) {
  // A file name holding a comma and two quotation marks.
  const std::string odd = folder.write("a,\"b\".as9", "        NOP\n        END\n");
  const CliResult result = runCli({"batch", odd});
  EXPECT_EQ(result.status, 0);
  // The whole cell is quoted and each quotation mark inside is doubled. The path built from the
  // doubled name serves only as the expected text.
  const std::string quoted = std::string(1, '"').append(folder.path("a,\"\"b\"\".as9")).append("\",0,1,1,OK,");
  EXPECT_EQ(linesOf(result.out)[1].substr(0, quoted.size()), quoted);
}

}  // namespace
}  // namespace etabli::clitest
