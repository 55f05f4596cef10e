"""The API of `rfstage serve` against the command line: the same rows for the same arguments,
the same error line for the same mistake, refusals of what a request may not do, many
clients at once, and a clean end on SIGTERM.

Usage: serve_api_test.py RFSTAGE"""
import concurrent.futures
import json
import os
import sys
import tempfile
import threading
import time
import unittest

sys.path.insert(0, os.path.dirname(__file__))
from serve_support import Server, cli, source_dir  # noqa: E402

RFSTAGE = None

PARTS = ('[[mwstage]]\nname = "KT-X"\nF1_Hz = 1e9\nR1_Ohm = 3\nR2_Ohm = 3\nR3_Ohm = 0.1\n'
         'C1_F = 12e-12\nC2_F = 4e-12\nC3_F = 110e-12\nL1_H = 1.2e-9\nL2_H = 3.1e-9\n'
         'L3_H = 2.5e-9\nH = 80\nT_C = 160\nU1_V = 60\nU2_V = 4\nP2_W = 14\nS1_S = 0.3\n'
         'F2_Hz = 4e8\nK1 = 5.5\nP3_W = 12\nU0_V = 28\nscheme = 2\n')


def arguments_of(command, request):
    """The command line a request stands for (jsonl unless a format is given)."""
    line = [command, *request.get('args', [])]
    options = request.get('options', {})
    pairs = options.items() if isinstance(options, dict) else options
    for name, value in pairs:
        if value is True:
            line.append('--' + name)
        else:
            for each in value if isinstance(value, list) else [value]:
                line.append('--%s=%s' % (name, each))
    if not any(a.startswith('--format=') for a in line):
        line.append('--format=jsonl')
    return line


def with_files(line, request, directory):
    """The command line with each uploaded file written into `directory` under its option's
    name, as the server does."""
    for name, content in request.get('files', {}).items():
        with open(os.path.join(directory, name), 'w', encoding='utf-8') as file:
            file.write(content)
        line.append('--%s=%s' % (name, name))
    return line


# Requests whose answer must be the command line's output, byte for byte.
SAME_AS_COMMAND_LINE = [
    ('mwstage', {'options': {'transistor': '11', 'freq': '4e8', 'power': '10'}}),
    ('mwstage', {'options': [['transistor', '1,11'], ['freq', '1e8:1e9:25'], ['power', '5,10']]}),
    ('mwstage', {'options': {'transistor': 'all', 'freq': '4e8', 'power': '10', 'sort': '-KP'}}),
    ('mwstage', {'options': {'search': True, 'freq': '4e8', 'power': '10'}}),
    ('mwstage', {'options': [['transistor', 'all'], ['freq', '3e8:5e8:5'], ['power', '10'],
                             ['require', ['valid', 'KP>=2']], ['best', 'eta']]}),
    ('mwstage', {'options': {'transistor': '11', 'freq': '4e8', 'power': '10', 'format': 'csv'}}),
    ('mwstage', {'options': {'transistor': '11', 'freq': '4e8', 'power': '10', 'format': 'json'}}),
    ('mwstage', {'options': {'transistor': 'KT-X', 'freq': '4e8', 'power': '10'},
                 'files': {'parts': PARTS}}),
    ('hfstage', {'options': {'transistor': '1', 'freq': '3e7', 'power': '20', 'angle': '90'}}),
    ('hfstage', {'options': {'transistor': 'all', 'freq': '3e7', 'power': '20', 'angle': '60:120:7'}}),
    ('hfstage', {'options': {'search': True, 'freq': '3e7', 'power': '20'}}),
    ('mwmult', {'options': {'set': ['PN=1', 'U0=20', 'FV=1e9', 'N=2', 'Q=90', 'H=30', 'U=1',
                                    'FG=2e9', 'SG=0.1']}}),
    ('catalogue', {'args': ['mwstage']}),
    ('catalogue', {'args': ['hfstage'], 'options': {'format': 'csv'}}),
    ('match', {'args': ['mwstage'], 'options': {'transistor': '11', 'freq': '4e8', 'power': '10'}}),
    ('match', {'args': ['hfstage'], 'options': {'transistor': '1', 'freq': '3e7', 'power': '20',
                                                'angle': '90', 'r0': '75'}}),
    ('catalogue', {'args': ['mwstage'], 'files': {'parts': PARTS}}),
]


