// The WebAssembly core under Node. Every sample program and a table of
// faulty ones give the same analysis, listing, S19 image, final state and
// RAM through the module as `etabli-cli asm --json` and `run --json --ram`;
// then the page's commands (step, reverse step, PIA inputs, breakpoint, run
// mode) on one program.
//
// Environment: ETABLI_CLI (the etabli-cli program), ETABLI_WEB_MODULE (the
// module's loader, build-web/src/web/etabli-core.js). Exits with status 77
// (skipped) when the module has not been built.
import assert from "node:assert/strict";
import { spawnSync } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { test } from "node:test";
import { fileURLToPath, pathToFileURL } from "node:url";

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "../..");
const cli = process.env.ETABLI_CLI ?? path.join(root, "build/src/etabli-cli");
const modulePath = process.env.ETABLI_WEB_MODULE ?? path.join(root, "build-web/src/web/etabli-core.js");
if (!fs.existsSync(modulePath)) {
  console.log(`${modulePath} absent (scripts/web.sh build): skipped`);
  process.exit(77);
}

const { default: createEtabliCore } = await import(pathToFileURL(modulePath).href);
const core = await createEtabliCore({ wasmBinary: fs.readFileSync(modulePath.replace(/\.js$/, ".wasm")) });

const work = fs.mkdtempSync(path.join(os.tmpdir(), "etabli-web-test-"));
process.on("exit", () => fs.rmSync(work, { recursive: true, force: true }));

function runCli(args) {
  const result = spawnSync(cli, args, {
    encoding: "utf8",
    env: { ...process.env, ETABLI_INI: path.join(work, "absent.ini") },
  });
  assert.ok(result.stdout, `etabli-cli ${args.join(" ")} printed nothing: ${result.stderr}`);
  return JSON.parse(result.stdout);
}

// Sources that the analysis or the run finds wrong, one fault each, and two
// settings that change what the analysis and the run do; `outcome` is what
// etabli-cli makes of each ("errors": the analysis'), so that each keeps
// showing what it is here for. The samples all run to their END.
const BAD_PROGRAMS = [
  { name: "mnémonique inconnu", source: "        LDAA #$10\n        END\n", outcome: "errors" },
  { name: "END absent", source: "        LDA #$10\n", outcome: "errors" },
  { name: "valeur trop grande", source: "        LDA #$123\n        END\n", outcome: "errors" },
  { name: "étiquette absente", source: "        BRA NULLEPART\n        END\n", outcome: "errors" },
  {
    name: "analyse complète après la première erreur",
    source: "        LDAA #1\n        LDA #$123\n        BRA NULLE\n        END\n",
    ini: "[Bureau]\nSpeedDebug=0\n",
    outcome: "errors",
  },
  { name: "saut vers la RAM", source: "        LDA #$01\n        JMP $0100\n        END\n", outcome: "ERROR" },
  { name: "boucle sans fin", source: "BOUCLE:\n        BRA BOUCLE\n        END\n", maxSteps: 1000, outcome: "LIMIT" },
  { name: "CP1252 et CR LF", bytes: Buffer.from("* Élève : été\r\n        LDA #$10\r\n        END\r\n", "latin1"), outcome: "END" },
  {
    name: "ROM de 4 Ko et pile initialisée",
    source: "        ORG $F000\n        LDA #$5A\n        PSHS A\n        END\n",
    ini: "[ROM]\nTailleROM=2\n[Bureau]\nInitS=1\n",
    outcome: "END",
  },
];

const EXAMPLES = fs
  .readdirSync(path.join(root, "examples"))
  .filter((name) => name.endsWith(".as9"))
  .sort()
  .map((name) => ({ name, file: path.join(root, "examples", name), outcome: "END" }));

// Writes a table entry's source (and settings) into the work folder.
function filesOf(program, index) {
  if (program.file) return { file: program.file, ini: "" };
  const file = path.join(work, `programme${index}.as9`);
  fs.writeFileSync(file, program.bytes ?? program.source);
  const ini = program.ini ?? "";
  if (ini) fs.writeFileSync(`${file}.ini`, ini);
  return { file, ini, iniArgs: ini ? ["--ini", `${file}.ini`] : [] };
}

