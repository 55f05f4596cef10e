// The page of `rfstage serve`: the form of a program's options (from /api/describe, so every
// option of the command line is here), the catalogue, and the rows of /api/COMMAND shown as
// the report, a table, a plot; the address holds the inputs.
'use strict';

const TEXT = {
  ru: {inputs: 'Исходные данные', catalogue: 'Каталог транзисторов', result: 'Результат',
       filter: 'Поиск', plotted: 'На графике', calculate: 'Рассчитать',
       compare: 'Сравнить каталог', search: 'Поиск по каталогу', best: 'Лучшая точка',
       match: 'Согласующие цепи', sheet: 'Лист расчёта', csv: 'Скачать CSV', json: 'Скачать JSON',
       parts: 'Свои транзисторы (файл TOML)', file: 'Файл INPUTP.PAR', set: 'Значения NAME=VALUES, по одному в строке',
       hint: 'Значение: число (4e8), диапазон a:b:n, a:b:n:log или список a,b,c — диапазон даёт график.',
       quantity: 'Величина', meaning: 'Смысл', value: 'Значение', unit: 'Ед.',
       warnings: 'Предупреждения', advice: 'Что попробовать', rows: 'строк', link: 'Ссылка на расчёт',
       none: 'нет', language: 'English'},
  en: {inputs: 'Inputs', catalogue: 'Transistor catalogue', result: 'Result', filter: 'Search',
       plotted: 'Plotted', calculate: 'Calculate', compare: 'Compare the catalogue',
       search: 'Catalogue search', best: 'Best point', match: 'Matching networks',
       sheet: 'Design sheet', csv: 'Download CSV', json: 'Download JSON',
       parts: 'Own transistors (TOML file)', file: 'INPUTP.PAR file', set: 'Values NAME=VALUES, one per line',
       hint: 'A value: a number (4e8), a range a:b:n, a:b:n:log or a list a,b,c; a range gives a plot.',
       quantity: 'Quantity', meaning: 'Meaning', value: 'Value', unit: 'Unit',
       warnings: 'Warnings', advice: 'What to try', rows: 'rows', link: 'Link to this result',
       none: 'none', language: 'Русский'},
};
const PROGRAMS = ['mwstage', 'hfstage', 'mwmult'];
const HIDDEN = new Set(['format', 'sort', 'search']);

const state = {describe: null, program: 'mwstage', lang: 'ru', files: {}, catalogue: [],
               hits: new Set(), rows: [], request: null, sort: null, plot: null};
const $ = (id) => document.getElementById(id);
const t = (key) => TEXT[state.lang][key] || key;

function element(tag, attributes = {}, children = []) {
  const node = document.createElement(tag);
  for (const [name, value] of Object.entries(attributes)) {
    if (name === 'text') node.textContent = value;
    else if (name.startsWith('on')) node.addEventListener(name.slice(2), value);
    else node.setAttribute(name, value);
  }
  for (const child of children) node.append(child);
  return node;
}

function command(name) { return state.describe.commands.find((c) => c.name === name); }

// Every quantity of the program by its column header.
function quantities(program) {
  const tables = state.describe.quantities[program] || {};
  const map = new Map();
  for (const key of ['inputs', 'fields', 'results', 'stops']) {
    for (const q of tables[key] || []) if (!map.has(q.header)) map.set(q.header, q);
  }
  return map;
}

function inputQuantity(program, option) {
  const tables = state.describe.quantities[program] || {};
  return (tables.inputs || []).find((q) => q.aliases[0] === option);
}

// ----- the form -----

