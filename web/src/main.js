// The workbench page: the editor, the command bar, the panels. The machine
// runs in a worker (worker.js); the page sends it commands and shows the
// snapshots it gets back, at most once per frame.
import examples from "etabli-examples";
import helpIndex from "etabli-aide";
import { createEditor, replaceText, setEditable, showErrors, goToLine, wordAtCaret, utf8Length } from "./editor.js";
import { ListingPanel, RegisterPanel, HexView, PiaPanel, hexAddress } from "./panels.js";

const SOURCE_KEY = "etabli.source";
const FILE_NAME_KEY = "etabli.nomFichier";
const CONFIG_KEY = "etabli.configuration";
// The encoding and line ends of the file the text came from, which saving keeps.
const FORMAT_KEY = "etabli.format";
// Set while an analysis of the kept text is under way: a text whose last
// analysis never ended (the worker faulted, the tab died) is not analysed
// again when the page opens.
const ANALYSING_KEY = "etabli.analyseEnCours";
const DEFAULT_EXAMPLE = "boucle.as9";
// The editor's marks follow the text this long after typing stops.
const CHECK_DELAY_MS = 300;

const $ = (id) => document.getElementById(id);

// A value the browser's storage kept, or null.
function stored(key) {
  try {
    return localStorage.getItem(key);
  } catch {
    return null;
  }
}

function forget(key) {
  try {
    localStorage.removeItem(key);
  } catch {
    // Nothing kept to forget.
  }
}

// Keeps a value in the browser's storage; when the storage is full or
// forbidden, says once that the text is no longer kept.
let storageWarned = false;
function store(key, value) {
  try {
    localStorage.setItem(key, value);
  } catch {
    if (storageWarned) return;
    storageWarned = true;
    showMessages([{ kind: "warning", text: "Le navigateur refuse de conserver le texte : enregistrez-le dans un fichier pour ne pas le perdre." }]);
  }
}

const STATE_CAPTIONS = {
  none: "Aucun programme analysé",
  errors: "Le programme contient des erreurs",
  ready: "Programme prêt",
  stepping: "Pas à pas",
  running: "Exécution en cours…",
  finished: "Programme terminé (END)",
};

let worker = null;
const send = (message) => worker.postMessage(message);

let programState = "none";
// The commands the core allows, by the names of the page's controls (none
// until the simulator has said).
let allowed = {};
let config = null;
let ready = false;
let pendingSnapshot = null;
let fileName = stored(FILE_NAME_KEY) || DEFAULT_EXAMPLE;
let fileFormat = storedFormat();
// Whether the kept text is in the editor (once the core has told its limit).
let loaded = false;
// The largest text, from the core: its size in bytes and what is said of a
// larger one; nothing is refused until the core has said it.
const textLimit = { bytes: Infinity, refusal: "", refused: () => refuseText("Le texte ainsi modifié", " : la modification n'est pas faite") };
// Counts the text's changes: an analysis of an older text marks nothing.
let textVersion = 0;
let checkTimer = null;

const editor = createEditor($("editeur"), "", textChanged, textLimit);
const listing = new ListingPanel($("listing"), (index) => send({ cmd: "breakpoint", index }));
const registers = new RegisterPanel($("registres"), $("drapeaux"));
const ram = new HexView($("ram"));
const rom = new HexView($("rom"));
const pia = new PiaPanel($("pia"), send);

// ---- Command bar ------------------------------------------------------------

function enableCommands() {
  const running = Boolean(allowed.stop);
  for (const button of document.querySelectorAll("[data-commande]")) button.disabled = !allowed[button.dataset.commande];
  document.querySelector('[data-commande="run"]').hidden = running;
  document.querySelector('[data-commande="stop"]').hidden = !running;
  // The file and analysis controls follow Ouvrir, the S19 Assembler.
  for (const id of ["analyser", "ouvrir", "enregistrer", "exemples"]) $(id).disabled = !allowed.open;
  $("s19").disabled = !allowed.assemble;
  $("configuration").inert = ready && !allowed.configuration;
  if (ready) $("etat").textContent = STATE_CAPTIONS[programState];
  $("etat").dataset.etat = programState;
}