// etabli-cli analyses whole programs whatever SpeedDebug says; the page
// follows the settings, as the desktop does, so it is asked to do the same.
function wholeAnalysis(ini) {
  return ini.includes("[Bureau]\n") ? ini.replace("[Bureau]\n", "[Bureau]\nSpeedDebug=0\n") : `${ini}[Bureau]\nSpeedDebug=0\n`;
}

function checkAgainstCli(program, index) {
  const { file, ini, iniArgs = [] } = filesOf(program, index);
  const s19File = path.join(work, `programme${index}.s19`);
  const expected = runCli(["asm", ...iniArgs, "--json", file, "--s19", s19File]);
  const workbench = new core.Workbench();
  try {
    // The page reads a file through the core, as etabli-cli does.
    const analysis = workbench.analyse(core.openText(fs.readFileSync(file)).text, wholeAnalysis(ini));
    assert.deepEqual(
      { ...analysis, messages: analysis.messages.map((m) => m.text) },
      expected.analysis,
      "analysis",
    );
    const listing = workbench.listing();
    assert.equal(listing.length, expected.listing.length, "listing's length");
    listing.forEach((line, i) => assert.deepEqual(line, expected.listing[i], `listing, entry ${i}`));
    if (!expected.analysis.ok) {
      assert.equal("errors", program.outcome, "outcome");
      return;
    }
    assert.equal(workbench.s19(), fs.readFileSync(s19File, "latin1"), "S19");

    const maxSteps = program.maxSteps ?? 1000000;
    const { run } = runCli(["run", ...iniArgs, "--json", "--ram", "--max-steps", String(maxSteps), file]);
    assert.equal(run.stop, program.outcome, "outcome");
    const outcome = workbench.run(maxSteps, false);
    const state = workbench.state();
    const { ramBase } = workbench.config();
    const actual = {
      stop: outcome.stop,
      error: state.error,
      steps: outcome.steps,
      cycles: state.cycles,
      registers: state.registers,
      flags: state.flags,
      pia: state.pia,
      ram: { address: ramBase, bytes: Array.from(workbench.ram()) },
    };
    for (const field of Object.keys(run)) assert.deepEqual(actual[field], run[field], `run: ${field}`);
  } finally {
    workbench.delete();
  }
}

for (const [index, program] of [...EXAMPLES, ...BAD_PROGRAMS].entries())
  test(program.name, () => checkAgainstCli(program, index));

// The commands of the page on one program: the PIA's CA1 wired to IRQ, a
// wait loop that the interrupt routine ends.
const WAIT_FOR_CA1 = `*$FFF8 DB $FD
*$FFF9 DB $00
        ORG $FC00
        LDS #$0400
        LDA #$05        ; port A: data, CA1 interrupt enabled
        STA $8001
        ANDCC #$EF
ATTENTE:
        LDA $30
        BEQ ATTENTE
        END
        ORG $FD00
TRAITEMENT:
        INC $30
        LDA $8000       ; clears CA1's flag
        RTI
`;

