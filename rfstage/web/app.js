// The page of `rfstage serve`: the form of a program's options (from /api/describe, so every
// option of the command line is here), the catalogue, and the rows of /api/COMMAND shown as
// the report, a table, a plot; the address holds the inputs. The page's own texts are in
// texts.js; a text that comes from the command line or the calculation keeps its language,
// marked with `lang` so that the reader (and the tests) know it is not the page's.
'use strict';

const PROGRAMS = ['mwstage', 'hfstage', 'mwmult'];
// Options the page gives itself or that make no sense on a page (a plot drawn by gnuplot).
const HIDDEN = new Set(['format', 'sort', 'search', 'map']);
// The options of the matching networks and the sheet, sent only with those commands.
const DESIGN = new Set(['r0', 'q', 'series']);
// The most rows a table on the page shows; the downloads hold them all.
const MOST_ROWS = 1000;
// The most series a plot draws (one per transistor or per value of a second input).
const MOST_SERIES = 12;
const MARK_COLOURS = ['#e63946', '#f4a261', '#2a9d8f', '#8338ec', '#fb5607', '#3a86ff'];

const state = {describe: null, program: 'mwstage', lang: 'ru', files: {}, fileRows: {},
               catalogue: [], catalogueSort: null, hits: null, rows: [], request: null,
               sort: null, plot: null, sheets: {}};
const $ = (id) => document.getElementById(id);
const t = (key) => TEXT[state.lang][key] ?? key;
const has = (key) => key in TEXT[state.lang];
const fill = (key, values) => t(key).replace(/\{(\w+)\}/g, (_, name) => String(values[name]));

function element(tag, attributes = {}, children = []) {
  const node = document.createElement(tag);
  for (const [name, value] of Object.entries(attributes)) {
    if (value === undefined || value === null || value === false) continue;
    if (name === 'text') node.textContent = value;
    else if (name.startsWith('on')) node.addEventListener(name.slice(2), value);
    else node.setAttribute(name, value === true ? '' : value);
  }
  for (const child of children) if (child !== null && child !== undefined) node.append(child);
  return node;
}

// A text of the command line or the calculation: its Cyrillic runs (a transistor's name in an
// English help) marked Russian, the rest marked English.
function foreign(text, lang = 'en') {
  if (lang !== 'en') return element('span', {lang, text});
  const span = element('span', {lang: 'en'});
  for (const part of String(text).split(/([А-Яа-яЁё][А-Яа-яЁё0-9-]*)/)) {
    if (!part) continue;
    span.append(/[А-Яа-яЁё]/.test(part) ? element('span', {lang: 'ru', class: 'data', text: part})
                                        : part);
  }
  return span;
}

const code = (text) => element('code', {text});

function command(name) { return state.describe.commands.find((c) => c.name === name); }

function designOptions() {
  const match = command('match');
  return ((match && match.programs[state.program]) || []).filter((o) => DESIGN.has(o.name));
}

function tables(program = state.program) { return state.describe.quantities[program] || {}; }

// Every quantity of the program by its column header.
function quantities(program = state.program) {
  const map = new Map();
  for (const key of ['inputs', 'fields', 'results', 'stops']) {
    for (const q of tables(program)[key] || []) if (!map.has(q.header)) map.set(q.header, q);
  }
  return map;
}

function inputQuantity(option) {
  return (tables().inputs || []).find((q) => q.aliases[0] === option);
}

function unitText(unit) { return unit && has('unit.' + unit) ? t('unit.' + unit) : unit || ''; }

function capitalised(text) { return text ? text[0].toUpperCase() + text.slice(1) : text; }

// The name of a quantity as the page shows it: in Russian mode the dialogue's label (the
// symbol when the dialogue has none) with the English meaning beside it.
function quantityTitle(q) {
  const label = (q.label || '').trim();
  if (state.lang === 'ru') {
    return [label ? foreign(label, 'ru') : code(q.symbol), ' ',
            element('span', {class: 'en'}, [foreign(q.meaning)])];
  }
  return [element('span', {text: capitalised(q.meaning)})];
}

// ----- the form -----

// The help of an option: the page's own where it has one, else in English mode the command
// line's.
function optionHelp(option) {
  if (has('help.' + option.name)) return element('span', {text: t('help.' + option.name)});
  if (state.lang === 'en') return foreign(option.help);
  return null;
}

function fieldTitle(option, q) {
  const title = element('span', {class: 'title'});
  if (q) title.append(...quantityTitle(q), ' ', code(q.symbol));
  else if (has('opt.' + option.name)) title.append(element('span', {text: t('opt.' + option.name)}));
  title.append(' ', code('--' + option.name));
  if (option.required) title.append(' ', element('span', {class: 'required', text: t('required')}));
  return title;
}