function analyse() {
  $("messages").hidden = true;
  // The analysis marks the text itself.
  clearTimeout(checkTimer);
  store(ANALYSING_KEY, "1");
  send({ cmd: "analyse", source: editor.state.doc.toString(), ini: settingsIni(), version: textVersion });
}

// An analysis of the text as it is now has ended.
function analysisEnded(version) {
  if (version === textVersion) forget(ANALYSING_KEY);
}

// ---- Marks as you type ----------------------------------------------------------

// The text is kept, and its wrong lines marked a moment after typing stops,
// without loading it into the machine (that is Analyser's).
function textChanged(text) {
  if (!loaded) return;
  store(SOURCE_KEY, text);
  ++textVersion;
  scheduleCheck();
}

function scheduleCheck() {
  clearTimeout(checkTimer);
  checkTimer = setTimeout(() => {
    if (!ready) return;
    store(ANALYSING_KEY, "1");
    send({ cmd: "check", source: editor.state.doc.toString(), ini: settingsIni(), version: textVersion });
  }, CHECK_DELAY_MS);
}

for (const button of document.querySelectorAll("[data-commande]")) {
  button.addEventListener("click", () => {
    const command = button.dataset.commande;
    if (command === "reset") return analyse();
    if (command === "run") return send({ cmd: "run", speed: $("vitesse").value });
    send({ cmd: command });
  });
}
// The desktop program's shortcuts, for the buttons that have one
// (data-touche); Alt+Backspace stays the editor's own while it has the focus.
const keyName = (event) => (event.ctrlKey ? "Ctrl+" : "") + (event.altKey ? "Alt+" : "") + event.key;
document.addEventListener("keydown", (event) => {
  const button = document.querySelector(`[data-touche="${CSS.escape(keyName(event))}"]`);
  if (!button || button.disabled || button.hidden) return;
  if (event.key === "Backspace" && event.target.closest(".cm-editor")) return;
  event.preventDefault();
  button.click();
});
$("vitesse").addEventListener("change", (event) => send({ cmd: "speed", speed: event.target.value }));
$("analyser").addEventListener("click", analyse);
$("raz-cycles").addEventListener("click", () => send({ cmd: "resetCycles" }));

// ---- Help -----------------------------------------------------------------------

// The help's pages open in a tab of their own, the same one each time.
const HELP_DIR = "aide/";
const HELP_TAB = "etabli-aide";
const CONTENTS_PAGE = "sommaire.html";
const INSTRUCTION_SET_PAGE = "jeu.html";
// A message's help context: 0 is a message without help.
const helpPageOfMessage = ({ help }) => (help ? helpIndex.contextes[String(help)] : null);

function openHelp(page) {
  window.open(HELP_DIR + page, HELP_TAB);
  $("menu-aide").open = false;
}

// The page of the instruction or directive selected in the editor, or under
// the caret; the instruction set for any other word.
function openInstructionHelp() {
  openHelp(helpIndex.sujets["HM_" + wordAtCaret(editor).toUpperCase()] ?? INSTRUCTION_SET_PAGE);
}
$("aide-instruction").addEventListener("click", openInstructionHelp);
$("menu-aide").addEventListener("click", (event) => {
  if (event.target.closest("a")) $("menu-aide").open = false;
});
// F1: the help of the word in the editor, or else the contents.
document.addEventListener("keydown", (event) => {
  if (event.key !== "F1") return;
  event.preventDefault();
  if (event.target.closest?.(".cm-editor")) openInstructionHelp();
  else openHelp(CONTENTS_PAGE);
});

// ---- Messages -----------------------------------------------------------------

// The box shows every message, with the help of the first that has a page.
// It takes the focus from nobody: screen readers announce it (role=alert),
// and what is typed goes on into the editor.
function showMessages(messages) {
  if (!messages.length) return;
  const box = $("messages");
  $("message-texte").textContent = messages.map((m) => m.text).join("\n");
  const helpPage = messages.map(helpPageOfMessage).find(Boolean);
  $("message-aide").hidden = !helpPage;
  if (helpPage) $("message-aide").href = HELP_DIR + helpPage;
  box.dataset.genre = messages.some((m) => m.kind === "error") ? "error" : messages[0].kind;
  box.hidden = false;
}
$("message-fermer").addEventListener("click", () => {
  $("messages").hidden = true;
});

