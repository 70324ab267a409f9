// The browser edition's figures, measured in headless Chromium (Debian's
// chromium, through puppeteer-core) on the built site served from
// 127.0.0.1: the site's size and the WebAssembly module's, the time until
// the page is usable, the speed at "Max" in the worker with every panel
// shown, the tab's memory once the reverse-execution history holds
// 1,000,000 steps, the editor's check of a 2,000-line program (in the
// module, and from the page to the worker and back), and the main thread's
// work for the panels with a 32 KB ROM and a 5,000-line listing (a run at
// "Max" refreshed 30 times a second, an analysis again). Run by hand after
// `scripts/web.sh build`:
//
//   node web/bench/bench.js [LOADS [RUNS [CHECKS]]]
//
// Environment: ETABLI_WEB_SITE (default build-web/site), CHROMIUM (default
// /usr/bin/chromium).
import fs from "node:fs";
import path from "node:path";
import { fileURLToPath } from "node:url";
import puppeteer from "puppeteer-core";
import { serve } from "../test/site_server.js";

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "../..");
const site = process.env.ETABLI_WEB_SITE ?? path.join(root, "build-web/site");
const chromium = process.env.CHROMIUM ?? "/usr/bin/chromium";
const loads = Number(process.argv[2] ?? 7);
const runs = Number(process.argv[3] ?? 5);
const checks = Number(process.argv[4] ?? 50);

const GOALS = { siteBytes: 3e6, wasmBytes: 1e6, usableMs: 1000, stepsPerSecond: 20e6, tabBytes: 100e6 };
const HISTORY_STEPS = 1000000;
const RUN_MS = 2000;
// LEAX $01,X (5 cycles) and BRA (3 cycles): two steps every 8 cycles.
const ENDLESS = ["        LDX #$0000", "TOUR:", "        LEAX $01,X", "        BRA TOUR", "        END", ""].join("\n");
const CYCLES_PER_STEP = 4;
// For the history: a loop that writes two bytes of RAM every third step.
const WRITING = ["        LDX #$0000", "TOUR:", "        LEAX $01,X", "        STX $10", "        BRA TOUR", "        END", ""].join("\n");

// A program of about `lines` lines placed from $8000 (a 32 KB ROM, data in
// an 8 KB RAM): constants, labels, every addressing mode, branches back and
// forth, comments and DB directives; the native benchmarks analyse the same.
function longProgram(lines) {
  let text = "* Programme de mesure\n        ORG $8000\n";
  for (let k = 0, written = 2; written < lines - 1; ++k, written += 15) {
    text += [
      `C${k}      EQU $${10 + (k % 80)}`,
      `BLOC${k}:`,
      `        LDA #C${k}        ; valeur du bloc`,
      "        LDX #$1234",
      "        STA $0100",
      "        LDY [$0200]",
      "        LEAX $10,X",
      "        PSHS A,B,X",
      "        PULS A,B,X",
      "        TFR X,Y",
      `*$0${100 + (k % 800)} DB $2A`,
      "        DECA",
      `        BNE BLOC${k}`,
      `        BEQ SUITE${k}`,
      `SUITE${k}:`,
      "        JSR $9000",
      "",
    ].join("\n");
  }
  return text + "        END\n";
}
const CHECK_LINES = 2000;
const CHECK_SETTINGS = "[RAM]\nTailleRAM=3\n[ROM]\nTailleROM=5\n[PIA]\nBaseAdress=$4000\n";

const megabytes = (bytes) => `${(bytes / 1e6).toFixed(2)} Mo`;
const kilobytes = (bytes) => `${Math.round(bytes / 1e3)} Ko`;
const verdict = (ok) => (ok ? "objectif atteint" : "OBJECTIF MANQUÉ");

function folderBytes(folder) {
  let total = 0;
  for (const entry of fs.readdirSync(folder, { withFileTypes: true })) {
    const file = path.join(folder, entry.name);
    total += entry.isDirectory() ? folderBytes(file) : fs.statSync(file).size;
  }
  return total;
}

function summary(values) {
  const sorted = [...values].sort((a, b) => a - b);
  return { min: sorted[0], median: sorted[Math.floor(sorted.length / 2)], max: sorted.at(-1) };
}

// ---- The browser --------------------------------------------------------------