function optionField(option) {
  const id = 'opt-' + option.name;
  if (option.upload) {
    const input = element('input', {type: 'file', id, 'data-upload': option.name,
                                    onchange: (e) => readUpload(option.name, e.target.files[0])});
    return element('label', {}, [element('span', {text: t(option.name) + ' (--' + option.name + ')'}), input]);
  }
  if (option.flag) {
    return element('label', {}, [element('input', {type: 'checkbox', id, 'data-option': option.name}),
                                 ' --' + option.name]);
  }
  const q = inputQuantity(state.program, option.name);
  const title = element('span', {class: 'name'});
  if (q) {
    title.append(element('span', {class: 'ru', text: (q.label || q.symbol).trim()}), ' ',
                 element('span', {class: 'en', text: q.meaning + (q.unit ? ', ' + q.unit : '')}));
  } else {
    title.append(element('span', {class: 'ru', text: '--' + option.name}));
  }
  // An option that may be given again: a line each.
  const repeated = /may be given again/.test(option.help);
  const field = repeated
      ? element('textarea', {id, rows: option.name === 'set' ? '6' : '2', 'data-option': option.name,
                             'data-repeated': 'yes', placeholder: option.name === 'set' ? 'PN=1\nU0=20' : ''})
      : element('input', {id, type: 'text', 'data-option': option.name, inputmode: 'text'});
  field.addEventListener('change', () => { if (option.name === 'freq' || option.name === 'power') findHits(); });
  const what = element('span', {class: 'what', text: (q ? q.symbol + ' — ' : '') + option.help +
                                                   (option.required ? ' *' : '')});
  return element('label', {for: id}, [title, what, field]);
}

function renderForm() {
  const form = $('inputs');
  form.replaceChildren();
  for (const option of command(state.program).options) {
    if (option.refused || option.positional || HIDDEN.has(option.name)) continue;
    form.append(optionField(option));
  }
  form.addEventListener('submit', (e) => { e.preventDefault(); calculate(); });
  const actions = $('actions');
  actions.replaceChildren(element('button', {type: 'button', id: 'calculate', text: t('calculate'),
                                             onclick: () => calculate()}));
  if (command(state.program).options.some((o) => o.name === 'transistor')) {
    actions.append(element('button', {type: 'button', id: 'compare', text: t('compare'),
                                      onclick: () => calculate({transistor: 'all'})}));
    actions.append(element('button', {type: 'button', id: 'search', text: t('search'),
                                      onclick: () => calculate({search: true}, true)}));
  }
  if (command(state.program).options.some((o) => o.name === 'best')) {
    actions.append(element('button', {type: 'button', id: 'best', text: t('best'),
                                      onclick: () => {
                                        const best = $('opt-best');
                                        if (!best.value.trim()) best.value = 'eta';
                                        calculate();
                                      }}));
  }
  for (const extra of ['match', 'sheet']) {
    if (command(extra)) {
      actions.append(element('button', {type: 'button', id: extra, text: t(extra),
                                        onclick: () => runCommand(extra)}));
    }
  }
  const shown = PROGRAMS.includes(state.program) && state.program !== 'mwmult';
  $('catalogue-section').hidden = !shown;
}

function readUpload(name, file) {
  if (!file) { delete state.files[name]; return; }
  file.text().then((text) => { state.files[name] = text; if (name === 'parts') loadCatalogue(); });
}

// The options as typed, in the form's order (the last varying fastest), with `extra` over them.
function typedOptions(extra = {}, searchOnly = false) {
  const options = [];
  for (const field of document.querySelectorAll('[data-option]')) {
    const name = field.dataset.option;
    if (name in extra) continue;
    if (searchOnly && name !== 'freq' && name !== 'power') continue;
    if (field.type === 'checkbox') { if (field.checked) options.push([name, true]); continue; }
    const value = field.value.trim();
    if (value === '') continue;
    if (field.dataset.repeated) {
      for (const line of value.split('\n').map((l) => l.trim()).filter((l) => l)) options.push([name, line]);
    } else {
      options.push([name, value]);
    }
  }
  for (const [name, value] of Object.entries(extra)) options.push([name, value]);
  return options;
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
  const response = await fetch('/api/' + name, {method: 'POST', body: JSON.stringify(body),
                                                headers: {'Content-Type': 'application/json'}});
  const text = await response.text();
  return {ok: response.ok, status: response.status, text};
}

function jsonLines(text) {
  return text.split('\n').filter((line) => line.trim() !== '').map((line) => JSON.parse(line));
}

async function calculate(extra = {}, searchOnly = false) {
  const options = typedOptions(extra, searchOnly);
  saveAddress(options);
  state.request = {name: state.program, options};
  const answer = await post(state.program, requestBody(options));
  showAnswer(answer);
}

