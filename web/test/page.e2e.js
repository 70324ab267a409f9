// The workbench page in headless Chromium, as a student uses it: a program
// typed with an error, its reason on its line, the fix, steps and reverse
// steps, the breakpoint, the PIA, a run at "Max" stopped, the text found
// again after a reload. Prints the figures it measures (time to a usable
// page, cycles per second at "Max"); saves screenshots into
// $ETABLI_SCREENSHOTS when it is set.
//
// Environment: ETABLI_WEB_SITE (the built site, build-web/site), CHROMIUM
// (default /usr/bin/chromium). Exits with status 77 (skipped) when either is
// missing.
import assert from "node:assert/strict";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { after, before, test } from "node:test";
import { fileURLToPath } from "node:url";
import { serve } from "./site_server.js";

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "../..");
const site = process.env.ETABLI_WEB_SITE ?? path.join(root, "build-web/site");
const chromium = process.env.CHROMIUM ?? "/usr/bin/chromium";
const screenshots = process.env.ETABLI_SCREENSHOTS;
for (const needed of [path.join(site, "index.html"), chromium]) {
  if (!fs.existsSync(needed)) {
    console.log(`${needed} absent: skipped`);
    process.exit(77);
  }
}
const { default: puppeteer } = await import("puppeteer-core");

let server, browser, page, address;

before(async () => {
  server = await serve(site);
  address = `http://127.0.0.1:${server.address().port}/`;
  browser = await puppeteer.launch({ executablePath: chromium, headless: true, args: ["--no-sandbox"] });
  page = await browser.newPage();
  await page.setViewport({ width: 1400, height: 900 });
  page.on("pageerror", (error) => assert.fail(`erreur dans la page : ${error.message}`));
});

after(async () => {
  await browser?.close();
  server?.close();
});

async function shot(name, tab = page) {
  if (screenshots) await tab.screenshot({ path: path.join(screenshots, `${name}.png`) });
}

const text = (selector) => page.$eval(selector, (node) => node.textContent);
const stateIs = (caption) =>
  page.waitForFunction((c) => document.getElementById("etat").textContent === c, { timeout: 5000 }, caption);
const register = (name) =>
  page.$$eval("#registres tr", (rows, n) => rows.find((r) => r.cells[0].textContent === n).cells[1].textContent, name);
const registerChanged = (name) =>
  page.$$eval("#registres tr", (rows, n) => rows.find((r) => r.cells[0].textContent === n).cells[1].classList.contains("change"), name);
const ramByte = (address) => text(`#ram [data-adresse="${address}"]`);
const command = (name) => page.click(`[data-commande="${name}"]`);

async function typeProgram(lines) {
  // The scroller's middle is in view; a long line makes the content wider.
  await page.click(".cm-scroller");
  await page.keyboard.down("Control");
  await page.keyboard.press("a");
  await page.keyboard.up("Control");
  await page.keyboard.press("Backspace");
  await page.keyboard.type(lines.join("\n") + "\n");
}

async function analyse() {
  await page.click("#analyser");
  await page.waitForFunction(() => document.querySelector("#listing tr"));
}

// Clicks a command and waits until the page shows its snapshot.
async function stepThen(name, check) {
  await command(name);
  await page.waitForFunction(check, { timeout: 5000 });
}

const PROGRAM = [
  "* Une boucle de comptage",
  "DEBUT:",
  "        LDA #$12",
  "        LDBB #$34",
  "        STA $10",
  "BOUCLE:",
  "        INCA",
  "        CMPA #$20",
  "        BNE BOUCLE",
  "        END",
];