const server = await serve(site);
const address = `http://127.0.0.1:${server.address().port}/`;
const browser = await puppeteer.launch({ executablePath: chromium, headless: true, args: ["--no-sandbox"] });

// Run in the worker before its own module: keeps the WebAssembly memories
// the module instantiates in self.etabliMemories, for workerMemory().
const WORKER_PROBE = `
self.etabliMemories = [];
const keep = (result) => {
  const instance = result.instance ?? result;
  self.etabliMemories.push(...Object.values(instance.exports).filter((e) => e instanceof WebAssembly.Memory));
  return result;
};
const { instantiate, instantiateStreaming } = WebAssembly;
WebAssembly.instantiate = (...args) => instantiate(...args).then(keep);
WebAssembly.instantiateStreaming = (...args) => instantiateStreaming(...args).then(keep);
`;

// A tab of its own (no cache, no storage shared), its program and settings
// put in the browser's storage before the page starts, its worker probed;
// the last state the worker reports is kept in window.etabliState.
async function openTab({ source, settings } = {}) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport({ width: 1400, height: 900 });
  await page.evaluateOnNewDocument(
    (source, settings, probe) => {
      if (source !== undefined) localStorage.setItem("etabli.source", source);
      if (settings) localStorage.setItem("etabli.configuration", JSON.stringify(settings));
      const PageWorker = Worker;
      window.Worker = class extends PageWorker {
        constructor(url, options) {
          const module = `${probe}\nawait import(${JSON.stringify(new URL(url, location.href).href)});`;
          super(URL.createObjectURL(new Blob([module], { type: "text/javascript" })), options);
          window.etabliWorker = this;
          this.addEventListener("message", ({ data }) => {
            if (data.state) window.etabliState = data.state;
            if (data.type === "analysed") window.etabliAnalyses = (window.etabliAnalyses ?? 0) + 1;
          });
        }
      };
    },
    source,
    settings,
    WORKER_PROBE,
  );
  return { context, page };
}

const stateIs = (page, caption) =>
  page.waitForFunction((c) => document.getElementById("etat").textContent === c, { polling: "mutation", timeout: 10000 }, caption);

// From the navigation to the program analysed and the commands enabled.
async function usableMs() {
  const { context, page } = await openTab();
  const start = performance.now();
  await page.goto(address);
  await stateIs(page, "Programme prêt");
  const elapsed = performance.now() - start;
  await context.close();
  return elapsed;
}

// Runs the endless loop at "Max" for about `milliseconds`; the steps per
// second the worker made.
async function runAtMax(page, milliseconds) {
  const cycles = () => page.$eval("#cycles", (node) => Number(node.textContent));
  await page.select("#vitesse", "max");
  await page.click('[data-commande="run"]');
  await stateIs(page, "Exécution en cours…");
  const first = await cycles();
  const start = performance.now();
  await new Promise((resolve) => setTimeout(resolve, milliseconds));
  const counted = (await cycles()) - first;
  const seconds = (performance.now() - start) / 1000;
  await page.click('[data-commande="stop"]');
  await stateIs(page, "Pas à pas");
  return counted / CYCLES_PER_STEP / seconds;
}

// The memory of each renderer process this browser started (a tab, its
// worker and its WebAssembly memory live in one), by /proc: its own pages
// (private, clean or dirty), without the libraries and fonts it shares.
function rendererBytes() {
  const read = (pid, file) => fs.readFileSync(`/proc/${pid}/${file}`, "utf8");
  const parentOf = (pid) => Number(read(pid, "stat").replace(/^.*\) /s, "").split(" ")[1]);
  const ours = new Set([browser.process().pid]);
  const sizes = [];
  // Parents come before their children in the order of their numbers.
  const pids = fs.readdirSync("/proc").filter((name) => /^\d+$/.test(name)).map(Number).sort((a, b) => a - b);
  for (const pid of pids) {
    try {
      if (!ours.has(parentOf(pid))) continue;
      ours.add(pid);
      if (!read(pid, "cmdline").includes("--type=renderer")) continue;
      const rollup = read(pid, "smaps_rollup");
      const kilobytesOf = (field) => Number(new RegExp(`^${field}:\\s+(\\d+) kB`, "m").exec(rollup)?.[1] ?? 0);
      sizes.push({ pid, bytes: (kilobytesOf("Private_Clean") + kilobytesOf("Private_Dirty")) * 1024 });
    } catch {
      // A process that ended meanwhile.
    }
  }
  return sizes;
}

