// The source editor: CodeMirror with the MC6809 assembly colours and the
// analysis' reasons as marks in the margin, with their tooltips.
import { EditorView, basicSetup } from "codemirror";
import { Compartment, EditorState, Prec, StateField } from "@codemirror/state";
import { keymap } from "@codemirror/view";
import { insertNewline } from "@codemirror/commands";
import { StreamLanguage, HighlightStyle, syntaxHighlighting } from "@codemirror/language";
import { lintGutter, setDiagnostics } from "@codemirror/lint";
import { tags } from "@lezer/highlight";

const DIRECTIVES = new Set(["ORG", "EQU", "END"]);
const NUMBER = /^(\$[0-9A-Fa-f]+|%[01]+|[0-9]+)/;

// A line is: an optional label (in the first column, a colon after it or
// not), the mnemonic or directive, its operand, a comment after ";". A line
// that starts with "*" is a comment, except "*$ADDR DB ..." which writes bytes.
const mc6809 = StreamLanguage.define({
  name: "mc6809",
  startState: () => ({ field: "label" }),
  token(stream, state) {
    if (stream.sol()) state.field = "label";
    if (stream.sol() && stream.match(/^\*\$[0-9A-Fa-f]+\s+DB\b/i)) {
      state.field = "operand";
      return "meta";
    }
    if (stream.sol() && stream.peek() === "*") {
      stream.skipToEnd();
      return "comment";
    }
    if (stream.eatSpace()) {
      if (state.field === "label") state.field = "mnemonic";
      return null;
    }
    if (stream.peek() === ";") {
      stream.skipToEnd();
      return "comment";
    }
    if (state.field === "label") {
      stream.match(/^[^\s;:]+:?/);
      state.field = "mnemonic";
      return "labelName";
    }
    if (state.field === "mnemonic") {
      const word = stream.match(/^[^\s;]+/)[0];
      state.field = "operand";
      return DIRECTIVES.has(word.toUpperCase()) ? "meta" : "keyword";
    }
    if (stream.match(NUMBER)) return "number";
    if (stream.match(/^[A-Za-z_][\w]*/)) return "variableName";
    stream.next();
    return null;
  },
  languageData: { commentTokens: { line: ";" } },
  tokenTable: { labelName: tags.labelName },
});

const colours = HighlightStyle.define([
  { tag: tags.keyword, color: "#1a4fa0", fontWeight: "bold" },
  { tag: tags.meta, color: "#8a3ab9", fontWeight: "bold" },
  { tag: tags.labelName, color: "#9a5b00" },
  { tag: tags.comment, color: "#2e7d32", fontStyle: "italic" },
  { tag: tags.number, color: "#b3261e" },
  { tag: tags.variableName, color: "#333" },
]);

// The length of a text in UTF-8, as a file holds it.
const utf8 = new TextEncoder();
export const utf8Length = (text) => utf8.encode(text).length;

// The document's size in UTF-8, followed change by change.
const documentBytes = StateField.define({
  create: (state) => utf8Length(state.doc.toString()),
  update: (bytes, transaction) => (transaction.docChanged ? bytesAfter(transaction, bytes) : bytes),
});

function bytesAfter(transaction, bytes) {
  let size = bytes;
  transaction.changes.iterChanges((fromA, toA, fromB, toB, inserted) => {
    size += utf8Length(inserted.toString()) - utf8Length(transaction.startState.sliceDoc(fromA, toA));
  });
  return size;
}

// A change that would make the text larger than `limit.bytes` is not made:
// `limit.refused()` says so. A change that shrinks it always is.
function sizeLimit(limit) {
  return EditorState.transactionFilter.of((transaction) => {
    if (!transaction.docChanged) return transaction;
    const before = transaction.startState.field(documentBytes);
    const after = bytesAfter(transaction, before);
    if (after <= limit.bytes || after <= before) return transaction;
    queueMicrotask(limit.refused);
    return [];
  });
}

const readOnly = new Compartment();

// An editor in `parent` holding `text`, read-only until setEditable;
// `onChange(text)` follows each change; `limit` ({bytes, refused}, which
// the caller may change) bounds the text's size.
export function createEditor(parent, text, onChange, limit) {
  return new EditorView({
    parent,
    doc: text,
    extensions: [
      basicSetup,
      readOnly.of(EditorState.readOnly.of(true)),
      documentBytes,
      sizeLimit(limit),
      // A new line starts in the first column, where labels go.
      Prec.high(keymap.of([{ key: "Enter", run: insertNewline }])),
      mc6809,
      syntaxHighlighting(colours),
      lintGutter(),
      EditorView.updateListener.of((update) => {
        if (update.docChanged) onChange(update.state.doc.toString());
      }),
    ],
  });
}

export function setEditable(view) {
  view.dispatch({ effects: readOnly.reconfigure([]) });
}

export function replaceText(view, text) {
  view.dispatch({ changes: { from: 0, to: view.state.doc.length, insert: text } });
}

// The analysis' errors, each on its line (1-based), as marks and tooltips.
export function showErrors(view, errors) {
  const doc = view.state.doc;
  const diagnostics = errors
    .filter((e) => e.line >= 1 && e.line <= doc.lines)
    .map((e) => {
      const line = doc.line(e.line);
      return { from: line.from, to: line.to, severity: "error", message: e.reason };
    });
  view.dispatch(setDiagnostics(view.state, diagnostics));
}

export function goToLine(view, number) {
  const line = view.state.doc.line(Math.min(Math.max(1, number), view.state.doc.lines));
  view.dispatch({ selection: { anchor: line.from }, scrollIntoView: true });
  view.focus();
}

// The selected text, or else the word at the caret.
export function wordAtCaret(view) {
  const { main } = view.state.selection;
  const range = main.empty ? view.state.wordAt(main.head) : main;
  return range ? view.state.sliceDoc(range.from, range.to).trim() : "";
}