test("page: analyse, pas à pas, retour arrière, point d'arrêt", async () => {
  await page.goto(address);
  await page.evaluate(() => localStorage.clear());
  const loading = Date.now();
  await page.reload();
  await stateIs("Programme prêt");
  console.log(`page utilisable en ${Date.now() - loading} ms`);

  await typeProgram(PROGRAM);
  await analyse();
  await stateIs("Le programme contient des erreurs");
  // The reason marks its line in the editor's margin, in a tooltip there.
  await page.hover(".cm-lint-marker-error");
  await page.waitForSelector(".cm-tooltip-lint");
  assert.match(await text(".cm-tooltip-lint"), /LDBB : mnémonique inconnu/);
  await shot("1-erreur");
  const errors = await page.$$eval("#erreurs-liste button", (items) => items.map((i) => i.textContent));
  assert.deepEqual(errors.length, 1, errors.join("\n"));
  assert.match(errors[0], /^Ligne 4 : LDBB : mnémonique inconnu/);
  // A click on the error goes to its line.
  await page.click("#erreurs-liste button");
  const cursorLine = await page.$eval(".cm-activeLine", (line) => line.textContent);
  assert.match(cursorLine, /LDBB/);

  // The analysis' message leads to the help page its box opens on the desktop.
  assert.match(await page.$eval("#message-aide", (link) => link.href), /\/aide\/fenetre_principale\.html$/);
  await page.click("#message-fermer");
  assert.ok(await page.$eval("#messages", (node) => node.offsetParent === null), "le message est fermé");

  PROGRAM[3] = "        LDB #$34";
  await typeProgram(PROGRAM);
  await analyse();
  await stateIs("Programme prêt");
  assert.ok(await page.$eval("#erreurs", (node) => node.hidden));

  await stepThen("step", () => document.querySelector("#etat").textContent === "Pas à pas");
  assert.equal(await register("A"), "$12");
  assert.ok(await registerChanged("A"));
  // The desktop's shortcut steps too.
  await page.keyboard.down("Control");
  await page.keyboard.press("F10");
  await page.keyboard.up("Control");
  await stepThen("step", () => document.querySelector('#ram [data-adresse="0010"]')?.textContent === "12");
  assert.equal(await register("B"), "$34");
  assert.ok(!(await registerChanged("B")), "B n'a pas changé au dernier pas");
  await shot("2-pas-a-pas");

  await stepThen("undo", () => document.querySelector('#ram [data-adresse="0010"]').textContent === "00");
  assert.equal(await register("B"), "$34");

  // The breakpoint on CMPA: the run stops there, with A incremented once.
  const cmpa = await page.$$eval("#listing tr", (rows) => rows.findIndex((r) => r.textContent.includes("CMPA")));
  await page.click(`#listing tr[data-index="${cmpa}"]`);
  await page.waitForSelector("#listing tr.arret");
  await page.select("#vitesse", "max");
  await command("run");
  await page.waitForFunction(() => document.querySelector("#listing tr.courante")?.textContent.includes("CMPA"));
  await stateIs("Pas à pas");
  assert.equal(await register("A"), "$13");
  await shot("3-point-d-arret");

  // No earlier pass at the breakpoint in the history: back to the start.
  await command("undoToBreakpoint");
  await stateIs("Programme prêt");
  assert.equal(await register("A"), "$00");
});

// One wrong line of each kind: a plain syntax error, an undefined label, a
// DB outside the memories, a branch out of range.
const WRONG_OF_EVERY_KIND = [
  ["        LDBB #$34", /^Ligne 1 : LDBB : mnémonique inconnu/],
  ["        BNE NULLEPART", /^Ligne 2 : .*NULLEPART/],
  ["*$9000 DB $01", /^Ligne 3 : .*\$9000/],
  ["        BRA LOIN", /^Ligne 4 : .*LOIN/],
];
const FAR_LABEL = ["        END", "        ORG $FE00", "LOIN:", "        RTS"];

const errorRows = () => page.$$eval("#erreurs-liste button", (items) => items.map((i) => i.textContent));
const errorCountIs = (count) =>
  page.waitForFunction((n) => document.querySelectorAll("#erreurs-liste button").length === n, { timeout: 5000 }, count);
// The editor's lines that have an error mark beside them in the margin.
const markedLines = () =>
  page.evaluate(() => {
    const lines = [...document.querySelectorAll(".cm-content .cm-line")].map((line) => line.getBoundingClientRect().top);
    return [...document.querySelectorAll(".cm-lint-marker-error")]
      .map((marker) => marker.closest(".cm-gutterElement").getBoundingClientRect().top)
      .map((top) => 1 + lines.findIndex((lineTop) => Math.abs(lineTop - top) < 2));
  });