// The worker's WebAssembly memory and JavaScript heap, through the DevTools
// protocol.
async function workerMemory(page) {
  const cdp = page.workers()[0].client;
  const { result } = await cdp.send("Runtime.evaluate", {
    expression: "self.etabliMemories.reduce((sum, memory) => sum + memory.buffer.byteLength, 0)",
    returnByValue: true,
  });
  const heap = await cdp.send("Runtime.getHeapUsage");
  return { wasmBytes: result.value, heapBytes: heap.usedSize };
}

// ---- The figures ----------------------------------------------------------------

const siteBytes = folderBytes(site);
const wasmBytes = fs.statSync(path.join(site, "etabli-core.wasm")).size;
console.log(`Site : ${megabytes(siteBytes)} (dont l'aide : ${kilobytes(folderBytes(path.join(site, "aide")))}) — ${verdict(siteBytes < GOALS.siteBytes)} (< 3 Mo)`);
console.log(`Module WebAssembly : ${kilobytes(wasmBytes)} — ${verdict(wasmBytes < GOALS.wasmBytes)} (< 1 Mo)`);

const times = [];
for (let i = 0; i < loads; ++i) times.push(await usableMs());
const usable = summary(times);
console.log(`Page utilisable (${loads} chargements) : min ${Math.round(usable.min)} ms, médiane ${Math.round(usable.median)} ms, max ${Math.round(usable.max)} ms — ${verdict(usable.median < GOALS.usableMs)} (< 1 s)`);

{
  const { context, page } = await openTab({ source: ENDLESS });
  await page.goto(address);
  await stateIs(page, "Programme prêt");
  const speeds = [];
  for (let i = 0; i < runs; ++i) speeds.push(await runAtMax(page, RUN_MS));
  const speed = summary(speeds);
  const millions = (value) => (value / 1e6).toFixed(1);
  console.log(`Vitesse Max, panneaux affichés (${runs} exécutions de ${RUN_MS / 1000} s) : min ${millions(speed.min)}, médiane ${millions(speed.median)}, max ${millions(speed.max)} millions de pas/s — ${verdict(speed.median >= GOALS.stepsPerSecond)} (≥ 20)`);
  await context.close();
}

{
  const { context, page } = await openTab({ source: WRITING, settings: { undo: String(HISTORY_STEPS) } });
  await page.goto(address);
  await stateIs(page, "Programme prêt");
  const before = await workerMemory(page);
  // Long enough for far more than a million steps: the history is full.
  await runAtMax(page, 1000);
  const undoable = await page.evaluate(() => window.etabliState.undoable);
  // What the tab keeps, not the garbage of the last snapshots.
  for (const cdp of [await page.createCDPSession(), page.workers()[0].client]) await cdp.send("HeapProfiler.collectGarbage");
  const after = await workerMemory(page);
  // The only tab open: the largest renderer is its own.
  const tabBytes = Math.max(0, ...rendererBytes().map((r) => r.bytes));
  console.log(`Historique : ${undoable} pas à défaire`);
  console.log(`Mémoire WebAssembly du worker : ${megabytes(before.wasmBytes)} avant, ${megabytes(after.wasmBytes)} avec l'historique ; tas JavaScript du worker ${megabytes(after.heapBytes)}`);
  console.log(`Mémoire de l'onglet (pages propres du processus de rendu) : ${megabytes(tabBytes)} — ${verdict(undoable === HISTORY_STEPS && tabBytes > 0 && tabBytes < GOALS.tabBytes)} (< 100 Mo)`);
  await context.close();
}

