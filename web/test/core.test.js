// The WebAssembly core against etabli-cli: every sample program and a table
// of faulty ones give the same analysis, listing, S19 image, final state and
// RAM through the module as `etabli-cli asm --json` and `run --json --ram`.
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

// A source as a page reads a file: UTF-8 when it is, else Windows-1252.
function decodeSource(bytes) {
  try {
    return new TextDecoder("utf-8", { fatal: true }).decode(bytes);
  } catch {
    return new TextDecoder("windows-1252").decode(bytes);
  }
}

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

function checkAgainstCli(program, index) {
  const { file, ini, iniArgs = [] } = filesOf(program, index);
  const s19File = path.join(work, `programme${index}.s19`);
  const expected = runCli(["asm", ...iniArgs, "--json", file, "--s19", s19File]);
  const workbench = new core.Workbench();
  try {
    const analysis = workbench.analyse(decodeSource(fs.readFileSync(file)), ini);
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