test("page: chaque erreur marquée en tapant, puis dans le programme analysé", async () => {
  await typeProgram(WRONG_OF_EVERY_KIND.map(([line]) => line).concat(FAR_LABEL));
  // The marks follow the text without Analyser: the machine keeps its program.
  await errorCountIs(4);
  assert.equal(await text("#etat"), "Programme prêt");
  const rows = await errorRows();
  WRONG_OF_EVERY_KIND.forEach(([, row], i) => assert.match(rows[i], row, rows.join("\n")));
  assert.equal(await text("#erreurs-titre"), "4 erreurs");
  assert.deepEqual(await markedLines(), [1, 2, 3, 4]);
  await shot("7-erreurs-en-tapant");

  // Analysed: each wrong line shown as an error in the listing, its reason
  // said to screen readers.
  await analyse();
  await stateIs("Le programme contient des erreurs");
  const wrongRows = await page.$$eval("#listing tr.erreur", (trs) =>
    trs.map((tr) => [Number(tr.querySelector(".numero").textContent), tr.querySelector(".lecteur").textContent]),
  );
  assert.deepEqual(wrongRows.map(([line]) => line), [1, 2, 3, 4]);
  wrongRows.forEach(([, said], i) => assert.equal(said, `Erreur : ${rows[i].replace(/^Ligne \d+ : /, "")}`));
  assert.deepEqual(await markedLines(), [1, 2, 3, 4]);
  await shot("8-erreurs-analysees");
  await page.click("#message-fermer");

  // The list follows a fix as it is typed; the keyboard reaches its rows.
  await page.click("#erreurs-liste button");
  await page.keyboard.press("Home");
  await page.keyboard.down("Shift");
  await page.keyboard.press("End");
  await page.keyboard.up("Shift");
  await page.keyboard.type("        LDB #$34");
  await errorCountIs(3);
  assert.deepEqual(await markedLines(), [2, 3, 4]);
  await page.focus("#erreurs-liste button");
  await page.keyboard.press("Enter");
  assert.match(await page.$eval(".cm-activeLine", (line) => line.textContent), /NULLEPART/);
});

test("page: l'aide de l'instruction sous le curseur, puis le sommaire", async () => {
  await typeProgram(["        LDA #$12", "        END"]);
  // The caret at the end of LDA.
  for (const key of ["ArrowUp", "ArrowUp"]) await page.keyboard.press(key);
  await page.keyboard.down("Control");
  await page.keyboard.press("ArrowRight");
  await page.keyboard.up("Control");
  const opened = new Promise((resolve) => browser.once("targetcreated", resolve));
  await page.click("#menu-aide summary");
  await page.click("#aide-instruction");
  const help = await (await opened).page();
  await help.waitForFunction(() => document.querySelector("h1")?.textContent === "LDA");
  assert.match(await help.$eval("body", (body) => body.innerText), /Charge l'accumulateur A avec l'opérande/);
  await help.setViewport({ width: 900, height: 900 });
  await shot("6-aide-lda", help);
  await Promise.all([help.waitForNavigation(), help.click('.chemin a[href="sommaire.html"]')]);
  assert.equal(await help.title(), "Sommaire de l'aide");
  await help.close();
});

test("page: le PIA de l'exemple, CA1 et les entrées du port B", async () => {
  await page.select("#exemples", "pia.as9");
  await page.waitForFunction(() => document.querySelector("#listing").textContent.includes("CHENILLARD"));
  await stateIs("Programme prêt");
  // Port B's line 0 high, then the whole program: port A shows it.
  for (let i = 0; i < 9; ++i) await stepThen("step", () => true);
  await page.click('[data-port="B"] .led:last-child');
  await command("run");
  await stateIs("Programme terminé (END)");
  assert.equal(await text('[data-registre="ORA"]'), "$01");

  // CA1 pressed: the PIA raises its interrupt flag (CRA bit 7), which
  // this program leaves disabled.
  await holdButton('[data-port="A"] .c1', () => shot("4-pia"));
  const cra = parseInt((await text('[data-registre="CRA"]')).slice(1), 16);
  assert.equal(cra & 0x80, 0x80, `CRA = ${cra.toString(16)}`);
});

// Presses a button of the PIA panel with the mouse, does `meanwhile`, releases it.
async function holdButton(selector, meanwhile) {
  const box = await (await page.$(selector)).boundingBox();
  await page.mouse.move(box.x + box.width / 2, box.y + box.height / 2);
  await page.mouse.down();
  await page.waitForSelector(`${selector}.enfonce`);
  await meanwhile?.();
  await page.mouse.up();
  await page.waitForFunction((s) => !document.querySelector(`${s}.enfonce`), {}, selector);
}

