// The workbench page: the editor, the command bar, the panels. The machine
// runs in a worker (worker.js); the page sends it commands and shows the
// snapshots it gets back, at most once per frame.
import examples from "etabli-examples";
import helpIndex from "etabli-aide";
import { createEditor, replaceText, showErrors, goToLine, wordAtCaret } from "./editor.js";
import { ListingPanel, RegisterPanel, HexView, PiaPanel, hexAddress } from "./panels.js";

const SOURCE_KEY = "etabli.source";
const FILE_NAME_KEY = "etabli.nomFichier";
const CONFIG_KEY = "etabli.configuration";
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

// Which commands each program state allows, as the desktop program's
// switchboard: Pas à pas, Exécuter, Défaire, Défaire jusqu'au point
// d'arrêt, RESET.
const BAR_COMMANDS = ["step", "run", "undo", "undoToBreakpoint", "reset"];
const ENABLED_BY_STATE = {
  none: "00000",
  errors: "00000",
  ready: "11001",
  stepping: "11111",
  running: "00000",
  finished: "00111",
};
const STATE_CAPTIONS = {
  none: "Aucun programme analysé",
  errors: "Le programme contient des erreurs",
  ready: "Programme prêt",
  stepping: "Pas à pas",
  running: "Exécution en cours…",
  finished: "Programme terminé (END)",
};
const INTERRUPTS = ["irq", "firq", "nmi"];

const worker = new Worker(new URL("./etabli-worker.js", import.meta.url), { type: "module" });
const send = (message) => worker.postMessage(message);

let programState = "none";
let interrupts = { IRQ: false, FIRQ: false, NMI: false };
let config = null;
let ready = false;
let pendingSnapshot = null;
let fileName = stored(FILE_NAME_KEY) || DEFAULT_EXAMPLE;
// Counts the text's changes: an analysis of an older text marks nothing.
let textVersion = 0;
let checkTimer = null;

const editor = createEditor($("editeur"), stored(SOURCE_KEY) ?? examples[DEFAULT_EXAMPLE] ?? "", textChanged);
const listing = new ListingPanel($("listing"), (index) => send({ cmd: "breakpoint", index }));
const registers = new RegisterPanel($("registres"), $("drapeaux"));
const ram = new HexView($("ram"));
const rom = new HexView($("rom"));
const pia = new PiaPanel($("pia"), send);

// ---- Command bar ------------------------------------------------------------

function enableCommands() {
  const running = programState === "running";
  const row = ENABLED_BY_STATE[programState] ?? ENABLED_BY_STATE.none;
  const enabled = Object.fromEntries(BAR_COMMANDS.map((name, i) => [name, ready && row[i] === "1"]));
  enabled.stop = running;
  const entering = ["ready", "stepping", "running"].includes(programState);
  for (const name of INTERRUPTS) enabled[name] = entering && interrupts[name.toUpperCase()];
  for (const button of document.querySelectorAll("[data-commande]")) button.disabled = !enabled[button.dataset.commande];
  document.querySelector('[data-commande="run"]').hidden = running;
  document.querySelector('[data-commande="stop"]').hidden = !running;
  for (const id of ["analyser", "ouvrir", "enregistrer", "exemples"]) $(id).disabled = !ready || running;
  $("s19").disabled = running || !["ready", "stepping", "finished"].includes(programState);
  $("configuration").inert = running;
  if (ready) $("etat").textContent = STATE_CAPTIONS[programState];
  $("etat").dataset.etat = programState;
}

function analyse() {
  $("messages").hidden = true;
  // The analysis marks the text itself.
  clearTimeout(checkTimer);
  send({ cmd: "analyse", source: editor.state.doc.toString(), ini: settingsIni(), version: textVersion });
}

// ---- Marks as you type ----------------------------------------------------------

