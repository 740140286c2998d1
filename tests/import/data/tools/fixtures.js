// Writes and reads back the workbook fixtures of the npm packages "xlsx" (SheetJS)
// and "exceljs". Run by make-fixtures.sh with NODE_PATH at a scratch install.
'use strict';
const fs = require('fs');

const EPOCH = Date.UTC(1899, 11, 30);
const serialOf = (iso) => Math.round((Date.parse(iso + 'T00:00:00Z') - EPOCH) / 86400000);
const isDate = (v) => v !== null && typeof v === 'object' && 'date' in v;

function csvOf(rows) {
  const width = Math.max(0, ...rows.map((r) => r.length));
  const quote = (t) => '"' + String(t).replace(/"/g, '""') + '"';
  return rows.map((r) => {
    const cells = r.concat(Array(width - r.length).fill(''));
    return cells.map(quote).join(',');
  }).join('\n') + '\n';
}

// A number as the workbook stores it: String() gives no ".0" on whole numbers.
const numberText = (v) => (typeof v === 'boolean' ? (v ? '1' : '0') : String(v));

function sheetjsWrite(source, name, path, sharedStrings) {
  const XLSX = require('xlsx');
  const rows = JSON.parse(fs.readFileSync(source, 'utf8'))[name];
  const sheet = {};
  let width = 0;
  rows.forEach((row, r) => {
    width = Math.max(width, row.length);
    row.forEach((v, c) => {
      const ref = XLSX.utils.encode_cell({ r, c });
      if (isDate(v)) sheet[ref] = { t: 'n', v: serialOf(v.date), z: 'dd/mm/yyyy' };
      else if (typeof v === 'number') sheet[ref] = { t: 'n', v };
      else if (v !== '') sheet[ref] = { t: 's', v };
    });
  });
  sheet['!ref'] = XLSX.utils.encode_range({ s: { r: 0, c: 0 }, e: { r: rows.length - 1, c: width - 1 } });
  const book = XLSX.utils.book_new();
  XLSX.utils.book_append_sheet(book, sheet, 'Feuille1');
  XLSX.writeFile(book, path, { bookType: 'xlsx', bookSST: sharedStrings, compression: true });
}

function sheetjsRead(path, expected) {
  const XLSX = require('xlsx');
  const book = XLSX.read(fs.readFileSync(path), { cellDates: false });
  const sheet = book.Sheets[book.SheetNames[0]];
  const range = XLSX.utils.decode_range(sheet['!ref']);
  const rows = [];
  for (let r = range.s.r; r <= range.e.r; ++r) {
    const row = [];
    for (let c = range.s.c; c <= range.e.c; ++c) {
      const cell = sheet[XLSX.utils.encode_cell({ r, c })];
      row.push(!cell ? '' : cell.t === 's' || cell.t === 'str' ? cell.v : numberText(cell.v));
    }
    rows.push(row);
  }
  fs.writeFileSync(expected, csvOf(rows));
}

async function exceljsWrite(source, name, path) {
  const ExcelJS = require('exceljs');
  const rows = JSON.parse(fs.readFileSync(source, 'utf8'))[name];
  const book = new ExcelJS.Workbook();
  const sheet = book.addWorksheet('Feuille1');
  rows.forEach((row, r) => {
    row.forEach((v, c) => {
      const cell = sheet.getCell(r + 1, c + 1);
      if (isDate(v)) {
        cell.value = new Date(v.date + 'T00:00:00Z');
        cell.numFmt = 'dd/mm/yyyy';
      } else if (v === '') {
        return;
      } else if (typeof v === 'string' && r > 0 && c === (name === 'clients' ? 0 : 2)) {
        // Names in two runs, the first bold, as pasted from a formatted document.
        const cut = Math.max(1, v.indexOf(' ') + 1);
        cell.value = { richText: [{ font: { bold: true }, text: v.slice(0, cut) }, { text: v.slice(cut) }] };
      } else {
        cell.value = v;
      }
    });
  });
  await book.xlsx.writeFile(path);
}

async function exceljsRead(path, expected) {
  const ExcelJS = require('exceljs');
  const book = new ExcelJS.Workbook();
  await book.xlsx.readFile(path);
  const sheet = book.worksheets[0];
  const rows = [];
  for (let r = 1; r <= sheet.rowCount; ++r) {
    const row = [];
    for (let c = 1; c <= sheet.columnCount; ++c) {
      const v = sheet.getRow(r).getCell(c).value;
      if (v === null || v === undefined) row.push('');
      else if (v instanceof Date) row.push(String(Math.round((v.getTime() - EPOCH) / 86400000)));
      else if (typeof v === 'object' && v.richText) row.push(v.richText.map((run) => run.text).join(''));
      else if (typeof v === 'number' || typeof v === 'boolean') row.push(numberText(v));
      else row.push(String(v));
    }
    rows.push(row);
  }
  fs.writeFileSync(expected, csvOf(rows));
}

const [command, ...args] = process.argv.slice(2);
({
  'sheetjs-write-shared': () => sheetjsWrite(args[0], args[1], args[2], true),
  'sheetjs-write-inline': () => sheetjsWrite(args[0], args[1], args[2], false),
  'sheetjs-read': () => sheetjsRead(...args),
  'exceljs-write': () => exceljsWrite(...args),
  'exceljs-read': () => exceljsRead(...args),
})[command]();