// rfstage match PROGRAM (rows) or rfstage sheet PROGRAM (a file to save) at the typed point.
async function runCommand(name) {
  const options = typedOptions();
  const body = {...requestBody(options), args: [state.program]};
  if (name === 'sheet') {
    body.output = 'sheet-' + state.program + '.html';
    const response = await fetch('/api/sheet', {method: 'POST', body: JSON.stringify(body)});
    if (!response.ok) { showAnswer({ok: false, text: await response.text()}); return; }
    const link = element('a', {href: URL.createObjectURL(await response.blob()), download: body.output});
    document.body.append(link);
    link.click();
    link.remove();
    return;
  }
  state.request = {name, options, args: [state.program]};
  showAnswer(await post(name, body));
}

function showAnswer(answer) {
  $('error').hidden = answer.ok;
  $('error').textContent = answer.ok ? '' : answer.text.trim();
  state.rows = answer.ok ? jsonLines(answer.text) : [];
  state.sort = null;
  showRows();
}

// ----- the result -----

function cellText(value) {
  if (value === null || value === undefined) return '—';
  if (Array.isArray(value)) return value.join('; ');
  if (typeof value === 'boolean') return value ? 'да / yes' : 'нет / no';
  return String(value);
}

function showRows() {
  $('report').replaceChildren();
  $('warnings').replaceChildren();
  $('downloads').replaceChildren();
  clearPlot();
  if (!state.rows.length) return;
  if (state.rows.length === 1) showReport(state.rows[0]); else showTable(state.rows);
  showWarnings(state.rows);
  showDownloads();
  if (state.rows.length > 1) showPlot(state.rows);
}

function showReport(row) {
  const known = quantities(state.program);
  const body = element('tbody');
  for (const [header, value] of Object.entries(row)) {
    if (header === 'warning_codes') continue;
    const q = known.get(header);
    body.append(element('tr', {'data-header': header}, [
      element('td', {}, [element('span', {class: 'ru', text: q ? (q.label || q.symbol).trim() : header})]),
      element('td', {class: 'en', text: q ? q.meaning : ''}),
      element('td', {text: q ? q.symbol : header}),
      element('td', {class: 'number value', text: cellText(value)}),
      element('td', {text: q ? q.unit : ''})]));
  }
  const head = element('thead', {}, [element('tr', {}, ['quantity', 'meaning', '', 'value', 'unit']
      .map((k) => element('th', {text: k ? t(k) : ''})))]);
  $('report').append(element('table', {id: 'report-table'}, [head, body]));
}

function showTable(rows) {
  const headers = Object.keys(rows[0]);
  const known = quantities(state.program);
  const sorted = [...rows];
  if (state.sort) {
    const {header, down} = state.sort;
    sorted.sort((a, b) => {
      const x = a[header], y = b[header];
      const order = typeof x === 'number' && typeof y === 'number' ? x - y
          : String(x ?? '').localeCompare(String(y ?? ''));
      return down ? -order : order;
    });
  }
  const head = element('tr', {}, headers.map((h) => {
    const q = known.get(h);
    const mark = state.sort && state.sort.header === h ? (state.sort.down ? ' ▼' : ' ▲') : '';
    return element('th', {'aria-sort': mark ? (state.sort.down ? 'descending' : 'ascending') : 'none'},
        [element('button', {type: 'button', title: q ? q.meaning : h, text: h + mark,
                            onclick: () => sortBy(h)})]);
  }));
  const body = element('tbody', {}, sorted.map((row) => element('tr', {},
      headers.map((h) => element('td', {class: typeof row[h] === 'number' ? 'number' : '',
                                        text: cellText(row[h])})))));
  $('report').append(element('p', {text: rows.length + ' ' + t('rows')}),
                     element('table', {id: 'rows-table'}, [element('thead', {}, [head]), body]));
}

function sortBy(header) {
  state.sort = {header, down: state.sort && state.sort.header === header ? !state.sort.down : false};
  $('report').replaceChildren();
  showTable(state.rows);
  const button = [...document.querySelectorAll('#rows-table th button')]
      .find((b) => b.textContent.startsWith(header));
  if (button) button.focus();
}

function showWarnings(rows) {
  const codes = new Map();
  for (const row of rows) for (const code of row.warning_codes || []) codes.set(code, (codes.get(code) || 0) + 1);
  if (!codes.size) return;
  const table = (state.describe.quantities[state.program] || {}).codes || [];
  $('warnings').append(element('h3', {text: t('warnings')}));
  for (const [code, count] of codes) {
    const about = table.find((c) => c.code === code) || {meaning: '', advice: ''};
    $('warnings').append(element('div', {class: 'warning', 'data-code': code}, [
      element('strong', {text: code}), rows.length > 1 ? ' (' + count + ')' : '', ': ' + about.meaning,
      element('br'), element('span', {class: 'en', text: t('advice') + ': ' + about.advice})]));
  }
}

