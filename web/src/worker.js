// The simulator's thread: the core's module lives here, runs the commands the
// page posts and answers with snapshots of the machine. A run goes on in
// slices between which the worker reads its messages, so that STOP is
// answered within a slice; the page gets at most about 30 snapshots a second,
// each with the state and the RAM.
import createEtabliCore from "./etabli-core.js";

const SNAPSHOT_INTERVAL_MS = 33;
// At "Max", the length of one slice of the run: short enough for STOP to
// feel immediate, long enough for the slices' overhead to stay small.
const MAX_SLICE_MS = 20;

let core = null;
let workbench = null;
// After a fault the worker answers nothing more: the page starts another.
let broken = false;
let run = null; // { speed: milliseconds per step or "max", timer }
let lastSnapshot = 0;

const yieldChannel = new MessageChannel();

function snapshot(extra = {}) {
  lastSnapshot = performance.now();
  postMessage({
    type: "state",
    state: workbench.state(),
    ram: workbench.ram(),
    messages: workbench.takeMessages(),
    running: run !== null,
    ...extra,
  });
}

function snapshotDue() {
  return performance.now() - lastSnapshot >= SNAPSHOT_INTERVAL_MS;
}

function endRun() {
  if (run?.timer) clearTimeout(run.timer);
  run = null;
  snapshot();
}

// One slice of the run, then the next one queued behind the page's messages.
function runSlice() {
  if (!run) return;
  const going = run.speed === "max" ? workbench.runFor(MAX_SLICE_MS) : workbench.runTick();
  if (!going) return endRun();
  if (snapshotDue()) snapshot();
  if (run.speed === "max") yieldChannel.port2.postMessage(null);
  else run.timer = setTimeout(() => guarded({ cmd: "run" }, runSlice), run.speed);
}
yieldChannel.port1.onmessage = () => guarded({ cmd: "run" }, runSlice);

// "max", or the milliseconds between two steps.
const speedOf = (value) => (value === "max" ? "max" : Math.max(0, Number(value) || 0));

function startRun(speed) {
  workbench.startRun();
  run = { speed: speedOf(speed), timer: null };
  snapshot();
  runSlice();
}

// The commands that change the machine: after each, a snapshot.
const COMMANDS = {
  analyse: ({ source, ini, version }) => {
    if (run) endRun();
    const result = workbench.analyse(source, ini);
    // Only the analysis writes the ROM: it is sent with it.
    postMessage({ type: "analysed", result, version, listing: workbench.listing(), config: workbench.config(), rom: workbench.rom() });
  },
  step: () => workbench.step(),
  undo: () => workbench.undo(),
  undoToBreakpoint: () => workbench.undoToBreakpoint(),
  run: ({ speed }) => startRun(speed),
  // A new speed takes effect from the next slice of the run.
  speed: ({ speed }) => {
    if (run) run.speed = speedOf(speed);
  },
  stop: () => {
    if (run?.timer) clearTimeout(run.timer);
    run = null;
    workbench.stop();
  },
  irq: () => workbench.irq(),
  firq: () => workbench.firq(),
  nmi: () => workbench.nmi(),
  resetCycles: () => workbench.resetCycles(),
  breakpoint: ({ index }) => workbench.toggleBreakpoint(index),
  clickLed: ({ port, line }) => workbench.clickLed(port, line),
  pressC1: ({ port }) => workbench.pressC1(port),
  releaseC1: ({ port }) => workbench.releaseC1(port),
  pressC2: ({ port }) => workbench.pressC2(port),
  releaseC2: ({ port }) => workbench.releaseC2(port),
};

// Questions answered with their own message (with the question's id).
const QUESTIONS = {
  s19: () => ({ type: "s19", text: workbench.s19() }),
  // A file's bytes as a source is read, or why they are refused.
  open: ({ bytes }) => ({ type: "opened", ...core.openText(bytes) }),
  // The text's bytes in the file's encoding and line ends.
  save: ({ text, encoding, lineEnd }) => ({ type: "saved", ...core.saveText(text, encoding, lineEnd) }),
  // The text's wrong lines, for the editor's marks; the machine is left as it is.
  check: ({ source, ini, version }) => ({ type: "checked", version, result: workbench.check(source, ini) }),
};

// The editor's checks wait behind the messages already queued: of several
// texts sent meanwhile, only the newest is analysed.
let pendingCheck = null;
function queueCheck(data) {
  if (!pendingCheck) {
    setTimeout(() => {
      const latest = pendingCheck;
      pendingCheck = null;
      guarded(latest, () => postMessage(QUESTIONS.check(latest)));
    });
  }
  pendingCheck = data;
}

function handle({ data }) {
  if (data.cmd === "check") return queueCheck(data);
  guarded(data, () => {
    if (QUESTIONS[data.cmd]) return postMessage({ ...QUESTIONS[data.cmd](data), id: data.id });
    const command = COMMANDS[data.cmd];
    if (!command) return;
    command(data);
    // A run reports itself; a command during a run shows at the next snapshot.
    if (!run && data.cmd !== "run") snapshot();
  });
}

// ---- Faults ---------------------------------------------------------------------

// Each command as the page names it, for its fault's message.
const CAPTIONS = {
  analyse: "Analyser",
  check: "Vérification du texte",
  step: "Pas à pas",
  undo: "Défaire",
  undoToBreakpoint: "Défaire jusqu'au point d'arrêt",
  run: "Exécuter",
  speed: "Vitesse",
  stop: "STOP",
  irq: "IRQ",
  firq: "FIRQ",
  nmi: "NMI",
  resetCycles: "RAZ",
  breakpoint: "Point d'arrêt",
  clickLed: "LED du PIA",
  s19: "Télécharger le S19",
  open: "Ouvrir",
  save: "Enregistrer",
};
const captionOf = ({ cmd, port }) => CAPTIONS[cmd] ?? (/C[12]$/.test(cmd) ? `C${port}${cmd.at(-1)}` : cmd);

// An abort of the core (memory exhausted, an internal check), or else a
// fault of this thread's own code.
const reasonOf = (error) =>
  error instanceof WebAssembly.RuntimeError || /^Aborted/.test(error?.message)
    ? "mémoire épuisée ou erreur interne du simulateur"
    : "erreur interne du simulateur";

// Runs a command of the page; a fault of the core, or of this thread while
// it runs one, is reported as that command's, in French. The worker stops
// there: after an abort the module's memory is not to be trusted, and the
// page starts another worker.
function guarded(data, action) {
  if (broken) return;
  try {
    action();
  } catch (error) {
    broken = true;
    if (run?.timer) clearTimeout(run.timer);
    run = null;
    // The core's own words are for developers, in the console.
    console.error(error);
    postMessage({ type: "fault", cmd: data.cmd, text: `« ${captionOf(data)} » a échoué : ${reasonOf(error)}.` });
  }
}

// Messages that arrive before the module is ready wait for it.
const early = [];
onmessage = (event) => early.push(event);

createEtabliCore()
  .then((module) => {
    core = module;
    workbench = new core.Workbench();
    onmessage = handle;
    postMessage({ type: "ready", config: workbench.config(), limit: core.textLimit(), commands: workbench.state().commands });
    early.forEach(handle);
  })
  .catch((error) => postMessage({ type: "failed", text: String(error) }));