// A file chosen by the user, sent as its content: the browser's own button is hidden behind
// one in the page's language.
function uploadField(option) {
  const id = 'opt-' + option.name;
  const name = element('span', {class: 'file-name', id: id + '-name',
                                text: state.files[option.name] ? t('file.loaded') : t('file.none')});
  const input = element('input', {type: 'file', id, class: 'file', 'data-upload': option.name,
                                  onchange: (e) => readUpload(option.name, e.target.files[0])});
  return element('div', {class: 'field'}, [
    element('label', {for: id, class: 'title'}, [fieldTitle(option)]),
    element('div', {class: 'file-row'}, [input, element('label', {for: id, class: 'button',
                                                                  text: t('file.choose')}), name]),
    element('span', {class: 'what'}, [optionHelp(option)])]);
}

function optionField(option) {
  if (option.upload) return uploadField(option);
  const id = 'opt-' + option.name;
  const design = DESIGN.has(option.name) ? 'yes' : undefined;
  if (option.flag) {
    return element('div', {class: 'field'}, [element('label', {class: 'flag'}, [
      element('input', {type: 'checkbox', id, 'data-option': option.name, 'data-design': design}),
      ' ', fieldTitle(option)]), element('span', {class: 'what'}, [optionHelp(option)])]);
  }
  const q = inputQuantity(option.name);
  const repeated = /may be given again/.test(option.help);
  const input = repeated
      ? element('textarea', {id, rows: '2', 'data-option': option.name, 'data-repeated': 'yes',
                             spellcheck: 'false'})
      : element('input', {id, type: 'text', 'data-option': option.name, 'data-design': design,
                          spellcheck: 'false', autocomplete: 'off'});
  if (option.name === 'freq' || option.name === 'power') input.addEventListener('change', findHits);
  if (option.name === 'transistor') input.addEventListener('change', showDefaults);
  return element('div', {class: 'field'}, [
    element('label', {for: id}, [fieldTitle(option, q)]),
    element('div', {class: 'value-row'}, [input, q && q.unit
        ? element('span', {class: 'unit', text: unitText(q.unit)}) : null]),
    element('span', {class: 'what', id: id + '-what'}, [optionHelp(option)])]);
}

// The nineteen values of the multiplier, a field each (--set NAME=VALUES).
function setFields(option) {
  const fields = (tables().inputs || []).filter((q) => !q.aliases.length).map((q) => {
    const id = 'opt-set-' + q.symbol;
    const title = state.lang === 'ru'
        ? [code(q.symbol), ' ', element('span', {class: 'en'}, [foreign(q.meaning)])]
        : [code(q.symbol), ' ', capitalised(q.meaning)];
    return element('div', {class: 'field set-field'}, [
      element('label', {for: id}, title),
      element('div', {class: 'value-row'}, [
        element('input', {id, type: 'text', 'data-set': q.symbol, spellcheck: 'false',
                          autocomplete: 'off'}),
        q.unit ? element('span', {class: 'unit', text: unitText(q.unit)}) : null])]);
  });
  return element('fieldset', {id: 'set-fields'}, [
    element('legend', {}, [t('opt.set') + ' ', code('--' + option.name)]),
    element('p', {class: 'what', text: t('help.set')}), element('div', {class: 'set-grid'}, fields)]);
}

function actionButton(id, text, onclick, type = 'button') {
  return element('button', {type, id, text, onclick});
}

function actions() {
  const options = command(state.program).options;
  const box = element('div', {id: 'actions'}, [element('button', {type: 'submit', id: 'calculate',
                                                                  text: t('calculate')})]);
  if (options.some((o) => o.name === 'transistor')) {
    box.append(actionButton('compare', t('compare'), () => calculate({transistor: 'all'}, false, 'compare')),
               actionButton('search', t('search'), () => calculate({search: true}, true, 'search')));
  }
  if (options.some((o) => o.name === 'best')) {
    box.append(actionButton('best', t('best'), () => {
      if (!$('opt-best').value.trim()) $('opt-best').value = 'eta';
      calculate({}, false, 'best');
    }));
  }
  if (command('match')) box.append(actionButton('match', t('match'), () => runDesign('match')));
  if (command('sheet')) {
    for (const format of state.describe.sheet_formats || ['html']) {
      box.append(actionButton('sheet-' + format, t('sheet.' + format), () => saveSheet(format)));
    }
  }
  return box;
}

function renderForm() {
  const form = $('inputs');
  form.replaceChildren();
  for (const option of command(state.program).options) {
    if (option.refused || option.positional || HIDDEN.has(option.name)) continue;
    form.append(option.name === 'set' ? setFields(option) : optionField(option));
  }
  const design = designOptions();
  if (design.length) {
    form.append(element('fieldset', {id: 'design-fields'}, [
      element('legend', {text: t('match.options')}), ...design.map(optionField)]));
  }
  form.append(actions());
  $('catalogue-section').hidden = state.program === 'mwmult';
}

function readUpload(name, file) {
  const shown = $('opt-' + name + '-name');
  if (!file) {
    delete state.files[name];
    if (shown) shown.textContent = t('file.none');
    return;
  }
  file.text().then((text) => {
    state.files[name] = text;
    if (shown) shown.replaceChildren(t('file.loaded') + ': ', foreign(file.name));
    if (name === 'parts') loadCatalogue();
    if (name === 'file') showFileValues();
  });
}