// ---- Analysis -----------------------------------------------------------------

// The wrong lines of the text as it is now, each with its mark in the
// margin and its row in the list below the editor, which leads to the line.
// The same errors again leave the list as it is, and the focus in it.
let markedErrors = "";
function markErrors(errors) {
  showErrors(editor, errors);
  if (JSON.stringify(errors) === markedErrors) return;
  markedErrors = JSON.stringify(errors);
  const list = $("erreurs-liste");
  list.replaceChildren();
  for (const error of errors) {
    const item = document.createElement("li");
    const link = document.createElement("button");
    link.type = "button";
    link.textContent = `Ligne ${error.line} : ${error.reason}`;
    link.addEventListener("click", () => goToLine(editor, error.line));
    item.append(link);
    list.append(item);
  }
  const count = errors.length;
  $("erreurs-titre").textContent = count === 1 ? "1 erreur" : `${count} erreurs`;
  $("erreurs").hidden = count === 0;
}

function showAnalysis({ result, version, listing: lines, config: newConfig, rom: romBytes }) {
  analysisEnded(version);
  config = newConfig;
  listing.show(lines);
  ram.forget();
  rom.forget();
  rom.show(config.romBase, romBytes);
  if (version === textVersion) markErrors(result.errors);
  $("ram-zone").textContent = zone(config.ramBase, config.ramSize);
  $("rom-zone").textContent = zone(config.romBase, config.romSize);
  // The list gives each wrong line's reason with its number: of the
  // analysis' messages, the box keeps only its result, the last one.
  showMessages(result.errors.length ? result.messages.slice(-1) : result.messages);
}

const zone = (base, size) => `${hexAddress(base)} – ${hexAddress(base + size - 1)} (${size / 1024} Ko)`;

// ---- Snapshots ------------------------------------------------------------------

function showSnapshot({ state, ram: ramBytes, messages }) {
  programState = state.program;
  allowed = state.commands;
  listing.refresh(state);
  registers.refresh(state);
  pia.refresh(state.pia, state.unwiredInterrupts);
  if (config) ram.show(config.ramBase, ramBytes);
  $("cycles").textContent = String(state.cycles);
  $("chrono").textContent = state.sinceBreakpoint < 0 ? "—" : `${state.sinceBreakpoint} cycles`;
  enableCommands();
  showMessages(messages);
}

// Several snapshots within a frame: only the last is drawn, the messages of all.
function queueSnapshot(snapshot) {
  if (pendingSnapshot) snapshot.messages = pendingSnapshot.messages.concat(snapshot.messages);
  else {
    requestAnimationFrame(() => {
      const latest = pendingSnapshot;
      pendingSnapshot = null;
      // Dropped when the worker faulted meanwhile.
      if (latest) showSnapshot(latest);
    });
  }
  pendingSnapshot = snapshot;
}

// ---- The worker ------------------------------------------------------------------

// Questions to the worker, each answered with its id: the promise gets the
// answer, or null when the worker faulted first (its message says why).
const questions = new Map();
let lastQuestion = 0;
function ask(message) {
  const id = ++lastQuestion;
  return new Promise((resolve) => {
    questions.set(id, resolve);
    send({ ...message, id });
  });
}

function startWorker() {
  worker = new Worker(new URL("./etabli-worker.js", import.meta.url), { type: "module" });
  worker.onmessage = received;
  // After loading, every command reports its own fault; anything else the
  // worker throws is still a fault of the simulator, not a failed load.
  worker.onerror = (event) => {
    event.preventDefault();
    if (ready) workerFaulted(`Le simulateur a rencontré une erreur : ${event.message}.`);
    else loadFailed(event.message);
  };
}

function received({ data }) {
  if (questions.has(data.id)) {
    questions.get(data.id)(data);
    questions.delete(data.id);
  } else if (data.type === "ready") workerReady(data);
  else if (data.type === "analysed") showAnalysis(data);
  else if (data.type === "checked") {
    analysisEnded(data.version);
    if (data.version === textVersion) markErrors(data.result.errors);
  } else if (data.type === "state") queueSnapshot(data);
  else if (data.type === "s19") download(s19Name(), data.text, "text/plain");
  else if (data.type === "fault") workerFaulted(data.text);
  else if (data.type === "failed") loadFailed(data.text);
}

