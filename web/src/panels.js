// The panels that show the machine: listing, registers, memories, PIA.
// Each is built once and then refreshed from the worker's snapshots.

const hex = (value, digits) => value.toString(16).toUpperCase().padStart(digits, "0");
export const hexAddress = (value) => "$" + hex(value, 4);

function element(tag, className, text) {
  const node = document.createElement(tag);
  if (className) node.className = className;
  if (text !== undefined) node.textContent = text;
  return node;
}

const sameEntry = (a, b) =>
  a.line === b.line && a.kind === b.kind && a.address === b.address && a.cycles === b.cycles &&
  a.text === b.text && a.reason === b.reason && a.bytes.length === b.bytes.length && a.bytes.every((byte, i) => byte === b.bytes[i]);

function listingRow(entry, index) {
  const row = element("tr", entry.reason ? "erreur" : entry.kind === "code" ? "code" : "");
  row.dataset.index = index;
  const mark = element("td", "marque");
  if (entry.reason) mark.append(element("span", "lecteur", `Erreur : ${entry.reason}`));
  row.append(
    mark,
    element("td", "numero", String(entry.line)),
    element("td", "adresse", entry.address === null ? "" : hexAddress(entry.address)),
    element("td", "octets", entry.bytes.map((b) => hex(b, 2)).join(" ")),
    element("td", "cycles", entry.cycles ? String(entry.cycles) : ""),
    element("td", "texte", entry.text),
  );
  if (entry.reason) row.title = entry.reason;
  return row;
}

// The listing: one row per line; a click on a code line sets or removes
// the breakpoint there.
export class ListingPanel {
  constructor(body, onToggleBreakpoint) {
    this.body = body;
    this.rows = [];
    this.entries = [];
    this.current = -1;
    this.breakpoint = null;
    body.addEventListener("click", (event) => {
      const row = event.target.closest("tr");
      if (row && row.dataset.index !== undefined) onToggleBreakpoint(Number(row.dataset.index));
    });
  }

  // A line with a reason is wrong whatever its kind (a branch to an unknown
  // label keeps its code): marked, its reason said to screen readers too.
  // A listing analysed again keeps the rows of the lines that did not change.
  show(listing) {
    this.rows[this.current]?.classList.remove("courante");
    this.rows[this.breakpoint]?.classList.remove("arret");
    const kept = Math.min(this.entries.length, listing.length);
    for (let index = 0; index < kept; ++index) {
      if (sameEntry(this.entries[index], listing[index])) continue;
      const row = listingRow(listing[index], index);
      this.rows[index].replaceWith(row);
      this.rows[index] = row;
    }
    for (const row of this.rows.splice(listing.length)) row.remove();
    const added = listing.slice(kept).map((entry, i) => listingRow(entry, kept + i));
    this.body.append(...added);
    this.rows.push(...added);
    this.entries = listing;
    this.current = -1;
    this.breakpoint = null;
  }

  refresh(state) {
    const current = state.program === "ready" || state.program === "none" ? -1 : state.currentLine;
    if (current !== this.current) {
      this.rows[this.current]?.classList.remove("courante");
      this.rows[current]?.classList.add("courante");
      this.rows[current]?.scrollIntoView({ block: "nearest" });
      this.current = current;
    }
    if (state.breakpoint !== this.breakpoint) {
      this.rows[this.breakpoint]?.classList.remove("arret");
      this.rows[state.breakpoint]?.classList.add("arret");
      this.breakpoint = state.breakpoint;
    }
  }
}

const REGISTERS = [
  ["PC", 4], ["A", 2], ["B", 2], ["DP", 2], ["CC", 2], ["X", 4], ["Y", 4], ["U", 4], ["S", 4],
];

// The registers, those the last change altered in colour, and CC's flags.
export class RegisterPanel {
  constructor(table, flags) {
    this.cells = {};
    for (const [name] of REGISTERS) {
      const row = element("tr");
      const value = element("td", "valeur");
      row.append(element("th", "", name), value);
      table.append(row);
      this.cells[name] = value;
    }
    this.flags = {};
    for (const letter of "EFHINZVC") {
      const flag = element("span", "drapeau", letter);
      flags.append(flag);
      this.flags[letter] = flag;
    }
  }

  refresh(state) {
    for (const [name, digits] of REGISTERS) {
      const cell = this.cells[name];
      const value = state.registers[name];
      cell.textContent = "$" + hex(value, digits);
      cell.classList.toggle("change", value !== state.previous[name]);
    }
    for (const [letter, flag] of Object.entries(this.flags)) flag.classList.toggle("leve", state.flags[letter]);
  }
}

const ROW_HEIGHT = 18;
const BYTES_PER_ROW = 16;

// A memory in hexadecimal, 16 bytes a row; only the rows in view exist in
// the page, so that 32 KB scroll as smoothly as 1 KB, and of those only the
// bytes that changed are written again.
export class HexView {
  constructor(container) {
    this.container = container;
    this.spacer = element("div", "hex-espace");
    this.rows = element("div", "hex-lignes");
    container.append(this.spacer);
    this.spacer.append(this.rows);
    this.bytes = new Uint8Array(0);
    this.previous = null;
    this.base = 0;
    // The rows in the page, each with what its cells show.
    this.lines = [];
    container.addEventListener("scroll", () => this.render());
  }