// The options as typed, in the form's order (the last varying fastest), with `extra` over
// them; the design options only when `design`.
function typedOptions(extra = {}, {searchOnly = false, design = false} = {}) {
  const options = [];
  for (const field of document.querySelectorAll('#inputs [data-option], #inputs [data-set]')) {
    const name = field.dataset.option || 'set';
    if (name in extra || (field.dataset.design && !design)) continue;
    if (searchOnly && name !== 'freq' && name !== 'power') continue;
    if (field.type === 'checkbox') {
      if (field.checked) options.push([name, true]);
      continue;
    }
    const value = field.value.trim();
    if (value === '') continue;
    if (field.dataset.set) options.push(['set', field.dataset.set + '=' + value]);
    else if (!field.dataset.repeated) options.push([name, value]);
    else for (const line of value.split('\n').map((l) => l.trim()).filter((l) => l)) options.push([name, line]);
  }
  for (const [name, value] of Object.entries(extra)) options.push([name, value]);
  return options;
}

// Puts `options` (name, value pairs) into the form; whether any was a field of it.
function fillForm(options) {
  let any = false;
  for (const [name, value] of options) {
    const set = name === 'set' && /^([A-Za-z0-9]+)=(.*)$/.exec(value);
    const field = set ? $('opt-set-' + set[1]) : $('opt-' + name);
    if (!field || field.type === 'file') continue;
    any = true;
    if (field.type === 'checkbox') field.checked = value === true || value === '' || value === 'true';
    else if (set) field.value = set[2];
    else if (field.dataset.repeated) field.value = (field.value ? field.value + '\n' : '') + value;
    else field.value = value;
  }
  return any;
}

function requestBody(options, format) {
  const body = {options: format ? [...options, ['format', format]] : options};
  const files = {};
  for (const [name, text] of Object.entries(state.files)) {
    if (command(state.program).options.some((o) => o.name === name)) files[name] = text;
  }
  if (Object.keys(files).length) body.files = files;
  return body;
}

// ----- the requests -----

async function post(name, body) {
  try {
    const response = await fetch('/api/' + name, {method: 'POST', body: JSON.stringify(body),
                                                  headers: {'Content-Type': 'application/json'}});
    return {ok: response.ok, status: response.status, response, text: response.ok &&
            body.output ? '' : await response.text()};
  } catch (failure) {
    return {ok: false, status: 0, own: true, text: t('failed') + ': ' + failure.message};
  }
}

function jsonLines(text) {
  return text.split('\n').filter((line) => line.trim() !== '').map((line) => JSON.parse(line));
}

function setStatus(key) { $('status').textContent = key ? t(key) : ''; }

async function run(request) {
  state.request = request;
  saveAddress(typedOptions({}, {design: true}));
  setStatus('busy');
  const body = requestBody(request.options);
  if (request.args) body.args = request.args;
  showAnswer(await post(request.name, body));
  setStatus('done');
}

// `title`: the key of the page's text that heads the rows.
function calculate(extra = {}, searchOnly = false, title = 'result.rows') {
  return run({name: state.program, options: typedOptions(extra, {searchOnly}), title});
}

// rfstage match PROGRAM at the typed point, with the design options.
function runDesign(name) {
  return run({name, options: typedOptions({}, {design: true}), args: [state.program],
              title: name});
}

// The design sheet of the typed point as a file: a link to save it, followed at once.
async function saveSheet(format) {
  const body = {...requestBody(typedOptions({}, {design: true})), args: [state.program],
                output: 'sheet-' + state.program + '.' + format};
  setStatus('busy');
  const answer = await post('sheet', body);
  setStatus('done');
  if (!answer.ok) {
    showError(answer.text, answer.own);
    return;
  }
  if (state.sheets[format]) URL.revokeObjectURL(state.sheets[format]);
  state.sheets[format] = URL.createObjectURL(await answer.response.blob());
  const link = element('a', {id: 'sheet-link-' + format, href: state.sheets[format],
                             download: body.output, text: t('sheet.save') + ' (' + format.toUpperCase() + ')'});
  const old = $('sheet-link-' + format);
  if (old) old.replaceWith(link); else $('sheet-links').append(link);
  link.click();
}

// The command line's own error line under a heading of the page's (`own`: a message of the
// page itself, in its language).
function showError(text, own = false) {
  $('error-box').hidden = !text;
  $('error').replaceChildren(!text ? '' : own ? text.trim() : foreign(text.trim()));
}

function showAnswer(answer) {
  showError(answer.ok ? '' : answer.text, answer.own);
  state.rows = answer.ok ? jsonLines(answer.text) : [];
  state.sort = null;
  showRows();
}

// ----- the result -----

// The name of a column of rows: the quantity's, else the page's own name for it.
function columnName(header) {
  const q = quantities().get(header);
  if (q) return quantityTitle(q);
  return [has('row.' + header) ? t('row.' + header) : code(header)];
}

function cellValue(value) {
  if (value === null || value === undefined || value === '') return t('none');
  if (Array.isArray(value)) return value.length ? code(value.join('; ')) : t('none');
  if (typeof value === 'boolean') return value ? t('yes') : t('no');
  if (typeof value === 'number') return String(value);
  return /[А-Яа-яЁё]/.test(value) ? foreign(value) : element('span', {class: 'data', lang: 'en', text: value});
}