function workerReady(data) {
  ready = true;
  config = data.config;
  allowed = data.commands;
  Object.assign(textLimit, data.limit);
  const first = !loaded;
  // A refused text leaves nothing to analyse, and its message stays.
  if (first && !loadKeptText()) return enableCommands();
  if (!stored(ANALYSING_KEY)) return analyse();
  // The text that made the last analysis fail: the student edits it first.
  enableCommands();
  if (first)
    showMessages([{ kind: "error", text: "La dernière analyse de ce texte n'a pas abouti : il n'est pas analysé à l'ouverture de la page. Modifiez-le si besoin, puis cliquez sur Analyser." }]);
}

// The text the browser kept (or the first example) into the editor, unless
// it is larger than ETABLI reads: it stays kept, unshown, until the editor's
// text replaces it. Returns whether the editor has it.
function loadKeptText() {
  const kept = stored(SOURCE_KEY);
  const refused = kept !== null && utf8Length(kept) > textLimit.bytes;
  if (refused) refuseText("Le texte conservé par le navigateur", " : il n'est pas ouvert");
  else replaceText(editor, kept ?? examples[DEFAULT_EXAMPLE] ?? "");
  loaded = true;
  setEditable(editor);
  return !refused;
}

// The worker faulted: its machine is lost, the editor's text is not. A new
// worker starts; the text that was analysed is not analysed again by itself.
function workerFaulted(text) {
  worker.terminate();
  for (const resolve of questions.values()) resolve(null);
  questions.clear();
  ready = false;
  pendingSnapshot = null;
  programState = "none";
  allowed = {};
  listing.show([]);
  enableCommands();
  $("etat").textContent = "Redémarrage du simulateur…";
  showMessages([{ kind: "error", text: `${text} Le simulateur a été redémarré ; votre texte est conservé : modifiez-le si besoin, puis cliquez sur Analyser.` }]);
  startWorker();
}

function loadFailed(reason) {
  $("etat").textContent = "Le simulateur n'a pas pu être chargé";
  showMessages([
    {
      kind: "error",
      text: `Le simulateur n'a pas pu être chargé${reason ? ` (${reason})` : ""}. La page doit être ouverte depuis un serveur web (par exemple scripts/web.sh), dans un navigateur récent.`,
    },
  ]);
}

// A text larger than ETABLI reads, refused with the core's reason.
function refuseText(subject, consequence = "") {
  showMessages([{ kind: "error", text: `${subject} ${textLimit.refusal}${consequence}.` }]);
}

// ---- Configuration ------------------------------------------------------------

const form = $("configuration");

// The form as the text of a settings file, which the analysis reads.
function settingsIni() {
  const f = form.elements;
  const address = (input) => "$" + (/^[0-9A-Fa-f]{1,4}$/.test(input.value) ? input.value : "0");
  return [
    "[RAM]", `BaseAdress=${address(f.ramBase)}`, `TailleRAM=${f.ramSize.value}`,
    "[ROM]", `TailleROM=${f.romSize.value}`,
    "[PIA]", `BaseAdress=${address(f.piaBase)}`, `IRQA=${f.irqA.value}`, `IRQB=${f.irqB.value}`, `IRQNiveau=${f.piaIrqLevel.value}`,
    "[Bureau]", `NoUNDO=${f.undo.value}`, `InitS=${f.initS.checked ? 1 : 0}`, `ResetMasque=${f.resetMasks.value}`, "SpeedDebug=0",
    "",
  ].join("\n");
}