function showDownloads() {
  for (const format of ['csv', 'json']) {
    $('downloads').append(element('button', {type: 'button', id: 'download-' + format, text: t(format),
                                             onclick: () => download(format)}));
  }
  $('downloads').append(' ', element('a', {id: 'link', href: location.href, text: t('link')}));
}

// The rows again in the command line's own CSV or JSON, saved as a file.
async function download(format) {
  const body = requestBody(state.request.options, format);
  if (state.request.args) body.args = state.request.args;
  const answer = await post(state.request.name, body);
  const blob = new Blob([answer.text], {type: format === 'csv' ? 'text/csv' : 'application/json'});
  const link = element('a', {href: URL.createObjectURL(blob), download: 'rfstage-' + state.request.name + '.' + format});
  document.body.append(link);
  link.click();
  link.remove();
}

// ----- the plot -----

function clearPlot() {
  if (state.plot) { state.plot.destroy(); state.plot = null; }
  $('plot').replaceChildren();
  $('plot').hidden = true;
  $('plot-controls').hidden = true;
}

// The input that varies: the first numeric column of the program's inputs whose value changes.
function varyingColumn(rows) {
  const inputs = (state.describe.quantities[state.program] || {}).inputs || [];
  const headers = inputs.map((q) => q.header).filter((h) => h in rows[0]);
  return headers.find((h) => typeof rows[0][h] === 'number' && rows.some((r) => r[h] !== rows[0][h]));
}

function showPlot(rows) {
  const x = varyingColumn(rows);
  if (!x) return;
  const inputs = new Set(((state.describe.quantities[state.program] || {}).inputs || []).map((q) => q.header));
  const choices = Object.keys(rows[0]).filter((h) => !inputs.has(h) && h !== 'number' &&
                                                  rows.some((r) => typeof r[h] === 'number'));
  if (!choices.length) return;
  const select = $('plot-quantity');
  const previous = select.value;
  select.replaceChildren(...choices.map((h) => element('option', {value: h, text: h})));
  select.value = choices.includes(previous) ? previous : choices[0];
  select.onchange = () => drawPlot(rows, x, select.value);
  $('plot-controls').hidden = false;
  drawPlot(rows, x, select.value);
}

function drawPlot(rows, x, y) {
  if (state.plot) state.plot.destroy();
  const points = rows.filter((r) => typeof r[x] === 'number').sort((a, b) => a[x] - b[x]);
  const data = points.map((r) => [r[x], typeof r[y] === 'number' ? r[y] : null,
                                  (r.warning_codes || []).length && typeof r[y] === 'number' ? r[y] : null]);
  $('plot').dataset.series = JSON.stringify({x, y, points: data.map((d) => [d[0], d[1]])});
  if (typeof Dygraph === 'undefined') return;
  $('plot').hidden = false;
  state.plot = new Dygraph($('plot'), data, {
    labels: [x, y, y + ' (warnings)'], xlabel: x, ylabel: y, connectSeparatedPoints: false,
    series: {[y + ' (warnings)']: {strokeWidth: 0, drawPoints: true, pointSize: 4, color: '#e63946'}},
    legend: 'always', showRangeSelector: rows.length > 20, animatedZooms: false});
}

// ----- the catalogue -----

async function loadCatalogue() {
  if (state.program === 'mwmult') return;
  const body = {args: [state.program], options: {format: 'jsonl'}};
  if (state.files.parts) body.files = {parts: state.files.parts};
  const answer = await post('catalogue', body);
  state.catalogue = answer.ok ? jsonLines(answer.text) : [];
  if (!answer.ok) { $('error').hidden = false; $('error').textContent = answer.text.trim(); }
  renderCatalogue();
}

async function findHits() {
  const freq = $('opt-freq'), power = $('opt-power');
  if (!freq || !power || !freq.value.trim() || !power.value.trim()) return;
  const answer = await post(state.program, {options: [['freq', freq.value.trim()],
                                                      ['power', power.value.trim()], ['search', true]]});
  state.hits = new Set(answer.ok ? jsonLines(answer.text).map((r) => r.number) : []);
  renderCatalogue();
}