function showRows() {
  for (const id of ['report', 'validity', 'warnings', 'downloads']) $(id).replaceChildren();
  $('validity').hidden = true;
  clearPlot();
  if (!state.rows.length) return;
  const program = state.request && state.request.name === state.program;
  if (state.rows.length === 1 && program) showReport(state.rows[0]); else showTable(state.rows);
  showValidity(state.rows);
  showWarnings(state.rows);
  showDownloads();
  if (state.rows.length > 1 && program) showPlot(state.rows);
}

// The cell naming a quantity in the report: in Russian mode the dialogue's label with the
// English meaning under it, in English mode the meaning with the dialogue's label under it.
function reportName(header, q) {
  const label = q && q.label ? q.label.trim() : '';
  if (!q) return columnName(header);
  if (state.lang === 'ru') {
    return [label ? foreign(label, 'ru') : code(q.symbol),
            element('span', {class: 'en below'}, [foreign(q.meaning)])];
  }
  return [capitalised(q.meaning), label ? element('span', {class: 'dialogue below'},
                                                  [foreign(label, 'ru')]) : null];
}

function showReport(row) {
  const body = element('tbody');
  for (const [header, value] of Object.entries(row)) {
    if (header === 'warning_codes') continue;
    const q = quantities().get(header);
    body.append(element('tr', {'data-header': header}, [
      element('th', {scope: 'row', class: 'name'}, reportName(header, q)),
      element('td', {}, [code(q ? q.symbol : header)]),
      element('td', {class: 'number value'}, [cellValue(value)]),
      element('td', {class: 'unit', text: q ? unitText(q.unit) : ''})]));
  }
  const keys = ['quantity', 'symbol', 'value', 'unit'];
  const head = element('thead', {}, [element('tr', {}, keys.map((k) => element('th', {scope: 'col', text: t(k)})))]);
  $('report').append(element('div', {class: 'wide'}, [element('table', {id: 'report-table'}, [head, body])]));
}

function compareCells(x, y) {
  if (x === null || x === undefined) return y === null || y === undefined ? 0 : 1;
  if (y === null || y === undefined) return -1;
  if (typeof x === 'number' && typeof y === 'number') return x - y;
  return String(x).localeCompare(String(y), undefined, {numeric: true});
}

function sortedRows(rows, sort) {
  if (!sort) return rows;
  const order = rows.map((row, index) => ({row, index}));
  order.sort((a, b) => {
    const by = compareCells(a.row[sort.header], b.row[sort.header]);
    const nulls = a.row[sort.header] == null || b.row[sort.header] == null;
    return (sort.down && !nulls ? -by : by) || a.index - b.index;
  });
  return order.map((o) => o.row);
}

// A table whose headings sort it: `spec` = {id, headers, rows, sort, onSort, title(header),
// heading(header), row(row) -> attributes}.
function sortableTable(spec) {
  const head = element('tr', {}, spec.headers.map((h) => {
    const on = spec.sort && spec.sort.header === h;
    const mark = on ? (spec.sort.down ? ' ▼' : ' ▲') : '';
    return element('th', {scope: 'col', 'data-header': h,
                          'aria-sort': on ? (spec.sort.down ? 'descending' : 'ascending') : 'none'},
        [element('button', {type: 'button', title: spec.title(h), 'data-sort': h,
                            onclick: () => spec.onSort(h)}, [...spec.heading(h), mark])]);
  }));
  const body = element('tbody', {}, spec.rows.map((row) => element('tr', spec.row(row),
      spec.headers.map((h) => element('td', {class: typeof row[h] === 'number' ? 'number' : ''},
                                      [cellValue(row[h])])))));
  return element('table', {id: spec.id}, [element('thead', {}, [head]), body]);
}

function nextSort(sort, header) {
  return {header, down: sort && sort.header === header ? !sort.down : false};
}

// The plain text of a column's meaning for a heading's tooltip.
function headerTitle(header) {
  const q = quantities().get(header);
  if (!q) return has('row.' + header) ? t('row.' + header) : header;
  return state.lang === 'ru' && q.label ? q.label.trim() + ' (' + q.meaning + ')' : capitalised(q.meaning);
}

function showTable(rows) {
  const shown = sortedRows(rows, state.sort).slice(0, MOST_ROWS);
  const table = sortableTable({
    id: 'rows-table', headers: Object.keys(rows[0]), rows: shown, sort: state.sort,
    title: headerTitle, heading: (h) => [code(h)], row: () => ({}),
    onSort: (h) => {
      state.sort = nextSort(state.sort, h);
      $('report').replaceChildren();
      showTable(state.rows);
      document.querySelector('#rows-table button[data-sort="' + h + '"]').focus();
    }});
  $('report').append(element('h3', {text: t((state.request && state.request.title) || 'result.rows')}),
                     element('p', {class: 'hint'}, [t('rows') + ': ' + rows.length + '. ',
      rows.length > MOST_ROWS ? fill('rows.cut', {shown: MOST_ROWS, all: rows.length}) + ' ' : '',
      t('sort.keys')]), element('div', {class: 'scroll'}, [table]));
}

