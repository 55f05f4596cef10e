"""The page of `rfstage serve` in a headless chromium: typed inputs and a chosen transistor
give the command line's row in the report, a sweep gives the plot's series, the language
switches, a link with inputs reproduces the result; a screenshot of each program's page is
saved in the build folder.

Usage: serve_page_test.py RFSTAGE SCREENSHOT-DIRECTORY
Exits 77 (skipped) when chromium, its driver or selenium is missing."""
import json
import os
import shutil
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(__file__))
from serve_support import Server, cli  # noqa: E402

SKIP = 77
try:
    from selenium import webdriver
    from selenium.webdriver.chrome.service import Service
    from selenium.webdriver.common.by import By
    from selenium.webdriver.common.keys import Keys
    from selenium.webdriver.support.ui import WebDriverWait
except ImportError:
    webdriver = None

RFSTAGE = None
SHOTS = None
CHROMIUM = shutil.which('chromium')
DRIVER = shutil.which('chromedriver')


def browser(profile, width, height):
    options = webdriver.ChromeOptions()
    options.binary_location = CHROMIUM
    for flag in ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run',
                 '--disable-background-networking', '--disable-component-update',
                 '--disable-sync', '--user-data-dir=' + profile,
                 '--window-size=%d,%d' % (width, height)]:
        options.add_argument(flag)
    if os.geteuid() == 0:
        options.add_argument('--no-sandbox')  # chromium's sandbox refuses to run as root
    return webdriver.Chrome(service=Service(DRIVER), options=options)