function restoreConfiguration() {
  let saved = {};
  try {
    saved = JSON.parse(stored(CONFIG_KEY) || "{}");
  } catch {
    // A damaged record: the configuration by default.
  }
  for (const [name, value] of Object.entries(saved ?? {})) {
    const field = form.elements[name];
    if (!field) continue;
    if (field.type === "checkbox") field.checked = value;
    else field.value = value;
  }
}
form.addEventListener("change", () => {
  const values = {};
  for (const field of form.elements) {
    // A group of choices is kept as its checked one's value.
    if (!field.name || (field.type === "radio" && !field.checked)) continue;
    values[field.name] = field.type === "checkbox" ? field.checked : field.value;
  }
  store(CONFIG_KEY, JSON.stringify(values));
  // The memory map decides which lines fit (unless the text made the last
  // analysis fail).
  if (!stored(ANALYSING_KEY)) scheduleCheck();
});
form.addEventListener("submit", (event) => event.preventDefault());

// ---- Files --------------------------------------------------------------------

const PLAIN_FORMAT = { encoding: "utf-8", lineEnd: "LF" };

function storedFormat() {
  try {
    return { ...PLAIN_FORMAT, ...JSON.parse(stored(FORMAT_KEY) || "{}") };
  } catch {
    return PLAIN_FORMAT;
  }
}

function setText(text, name, format = PLAIN_FORMAT) {
  replaceText(editor, text);
  fileName = name;
  fileFormat = format;
  store(FILE_NAME_KEY, name);
  store(FORMAT_KEY, JSON.stringify(format));
  if (ready) analyse();
}

function download(name, text, type) {
  const link = document.createElement("a");
  link.href = URL.createObjectURL(new Blob([text], { type }));
  link.download = name;
  link.click();
  setTimeout(() => URL.revokeObjectURL(link.href), 1000);
}

const s19Name = () => fileName.replace(/\.[^.]*$/, "") + ".s19";

// Saves the text in the encoding and line ends of its file (the core
// encodes it), where the student chooses when the browser lets the page ask.
async function saveSource() {
  let handle = null;
  try {
    if (window.showSaveFilePicker) {
      handle = await window.showSaveFilePicker({
        suggestedName: fileName,
        types: [{ description: "Programme source MC6809", accept: { "text/plain": [".as9"] } }],
      });
    }
    const saved = await ask({ cmd: "save", text: editor.state.doc.toString(), ...fileFormat });
    if (!saved) return;
    if (saved.encoding !== fileFormat.encoding) {
      fileFormat = { ...fileFormat, encoding: saved.encoding };
      store(FORMAT_KEY, JSON.stringify(fileFormat));
      showMessages([{ kind: "information", text: "Le texte contient des caractères que l'encodage Windows-1252 ne peut pas représenter : le fichier est enregistré en UTF-8, qui les garde tous." }]);
    }
    if (!handle) return download(fileName, saved.bytes, "text/plain");
    const writable = await handle.createWritable();
    await writable.write(saved.bytes);
    await writable.close();
    fileName = handle.name;
    store(FILE_NAME_KEY, fileName);
  } catch (error) {
    if (error.name !== "AbortError") showMessages([{ kind: "error", text: `Le fichier n'a pas pu être enregistré : ${error.message}` }]);
  }
}

// A file of the computer, read by the core's rule (UTF-8, else
// Windows-1252); one larger than ETABLI reads is refused before it is read.
async function openFile(file) {
  const refuse = (refusal) => showMessages([{ kind: "error", text: `Le fichier « ${file.name} » ${refusal}.` }]);
  if (file.size > textLimit.bytes) return refuse(textLimit.refusal);
  const opened = await ask({ cmd: "open", bytes: new Uint8Array(await file.arrayBuffer()) });
  if (!opened) return;
  if (opened.refusal) return refuse(opened.refusal);
  setText(opened.text, file.name, { encoding: opened.encoding, lineEnd: opened.lineEnd });
}

for (const name of Object.keys(examples).sort()) $("exemples").append(new Option(name, name));
$("exemples").addEventListener("change", (event) => {
  const name = event.target.value;
  if (name) setText(examples[name], name);
  event.target.value = "";
});
$("ouvrir").addEventListener("click", () => $("fichier").click());
$("fichier").addEventListener("change", async (event) => {
  const file = event.target.files[0];
  event.target.value = "";
  if (file) openFile(file);
});
$("enregistrer").addEventListener("click", saveSource);
$("s19").addEventListener("click", () => send({ cmd: "s19" }));

restoreConfiguration();
enableCommands();
startWorker();
