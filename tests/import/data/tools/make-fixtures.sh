#!/usr/bin/env bash
# Remakes the third-party fixtures of tests/import/data. Needs LibreOffice
# (libreoffice-calc-nogui, python3-uno), python3-openpyxl, zip, iconv, node and the
# npm packages xlsx and exceljs installed in a scratch folder given as NODE_PATH:
#   mkdir /tmp/npm && cd /tmp/npm && npm init -y && npm install xlsx exceljs
#   NODE_PATH=/tmp/npm/node_modules tests/import/data/tools/make-fixtures.sh
# The build and CI use only the committed outputs.
set -euo pipefail
tools="$(cd "$(dirname "$0")" && pwd)"
data="$(dirname "$tools")"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
py=/usr/bin/python3
export LANG=fr_FR.UTF-8 LC_ALL=fr_FR.UTF-8 TZ=UTC   # a French user's LibreOffice: dd/mm/yyyy, decimal comma

cd "$work"
$py "$tools/fixtures.py" source-json source.json
for table in clients invoices; do
  # LibreOffice: a French CSV imported, saved as a workbook, then exported as CSV.
  $py "$tools/fixtures.py" source-csv $table $table.csv
  libreoffice --headless --convert-to xlsx --infilter="CSV:59,34,76,1,,1036" --outdir lo $table.csv >/dev/null
  cp lo/$table.xlsx "$data/libreoffice-$table.xlsx"
  $py "$tools/fixtures.py" libreoffice-read lo/$table.xlsx "$data/libreoffice-$table.expected.csv"
  libreoffice --headless --convert-to 'csv:Text - txt - csv (StarCalc):59,34,76,1,,1036,true,true' \
    --outdir semicolon lo/$table.xlsx >/dev/null
  libreoffice --headless --convert-to 'csv:Text - txt - csv (StarCalc):44,34,76,1,,1036,true,true' \
    --outdir comma lo/$table.xlsx >/dev/null
  cp semicolon/$table.csv "$data/libreoffice-$table-semicolon.csv"
  cp comma/$table.csv "$data/libreoffice-$table-comma.csv"
  iconv -f UTF-8 -t WINDOWS-1252 semicolon/$table.csv > "$data/libreoffice-$table-semicolon-cp1252.csv"

  # openpyxl: inline strings.
  $py "$tools/fixtures.py" openpyxl-write $table "$data/openpyxl-$table.xlsx"
  $py "$tools/fixtures.py" openpyxl-read "$data/openpyxl-$table.xlsx" "$data/openpyxl-$table.expected.csv"

  # exceljs: shared strings, the names in two rich-text runs.
  node "$tools/fixtures.js" exceljs-write source.json $table "$data/exceljs-$table.xlsx"
  node "$tools/fixtures.js" exceljs-read "$data/exceljs-$table.xlsx" "$data/exceljs-$table.expected.csv"
done

# SheetJS: one workbook with shared strings, one without (it then writes "str" cells).
node "$tools/fixtures.js" sheetjs-write-shared source.json invoices "$data/sheetjs-shared-invoices.xlsx"
node "$tools/fixtures.js" sheetjs-read "$data/sheetjs-shared-invoices.xlsx" "$data/sheetjs-shared-invoices.expected.csv"
node "$tools/fixtures.js" sheetjs-write-inline source.json clients "$data/sheetjs-nosst-clients.xlsx"
node "$tools/fixtures.js" sheetjs-read "$data/sheetjs-nosst-clients.xlsx" "$data/sheetjs-nosst-clients.expected.csv"

# ZIP archives by three writers over the same files: a workbook's parts and a file
# with an accented folder and name.
mkdir parts && (cd parts && unzip -q "$data/openpyxl-invoices.xlsx" && mkdir -p données && \
  printf 'Résumé des factures\n' > données/résumé.txt)
mkdir -p "$data/zip"
rm -f "$data"/zip/*
(cd parts && zip -q -0 -r "$data/zip/zip-0.zip" . && zip -q -9 -r "$data/zip/zip-9.zip" .)
$py "$tools/fixtures.py" python-zip parts "$data/zip/python-deflated.zip"
$py "$tools/fixtures.py" python-zip-stored parts "$data/zip/python-stored.zip"
$py "$tools/fixtures.py" zip-manifest "$data/zip/manifest.tsv" "$data"/zip/*.zip