const notices = () => page.$$eval(".avis-irq p", (ps) => ps.map((p) => p.textContent));
const craIs = (value) =>
  page.waitForFunction((v) => document.querySelector('[data-registre="CRA"]').textContent === v, { timeout: 5000 }, value);

// Steps through the program's first three lines, which enable CA1's interrupt.
async function enableCa1() {
  await analyse();
  await stateIs("Programme prêt");
  for (let i = 0; i < 3; ++i) await command("step");
  await craIs("$05");
}

test("page: CA1 relié à rien, puis à IRQ : l'avis, puis l'interruption prise pendant l'exécution", async () => {
  await page.select('#configuration [name="irqA"]', "0");
  await typeProgram([
    "*$FFF8 DB $FD",
    "*$FFF9 DB $00",
    "        ORG $FC00",
    "        LDS #$0400",
    "        LDA #$05        ; CA1 : front descendant, interruption permise",
    "        STA $8001",
    "        ANDCC #$EF",
    "ATTENTE:",
    "        BRA ATTENTE",
    "        END",
    "        ORG $FD00",
    "TRAITEMENT:",
    "        INC $30",
    "        LDA $8000       ; la lecture du port efface l'indicateur",
    "        RTI",
  ]);
  await enableCa1();
  assert.deepEqual(await notices(), ["IRQA n'est relié à aucune entrée du processeur : Options > Configuration > PIA 6821"]);
  assert.equal(await page.$eval(".avis-irq", (region) => region.getAttribute("aria-live")), "polite");
  await shot("6-avis-irq");
  // The next snapshot leaves the notice as it is: a screen reader says it once.
  await page.$eval(".avis-irq p", (notice) => (notice.dataset.dejaLu = "oui"));
  const pc = await register("PC");
  await command("step");
  await page.waitForFunction(
    (before) => [...document.querySelectorAll("#registres tr")].find((r) => r.cells[0].textContent === "PC").cells[1].textContent !== before,
    { timeout: 5000 },
    pc,
  );
  assert.equal(await page.$eval(".avis-irq p", (notice) => notice.dataset.dejaLu), "oui");

  await page.select('#configuration [name="irqA"]', "1");
  await enableCa1();
  assert.deepEqual(await notices(), []);
  await page.select("#vitesse", "max");
  await command("run");
  await stateIs("Exécution en cours…");
  await holdButton('[data-port="A"] .c1');
  await page.waitForFunction(() => document.querySelector('#ram [data-adresse="0030"]').textContent === "01");
  await page.keyboard.press("Escape");
  await stateIs("Pas à pas");
  await page.select('#configuration [name="irqA"]', "0");
});

// The configuration's choices, as a student makes them, kept by the browser.
async function choose(name, value) {
  await page.click(".configuration summary");
  await page.click(`#configuration [name="${name}"][value="${value}"]`);
  await page.click(".configuration summary");
}

test("page: l'état au RESET CC = $50, gardé après rechargement", async () => {
  await choose("resetMasks", "1");
  await typeProgram(["        LDA #$01", "        END"]);
  await analyse();
  await stateIs("Programme prêt");
  assert.equal(await register("CC"), "$50");
  await page.reload();
  await stateIs("Programme prêt");
  assert.equal(await page.$eval('#configuration [name="resetMasks"][value="1"]', (choice) => choice.checked), true);
  assert.equal(await register("CC"), "$50");
  await choose("resetMasks", "0");
});

test("page: exécution à la vitesse Max, STOP, texte retrouvé après rechargement", async () => {
  const endless = ["        LDX #$0000", "TOUR:", "        LEAX $01,X", "        BRA TOUR", "        END"];
  await typeProgram(endless);
  await analyse();
  await stateIs("Programme prêt");
  await page.select("#vitesse", "max");
  await command("run");
  await stateIs("Exécution en cours…");
  const cycles = async () => Number(await text("#cycles"));
  const first = await cycles();
  const start = Date.now();
  await new Promise((resolve) => setTimeout(resolve, 1000));
  const counted = (await cycles()) - first;
  const seconds = (Date.now() - start) / 1000;
  // LEAX 1,X (5 cycles) and BRA (3 cycles): two steps every 8 cycles.
  console.log(`vitesse Max : ${Math.round(counted / seconds)} cycles/s, ${Math.round(counted / 4 / seconds)} pas/s`);
  assert.ok(counted > 0);
  // The page answers while the worker runs.
  assert.equal(await page.$eval('[data-commande="stop"]', (b) => b.disabled), false);
  await shot("5-execution-max");

  const stopping = Date.now();
  await command("stop");
  await stateIs("Pas à pas");
  console.log(`STOP obéi en ${Date.now() - stopping} ms`);
  const stopped = await cycles();
  await new Promise((resolve) => setTimeout(resolve, 100));
  assert.equal(await cycles(), stopped);

  await page.reload();
  await stateIs("Programme prêt");
  const kept = await page.$eval(".cm-content", (node) => node.innerText.trimEnd());
  assert.equal(kept, endless.join("\n"));
});