def doubler_request():
    path = os.path.join(source_dir(), 'examples', 'doubler', 'INPUTP.PAR')
    with open(path, encoding='latin-1') as file:
        return ('mwmult', {'options': {'amplitude': '0.5'}, 'files': {'file': file.read()}})


# Bad requests: (command, body, the command line's arguments for the same mistake or None,
# the status, a part of the answer when there is no command line to compare with).
BAD_REQUESTS = [
    ('mwstage', {'options': {'transistor': '11', 'freq': '4e8x', 'power': '10'}}, True, 400, None),
    ('mwstage', {'options': {'transistor': '11', 'fraq': '4e8', 'power': '10'}}, True, 400, None),
    ('mwstage', {'options': {'transistor': '11', 'freq': '4e8'}}, True, 400, None),
    ('mwstage', {'options': {'transistor': '99', 'freq': '4e8', 'power': '10'}}, True, 400, None),
    ('mwstage', {'options': {'transistor': '11', 'freq': '1:2:10000001', 'power': '10'}}, True, 400,
     None),
    ('mwstage', {'options': {'transistor': '11', 'freq': '1e40', 'power': '10'}}, True, 400, None),
    ('mwstage', {'options': {'transistor': '11', 'freq': '', 'power': '10'}}, True, 400, None),
    ('mwstage', {'options': {'transistor': '11', 'freq': '4e8', 'power': '10', 'sort': 'nothing'}},
     True, 400, None),
    ('mwstage', {'options': {'search': True, 'transistor': '1', 'freq': '4e8', 'power': '10'}}, True,
     400, None),
    ('hfstage', {'options': {'transistor': '1', 'freq': '3e7', 'power': '20'}}, True, 400, None),
    ('mwmult', {'options': {'set': 'XX=1'}}, True, 400, None),
    ('catalogue', {'args': ['mwmult']}, True, 400, None),
    ('mwstage', {'options': {'transistor': '11', 'freq': '4e8', 'power': '10'},
                 'files': {'parts': '[[mwstage]]\nname = 3\n'}}, True, 400, None),
    ('nosuch', {}, None, 400, b'"nosuch" is not a command of the API'),
    ('serve', {}, None, 400, b'"serve" is not a command of the API'),
    ('mwstage', b'{"options": ', None, 400, b'not a JSON object'),
    ('mwstage', b'[1, 2]', None, 400, b'not a JSON object'),
    ('mwstage', {'option': {}}, None, 400, b'not a part of a request'),
    ('mwstage', {'options': {'parts': '/etc/passwd'}}, None, 400, b'--parts: not taken'),
    ('mwmult', {'options': {'file': '/etc/passwd'}}, None, 400, b'--file: not taken'),
    ('mwstage', {'options': {'output': '/tmp/x.svg', 'plot': 'KP'}}, None, 400, b'--output: not taken'),
    ('mwstage', {'options': {'plot': 'KP'}}, None, 400, b'--plot: not taken'),
    ('mwstage', {'options': {'../x': '1'}}, None, 400, b'is not an option\'s name'),
    ('mwstage', {'options': {'freq': {'a': 1}}}, None, 400, b'must be a string or a number'),
    ('mwstage', {'files': {'freq': 'x'}}, None, 400, b'--freq reads no file'),
    ('catalogue', {'args': ['--help']}, None, 400, b'not an option'),
    ('sheet', {'args': ['mwstage'], 'output': '../x.html'}, None, 400, b'no path'),
    ('sheet', {'args': ['mwstage'], 'output': '/tmp/x.html'}, None, 400, b'no path'),
]


