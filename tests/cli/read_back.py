"""etabli-cli batch's tables read back as a teacher's script reads them: the
CSV with Python's csv module on the file opened as strict UTF-8 (and as a
French spreadsheet's file with --csv-fr), the JSON lines with json.

Arguments: the etabli-cli program, the folder of its test data."""
import csv
import json
import os
import shutil
import subprocess
import sys
import tempfile

CLI, DATA = sys.argv[1], sys.argv[2]
# A name that is not UTF-8, a formula, a leading dash and a plain one.
NAMES = [b"andr\xe9.as9", b'=HYPERLINK("x","y").as9', b"-tiret.as9", b"bon.as9"]
SHOWN = ["andr\ufffd.as9", "'=HYPERLINK(\"x\",\"y\").as9", "'-tiret.as9", "bon.as9"]


def check(condition, what):
    if not condition:
        sys.exit("FAILED: " + what)


def unescaped(text):
    """The bytes a rawSource field names: \\xNN a byte, \\\\ a backslash."""
    raw, out, i = text.encode(), bytearray(), 0
    while i < len(raw):
        if raw[i:i + 2] == b"\\\\":
            out += b"\\"
            i += 2
        elif raw[i:i + 2] == b"\\x":
            out.append(int(raw[i + 2:i + 4], 16))
            i += 4
        else:
            out.append(raw[i])
            i += 1
    return bytes(out)


def rows_of(path, **dialect):
    encoding = dialect.pop("encoding", "utf-8")
    with open(path, encoding=encoding, errors="strict", newline="") as table:
        return list(csv.DictReader(table, **dialect))


with tempfile.TemporaryDirectory() as work:
    for name in NAMES:
        shutil.copy(os.path.join(DATA, "bouton.as9"), os.path.join(work.encode(), name))
    env = dict(os.environ, ETABLI_INI=os.path.join(work, "absent.ini"))
    scripts = ["--events", os.path.join(DATA, "bouton.ev"), "--expect", os.path.join(DATA, "bouton.exp")]

    def batch(*options):
        done = subprocess.run([CLI, "batch", *scripts, *options, "--", *NAMES], cwd=work, env=env,
                              capture_output=True)
        check(done.returncode == 0, f"batch {options}: status {done.returncode}, {done.stderr!r}")

    batch("--csv", "notes.csv", "--jsonl", "suivi.jsonl")
    rows = rows_of(os.path.join(work, "notes.csv"))
    check([r["fichier"] for r in rows] == SHOWN, f"file names read back: {[r['fichier'] for r in rows]}")
    check(all(r["code"] == "0" and r["attentes réussies"] == "6" for r in rows), f"verdicts: {rows}")
    check(rows[0]["message"] == "Nom de fichier non UTF-8 (andr\\xE9.as9).", f"message: {rows[0]['message']!r}")

    batch("--csv-fr", "--csv", "notes-fr.csv")
    with open(os.path.join(work, "notes-fr.csv"), "rb") as table:
        check(table.read(3) == b"\xef\xbb\xbf", "--csv-fr starts with a byte order mark")
    check(rows_of(os.path.join(work, "notes-fr.csv"), encoding="utf-8-sig", delimiter=";") == rows,
          "--csv-fr reads back as the same table")

    with open(os.path.join(work, "suivi.jsonl"), encoding="utf-8", errors="strict") as lines:
        documents = [json.loads(line) for line in lines]
    check(sorted(d["source"] for d in documents) == sorted(n.decode("utf-8", "replace") for n in NAMES),
          "one JSON line per source")
    raw = [unescaped(d["rawSource"]) for d in documents if "rawSource" in d]
    check(raw == [b"andr\xe9.as9"], f"rawSource names the file: {raw}")
    check(os.path.exists(os.path.join(work.encode(), raw[0])), "the file rawSource names exists")