function codeTable() { return tables().codes || []; }

function markColour(code) {
  const index = codeTable().findIndex((c) => c.code === code);
  return MARK_COLOURS[(index < 0 ? 0 : index) % MARK_COLOURS.length];
}

function showValidity(rows) {
  if (!('valid' in rows[0])) return;
  const box = $('validity');
  box.hidden = false;
  if (rows.length > 1) {
    const valid = rows.filter((r) => r.valid && !(r.warning_codes || []).length).length;
    box.className = 'validity ' + (valid === rows.length ? 'valid' : 'warned');
    box.append(fill('valid.count', {valid, all: rows.length}));
    return;
  }
  const row = rows[0];
  const kind = !row.valid ? 'invalid' : (row.warning_codes || []).length ? 'warned' : 'valid';
  box.className = 'validity ' + kind;
  box.append(element('strong', {text: t(kind === 'warned' ? 'valid.warned' : kind)}));
  if (row.note) box.append(' ', foreign(row.note));
}

// "rows" after a count, in the page's language (Russian has three forms).
function rowsWord(count) {
  const forms = t('in.rows').split('|');
  if (state.lang !== 'ru') return forms[count === 1 ? 0 : 1];
  const [ten, hundred] = [count % 10, count % 100];
  if (ten === 1 && hundred !== 11) return forms[0];
  return ten >= 2 && ten <= 4 && (hundred < 12 || hundred > 14) ? forms[1] : forms[2];
}

function showWarnings(rows) {
  const counts = new Map();
  for (const row of rows) for (const c of row.warning_codes || []) counts.set(c, (counts.get(c) || 0) + 1);
  if (!counts.size) return;
  $('warnings').append(element('h3', {text: t('warnings')}));
  for (const [name, count] of counts) {
    const about = codeTable().find((c) => c.code === name) || {meaning: '', advice: '', text: ''};
    const swatch = element('span', {class: 'swatch', style: 'background:' + markColour(name)});
    const times = rows.length > 1 ? ' (' + count + ' ' + rowsWord(count) + ')' : '';
    const heading = state.lang === 'ru' && about.text
        ? [foreign(about.text, 'ru'), ' ', code(name), times] : [code(name), times];
    $('warnings').append(element('div', {class: 'warning', 'data-code': name}, [
      element('p', {class: 'warning-name'}, [swatch, ...heading]),
      element('p', {}, [foreign(about.meaning)]),
      element('p', {}, [element('strong', {text: t('advice') + ': '}), foreign(about.advice)])]));
  }
}

function downloadButton(id, text, onclick) {
  return element('button', {type: 'button', id, text, onclick});
}

function showDownloads() {
  for (const format of ['csv', 'json']) {
    $('downloads').append(downloadButton('download-' + format, t(format), () => download(format)));
  }
  $('downloads').append(element('a', {id: 'link', href: location.href, text: t('link')}));
}

function saveText(text, type, name) {
  const link = element('a', {href: URL.createObjectURL(new Blob([text], {type})), download: name});
  document.body.append(link);
  link.click();
  link.remove();
}

// The rows again in the command line's own CSV or JSON, saved as a file.
async function download(format) {
  const body = requestBody(state.request.options, format);
  if (state.request.args) body.args = state.request.args;
  const answer = await post(state.request.name, body);
  if (!answer.ok) return showError(answer.text, answer.own);
  saveText(answer.text, format === 'csv' ? 'text/csv' : 'application/json',
           'rfstage-' + state.request.name + '.' + format);
}

// ----- the plot -----

function clearPlot() {
  if (state.plot) {
    state.plot.destroy();
    state.plot = null;
  }
  $('plot').replaceChildren();
  $('plot').hidden = true;
  $('plot-section').hidden = true;
}

const inputHeaders = () => new Set((tables().inputs || []).map((q) => q.header));

// The inputs that vary: the program's numeric inputs whose value changes over the rows of one
// transistor (a comparison of the catalogue, where each transistor brings its own supply
// voltage, varies none).
function varyingColumns(rows) {
  const first = new Map();
  for (const row of rows) if (!first.has(row.name)) first.set(row.name, row);
  return [...inputHeaders()].filter((h) => h in rows[0] && typeof rows[0][h] === 'number' &&
                                           rows.some((r) => r[h] !== first.get(r.name)[h]));
}

// A quantity in a list of choices: its header and name; an English meaning in Russian mode
// (a quantity the dialogue has no label for) is marked English.
function choiceOf(header) {
  const q = quantities().get(header);
  const label = q && state.lang === 'ru' ? (q.label || '').trim() : '';
  const english = q && !label;
  return element('option', {value: header, lang: english && state.lang === 'ru' ? 'en' : undefined,
                            text: header + (q ? ' — ' + (label || q.meaning) : '')});
}

function fillSelect(select, choices, wanted) {
  const previous = select.value;
  select.replaceChildren(...choices.map(choiceOf));
  select.value = choices.includes(previous) ? previous : wanted && choices.includes(wanted) ? wanted : choices[0];
}