function chooseTransistor(row) {
  const field = $('opt-transistor');
  if (field) field.value = String(row.number);
  // The catalogue's defaults: an input the transistor gives shows its value.
  const known = quantities(state.program);
  for (const option of command(state.program).options) {
    const q = inputQuantity(state.program, option.name);
    const input = $('opt-' + option.name);
    if (q && input && q.header in row) input.placeholder = String(row[q.header]);
  }
  renderCatalogue();
  void known;
}

function renderCatalogue() {
  const filter = $('catalogue-filter').value.trim().toLowerCase();
  const chosen = ($('opt-transistor') || {}).value;
  const rows = state.catalogue.filter((r) => !filter || JSON.stringify(r).toLowerCase().includes(filter));
  const headers = state.catalogue.length ? Object.keys(state.catalogue[0]).slice(0, 6) : [];
  const body = element('tbody', {}, rows.map((row) => element('tr', {
    tabindex: '0', class: (state.hits.has(row.number) ? 'hit ' : '') + (String(row.number) === chosen ? 'chosen' : ''),
    'data-number': row.number, onclick: () => chooseTransistor(row),
    onkeydown: (e) => { if (e.key === 'Enter' || e.key === ' ') { e.preventDefault(); chooseTransistor(row); } }},
    headers.map((h) => element('td', {text: cellText(row[h])})))));
  $('catalogue').replaceChildren(element('table', {id: 'catalogue-table'}, [
    element('thead', {}, [element('tr', {}, headers.map((h) => element('th', {text: h})))]), body]));
}

// ----- the address, the language, the programs -----

function saveAddress(options) {
  const params = new URLSearchParams();
  params.set('program', state.program);
  if (state.lang !== 'ru') params.set('lang', state.lang);
  for (const [name, value] of options) params.append(name, value === true ? '' : value);
  history.replaceState(null, '', '#' + params.toString());
}

function restoreAddress() {
  const params = new URLSearchParams(location.hash.slice(1));
  if (params.get('lang') === 'en') state.lang = 'en';
  const program = params.get('program');
  if (PROGRAMS.includes(program)) state.program = program;
  return params;
}

function fillFromAddress(params) {
  let any = false;
  for (const [name, value] of params) {
    if (name === 'program' || name === 'lang') continue;
    const field = $('opt-' + name);
    if (!field) continue;
    any = true;
    if (field.type === 'checkbox') field.checked = true;
    else if (field.dataset.repeated) field.value = (field.value ? field.value + '\n' : '') + value;
    else field.value = value;
  }
  return any;
}

function applyLanguage() {
  document.documentElement.lang = state.lang;
  for (const node of document.querySelectorAll('[data-text]')) node.textContent = t(node.dataset.text);
  $('language').textContent = t('language');
}

function renderTabs() {
  $('programs').replaceChildren(...PROGRAMS.map((p) => element('button', {
    type: 'button', role: 'tab', id: 'tab-' + p, 'aria-selected': String(p === state.program),
    text: p, onclick: () => selectProgram(p)})));
}

function selectProgram(program) {
  state.program = program;
  state.files = {};
  state.rows = [];
  state.hits = new Set();
  renderTabs();
  renderForm();
  showRows();
  $('error').hidden = true;
  loadCatalogue();
  history.replaceState(null, '', '#program=' + program + (state.lang !== 'ru' ? '&lang=' + state.lang : ''));
}

async function start() {
  state.describe = await (await fetch('/api/describe')).json();
  const params = restoreAddress();
  applyLanguage();
  renderTabs();
  renderForm();
  $('language').addEventListener('click', () => {
    state.lang = state.lang === 'ru' ? 'en' : 'ru';
    applyLanguage();
    renderForm();
    fillFromAddress(new URLSearchParams(location.hash.slice(1)));
    showRows();
  });
  $('catalogue-filter').addEventListener('input', renderCatalogue);
  // A link followed on the page itself: its inputs, as on a fresh load.
  window.addEventListener('hashchange', () => location.reload());
  await loadCatalogue();
  if (fillFromAddress(params)) await calculate();
  document.body.dataset.ready = 'yes';
}

start();