// The editor's check of a long program: in the module, called from the page
// (nothing else shares its thread), and from the page to the worker and
// back, as the editor asks for it.
{
  const { context, page } = await openTab();
  await page.goto(address);
  await stateIs(page, "Programme prêt");
  const source = longProgram(CHECK_LINES);
  const times = await page.evaluate(
    async (source, ini, count) => {
      const { default: createEtabliCore } = await import(new URL("etabli-core.js", location.href).href);
      const workbench = new (await createEtabliCore()).Workbench();
      const outcome = workbench.check(source, ini);
      if (!outcome.ok) throw new Error(`programme de mesure refusé : ${JSON.stringify(outcome.errors[0])}`);
      const inModule = [];
      for (let i = 0; i < count; ++i) {
        const start = performance.now();
        workbench.check(source, ini);
        inModule.push(performance.now() - start);
      }
      const roundTrips = [];
      for (let version = -1; version >= -count; --version) {
        const start = performance.now();
        await new Promise((resolve) => {
          const answered = ({ data }) => {
            if (data.type !== "checked" || data.version !== version) return;
            window.etabliWorker.removeEventListener("message", answered);
            resolve();
          };
          window.etabliWorker.addEventListener("message", answered);
          window.etabliWorker.postMessage({ cmd: "check", source, ini, version });
        });
        roundTrips.push(performance.now() - start);
      }
      return { inModule, roundTrips };
    },
    source,
    CHECK_SETTINGS,
    checks,
  );
  const module = summary(times.inModule);
  const roundTrip = summary(times.roundTrips);
  const ms = (value) => value.toFixed(2);
  console.log(`Analyse d'un programme de ${source.split("\n").length - 1} lignes dans le module (${checks} analyses) : min ${ms(module.min)} ms, médiane ${ms(module.median)} ms, max ${ms(module.max)} ms`);
  console.log(`La même, de la page au worker et retour : min ${ms(roundTrip.min)} ms, médiane ${ms(roundTrip.median)} ms, max ${ms(roundTrip.max)} ms`);
  await context.close();
}

// The panels with the largest memories and a long listing: the page's main
// thread's work (scripts, style, layout) for each second of a run at "Max"
// that writes the RAM at every step, then for showing a 5,000-line listing
// analysed again.
{
  const PANEL_LINES = 5000;
  const loop = "        LDX #$0000\nTOUR:\n        LEAX $01,X\n        STX $10\n        BRA TOUR\n";
  const source = longProgram(PANEL_LINES).replace("        ORG $8000\n", `        ORG $8000\n${loop}`);
  const settings = { ramSize: "3", romSize: "5", piaBase: "4000" };
  const { context, page } = await openTab({ source, settings });
  await page.goto(address);
  await stateIs(page, "Programme prêt");
  const busy = async () => {
    const m = await page.metrics();
    return { task: m.TaskDuration, script: m.ScriptDuration, layout: m.LayoutDuration + m.RecalcStyleDuration };
  };
  const per = (after, before, seconds) => Object.fromEntries(Object.keys(after).map((k) => [k, (1000 * (after[k] - before[k])) / seconds]));
  const ms = (value) => `${Math.round(value)} ms`;

  const frames = () => page.evaluate(() => new Promise((resolve) => {
    let count = 0;
    const start = performance.now();
    const tick = () => (performance.now() - start < 2000 ? (++count, requestAnimationFrame(tick)) : resolve(count / 2));
    requestAnimationFrame(tick);
  }));
  await page.select("#vitesse", "max");
  await page.click('[data-commande="run"]');
  await stateIs(page, "Exécution en cours…");
  const before = await busy();
  const start = performance.now();
  const fps = await frames();
  const running = per(await busy(), before, (performance.now() - start) / 1000);
  await page.click('[data-commande="stop"]');
  await stateIs(page, "Pas à pas");
  console.log(`Exécution à Max, ROM de 32 Ko, listing de ${PANEL_LINES} lignes : fil de la page occupé ${ms(running.task)} par seconde (scripts ${ms(running.script)}, styles et mise en page ${ms(running.layout)}), ${fps} images/s`);

  const shows = [];
  for (let i = 0; i < 5; ++i) {
    const analysed = await page.evaluate(() => window.etabliAnalyses);
    const ahead = await busy();
    await page.click("#analyser");
    await page.waitForFunction((n) => window.etabliAnalyses > n, { polling: "raf" }, analysed);
    await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))));
    shows.push(per(await busy(), ahead, 1).task);
  }
  const show = summary(shows);
  console.log(`Analyser de nouveau, listing de ${PANEL_LINES} lignes : fil de la page occupé min ${ms(show.min)}, médiane ${ms(show.median)}, max ${ms(show.max)}`);
  await context.close();
}

await browser.close();
server.close();