  // A new program: nothing to show as changed.
  forget() {
    this.previous = null;
  }

  show(base, bytes) {
    this.previous = this.previous === null || this.bytes.length !== bytes.length ? bytes : this.bytes;
    this.base = base;
    this.bytes = bytes;
    this.spacer.style.height = `${Math.ceil(bytes.length / BYTES_PER_ROW) * ROW_HEIGHT}px`;
    this.render();
  }

  render() {
    const first = Math.floor(this.container.scrollTop / ROW_HEIGHT);
    const count = Math.ceil(this.container.clientHeight / ROW_HEIGHT) + 1;
    const last = Math.min(first + count, Math.ceil(this.bytes.length / BYTES_PER_ROW));
    this.rows.style.transform = `translateY(${first * ROW_HEIGHT}px)`;
    while (this.lines.length < last - first) this.lines.push(this.newLine());
    for (const line of this.lines.splice(Math.max(0, last - first))) line.node.remove();
    this.lines.forEach((line, i) => this.fill(line, first + i));
  }

  newLine() {
    const line = { node: element("div", "hex-ligne"), label: element("span", "hex-adresse"), start: -1, cells: [] };
    line.node.append(line.label);
    for (let i = 0; i < BYTES_PER_ROW; ++i) {
      const node = element("span");
      line.node.append(...(i ? [" ", node] : [node]));
      line.cells.push({ node, value: -1, changed: false });
    }
    this.rows.append(line.node);
    return line;
  }

  // Writes into `line` what row `row` shows, where it differs from what it shows.
  fill(line, row) {
    const start = this.base + row * BYTES_PER_ROW;
    if (line.start !== start) {
      line.start = start;
      line.label.textContent = hexAddress(start);
      line.cells.forEach((cell, i) => {
        cell.node.dataset.adresse = hex(start + i, 4);
        cell.value = -1;
      });
    }
    line.cells.forEach((cell, i) => {
      const index = row * BYTES_PER_ROW + i;
      const value = index < this.bytes.length ? this.bytes[index] : -1;
      if (value !== cell.value) {
        cell.node.textContent = value < 0 ? "" : hex(value, 2);
        cell.value = value;
      }
      const changed = value >= 0 && this.previous[index] !== value;
      if (changed !== cell.changed) {
        cell.node.classList.toggle("change", changed);
        cell.changed = changed;
      }
    });
  }
}

// A push button held with the mouse or the keyboard: pressing gives a
// falling edge, releasing a rising one.
function holdable(button, press, release) {
  const isKey = (event) => event.key === " " || event.key === "Enter";
  button.addEventListener("pointerdown", press);
  button.addEventListener("pointerup", release);
  button.addEventListener("pointerleave", (event) => event.buttons && release());
  button.addEventListener("keydown", (event) => isKey(event) && !event.repeat && (event.preventDefault(), press()));
  button.addEventListener("keyup", (event) => isKey(event) && release());
}

// The PIA: the LEDs of ports A and B (a click on an input line changes its
// level), the CA1/CB1 push buttons, the CA2/CB2 lines (LEDs that the
// mouse presses when they are inputs) and the registers.
export class PiaPanel {
  constructor(root, send) {
    this.leds = { A: [], B: [] };
    this.lines = {};
    this.registers = {};
    for (const port of ["A", "B"]) {
      const group = root.querySelector(`[data-port="${port}"]`);
      const leds = group.querySelector(".leds");
      for (let bit = 7; bit >= 0; --bit) {
        const led = element("button", "led", String(bit));
        led.type = "button";
        led.title = `Ligne P${port}${bit} : cliquez pour changer le niveau d'une entrée`;
        led.addEventListener("click", () => send({ cmd: "clickLed", port, line: bit }));
        leds.append(led);
        this.leds[port][bit] = led;
      }
      const c1 = group.querySelector(".c1");
      const c2 = group.querySelector(".c2");
      holdable(c1, () => send({ cmd: "pressC1", port }), () => send({ cmd: "releaseC1", port }));
      holdable(c2, () => send({ cmd: "pressC2", port }), () => send({ cmd: "releaseC2", port }));
      this.lines[port] = { c1, c2 };
    }
    for (const cell of root.querySelectorAll("[data-registre]")) this.registers[cell.dataset.registre] = cell;
    this.notices = root.querySelector(".avis-irq");
  }

  // `unwired`: the core's notices, one for each interrupt the program
  // enables on an output wired to nothing. The live region is only written
  // when they change, so that a screen reader says each once.
  refresh(pia, unwired) {
    for (const port of ["A", "B"]) {
      const data = pia[`OR${port}`];
      const direction = pia[`DDR${port}`];
      this.leds[port].forEach((led, bit) => {
        led.classList.toggle("allumee", (data >> bit & 1) === 1);
        led.classList.toggle("sortie", (direction >> bit & 1) === 1);
      });
      this.lines[port].c1.classList.toggle("enfonce", pia[`C${port}1`]);
      this.lines[port].c2.classList.toggle("allumee", pia[`C${port}2`]);
    }
    for (const [name, cell] of Object.entries(this.registers)) cell.textContent = "$" + hex(pia[name], 2);
    const shown = Array.from(this.notices.children, (notice) => notice.textContent);
    if (shown.join("\n") !== unwired.join("\n")) this.notices.replaceChildren(...unwired.map((text) => element("p", "", text)));
  }
}