class Page(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.server = Server(RFSTAGE)
        cls.profile = tempfile.TemporaryDirectory()
        cls.driver = browser(cls.profile.name, 1280, 800)

    @classmethod
    def tearDownClass(cls):
        cls.driver.quit()
        cls.profile.cleanup()
        cls.server.stop()

    def open(self, address=''):
        self.driver.get('about:blank')  # a fresh load, not a move to another anchor
        self.driver.get(self.server.url + address)
        WebDriverWait(self.driver, 20).until(
            lambda d: d.find_element(By.TAG_NAME, 'body').get_attribute('data-ready') == 'yes')

    def wait_for(self, selector):
        return WebDriverWait(self.driver, 20).until(
            lambda d: d.find_elements(By.CSS_SELECTOR, selector))

    def type_into(self, option, text):
        field = self.driver.find_element(By.ID, 'opt-' + option)
        field.clear()
        field.send_keys(text)

    def screenshot(self, name):
        self.driver.execute_script('window.scrollTo(0, 0)')
        self.driver.save_screenshot(os.path.join(SHOTS, name))

    def report(self):
        """The report's values by the column's header."""
        self.wait_for('#report-table')
        return {row.get_attribute('data-header'): row.find_element(By.CSS_SELECTOR, '.value').text
                for row in self.driver.find_elements(By.CSS_SELECTOR, '#report-table tbody tr')}

    def command_line_row(self, arguments):
        status, out, err = cli(RFSTAGE, arguments + ['--format', 'jsonl'])
        self.assertEqual(status, 0, err)
        return json.loads(out)

    def assert_report_is(self, row):
        shown = self.report()
        for header, value in row.items():
            if header == 'warning_codes' or value is None or isinstance(value, bool):
                continue
            if isinstance(value, (int, float)):
                self.assertEqual(float(shown[header]), float(value), header)
            else:
                self.assertEqual(shown[header], str(value), header)

    def test_typed_inputs_and_a_picked_transistor_give_the_command_lines_row(self):
        self.open()
        self.type_into('freq', '4e8')
        self.type_into('power', '10')
        # The transistor picked in the catalogue with the keyboard.
        row = self.wait_for('#catalogue-table tr[data-number="11"]')[0]
        row.send_keys(Keys.ENTER)
        self.assertEqual(self.driver.find_element(By.ID, 'opt-transistor').get_attribute('value'),
                         '11')
        self.driver.find_element(By.ID, 'calculate').send_keys(Keys.ENTER)
        self.assert_report_is(self.command_line_row(
            ['mwstage', '--freq=4e8', '--power=10', '--transistor=11']))
        # The catalogue search's hits are marked once F and P1 are there.
        WebDriverWait(self.driver, 20).until(
            lambda d: d.find_elements(By.CSS_SELECTOR, '#catalogue-table tr.hit'))
        hits = {int(r.get_attribute('data-number'))
                for r in self.driver.find_elements(By.CSS_SELECTOR, '#catalogue-table tr.hit')}
        _, out, _ = cli(RFSTAGE, ['mwstage', '--search', '--freq=4e8', '--power=10',
                                  '--format=jsonl'])
        self.assertEqual(hits, {json.loads(l)['number'] for l in out.decode().splitlines()})
        self.screenshot('serve-mwstage.png')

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
        _, out, _ = cli(RFSTAGE, ['hfstage', '--transistor=1', '--freq=3e7', '--power=20',
                                  '--angle=60:120:13', '--format=jsonl'])
        rows = [json.loads(l) for l in out.decode().splitlines()]
        self.assertEqual(series['x'], 'T_deg')
        self.assertEqual(series['points'], [[r['T_deg'], r['eta']] for r in rows])
        self.screenshot('serve-hfstage.png')

    def test_the_language_switches(self):
        self.open()
        title = self.driver.find_element(By.ID, 'inputs-title')
        self.assertEqual(title.text, 'Исходные данные')
        self.driver.find_element(By.ID, 'language').send_keys(Keys.ENTER)
        self.assertEqual(self.driver.find_element(By.ID, 'inputs-title').text, 'Inputs')
        self.assertEqual(self.driver.find_element(By.TAG_NAME, 'html').get_attribute('lang'), 'en')
        self.driver.find_element(By.ID, 'language').click()
        self.assertEqual(self.driver.find_element(By.ID, 'inputs-title').text, 'Исходные данные')

    def test_a_link_with_inputs_reproduces_the_result(self):
        self.open('#program=mwstage&transistor=1&freq=5e8&power=8')
        self.assert_report_is(self.command_line_row(
            ['mwstage', '--transistor=1', '--freq=5e8', '--power=8']))
        link = self.driver.find_element(By.ID, 'link').get_attribute('href')
        self.assertIn('freq=5e8', link)

    def test_mwmult_and_an_error_line(self):
        self.open('#program=mwmult')
        field = self.driver.find_element(By.ID, 'opt-set')
        field.send_keys('PN=1\nU0=20\nFV=1e9\nN=2\nQ=90\nH=30\nU=1\nFG=2e9\nSG=0.1')
        self.driver.find_element(By.ID, 'calculate').click()
        self.assert_report_is(self.command_line_row(
            ['mwmult', '--set=PN=1', '--set=U0=20', '--set=FV=1e9', '--set=N=2', '--set=Q=90',
             '--set=H=30', '--set=U=1', '--set=FG=2e9', '--set=SG=0.1']))
        self.screenshot('serve-mwmult.png')
        field.send_keys('\nXX=1')
        self.driver.find_element(By.ID, 'calculate').click()
        error = WebDriverWait(self.driver, 20).until(
            lambda d: d.find_element(By.ID, 'error').text)
        _, _, err = cli(RFSTAGE, ['mwmult', '--set=PN=1', '--set=U0=20', '--set=FV=1e9',
                                  '--set=N=2', '--set=Q=90', '--set=H=30', '--set=U=1',
                                  '--set=FG=2e9', '--set=SG=0.1', '--set=XX=1'])
        self.assertEqual(error, err.strip())


class PhoneWidth(unittest.TestCase):
    def test_the_page_fits_a_phones_width(self):
        server = Server(RFSTAGE)
        profile = tempfile.TemporaryDirectory()
        driver = browser(profile.name, 390, 844)
        try:
            driver.get(server.url + '#program=mwstage&transistor=11&freq=4e8&power=10')
            WebDriverWait(driver, 20).until(
                lambda d: d.find_elements(By.CSS_SELECTOR, '#report-table'))
            width = driver.execute_script('return document.documentElement.scrollWidth')
            inner = driver.execute_script('return window.innerWidth')
            self.assertLessEqual(width, inner)
            driver.save_screenshot(os.path.join(SHOTS, 'serve-phone.png'))
        finally:
            driver.quit()
            profile.cleanup()
            server.stop()


if __name__ == '__main__':
    RFSTAGE = os.path.abspath(sys.argv.pop(1))
    SHOTS = os.path.abspath(sys.argv.pop(1))
    if webdriver is None or CHROMIUM is None or DRIVER is None:
        print('skipped: needs chromium, chromium-driver and python3-selenium')
        sys.exit(SKIP)
    os.makedirs(SHOTS, exist_ok=True)
    unittest.main(verbosity=2)
