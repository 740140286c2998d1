#!/usr/bin/python3
"""Writes and reads back the workbook fixtures of the import tests with Debian's
python3-openpyxl and python3-uno (LibreOffice). Run by make-fixtures.sh."""
import csv
import datetime
import hashlib
import json
import sys
import zipfile

CLIENTS = [
    ["Raison sociale", "E-mail", "Téléphone", "SIREN/SIRET", "Ville"],
    ["Atelier Nord", "contact@atelier-nord.fr", "04 72 00 00 01", 123456789, "Lyon"],
    ["Studio « Été »", "", "+33 6 12 34 56 78", "", "Marseille"],
    ["L'Œil du Sud; Prod", "prod@oeil.fr", "", 98765432100017, "Nîmes"],
    ["  Dupont & Fils  ", "dupont@example.com", "01 23 45 67 89", "", "Paris, 11e"],
    ['Prod "Lumière"\nDeuxième ligne', "", "", "", ""],
    ["Zébulon", "z@example.com"],
]

INVOICES = [
    ["Date de facture", "Numéro de facture", "Nom du client", "Intitulé", "Montant HT", "Montant TTC",
     "Statut de la facture", "Transaction"],
    [datetime.date(2024, 3, 15), "F-2024-031", "Atelier Nord", "Tournage 12 au 14/03", 1500.5, 1800.6, "Payée", ""],
    [datetime.date(2024, 4, 2), "F-2024-032", "Studio « Été »", "Régie mars 2024", 980, 1176, "Impayée", ""],
    [datetime.date(2024, 4, 20), "F-2024-033", "L'Œil du Sud", "Prépa 3, 4 & 5/04", 2250.75, 2700.9, "Envoyée",
     "VIR 2024-04-28"],
    [datetime.date(2024, 5, 2), "F-2024-034", "Atelier Nord", "Montage du 29/04 au 02/05", 3000, 3600, "Brouillon", ""],
]

TABLES = {"clients": CLIENTS, "invoices": INVOICES}
EPOCH = datetime.date(1899, 12, 30)


def number_text(value):
    """A number as a spreadsheet file writes it: no ".0" on whole numbers."""
    if isinstance(value, bool):
        return "1" if value else "0"
    if isinstance(value, float) and value.is_integer():
        return str(int(value))
    return repr(value)


def cell_text(value):
    if value is None:
        return ""
    if isinstance(value, datetime.datetime):
        value = value.date()
    if isinstance(value, datetime.date):
        return str((value - EPOCH).days)  # the day serial the workbook stores
    if isinstance(value, (int, float)):
        return number_text(value)
    return str(value)


def write_expected(rows, path):
    width = max((len(r) for r in rows), default=0)
    with open(path, "w", encoding="utf-8", newline="") as out:
        writer = csv.writer(out, quoting=csv.QUOTE_ALL, lineterminator="\n")
        for row in rows:
            texts = [cell_text(v) for v in row]
            writer.writerow(texts + [""] * (width - len(texts)))


def source_json(path):
    def plain(v):
        return {"date": v.isoformat()} if isinstance(v, datetime.date) else v
    with open(path, "w", encoding="utf-8") as out:
        json.dump({k: [[plain(v) for v in r] for r in t] for k, t in TABLES.items()}, out, ensure_ascii=False)


def source_csv(name, path):
    """The table as a French user's CSV (";", dd/mm/yyyy, decimal comma) for LibreOffice to import."""
    with open(path, "w", encoding="utf-8", newline="") as out:
        writer = csv.writer(out, delimiter=";", quoting=csv.QUOTE_ALL, lineterminator="\r\n")
        for row in TABLES[name]:
            texts = []
            for v in row:
                if isinstance(v, datetime.date):
                    texts.append(v.strftime("%d/%m/%Y"))
                elif isinstance(v, float):
                    texts.append(repr(v).replace(".", ","))
                else:
                    texts.append(str(v))
            writer.writerow(texts)


def openpyxl_write(name, path):
    import openpyxl
    book = openpyxl.Workbook()
    sheet = book.active
    for row in TABLES[name]:
        sheet.append(row)
    book.save(path)