test("page: un fichier en Windows-1252 s'ouvre avec ses accents", async () => {
  const file = path.join(fs.mkdtempSync(path.join(os.tmpdir(), "etabli-page-")), "élève.as9");
  fs.writeFileSync(file, Buffer.from("* Élève : été\r\n        LDA #$10\r\n        END\r\n", "latin1"));
  const input = await page.$("#fichier");
  await input.uploadFile(file);
  await page.waitForFunction(() => document.querySelector(".cm-content").innerText.startsWith("* Élève : été"));
  await stateIs("Programme prêt");
  fs.rmSync(path.dirname(file), { recursive: true, force: true });
});

// ---- Faults, limits, a refused storage: each in a tab of its own -------------------

// A tab of its own (its own storage); `prepare(...args)` runs in the page
// before its scripts, `workerPrelude` in each worker before the worker's module.
async function openTab({ prepare, args = [], workerPrelude } = {}) {
  const context = await browser.createBrowserContext();
  const tab = await context.newPage();
  await tab.setViewport({ width: 1400, height: 900 });
  tab.on("pageerror", (error) => assert.fail(`erreur dans la page : ${error.message}`));
  if (prepare) await tab.evaluateOnNewDocument(prepare, ...args);
  if (workerPrelude) {
    await tab.evaluateOnNewDocument((prelude) => {
      const PageWorker = Worker;
      window.Worker = class extends PageWorker {
        constructor(url, options) {
          const module = `${prelude}\nawait import(${JSON.stringify(new URL(url, location.href).href)});`;
          super(URL.createObjectURL(new Blob([module], { type: "text/javascript" })), options);
        }
      };
    }, workerPrelude);
  }
  return { context, tab };
}

const captionIs = (tab, caption) =>
  tab.waitForFunction((c) => document.getElementById("etat").textContent === c, { timeout: 10000 }, caption);
const messageOf = (tab) => tab.$eval("#messages", (box) => (box.hidden ? "" : box.querySelector("#message-texte").textContent));
const editorText = (tab) => tab.$eval(".cm-content", (node) => node.cmTile.root.view.state.doc.toString());

// The worker runs out of memory beyond 32 MB, as the doubling constants made
// it: a long program makes its analysis fail inside the core.
const SCARCE_MEMORY = `
const grow = WebAssembly.Memory.prototype.grow;
WebAssembly.Memory.prototype.grow = function (pages) {
  if (this.buffer.byteLength + pages * 65536 > 32 * 1024 * 1024) throw new RangeError("mémoire refusée");
  return grow.call(this, pages);
};`;
const HUNGRY = "        NOP\n".repeat(300000) + "        END\n";