test("pas, retour, interruption du PIA, point d'arrêt, exécution", () => {
  const workbench = new core.Workbench();
  try {
    assert.equal(workbench.analyse(WAIT_FOR_CA1, "[PIA]\nIRQA=1\n").ok, true);
    const indexOfLine = (n) => workbench.listing().findIndex((entry) => entry.line === n);
    let state = workbench.state();
    assert.equal(state.program, "ready");
    assert.deepEqual(state.interrupts, { IRQ: true, FIRQ: false, NMI: false });
    assert.deepEqual(state.commands, {
      step: true, run: true, undo: false, undoToBreakpoint: false, reset: true, stop: false,
      irq: true, firq: false, nmi: false, open: true, assemble: true, configuration: true,
    }, "the commands a ready program allows, by the page's names");

    for (let i = 0; i < 3; ++i) workbench.step();
    const beforeAndcc = workbench.state().registers;
    workbench.step();
    state = workbench.state();
    assert.deepEqual([state.program, state.registers.S, state.registers.A, state.pia.CRA], ["stepping", 0x400, 5, 5]);
    assert.deepEqual(state.previous, beforeAndcc);
    assert.equal(state.flags.I, false);
    workbench.undo();
    assert.deepEqual(workbench.state().registers, beforeAndcc);
    workbench.step();

    assert.equal(workbench.run(100, true).stop, "LIMIT", "waits for CA1");
    workbench.clickLed("A", 8);
    workbench.pressC1("C");
    assert.deepEqual(workbench.state().pia, state.pia, "no such line or port");
    workbench.pressC1("A");
    state = workbench.state();
    assert.deepEqual([state.pia.CA1, state.registers.PC, state.flags.I], [true, 0xfd00, true], "IRQ entered");
    workbench.releaseC1("A");

    assert.equal(workbench.toggleBreakpoint(indexOfLine(8)), false, "a label line holds no code");
    assert.equal(workbench.toggleBreakpoint(indexOfLine(11)), true);
    assert.deepEqual(workbench.run(100, true), { stop: "BREAKPOINT", steps: 5 });
    state = workbench.state();
    assert.deepEqual([state.currentLine, state.breakpoint], [indexOfLine(11), indexOfLine(11)]);
    assert.equal(workbench.memory(0x30, 1)[0], 1);
    assert.deepEqual(Array.from(workbench.memory(0xfffe, 8)), [0xfc, 0x00], "cut at $FFFF");
    workbench.undoToBreakpoint();
    state = workbench.state();
    const waitLoop = workbench.listing()[indexOfLine(9)].address;
    assert.deepEqual([state.program, state.registers.PC], ["ready", waitLoop], "the history's ten steps undone");

    workbench.startRun();
    assert.equal(workbench.runFor(5), true, "waits for CA1");
    state = workbench.state();
    assert.equal(state.program, "running");
    assert.deepEqual(Object.keys(state.commands).filter((name) => state.commands[name]), ["stop", "irq"], "a run: STOP and the IRQ");
    workbench.pressC1("A");
    workbench.releaseC1("A");
    while (workbench.runFor(5));
    state = workbench.state();
    assert.deepEqual([state.program, state.currentLine], ["stepping", indexOfLine(11)], "run mode stops on the breakpoint");
    assert.deepEqual(workbench.takeMessages(), []);
    workbench.analyse("        JMP $0100\n        END\n", "");
    workbench.step();  // a jump refused: its message left untaken
    assert.deepEqual(workbench.analyse(WAIT_FOR_CA1, "").messages, [], "only the analysis' own messages");
  } finally {
    workbench.delete();
  }
});

test("l'avis d'une interruption du PIA autorisée mais reliée à rien", () => {
  const workbench = new core.Workbench();
  const unwired = ["IRQA n'est relié à aucune entrée du processeur : Options > Configuration > PIA 6821"];
  try {
    for (const [ini, expected] of [["[PIA]\nIRQA=0\n", unwired], ["[PIA]\nIRQA=1\n", []]]) {
      workbench.analyse(WAIT_FOR_CA1, ini);
      assert.deepEqual(workbench.state().unwiredInterrupts, [], `${ini}: CRA not written yet`);
      for (let i = 0; i < 3; ++i) workbench.step();
      assert.deepEqual(workbench.state().unwiredInterrupts, expected, `${ini}: CRA = $05`);
    }
  } finally {
    workbench.delete();
  }
});

// The editor's check: the wrong lines of every kind at once, as the whole
// analysis lists them, with the settings' memory map and whatever SpeedDebug
// says; the machine, its program and its messages left as they were.
const WRONG_OF_EVERY_KIND = [
  "        LDBB #$34",
  "        BNE NULLEPART",
  "*$9000 DB $01",
  "        BRA LOIN",
  "        LDA #$123",
  "        END",
  "        ORG $FE00",
  "LOIN:",
  "        RTS",
  "",
].join("\n");

