"""The page of `rfstage serve` in a headless chromium: typed inputs and a chosen transistor
give the command line's row in the report, a sweep gives the plot's series and marks, the
catalogue table has the catalogue's columns, the design sheet downloads as PDF, the language
switches wholly, a link with inputs reproduces the result; screenshots of each program's page
in both languages at 1280x800 and at a phone's 390x844 are saved in the build folder.

Usage: serve_page_test.py RFSTAGE SCREENSHOT-DIRECTORY
Exits 77 (skipped) when chromium, its driver or selenium is missing."""
import csv
import io
import json
import os
import re
import shutil
import sys
import tempfile
import time
import unittest

sys.path.insert(0, os.path.dirname(__file__))
from serve_support import Server, cli, source_dir  # noqa: E402

SKIP = 77
try:
    from selenium import webdriver
    from selenium.webdriver.chrome.service import Service
    from selenium.webdriver.common.action_chains import ActionChains
    from selenium.webdriver.common.by import By
    from selenium.webdriver.common.keys import Keys
    from selenium.webdriver.support.ui import WebDriverWait
except ImportError:
    webdriver = None

RFSTAGE = None
SHOTS = None
CHROMIUM = shutil.which('chromium')
DRIVER = shutil.which('chromedriver')
WEB = os.path.realpath(os.path.join(source_dir(), 'rfstage', 'web'))
EXAMPLES = os.path.realpath(os.path.join(source_dir(), 'examples'))
PHONE = (390, 844)

# The inputs of the multiplier of examples/doubler, a --set each.
DOUBLER = [('PN', '4'), ('U0', '28'), ('FV', '2e9'), ('N', '2'), ('Q', '60'), ('H', '40'),
           ('U', '0.7'), ('SG', '0.8'), ('FG', '4e9'), ('C1', '8e-12'), ('C2', '6e-11'),
           ('RB', '1.5'), ('RA', '0.2'), ('RK', '2'), ('L1', '1e-9'), ('L2', '1e-9'),
           ('L3', '3e-10'), ('IR', '2.5'), ('T', '60')]
# A point of each program, as the address holds it and as the command line takes it.
POINTS = {
    'mwstage': ['--transistor=11', '--freq=4e8', '--power=10'],
    'hfstage': ['--transistor=1', '--freq=3e7', '--power=20', '--angle=90'],
    'mwmult': ['--set=%s=%s' % pair for pair in DOUBLER],
}


def address(program, arguments, lang='ru'):
    parts = ['program=' + program] + (['lang=en'] if lang == 'en' else [])
    for argument in arguments:
        name, value = argument[2:].split('=', 1)
        parts.append(name + '=' + value)
    return '#' + '&'.join(parts)


def browser(profile, width, height, downloads=None):
    options = webdriver.ChromeOptions()
    options.binary_location = CHROMIUM
    for flag in ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run',
                 '--disable-background-networking', '--disable-component-update',
                 '--disable-sync', '--user-data-dir=' + profile,
                 '--window-size=%d,%d' % (max(width, 800), height)]:
        options.add_argument(flag)
    if os.geteuid() == 0:
        options.add_argument('--no-sandbox')  # chromium's sandbox refuses to run as root
    if downloads:
        options.add_experimental_option('prefs', {'download.default_directory': downloads,
                                                  'download.prompt_for_download': False})
    driver = webdriver.Chrome(service=Service(DRIVER), options=options)
    # A headless window is at least 500 pixels wide: a phone's width is emulated.
    driver.execute_cdp_cmd('Emulation.setDeviceMetricsOverride', {
        'width': width, 'height': height, 'deviceScaleFactor': 1, 'mobile': width < 500})
    return driver


def page_texts(language):
    """Every text of the page's own in `language`, from texts.js."""
    with open(os.path.join(WEB, 'texts.js'), encoding='utf-8') as file:
        source = file.read()
    block = re.search(r'\n  %s: \{(.*?)\n  \},' % language, source, re.S).group(1)
    return [value.replace("\\'", "'")
            for value in re.findall(r"'[^']+': '((?:[^'\\]|\\.)*)'", block)]