test("page: une analyse qui échoue dans le worker, puis le rechargement", async () => {
  const { context, tab } = await openTab({
    // Put in the storage at the first opening only.
    prepare: (source) => sessionStorage.getItem("fait") || localStorage.setItem("etabli.source", source),
    args: [HUNGRY],
    workerPrelude: SCARCE_MEMORY,
  });
  try {
    // The kept text makes the analysis fail at the page's opening: the fault
    // is Analyser's, the worker starts again, the text is there.
    await tab.goto(address);
    await tab.waitForFunction(() => document.getElementById("message-texte").textContent.includes("Analyser"), { timeout: 20000 });
    const fault = await messageOf(tab);
    assert.match(fault, /^« Analyser » a échoué : mémoire épuisée ou erreur interne du simulateur\. Le simulateur a été redémarré/);
    assert.doesNotMatch(fault, /n'a pas pu être chargé/);
    await captionIs(tab, "Aucun programme analysé");
    assert.equal((await editorText(tab)).length, HUNGRY.length);
    await shot("9-analyse-en-echec", tab);

    // Opened again: the text is not analysed by itself, the page says why.
    await tab.evaluate(() => sessionStorage.setItem("fait", "1"));
    await tab.reload();
    await captionIs(tab, "Aucun programme analysé");
    assert.match(await messageOf(tab), /La dernière analyse de ce texte n'a pas abouti/);
    assert.equal((await editorText(tab)).length, HUNGRY.length);

    // The student edits it and analyses it.
    await tab.click(".cm-content");
    await tab.keyboard.down("Control");
    await tab.keyboard.press("a");
    await tab.keyboard.up("Control");
    await tab.keyboard.type("        LDA #$12\n        END\n");
    await tab.click("#analyser");
    await captionIs(tab, "Programme prêt");
    await tab.reload();
    await captionIs(tab, "Programme prêt");
  } finally {
    await context.close();
  }
});

test("page: 4 Mo et 1 octet refusés, ouverts ou collés", async () => {
  const { context, tab } = await openTab();
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), "etabli-page-"));
  try {
    await tab.goto(address);
    await captionIs(tab, "Programme prêt");
    const before = await editorText(tab);
    const refusal = "dépasse 4 Mo, la plus grande taille que lit ETABLI";

    const file = path.join(folder, "gros.as9");
    fs.writeFileSync(file, Buffer.alloc(4 * 1024 * 1024 + 1, "\n"));
    await (await tab.$("#fichier")).uploadFile(file);
    await tab.waitForFunction(() => !document.getElementById("messages").hidden);
    assert.equal(await messageOf(tab), `Le fichier « gros.as9 » ${refusal}.`);
    assert.equal(await editorText(tab), before);

    // Pasted at the end of the text: one byte too many.
    await tab.click("#message-fermer");
    await tab.click(".cm-content");
    const pasted = await tab.evaluate((size) => {
      const content = document.querySelector(".cm-content");
      const bytes = () => new TextEncoder().encode(content.cmTile.root.view.state.doc.toString()).length;
      const paste = (text) => {
        const data = new DataTransfer();
        data.setData("text/plain", text);
        content.dispatchEvent(new ClipboardEvent("paste", { clipboardData: data, bubbles: true, cancelable: true }));
        return bytes();
      };
      const length = bytes();
      return [length, paste("*".repeat(size - length + 1)), paste("*".repeat(size - length))];
    }, 4 * 1024 * 1024);
    assert.equal(pasted[1], pasted[0], "le collage refusé");
    assert.equal(pasted[2], 4 * 1024 * 1024, "4 Mo exactement acceptés");
    assert.equal(await messageOf(tab), `Le texte ainsi modifié ${refusal} : la modification n'est pas faite.`);

    // Kept by the browser beyond the limit (by an older page): not opened.
    await tab.evaluate((size) => localStorage.setItem("etabli.source", "\n".repeat(size + 1)), 4 * 1024 * 1024);
    await tab.reload();
    await tab.waitForFunction(() => !document.getElementById("messages").hidden);
    assert.equal(await messageOf(tab), `Le texte conservé par le navigateur ${refusal} : il n'est pas ouvert.`);
    assert.equal(await editorText(tab), "");
  } finally {
    await context.close();
    fs.rmSync(folder, { recursive: true, force: true });
  }
});

test("page: le stockage refusé, l'avertissement ne prend pas le clavier", async () => {
  const { context, tab } = await openTab({
    prepare: () => {
      Storage.prototype.setItem = () => {
        throw new DOMException("refusé", "QuotaExceededError");
      };
    },
  });
  try {
    await tab.goto(address);
    await captionIs(tab, "Programme prêt");
    await tab.click(".cm-content");
    await tab.keyboard.down("Control");
    await tab.keyboard.press("a");
    await tab.keyboard.up("Control");
    await tab.keyboard.type("        LDA #1\n        END ");
    assert.match(await messageOf(tab), /Le navigateur refuse de conserver le texte/);
    assert.equal(await editorText(tab), "        LDA #1\n        END ");
    assert.ok(await tab.evaluate(() => document.activeElement.classList.contains("cm-content")), "le clavier reste à l'éditeur");
    assert.equal(await tab.$eval("#messages", (box) => box.getAttribute("role")), "alert");
  } finally {
    await context.close();
  }
});