test("check : les erreurs du texte sans toucher à la machine", () => {
  const workbench = new core.Workbench();
  try {
    const speedDebug = "[Bureau]\nSpeedDebug=1\n";
    const analysed = workbench.analyse(WRONG_OF_EVERY_KIND, wholeAnalysis(""));
    const { messages, ...expected } = analysed;
    assert.deepEqual(expected.errors.map((e) => e.line), [1, 2, 3, 4, 5], "every kind in the whole analysis");
    assert.deepEqual(workbench.check(WRONG_OF_EVERY_KIND, speedDebug), expected, "every line, whatever SpeedDebug says");
    // The memory map decides: a RAM at $9000 takes the DB.
    const ramAt9000 = "[RAM]\nBaseAdress=$9000\n";
    assert.deepEqual(workbench.check(WRONG_OF_EVERY_KIND, ramAt9000).errors.map((e) => e.line), [1, 2, 4, 5]);
    assert.deepEqual(workbench.check("", "").errors, [], "an empty text: no line at fault");

    // A program loaded and stepped: checks of other texts change nothing of it.
    assert.equal(workbench.analyse(WAIT_FOR_CA1, "").ok, true);
    workbench.step();
    const state = workbench.state();
    const listing = workbench.listing();
    const ram = Array.from(workbench.ram());
    const rom = Array.from(workbench.rom());
    const config = workbench.config();
    assert.equal(workbench.check(WRONG_OF_EVERY_KIND, ramAt9000).ok, false);
    assert.deepEqual(workbench.check(WAIT_FOR_CA1, "").errors, []);
    assert.deepEqual(
      [workbench.state(), workbench.listing(), Array.from(workbench.ram()), Array.from(workbench.rom()), workbench.config()],
      [state, listing, ram, rom, config],
    );
    assert.deepEqual(workbench.takeMessages(), [], "check shows no message");
  } finally {
    workbench.delete();
  }
});

// Files as the page opens and saves them: the core's rule (UTF-8, else
// Windows-1252; the first line end tells the file's), its size limit and its
// refusals; saving gives the bytes back in the file's encoding and line ends.
const LIMIT = 4 * 1024 * 1024;
const FILES = [
  { name: "UTF-8, LF", bytes: Buffer.from("* été\n        END\n"), text: "* été\n        END\n", encoding: "utf-8", lineEnd: "LF" },
  { name: "Windows-1252, CR LF", bytes: Buffer.from("* Élève\r\n        END\r\n", "latin1"), text: "* Élève\n        END\n", encoding: "windows-1252", lineEnd: "CRLF" },
  { name: "CR seul, sans fin de ligne finale", bytes: Buffer.from("A\rB"), text: "A\nB\n", encoding: "utf-8", lineEnd: "CR", saved: Buffer.from("A\rB\r") },
  { name: "marque d'ordre UTF-8", bytes: Buffer.from("\uFEFF* à\n"), text: "* à\n", encoding: "utf-8", lineEnd: "LF", saved: Buffer.from("* à\n") },
  { name: "4 Mo exactement", bytes: Buffer.alloc(LIMIT, "\n"), text: "\n".repeat(LIMIT), encoding: "utf-8", lineEnd: "LF" },
  { name: "4 Mo et 1 octet", bytes: Buffer.alloc(LIMIT + 1, "\n"), refusal: "dépasse 4 Mo, la plus grande taille que lit ETABLI" },
  { name: "octets nuls", bytes: Buffer.from("AB\0CD\n"), refusal: "n'est pas un fichier texte" },
];

test("fichiers ouverts et enregistrés par la page", () => {
  assert.deepEqual(core.textLimit(), { bytes: LIMIT, refusal: "dépasse 4 Mo, la plus grande taille que lit ETABLI" });
  for (const file of FILES) {
    const opened = core.openText(new Uint8Array(file.bytes));
    if (file.refusal) {
      assert.deepEqual(opened, { refusal: file.refusal }, file.name);
      continue;
    }
    assert.deepEqual(opened, { text: file.text, encoding: file.encoding, lineEnd: file.lineEnd }, file.name);
    const saved = core.saveText(opened.text, opened.encoding, opened.lineEnd);
    assert.equal(saved.encoding, file.encoding, file.name);
    assert.ok(Buffer.from(saved.bytes).equals(file.saved ?? file.bytes), file.name);
  }
  // A character Windows-1252 lacks: saved in UTF-8 rather than lost.
  const saved = core.saveText("* été → 1\n", "windows-1252", "CRLF");
  assert.equal(saved.encoding, "utf-8");
  assert.equal(Buffer.from(saved.bytes).toString(), "* été → 1\r\n");
});