function showPlot(rows) {
  const varying = varyingColumns(rows);
  const inputs = inputHeaders();
  const choices = Object.keys(rows[0]).filter((h) => !inputs.has(h) && h !== 'number' &&
                                                  rows.some((r) => typeof r[h] === 'number'));
  if (!varying.length || !choices.length) return;
  fillSelect($('plot-over'), varying);
  fillSelect($('plot-quantity'), choices, choices.includes('eta') ? 'eta' : choices.includes('NK') ? 'NK' : undefined);
  const draw = () => drawPlot(rows, $('plot-over').value, $('plot-quantity').value);
  $('plot-over').onchange = draw;
  $('plot-quantity').onchange = draw;
  $('plot-over-label').hidden = varying.length < 2;
  $('plot-section').hidden = false;
  draw();
}

// The series of a plot: a line per transistor and per value of the other varying inputs.
function seriesOf(rows, x) {
  const others = varyingColumns(rows).filter((h) => h !== x);
  const several = new Set(rows.map((r) => r.name)).size > 1;
  const groups = new Map();
  for (const row of rows) {
    const parts = (several ? [String(row.name)] : []).concat(others.map((h) => h + '=' + row[h]));
    const key = parts.join(', ');
    if (!groups.has(key) && groups.size >= MOST_SERIES) continue;
    if (!groups.has(key)) groups.set(key, []);
    groups.get(key).push(row);
  }
  return groups;
}

// The kinds of mark of a row: its codes, or `invalid` for a point not valid without one.
function marksOf(row) {
  const codes = row.warning_codes || [];
  return codes.length ? codes : row.valid === false ? ['invalid'] : [];
}

function markName(kind) {
  if (kind === 'invalid') return t('invalid');
  const about = codeTable().find((c) => c.code === kind);
  return state.lang === 'ru' && about && about.text ? about.text + ' (' + kind + ')' : kind;
}

// A mark's name in the page's text: the dialogue's message with its code, or the code.
function markLabel(kind) {
  if (kind === 'invalid') return t('invalid');
  const about = codeTable().find((c) => c.code === kind);
  return element('span', {}, state.lang === 'ru' && about && about.text
      ? [foreign(about.text, 'ru'), ' ', code(kind)] : [code(kind)]);
}

function drawPlot(rows, x, y) {
  if (state.plot) state.plot.destroy();
  const points = [...rows].filter((r) => typeof r[x] === 'number').sort((a, b) => a[x] - b[x]);
  $('plot').dataset.series = JSON.stringify({x, y, points: points.map((r) => [r[x], r[y] ?? null])});
  const kinds = [...new Set(points.flatMap(marksOf))];
  $('plot').dataset.marks = JSON.stringify(kinds);
  const values = points.map((r) => r[y]).filter((v) => typeof v === 'number');
  // A point with a mark but no value (a failed check) is marked on the lowest value shown.
  const floor = values.reduce((low, v) => Math.min(low, v), values.length ? values[0] : 0);
  const group = seriesOf(points, x);
  const groups = [...group.keys()];
  const where = new Map();
  for (const [key, list] of group) for (const row of list) where.set(row, groups.indexOf(key));
  const data = points.filter((r) => where.has(r)).map((r) => {
    const line = new Array(1 + groups.length + kinds.length).fill(null);
    line[0] = r[x];
    line[1 + where.get(r)] = typeof r[y] === 'number' ? r[y] : null;
    for (const kind of marksOf(r)) line[1 + groups.length + kinds.indexOf(kind)] = typeof r[y] === 'number' ? r[y] : floor;
    return line;
  });
  $('plot-marks').replaceChildren(...(kinds.length ? [t('plot.marks') + ': ', ...kinds.flatMap((k) => [
    element('span', {class: 'swatch', style: 'background:' + markColour(k)}), markLabel(k), ' '])] : []));
  if (typeof Dygraph === 'undefined' || !data.length) return;
  $('plot').hidden = false;
  const series = {};
  for (const kind of kinds) {
    series[markName(kind)] = {strokeWidth: 0, drawPoints: true, pointSize: 5, color: markColour(kind)};
  }
  const label = (h) => { const q = quantities().get(h); return q ? q.symbol + (q.unit ? ', ' + unitText(q.unit) : '') : h; };
  const marks = new Set(kinds.map(markName));
  state.plot = new Dygraph($('plot'), data, {
    legendFormatter: (d) => legendText(d, label(x), marks),
    labels: [x, ...(groups.length === 1 && !groups[0] ? [y] : groups), ...kinds.map(markName)],
    xlabel: label(x), ylabel: label(y), connectSeparatedPoints: true, drawPoints: true, pointSize: 2,
    series, legend: 'always', labelsDiv: $('plot-legend'), labelsSeparateLines: false,
    showRangeSelector: points.length > 20, animatedZooms: false, logscale: false,
    axes: {x: {axisLabelWidth: 70}, y: {axisLabelWidth: 70}}});
}