class Api(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.server = Server(RFSTAGE)

    @classmethod
    def tearDownClass(cls):
        cls.assertEqual(unittest.TestCase(), cls.server.stop(), 0)

    def expected(self, command, request):
        with tempfile.TemporaryDirectory() as directory:
            line = with_files(arguments_of(command, request), request, directory)
            return cli(RFSTAGE, line, directory)

    def test_every_answer_is_the_command_lines_output(self):
        for command, request in SAME_AS_COMMAND_LINE + [doubler_request()]:
            with self.subTest(command=command, request=request):
                status, out, err = self.expected(command, request)
                self.assertEqual(status, 0, err)
                self.assertGreater(len(out), 0)
                code, headers, body = self.server.post(command, request)
                self.assertEqual(code, 200, body)
                self.assertEqual(body, out)

    def test_a_design_sheet_is_answered_with_the_file_the_command_writes(self):
        request = {'args': ['mwstage'], 'options': {'transistor': '11', 'freq': '4e8',
                                                     'power': '10'}, 'output': 'sheet.html'}
        code, headers, body = self.server.post('sheet', request)
        self.assertEqual(code, 200, body)
        self.assertEqual(headers['Content-Disposition'], 'attachment; filename="sheet.html"')
        with tempfile.TemporaryDirectory() as directory:
            status, _, err = cli(RFSTAGE, ['sheet', 'mwstage', '--transistor=11', '--freq=4e8',
                                           '--power=10', '--output=sheet.html'], directory)
            self.assertEqual(status, 0, err)
            with open(os.path.join(directory, 'sheet.html'), 'rb') as file:
                expected = file.read()
        # The sheet names the time it was made: every other line is the same.
        ours, theirs = body.splitlines(), expected.splitlines()
        self.assertEqual(len(ours), len(theirs))
        differing = [a for a, b in zip(ours, theirs) if a != b]
        self.assertLessEqual(len(differing), 2, differing)

    def test_a_sweep_streams_its_rows_as_json_lines(self):
        request = {'options': {'transistor': '11', 'freq': '1e8:1e9:2000', 'power': '10'}}
        code, headers, body = self.server.post('mwstage', request)
        self.assertEqual(code, 200)
        self.assertEqual(headers.get('Transfer-Encoding'), 'chunked')
        self.assertTrue(headers['Content-Type'].startswith('application/x-ndjson'))
        rows = [json.loads(line) for line in body.decode().splitlines()]
        self.assertEqual(len(rows), 2000)
        self.assertEqual(body, self.expected('mwstage', request)[1])

    def test_a_bad_request_is_answered_with_the_command_lines_error_line(self):
        for command, body, same, status, part in BAD_REQUESTS:
            with self.subTest(command=command, body=body):
                code, _, answer = self.server.post(command, body)
                self.assertEqual(code, status, answer)
                self.assertTrue(answer.startswith(b'rfstage: '), answer)
                self.assertEqual(answer.count(b'\n'), 1, answer)
                if same:
                    exit_status, out, err = self.expected(command, body)
                    self.assertEqual(exit_status, 2)
                    self.assertEqual(out, b'')
                    self.assertEqual(answer.decode(), err)
                else:
                    self.assertIn(part, answer)
        # The server still answers.
        code, _, answer = self.server.post('catalogue', {'args': ['hfstage']})
        self.assertEqual(code, 200)

    def test_a_body_above_the_limit_is_refused(self):
        body = json.dumps({'options': {'transistor': '1' * (2 << 20)}}).encode()
        code, _, answer = self.server.post('mwstage', body)
        self.assertEqual(code, 413)
        self.assertIn(b'larger than 1 MiB', answer)

    def test_a_host_other_than_the_servers_is_refused(self):
        for host in ['evil.example', 'evil.example:%d' % self.server.port, '127.0.0.1:1', '']:
            with self.subTest(host=host):
                code, _, answer = self.server.request('GET', '/', headers={'Host': host})
                self.assertEqual(code, 403)
                code, _, answer = self.server.post(
                    'catalogue', {'args': ['mwstage']}, headers={'Host': host})
                self.assertEqual(code, 403)
                self.assertIn(b'not this server\'s address', answer)
        for host in ['127.0.0.1:%d' % self.server.port, 'localhost:%d' % self.server.port]:
            code, _, _ = self.server.request('GET', '/', headers={'Host': host})
            self.assertEqual(code, 200)

    def test_the_page_and_the_description_are_served(self):
        code, headers, page = self.server.request('GET', '/')
        self.assertEqual(code, 200)
        self.assertIn(b'/app.js', page)
        code, _, script = self.server.request('GET', '/app.js')
        self.assertEqual(code, 200)
        code, _, text = self.server.request('GET', '/api/describe')
        described = json.loads(text)
        names = [c['name'] for c in described['commands']]
        self.assertEqual(sorted(names), sorted(['mwstage', 'hfstage', 'mwmult', 'catalogue'] +
                                               [n for n in names if n not in
                                                ('mwstage', 'hfstage', 'mwmult', 'catalogue')]))
        self.assertNotIn('serve', names)
        mwstage = next(c for c in described['commands'] if c['name'] == 'mwstage')
        freq = next(o for o in mwstage['options'] if o['name'] == 'freq')
        self.assertTrue(freq['required'])
        self.assertTrue(next(o for o in mwstage['options'] if o['name'] == 'parts')['upload'])
        self.assertEqual(self.server.request('GET', '/nothing')[0], 404)

    def test_two_hundred_clients_at_once_get_their_own_rows(self):
        frequencies = ['%de8' % k for k in range(1, 11)]
        expected = {f: self.expected('mwstage', {'options': {'transistor': '11', 'freq': f,
                                                              'power': '10'}})[1]
                    for f in frequencies}

        # More clients than calculations at once: a client that is answered 503 does what the
        # answer says (Retry-After) and asks again, as a browser or a script would. On a slow
        # build (the sanitizers) or a loaded machine that happens; a wrong or failed answer
        # never may.
        def one(i):
            f = frequencies[i % len(frequencies)]
            for _ in range(120):
                code, headers, body = self.server.post(
                    'mwstage', {'options': {'transistor': '11', 'freq': f, 'power': '10'}})
                if code != 503:
                    return code, body == expected[f]
                self.assertIn('Retry-After', headers)
                time.sleep(float(headers['Retry-After']))
            return 503, False

        with concurrent.futures.ThreadPoolExecutor(max_workers=200) as pool:
            answers = list(pool.map(one, range(200)))
        self.assertEqual(answers, [(200, True)] * 200)


class Limits(unittest.TestCase):
    def test_a_request_past_the_time_limit_ends_on_a_whole_row(self):
        server = Server(RFSTAGE, '--time-limit', '1')
        try:
            code, _, body = server.post(
                'mwstage', {'options': {'transistor': 'all', 'freq': '1e8:1e9:10000000',
                                        'power': '10'}})
            self.assertEqual(code, 200)
            lines = body.decode().split('\n')
            self.assertEqual(lines[-1], '')
            rows = [json.loads(line) for line in lines[:-1]]
            self.assertGreater(len(rows), 0)
            self.assertLess(len(rows), 18 * 10000000)
        finally:
            self.assertEqual(server.stop(), 0)

    def test_beyond_the_calculations_at_once_the_answer_is_503_with_retry_after(self):
        server = Server(RFSTAGE, '--jobs', '1', '--time-limit', '6')
        try:
            long_request = threading.Thread(target=server.post, args=(
                'mwstage', {'options': {'transistor': 'all', 'freq': '1e8:1e9:10000000',
                                        'power': '10'}}))
            long_request.start()
            time.sleep(0.5)
            code, headers, answer = server.post('catalogue', {'args': ['mwstage']})
            self.assertEqual(code, 503)
            self.assertEqual(headers.get('Retry-After'), '1')
            long_request.join()
            self.assertEqual(server.post('catalogue', {'args': ['mwstage']})[0], 200)
        finally:
            self.assertEqual(server.stop(), 0)

    def test_sigterm_ends_the_server_and_a_streaming_answer_on_a_whole_row(self):
        server = Server(RFSTAGE)
        answers = []
        sweep = threading.Thread(target=lambda: answers.append(server.post(
            'mwstage', {'options': {'transistor': 'all', 'freq': '1e8:1e9:10000000',
                                    'power': '10'}})))
        sweep.start()
        time.sleep(1)
        self.assertEqual(server.stop(), 0)
        sweep.join()
        code, _, body = answers[0]
        self.assertEqual(code, 200)
        lines = body.decode().split('\n')
        self.assertEqual(lines[-1], '')
        for line in lines[:-1]:
            json.loads(line)


if __name__ == '__main__':
    RFSTAGE = os.path.abspath(sys.argv.pop(1))
    unittest.main(verbosity=2)