def english_words():
    """The English words of the page's own texts that no Russian text of it has (CSV, eta,
    E24 are names, not words of a language)."""
    def words(texts):
        return {w.lower() for text in texts for w in re.findall(r'[A-Za-z]{2,}', text)}
    return words(page_texts('en')) - words(page_texts('ru'))


# The visible texts of the page outside the elements `foreign` (the texts marked with a
# language of their own) and outside `code` (symbols, option names, codes), each with the path
# of its element.
VISIBLE_TEXTS = r'''
const foreign = arguments[0];
const found = [];
const walker = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT);
for (let node = walker.nextNode(); node; node = walker.nextNode()) {
  const parent = node.parentElement;
  if (!node.textContent.trim() || parent.closest('script, code, ' + foreign)) continue;
  const select = parent.closest('select');
  if (!(select || parent).checkVisibility()) continue;
  const path = [];
  for (let e = parent; e && e !== document.body; e = e.parentElement) path.unshift(e.id || e.tagName);
  found.push([node.textContent, path.join('>')]);
}
for (const e of document.querySelectorAll('[aria-label]')) {
  if (!e.closest(foreign)) found.push([e.getAttribute('aria-label'), e.id + '@aria-label']);
}
found.push([document.title, 'title']);
return found;
'''


class Page(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.server = Server(RFSTAGE)
        cls.profile = tempfile.TemporaryDirectory()
        cls.downloads = tempfile.TemporaryDirectory()
        cls.driver = browser(cls.profile.name, 1280, 800, cls.downloads.name)

    @classmethod
    def tearDownClass(cls):
        cls.driver.quit()
        cls.profile.cleanup()
        cls.downloads.cleanup()
        cls.server.stop()

    def open(self, where=''):
        self.driver.get('about:blank')  # a fresh load, not a move to another anchor
        self.driver.get(self.server.url + where)
        WebDriverWait(self.driver, 30).until(
            lambda d: d.find_element(By.TAG_NAME, 'body').get_attribute('data-ready') == 'yes')

    def wait_for(self, selector):
        return WebDriverWait(self.driver, 30).until(
            lambda d: d.find_elements(By.CSS_SELECTOR, selector))

    def wait_until(self, condition):
        return WebDriverWait(self.driver, 30).until(lambda d: condition())

    def type_into(self, option, text):
        field = self.driver.find_element(By.ID, 'opt-' + option)
        field.clear()
        field.send_keys(text)

    def press(self, element_id):
        self.driver.find_element(By.ID, element_id).send_keys(Keys.ENTER)

    def screenshot(self, name):
        self.driver.execute_script('window.scrollTo(0, 0)')
        self.driver.save_screenshot(os.path.join(SHOTS, name))

    def report(self):
        """The report's values by the column's header."""
        self.wait_for('#report-table')
        return {row.get_attribute('data-header'): row.find_element(By.CSS_SELECTOR, '.value').text
                for row in self.driver.find_elements(By.CSS_SELECTOR, '#report-table tbody tr')}

    def command_line_rows(self, arguments):
        status, out, err = cli(RFSTAGE, arguments + ['--format', 'jsonl'])
        self.assertEqual(status, 0, err)
        return [json.loads(line) for line in out.decode().splitlines()]

    def assert_report_is(self, row):
        shown = self.report()
        for header, value in row.items():
            if header == 'warning_codes' or isinstance(value, bool):
                continue
            if value is None or value == '':
                self.assertEqual(shown[header], '—', header)
            elif isinstance(value, (int, float)):
                self.assertEqual(float(shown[header]), float(value), header)
            else:
                self.assertEqual(shown[header], str(value), header)

    def catalogue_numbers(self):
        return [r.get_attribute('data-key') for r in
                self.driver.find_elements(By.CSS_SELECTOR, '#catalogue-table tbody tr')]

    def downloaded(self, name):
        """The bytes of the file the page saved as `name`, once the browser has it all."""
        saved = os.path.join(self.downloads.name, name)
        self.wait_until(lambda: os.path.exists(saved) and os.path.getsize(saved) > 0)
        with open(saved, 'rb') as file:
            content = file.read()
        os.remove(saved)
        return content

    def test_typed_inputs_and_a_picked_transistor_give_the_command_lines_row(self):
        self.open()
        self.type_into('freq', '4e8')
        self.type_into('power', '10')
        # The transistor picked in the catalogue with the keyboard.
        row = self.wait_for('#catalogue-table tr[data-number="11"]')[0]
        row.send_keys(Keys.ENTER)
        self.assertEqual(self.driver.find_element(By.ID, 'opt-transistor').get_attribute('value'),
                         '11')
        # The catalogue's default of U0 is shown in its field.
        self.assertEqual(self.driver.find_element(By.ID, 'opt-supply').get_attribute('placeholder'),
                         '28')
        self.press('calculate')
        self.assert_report_is(self.command_line_rows(
            ['mwstage', '--freq=4e8', '--power=10', '--transistor=11'])[0])
        # The catalogue search's hits are marked once F and P1 are there.
        self.wait_for('#catalogue-table tr.hit')
        hits = {int(r.get_attribute('data-number'))
                for r in self.driver.find_elements(By.CSS_SELECTOR, '#catalogue-table tr.hit')}
        found = self.command_line_rows(['mwstage', '--search', '--freq=4e8', '--power=10'])
        self.assertEqual(hits, {r['number'] for r in found})

    def test_enter_in_a_field_calculates(self):
        self.open('#program=hfstage')
        self.type_into('transistor', '1')
        self.type_into('freq', '3e7')
        self.type_into('angle', '90')
        self.type_into('power', '20' + Keys.ENTER)
        self.assert_report_is(self.command_line_rows(
            ['hfstage', '--transistor=1', '--freq=3e7', '--power=20', '--angle=90'])[0])
        self.assertIn('power=20', self.driver.current_url)

    def test_a_sweep_plots_the_command_lines_series(self):
        self.open('#program=hfstage')
        self.type_into('transistor', '1')
        self.type_into('freq', '3e7')
        self.type_into('power', '20')
        self.type_into('angle', '60:120:13')
        self.driver.find_element(By.ID, 'calculate').click()
        self.wait_for('#plot canvas')
        select = self.driver.find_element(By.ID, 'plot-quantity')
        self.driver.execute_script(
            "arguments[0].value = 'eta'; arguments[0].dispatchEvent(new Event('change'))", select)
        series = json.loads(self.driver.find_element(By.ID, 'plot').get_attribute('data-series'))
        rows = self.command_line_rows(['hfstage', '--transistor=1', '--freq=3e7', '--power=20',
                                       '--angle=60:120:13'])
        self.assertEqual(series['x'], 'T_deg')
        self.assertEqual(series['points'], [[r['T_deg'], r['eta']] for r in rows])
        # The values under the pointer: the legend names the point's x and value.
        plot = self.driver.find_element(By.CSS_SELECTOR, '#plot canvas')
        ActionChains(self.driver).move_to_element(plot).perform()
        legend = self.wait_until(
            lambda: re.search('=', self.driver.find_element(By.ID, 'plot-legend').text) and
            self.driver.find_element(By.ID, 'plot-legend').text)
        shown = float(re.search(r'= ([0-9.e+-]+)', legend).group(1))
        self.assertIn(shown, [r['T_deg'] for r in rows])

    def test_a_sweep_marks_warnings_and_failed_checks_by_kind(self):
        arguments = ['--transistor=1', '--freq=3e7', '--power=20:200:19', '--angle=90']
        self.open(address('hfstage', arguments))
        self.wait_for('#plot canvas')
        rows = self.command_line_rows(['hfstage'] + arguments)
        marks = json.loads(self.driver.find_element(By.ID, 'plot').get_attribute('data-marks'))
        codes = {c for r in rows for c in r['warning_codes']}
        self.assertGreater(len(codes), 1)
        self.assertEqual(set(marks), codes)
        # Each kind has its meaning and what to try, with the number of rows it is in.
        for code in codes:
            box = self.driver.find_element(By.CSS_SELECTOR, '.warning[data-code="%s"]' % code)
            count = sum(code in r['warning_codes'] for r in rows)
            self.assertIn('(%d ' % count, box.text)

    def test_the_catalogue_table_has_the_catalogues_columns(self):
        for program in ['mwstage', 'hfstage']:
            self.open('#program=' + program)
            self.wait_for('#catalogue-table tbody tr')
            shown = [th.get_attribute('data-header') for th in
                     self.driver.find_elements(By.CSS_SELECTOR, '#catalogue-table thead th')]
            _, out, _ = cli(RFSTAGE, ['catalogue', program, '--format=csv'])
            records = list(csv.reader(io.StringIO(out.decode())))
            self.assertEqual(shown, records[0], program)
            self.assertEqual(self.catalogue_numbers(), [r[0] for r in records[1:]], program)

    def test_the_catalogue_sorts_and_searches_with_the_keyboard(self):
        self.open()
        self.wait_for('#catalogue-table tbody tr')
        _, out, _ = cli(RFSTAGE, ['catalogue', 'mwstage', '--format=jsonl'])
        records = [json.loads(line) for line in out.decode().splitlines()]
        button = self.driver.find_element(By.CSS_SELECTOR, '#catalogue-table button[data-sort="P2_W"]')
        button.send_keys(Keys.ENTER)
        by_power = [str(r['number']) for r in sorted(records, key=lambda r: r['P2_W'])]
        self.assertEqual(self.catalogue_numbers(), by_power)
        # Enter again: the other way; the focus stays on the heading.
        focused = self.driver.switch_to.active_element
        self.assertEqual(focused.get_attribute('data-sort'), 'P2_W')
        focused.send_keys(Keys.ENTER)
        self.assertEqual(
            self.driver.find_element(By.CSS_SELECTOR, '#catalogue-table th[data-header="P2_W"]')
            .get_attribute('aria-sort'), 'descending')
        by_power_down = [str(r['number']) for r in
                         sorted(records, key=lambda r: -r['P2_W'])]
        self.assertEqual(self.catalogue_numbers(), by_power_down)
        # The search keeps the records any of whose fields hold the text.
        self.driver.find_element(By.ID, 'catalogue-filter').send_keys('2Т934')
        self.assertEqual(sorted(self.catalogue_numbers()),
                         sorted(str(r['number']) for r in records if '2Т934' in r['name']))
        # The arrows move between the rows; Enter picks one.
        first = self.driver.find_elements(By.CSS_SELECTOR, '#catalogue-table tbody tr')[0]
        first.send_keys(Keys.ARROW_DOWN)
        second = self.driver.switch_to.active_element
        second.send_keys(Keys.ENTER)
        self.assertEqual(self.driver.find_element(By.ID, 'opt-transistor').get_attribute('value'),
                         self.catalogue_numbers()[1])

    def test_only_the_search_hits_are_shown_when_asked(self):
        self.open('#program=mwstage&freq=4e8&power=10&transistor=11')
        self.wait_for('#catalogue-table tr.hit')
        self.driver.find_element(By.ID, 'hits-only').send_keys(Keys.SPACE)
        found = self.command_line_rows(['mwstage', '--search', '--freq=4e8', '--power=10'])
        self.assertEqual(sorted(self.catalogue_numbers()), sorted(str(r['number']) for r in found))

    def test_an_uploaded_parts_file_joins_the_catalogue(self):
        parts = os.path.join(EXAMPLES, 'sweeps', 'my-parts.toml')
        self.open()
        self.driver.find_element(By.ID, 'opt-parts').send_keys(parts)
        row = self.wait_for('#catalogue-table tr[data-key="KT-X"]')[0]
        row.send_keys(Keys.ENTER)
        self.type_into('freq', '4e8')
        self.type_into('power', '10')
        self.press('calculate')
        self.assert_report_is(self.command_line_rows(
            ['mwstage', '--parts=' + parts, '--transistor=KT-X', '--freq=4e8', '--power=10'])[0])

    def test_the_best_point_under_a_requirement(self):
        arguments = ['--transistor=11', '--freq=4e8', '--power=10', '--supply=20:30:11']
        self.open(address('mwstage', arguments))
        self.type_into('require', 'KP>=2.6')
        self.press('best')
        self.wait_until(lambda: self.driver.find_elements(By.CSS_SELECTOR,
                                                          '#report-table tr[data-header="best"]'))
        self.assert_report_is(self.command_line_rows(
            ['mwstage'] + arguments + ['--require=KP>=2.6', '--best=eta'])[0])

    def test_the_matching_networks_are_the_command_lines(self):
        arguments = ['--transistor=11', '--freq=4e8', '--power=10']
        self.open(address('mwstage', arguments + ['--r0=75']))
        self.press('match')
        self.wait_for('#rows-table tbody tr')
        rows = self.command_line_rows(['match', 'mwstage'] + arguments + ['--r0=75'])
        shown = self.driver.find_elements(By.CSS_SELECTOR, '#rows-table tbody tr')
        self.assertEqual(len(shown), len(rows))
        headers = [th.get_attribute('data-header') for th in
                   self.driver.find_elements(By.CSS_SELECTOR, '#rows-table thead th')]
        column = headers.index('standard_value')
        cells = [r.find_elements(By.TAG_NAME, 'td')[column].text for r in shown]
        self.assertEqual([None if c == '—' else float(c) for c in cells],
                         [r['standard_value'] for r in rows])

    def test_the_design_sheet_downloads_as_pdf(self):
        self.open(address('mwstage', POINTS['mwstage']))
        self.press('sheet-pdf')
        pdf = self.downloaded('sheet-mwstage.pdf')
        self.assertTrue(pdf.startswith(b'%PDF-'), pdf[:20])
        self.assertIn(b'%%EOF', pdf[-1024:])
        # The link stays on the page to save it again.
        link = self.wait_for('#sheet-link-pdf')[0]
        self.assertEqual(link.get_attribute('download'), 'sheet-mwstage.pdf')
        self.press('sheet-html')
        html = self.downloaded('sheet-mwstage.html')
        self.assertIn('11-2Т934Б'.encode(), html)

    def test_a_table_downloads_as_the_command_lines_csv(self):
        arguments = ['--transistor=1', '--freq=3e7', '--power=20', '--angle=60:120:5']
        self.open(address('hfstage', arguments))
        self.wait_for('#rows-table')
        self.press('download-csv')
        _, out, _ = cli(RFSTAGE, ['hfstage'] + arguments + ['--format=csv'])
        self.assertEqual(self.downloaded('rfstage-hfstage.csv'), out)
        self.press('download-json')
        _, out, _ = cli(RFSTAGE, ['hfstage'] + arguments + ['--format=json'])
        self.assertEqual(self.downloaded('rfstage-hfstage.json'), out)
        # The catalogue's table too.
        self.press('catalogue-csv')
        _, out, _ = cli(RFSTAGE, ['catalogue', 'hfstage', '--format=csv'])
        self.assertEqual(self.downloaded('catalogue-hfstage.csv'), out)

    def test_the_language_switches(self):
        self.open()
        title = self.driver.find_element(By.ID, 'inputs-title')
        self.assertEqual(title.text, 'Исходные данные')
        self.type_into('freq', '4e8')
        self.press('language')
        self.assertEqual(self.driver.find_element(By.ID, 'inputs-title').text, 'Inputs')
        self.assertEqual(self.driver.find_element(By.TAG_NAME, 'html').get_attribute('lang'), 'en')
        # What was typed stays.
        self.assertEqual(self.driver.find_element(By.ID, 'opt-freq').get_attribute('value'), '4e8')
        self.assertIn('lang=en', self.driver.current_url)
        self.driver.find_element(By.ID, 'language').click()
        self.assertEqual(self.driver.find_element(By.ID, 'inputs-title').text, 'Исходные данные')

    def shown_pages(self, lang):
        """Opens each program's page with a result (a report, a sweep with warnings, the
        catalogue) and yields after each."""
        sweep = ['--transistor=1', '--freq=3e7', '--power=20:200:19', '--angle=90']
        for program, arguments in list(POINTS.items()) + [('hfstage', sweep)]:
            self.open(address(program, arguments, lang))
            self.wait_for('#report table')
            yield program

    def test_the_russian_page_has_no_english_text_of_its_own(self):
        words = english_words()
        self.assertIn('calculate', words)
        pattern = re.compile(r'\b(%s)\b' % '|'.join(sorted(words)), re.I)
        for program in self.shown_pages('ru'):
            # The page's own texts carry no language of their own: the dialogue's labels
            # and messages (Russian) and the command line's texts (English) do.
            for text, where in self.driver.execute_script(VISIBLE_TEXTS, 'body [lang]'):
                self.assertIsNone(pattern.search(text), '%s: %s: %r' % (program, where, text))

    def test_the_english_page_has_no_cyrillic_outside_the_dialogues_texts(self):
        for program in self.shown_pages('en'):
            for text, where in self.driver.execute_script(VISIBLE_TEXTS, '[lang="ru"]'):
                self.assertIsNone(re.search('[А-Яа-яЁё]', text), '%s: %s: %r' % (program, where, text))

    def test_the_russian_report_keeps_the_dialogues_labels_with_their_meaning(self):
        self.open(address('mwstage', POINTS['mwstage']))
        self.wait_for('#report-table')
        row = self.driver.find_element(By.CSS_SELECTOR, '#report-table tr[data-header="Pout_W"]')
        label = row.find_element(By.CSS_SELECTOR, '[lang="ru"]').text
        meaning = row.find_element(By.CSS_SELECTOR, '[lang="en"]').text
        described = json.loads(self.server.request('GET', '/api/describe')[2])
        pout = next(q for q in described['quantities']['mwstage']['results']
                    if q['header'] == 'Pout_W')
        self.assertEqual((label, meaning), (pout['label'], pout['meaning']))

    def test_a_link_with_inputs_reproduces_the_result(self):
        self.open('#program=mwstage&transistor=1&freq=5e8&power=8')
        self.assert_report_is(self.command_line_rows(
            ['mwstage', '--transistor=1', '--freq=5e8', '--power=8'])[0])
        link = self.driver.find_element(By.ID, 'link').get_attribute('href')
        self.assertIn('freq=5e8', link)
        # The warnings of this point, by the dialogue's own message.
        described = json.loads(self.server.request('GET', '/api/describe')[2])
        texts = {c['code']: c['text'] for c in described['quantities']['mwstage']['codes']}
        box = self.driver.find_element(By.CSS_SELECTOR, '.warning[data-code="heavy_thermal_mode"]')
        self.assertIn(texts['heavy_thermal_mode'], box.text)
        self.assertIn('ТЯЖЕЛЫЙ ТЕПЛОВОЙ РЕЖИМ', texts['heavy_thermal_mode'])

    def test_mwmult_and_an_error_line(self):
        self.open('#program=mwmult')
        for name, value in DOUBLER:
            self.type_into('set-' + name, value)
        self.driver.find_element(By.ID, 'calculate').click()
        self.assert_report_is(self.command_line_rows(['mwmult'] + POINTS['mwmult'])[0])
        self.type_into('set-PN', 'abc')
        self.driver.find_element(By.ID, 'calculate').click()
        error = self.wait_until(lambda: self.driver.find_element(By.ID, 'error').text)
        _, _, err = cli(RFSTAGE, ['mwmult', '--set=PN=abc'] + POINTS['mwmult'][1:])
        self.assertEqual(error, err.strip())

    def test_an_uploaded_inputp_par_fills_the_fields_it_gives(self):
        self.open('#program=mwmult')
        self.driver.find_element(By.ID, 'opt-file').send_keys(
            os.path.join(EXAMPLES, 'doubler', 'INPUTP.PAR'))
        field = self.driver.find_element(By.ID, 'opt-set-FV')
        self.wait_until(lambda: field.get_attribute('placeholder'))
        self.assertEqual(float(field.get_attribute('placeholder')), 2e9)
        self.press('calculate')
        self.assert_report_is(self.command_line_rows(['mwmult'] + POINTS['mwmult'])[0])


class WithoutARenderer(unittest.TestCase):
    def test_no_pdf_is_offered_when_the_server_cannot_print(self):
        empty = tempfile.TemporaryDirectory()
        path = os.environ['PATH']
        os.environ['PATH'] = empty.name  # no chromium for the server
        try:
            server = Server(RFSTAGE)
        finally:
            os.environ['PATH'] = path
        profile = tempfile.TemporaryDirectory()
        driver = browser(profile.name, 1280, 800)
        try:
            driver.get(server.url + address('mwstage', POINTS['mwstage']))
            WebDriverWait(driver, 30).until(
                lambda d: d.find_element(By.TAG_NAME, 'body').get_attribute('data-ready') == 'yes')
            self.assertTrue(driver.find_elements(By.ID, 'sheet-html'))
            self.assertFalse(driver.find_elements(By.ID, 'sheet-pdf'))
        finally:
            driver.quit()
            profile.cleanup()
            server.stop()
            empty.cleanup()


class Screenshots(unittest.TestCase):
    """Each program's page with a result, in both languages, at 1280x800 and at a phone's
    width; the phone's page is no wider than the phone."""

    def test_each_programs_page_in_both_languages_and_sizes(self):
        server = Server(RFSTAGE)
        try:
            for width, height in [(1280, 800), PHONE]:
                profile = tempfile.TemporaryDirectory()
                driver = browser(profile.name, width, height)
                try:
                    self.shoot(server, driver, width, height)
                finally:
                    driver.quit()
                    profile.cleanup()
        finally:
            server.stop()

    def shoot(self, server, driver, width, height):
        for program, arguments in POINTS.items():
            for lang in ['ru', 'en']:
                driver.get('about:blank')
                driver.get(server.url + address(program, arguments, lang))
                WebDriverWait(driver, 30).until(
                    lambda d: d.find_elements(By.CSS_SELECTOR, '#report-table'))
                scrolled = driver.execute_script('return document.documentElement.scrollWidth')
                inner = driver.execute_script('return window.innerWidth')
                self.assertLessEqual(scrolled, inner, (program, lang, width))
                name = 'serve-%s-%s-%dx%d' % (program, lang, width, height)
                driver.save_screenshot(os.path.join(SHOTS, name + '.png'))
                if width < 800:  # on a phone the result is below the inputs
                    driver.execute_script(
                        "document.getElementById('result-section').scrollIntoView()")
                    driver.save_screenshot(os.path.join(SHOTS, name + '-result.png'))


if __name__ == '__main__':
    RFSTAGE = os.path.abspath(sys.argv.pop(1))
    SHOTS = os.path.abspath(sys.argv.pop(1))
    if webdriver is None or CHROMIUM is None or DRIVER is None:
        print('skipped: needs chromium, chromium-driver and python3-selenium')
        sys.exit(SKIP)
    os.makedirs(SHOTS, exist_ok=True)
    unittest.main(verbosity=2)