// The text is kept, and its wrong lines marked a moment after typing stops,
// without loading it into the machine (that is Analyser's).
function textChanged(text) {
  store(SOURCE_KEY, text);
  ++textVersion;
  scheduleCheck();
}

function scheduleCheck() {
  clearTimeout(checkTimer);
  checkTimer = setTimeout(() => {
    if (ready) send({ cmd: "check", source: editor.state.doc.toString(), ini: settingsIni(), version: textVersion });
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
function showMessages(messages) {
  if (!messages.length) return;
  const box = $("messages");
  $("message-texte").textContent = messages.map((m) => m.text).join("\n");
  const helpPage = messages.map(helpPageOfMessage).find(Boolean);
  $("message-aide").hidden = !helpPage;
  if (helpPage) $("message-aide").href = HELP_DIR + helpPage;
  box.dataset.genre = messages.some((m) => m.kind === "error") ? "error" : messages[0].kind;
  box.hidden = false;
  $("message-fermer").focus({ preventScroll: true });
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
  interrupts = state.interrupts;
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
      showSnapshot(latest);
    });
  }
  pendingSnapshot = snapshot;
}

worker.onmessage = ({ data }) => {
  if (data.type === "ready") {
    ready = true;
    config = data.config;
    analyse();
  } else if (data.type === "analysed") showAnalysis(data);
  else if (data.type === "checked") {
    if (data.version === textVersion) markErrors(data.result.errors);
  }
  else if (data.type === "state") queueSnapshot(data);
  else if (data.type === "s19") download(s19Name(), data.text, "text/plain");
  else if (data.type === "failed") loadFailed(data.text);
};
worker.onerror = (event) => loadFailed(event.message);

function loadFailed(reason) {
  $("etat").textContent = "Le simulateur n'a pas pu être chargé";
  showMessages([
    {
      kind: "error",
      text: `Le simulateur n'a pas pu être chargé${reason ? ` (${reason})` : ""}. La page doit être ouverte depuis un serveur web (par exemple scripts/web.sh), dans un navigateur récent.`,
    },
  ]);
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
  // The memory map decides which lines fit.
  scheduleCheck();
});
form.addEventListener("submit", (event) => event.preventDefault());

// ---- Files --------------------------------------------------------------------

function setText(text, name) {
  replaceText(editor, text);
  fileName = name;
  store(FILE_NAME_KEY, name);
  if (ready) analyse();
}

// A source file's bytes: UTF-8 when they are, else Windows-1252.
function decodeSource(bytes) {
  try {
    return new TextDecoder("utf-8", { fatal: true }).decode(bytes);
  } catch {
    return new TextDecoder("windows-1252").decode(bytes);
  }
}

function download(name, text, type) {
  const link = document.createElement("a");
  link.href = URL.createObjectURL(new Blob([text], { type }));
  link.download = name;
  link.click();
  setTimeout(() => URL.revokeObjectURL(link.href), 1000);
}

const s19Name = () => fileName.replace(/\.[^.]*$/, "") + ".s19";

async function saveSource() {
  const text = editor.state.doc.toString();
  if (!window.showSaveFilePicker) return download(fileName, text, "text/plain");
  try {
    const handle = await window.showSaveFilePicker({
      suggestedName: fileName,
      types: [{ description: "Programme source MC6809", accept: { "text/plain": [".as9"] } }],
    });
    const writable = await handle.createWritable();
    await writable.write(text);
    await writable.close();
    fileName = handle.name;
    store(FILE_NAME_KEY, fileName);
  } catch (error) {
    if (error.name !== "AbortError") showMessages([{ kind: "error", text: `Le fichier n'a pas pu être enregistré : ${error.message}` }]);
  }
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
  if (!file) return;
  setText(decodeSource(new Uint8Array(await file.arrayBuffer())), file.name);
});
$("enregistrer").addEventListener("click", saveSource);
$("s19").addEventListener("click", () => send({ cmd: "s19" }));

restoreConfiguration();
enableCommands();