def openpyxl_read(path, expected):
    import openpyxl
    book = openpyxl.load_workbook(path, read_only=True)
    sheet = book.worksheets[0]
    rows = [list(r) for r in sheet.iter_rows(values_only=True)]
    write_expected(rows, expected)


def libreoffice_read(path, expected):
    """Reads the first sheet back through LibreOffice (UNO): texts as texts, values raw."""
    import os
    import subprocess
    import time
    import uno
    from com.sun.star.beans import PropertyValue
    from com.sun.star.table.CellContentType import TEXT, EMPTY
    office = subprocess.Popen(["soffice", "--headless", "--norestore",
                               "--accept=socket,host=127.0.0.1,port=2083;urp;"])
    try:
        resolver = uno.getComponentContext().ServiceManager.createInstanceWithContext(
            "com.sun.star.bridge.UnoUrlResolver", uno.getComponentContext())
        for _ in range(100):
            try:
                context = resolver.resolve("uno:socket,host=127.0.0.1,port=2083;urp;StarOffice.ComponentContext")
                break
            except Exception:
                time.sleep(0.2)
        desktop = context.ServiceManager.createInstanceWithContext("com.sun.star.frame.Desktop", context)
        hidden = PropertyValue()
        hidden.Name, hidden.Value = "Hidden", True
        doc = desktop.loadComponentFromURL(uno.systemPathToFileUrl(os.path.abspath(path)), "_blank", 0, (hidden,))
        sheet = doc.Sheets.getByIndex(0)
        cursor = sheet.createCursor()
        cursor.gotoEndOfUsedArea(False)
        last_row, last_col = cursor.RangeAddress.EndRow, cursor.RangeAddress.EndColumn
        rows = []
        for r in range(last_row + 1):
            row = []
            for c in range(last_col + 1):
                cell = sheet.getCellByPosition(c, r)
                kind = cell.Type
                if kind == EMPTY:
                    row.append(None)
                elif kind == TEXT:
                    row.append(cell.String)
                else:
                    row.append(cell.Value)
            rows.append(row)
        doc.close(True)
        write_expected(rows, expected)
    finally:
        try:
            desktop.terminate()
        except Exception:
            pass
        office.wait(timeout=30)


def python_zip(folder, path, method):
    import os
    with zipfile.ZipFile(path, "w", compression=method) as archive:
        for root, _, files in sorted(os.walk(folder)):
            for f in sorted(files):
                full = os.path.join(root, f)
                archive.write(full, os.path.relpath(full, folder))


def zip_manifest(paths, manifest):
    """Every entry of each archive with its SHA-256, as Python's zipfile reads them."""
    with open(manifest, "w", encoding="utf-8") as out:
        for path in paths:
            with zipfile.ZipFile(path) as archive:
                for info in archive.infolist():
                    if info.is_dir():
                        continue
                    digest = hashlib.sha256(archive.read(info)).hexdigest()
                    name = info.filename
                    if not info.flag_bits & 0x800:
                        # zipfile reads names without the UTF-8 flag as code page 437;
                        # the manifest gives every name as its bytes read as UTF-8.
                        name = name.encode("cp437").decode("utf-8", "replace")
                    out.write(f"{path.rsplit('/', 1)[-1]}\t{name}\t{info.compress_type}\t{digest}\n")


if __name__ == "__main__":
    command, *args = sys.argv[1:]
    {
        "source-json": lambda: source_json(*args),
        "source-csv": lambda: source_csv(*args),
        "openpyxl-write": lambda: openpyxl_write(*args),
        "openpyxl-read": lambda: openpyxl_read(*args),
        "libreoffice-read": lambda: libreoffice_read(*args),
        "python-zip": lambda: python_zip(args[0], args[1], zipfile.ZIP_DEFLATED),
        "python-zip-stored": lambda: python_zip(args[0], args[1], zipfile.ZIP_STORED),
        "zip-manifest": lambda: zip_manifest(args[1:], args[0]),
    }[command]()