const escaped = (text) => String(text).replace(/[&<>"]/g, (c) => '&#' + c.charCodeAt(0) + ';');

// The legend while the pointer is over the plot: the point's x and each series' value there (a
// mark by its name alone: a failed check has no value).
function legendText(data, xLabel, marks) {
  if (data.x === null || data.x === undefined) return '<span class="hint">' + escaped(t('plot.pointer')) + '</span>';
  const shown = data.series.filter((s) => s.isVisible && s.y !== null && s.y !== undefined);
  return '<b>' + escaped(xLabel) + ' = ' + data.xHTML + '</b>' + shown.map((s) =>
    '; <span style="color:' + s.color + '"' + (/[А-Яа-яЁё]/.test(s.label) ? ' lang="ru"' : '') +
    '>' + escaped(s.label) + '</span>' +
    (marks.has(s.label) ? '' : ': ' + s.yHTML)).join('');
}

// ----- the catalogue -----

async function loadCatalogue() {
  if (state.program === 'mwmult') return;
  const body = {args: [state.program], options: {format: 'jsonl'}};
  if (state.files.parts) body.files = {parts: state.files.parts};
  const answer = await post('catalogue', body);
  state.catalogue = answer.ok ? jsonLines(answer.text) : [];
  if (!answer.ok) showError(answer.text, answer.own);
  renderCatalogue();
  showDefaults();
  findHits();
}

async function downloadCatalogue(format) {
  const body = {args: [state.program], options: {format}};
  if (state.files.parts) body.files = {parts: state.files.parts};
  const answer = await post('catalogue', body);
  if (!answer.ok) return showError(answer.text, answer.own);
  saveText(answer.text, format === 'csv' ? 'text/csv' : 'application/json',
           'catalogue-' + state.program + '.' + format);
}

// Marks the records the catalogue search finds for the typed F and P1.
async function findHits() {
  const freq = $('opt-freq'), power = $('opt-power');
  if (!freq || !power || !freq.value.trim() || !power.value.trim()) {
    state.hits = null;
    renderCatalogue();
    return;
  }
  const body = requestBody([['freq', freq.value.trim()], ['power', power.value.trim()], ['search', true]]);
  const answer = await post(state.program, body);
  state.hits = new Set(answer.ok ? jsonLines(answer.text).map(recordKey) : []);
  renderCatalogue();
}

// The catalogue record the transistor field names (its number or name), or undefined.
function chosenRecord() {
  const typed = (($('opt-transistor') || {}).value || '').trim();
  if (!typed) return undefined;
  return state.catalogue.find((r) => String(recordKey(r)) === typed || r.name === typed ||
                                     String(r.name).replace(/^\d+\s*-/, '') === typed);
}

// The catalogue's defaults: an input the chosen transistor gives shows its value.
function showDefaults() {
  const record = chosenRecord();
  for (const option of command(state.program).options) {
    const q = inputQuantity(option.name);
    const input = $('opt-' + option.name);
    if (!q || !input || !(tables().fields || []).some((f) => f.header === q.header)) continue;
    const known = record && q.header in record;
    input.placeholder = known ? String(record[q.header]) : '';
    const what = $('opt-' + option.name + '-what');
    const note = what && what.querySelector('.default');
    if (note) note.remove();
    if (known && what) what.prepend(element('span', {class: 'default', text: t('from.catalogue') + ': ' + record[q.header] + ' ' + unitText(q.unit) + '. '}));
  }
  renderCatalogue();
}

// The values of the uploaded INPUTP.PAR file, shown in the fields they fill.
async function showFileValues() {
  const answer = await post(state.program, requestBody([], 'jsonl'));
  const row = answer.ok ? jsonLines(answer.text)[0] : null;
  for (const q of tables().inputs || []) {
    const field = $('opt-set-' + q.symbol);
    if (field) field.placeholder = row && typeof row[q.header] === 'number' ? String(row[q.header]) : '';
  }
  if (!answer.ok) showError(answer.text, answer.own);
}

// A record's key: its number in the catalogue, the name for a part of the user's file.
const recordKey = (row) => row.number ?? row.name;

function chooseTransistor(row) {
  const field = $('opt-transistor');
  if (field) field.value = String(recordKey(row));
  showDefaults();
  const rows = document.querySelectorAll('#catalogue-table tbody tr');
  const chosen = [...rows].find((r) => r.dataset.key === String(recordKey(row)));
  if (chosen) chosen.focus();
}

function catalogueKey(event, row) {
  const here = event.currentTarget;
  if (event.key === 'Enter' || event.key === ' ') {
    event.preventDefault();
    chooseTransistor(row);
  } else if (event.key === 'ArrowDown' || event.key === 'ArrowUp') {
    event.preventDefault();
    const next = event.key === 'ArrowDown' ? here.nextElementSibling : here.previousElementSibling;
    if (next) next.focus();
  }
}

function catalogueHeading(header) {
  const q = quantities().get(header);
  if (q) return [code(q.symbol)];
  return [has('row.' + header) ? t('row.' + header) : code(header)];
}

function renderCatalogue() {
  if (!$('catalogue-filter')) return;
  const filter = $('catalogue-filter').value.trim().toLowerCase();
  const hitsOnly = $('hits-only').checked && state.hits;
  const chosen = chosenRecord();
  const rows = state.catalogue.filter((r) => (!filter || Object.values(r).some(
      (v) => String(v).toLowerCase().includes(filter))) && (!hitsOnly || state.hits.has(recordKey(r))));
  const headers = state.catalogue.length ? Object.keys(state.catalogue[0]) : [];
  const focused = document.activeElement && document.activeElement.dataset.sort;
  const table = sortableTable({
    id: 'catalogue-table', headers, rows: sortedRows(rows, state.catalogueSort),
    sort: state.catalogueSort, title: headerTitle, heading: catalogueHeading,
    onSort: (h) => { state.catalogueSort = nextSort(state.catalogueSort, h); renderCatalogue(); },
    row: (row) => ({tabindex: '0', 'data-number': row.number ?? undefined, 'data-key': recordKey(row),
                    class: [state.hits && state.hits.has(recordKey(row)) ? 'hit' : '',
                            chosen === row ? 'chosen' : ''].join(' ').trim() || undefined,
                    'aria-selected': chosen === row ? 'true' : undefined,
                    onclick: () => chooseTransistor(row), onkeydown: (e) => catalogueKey(e, row)})});
  $('catalogue').replaceChildren(table);
  if (focused) {
    const button = document.querySelector('#catalogue-table button[data-sort="' + focused + '"]');
    if (button) button.focus();
  }
  $('hits-note').textContent = state.hits ? t('hits.note') : t('hits.need');
  $('chosen-note').replaceChildren(...(chosen ? [t('chosen') + ': ', foreign(chosen.name)] : []));
}

// ----- the address, the language, the programs -----

function saveAddress(options) {
  const params = new URLSearchParams();
  params.set('program', state.program);
  if (state.lang !== 'ru') params.set('lang', state.lang);
  for (const [name, value] of options) params.append(name, value === true ? '' : value);
  history.replaceState(null, '', '#' + params.toString());
  const link = $('link');
  if (link) link.href = location.href;
}

function addressOptions() {
  const params = new URLSearchParams(location.hash.slice(1));
  return [...params].filter(([name]) => name !== 'program' && name !== 'lang');
}

function restoreAddress() {
  const params = new URLSearchParams(location.hash.slice(1));
  if (params.get('lang') === 'en') state.lang = 'en';
  const program = params.get('program');
  if (PROGRAMS.includes(program)) state.program = program;
}

function applyLanguage() {
  document.documentElement.lang = state.lang;
  document.title = t('title');
  for (const node of document.querySelectorAll('[data-text]')) node.textContent = t(node.dataset.text);
  for (const node of document.querySelectorAll('[data-label]')) node.setAttribute('aria-label', t(node.dataset.label));
  $('language').textContent = t('language');
  $('language').lang = state.lang === 'ru' ? 'en' : 'ru';  // it names the other language
  $('language').setAttribute('aria-label', t('language.name') + '. ' + t('language'));
  $('program-title').textContent = t('program.' + state.program);
}

function renderTabs() {
  $('programs').replaceChildren(...PROGRAMS.map((p) => element('button', {
    type: 'button', role: 'tab', id: 'tab-' + p, 'aria-selected': String(p === state.program),
    title: t('program.' + p), text: p, onclick: () => selectProgram(p)})));
}

function selectProgram(program) {
  state.program = program;
  state.files = {};
  state.rows = [];
  state.request = null;
  state.hits = null;
  state.catalogue = [];
  state.catalogueSort = null;
  applyLanguage();
  renderTabs();
  renderForm();
  showRows();
  showError('');
  loadCatalogue();
  saveAddress([]);
}

// The other language: the page again with what is typed and shown kept.
function switchLanguage() {
  const typed = typedOptions({}, {design: true});
  state.lang = state.lang === 'ru' ? 'en' : 'ru';
  applyLanguage();
  renderTabs();
  renderForm();
  fillForm(typed);
  showDefaults();
  if (Object.keys(state.files).length) {
    for (const name of Object.keys(state.files)) {
      const shown = $('opt-' + name + '-name');
      if (shown) shown.textContent = t('file.loaded');
    }
  }
  showRows();
  saveAddress(typed);
}

async function start() {
  state.describe = await (await fetch('/api/describe')).json();
  restoreAddress();
  applyLanguage();
  renderTabs();
  renderForm();
  $('inputs').addEventListener('submit', (e) => { e.preventDefault(); calculate(); });
  $('language').addEventListener('click', switchLanguage);
  $('catalogue-filter').addEventListener('input', renderCatalogue);
  $('hits-only').addEventListener('change', renderCatalogue);
  $('catalogue-csv').addEventListener('click', () => downloadCatalogue('csv'));
  $('catalogue-json').addEventListener('click', () => downloadCatalogue('json'));
  // A link followed on the page itself: its inputs, as on a fresh load.
  window.addEventListener('hashchange', () => location.reload());
  const typed = addressOptions();
  fillForm(typed);
  await loadCatalogue();
  if (typed.length) await calculate();
  document.body.dataset.ready = 'yes';
}

start();
