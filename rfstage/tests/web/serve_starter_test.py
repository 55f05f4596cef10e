"""How `rfstage serve` starts a request's rfstage: in a worker forked by one of its process
starters (its children, made before it had threads) that runs one request after another, and,
once the starters have all ended, as a new program, with the same answers either way and one
line on its standard error saying so. Whatever a request in a worker did, the next one it runs
gives the command line's answer.

Usage: serve_starter_test.py RFSTAGE"""
import os
import signal
import sys
import tempfile
import threading
import time
import unittest

sys.path.insert(0, os.path.dirname(__file__))
from serve_support import Server, cli  # noqa: E402

RFSTAGE = None

POINT = {'options': {'transistor': '11', 'freq': '4e8', 'power': '10'}}
POINT_LINE = ['mwstage', '--transistor', '11', '--freq', '4e8', '--power', '10',
              '--format', 'jsonl']
# Long enough to be seen running, ended by the server's time limit.
LONG = {'options': {'transistor': 'all', 'freq': '1e8:1e9:10000000', 'power': '10'}}
FALLBACK_LINE = ('rfstage: serve: the process starter has ended; each request now starts '
                 'rfstage as a new program')


def parent_of(pid):
    """The parent's pid of a process; None when it has gone."""
    try:
        with open('/proc/%d/stat' % pid) as stat:
            return int(stat.read().rsplit(')', 1)[1].split()[1])
    except (OSError, ValueError, IndexError):
        return None


def children_of(pid):
    """The processes whose parent is `pid`."""
    found = []
    for entry in os.listdir('/proc'):
        if entry.isdigit() and parent_of(int(entry)) == pid:
            found.append(int(entry))
    return found


def program_of(pid):
    """The file the process runs; empty when it has ended."""
    try:
        return os.path.basename(os.readlink('/proc/%d/exe' % pid))
    except OSError:
        return ''


def running_calculations(server):
    """(pid, parent) of each calculation running for the server, waiting a while for one."""
    for _ in range(100):
        under = children_of(server.process.pid)
        found = [(child, parent) for parent in under for child in children_of(parent)]
        found += [(child, server.process.pid) for child in under if program_of(child) == 'rfstage']
        if found:
            return found
        time.sleep(0.05)
    return []


def long_request_in_background(server):
    thread = threading.Thread(target=server.post, args=('mwstage', LONG))
    thread.start()
    return thread


class Starter(unittest.TestCase):
    def expected_point(self):
        status, out, err = cli(RFSTAGE, POINT_LINE, tempfile.gettempdir())
        self.assertEqual(status, 0, err)
        return out

    def test_a_request_runs_in_a_child_of_a_starter_that_is_the_servers_child(self):
        server = Server(RFSTAGE, '--time-limit', '2')
        try:
            starters = children_of(server.process.pid)
            self.assertGreater(len(starters), 0)
            long_request = long_request_in_background(server)
            calculations = running_calculations(server)
            self.assertGreater(len(calculations), 0)
            for child, parent in calculations:
                self.assertIn(parent, starters)
                self.assertEqual(program_of(parent), 'rfstage-serve')
            long_request.join()
            self.assertEqual(server.post('mwstage', POINT)[2], self.expected_point())
        finally:
            self.assertEqual(server.stop(), 0)

    def test_once_the_starters_have_ended_requests_start_rfstage_and_say_so_once(self):
        server = Server(RFSTAGE, '--time-limit', '2')
        try:
            starters = children_of(server.process.pid)
            self.assertGreater(len(starters), 0)
            for starter in starters:
                os.kill(starter, signal.SIGKILL)
            expected = self.expected_point()
            for _ in range(len(starters) + 2):
                code, _, body = server.post('mwstage', POINT)
                self.assertEqual((code, body), (200, expected))
            long_request = long_request_in_background(server)
            calculations = running_calculations(server)
            self.assertGreater(len(calculations), 0)
            for child, parent in calculations:
                self.assertEqual(parent, server.process.pid)
                self.assertEqual(program_of(child), 'rfstage')
            long_request.join()
            server.process.send_signal(signal.SIGTERM)
            self.assertEqual(server.process.wait(timeout=20), 0)
            self.assertEqual(server.process.stderr.read().splitlines(), [FALLBACK_LINE])
        finally:
            self.assertEqual(server.stop(), 0)


def workers_of(server):
    """The processes under the server's starters (its workers), waiting a while for one."""
    for _ in range(100):
        found = [worker for starter in children_of(server.process.pid)
                 for worker in children_of(starter)]
        if found:
            return found
        time.sleep(0.05)
    return []


def arguments_of(command, request):
    """The command line a request stands for (jsonl unless a format is given)."""
    line = [command, *request.get('args', [])]
    for name, value in request.get('options', {}).items():
        if value is True:
            line.append('--' + name)
        else:
            for each in value if isinstance(value, list) else [value]:
                line.append('--%s=%s' % (name, each))
    if not any(a.startswith('--format=') for a in line):
        line.append('--format=jsonl')
    return line


PARTS = ('[[mwstage]]\nname = "KT-X"\nF1_Hz = 1e9\nR1_Ohm = 3\nR2_Ohm = 3\nR3_Ohm = 0.1\n'
         'C1_F = 12e-12\nC2_F = 4e-12\nC3_F = 110e-12\nL1_H = 1.2e-9\nL2_H = 3.1e-9\n'
         'L3_H = 2.5e-9\nH = 80\nT_C = 160\nU1_V = 60\nU2_V = 4\nP2_W = 14\nS1_S = 0.3\n'
         'F2_Hz = 4e8\nK1 = 5.5\nP3_W = 12\nU0_V = 28\nscheme = 2\n')
POINT_KTX = {'options': {'transistor': 'KT-X', 'freq': '4e8', 'power': '10'}}

# Requests run one after another by one worker, each after one that asked for something else:
# a format that does not exist, other columns, sorting, a best point, a parts file, a usage
# error, a sweep of hfstage, the catalogue, matching networks.
ONE_AFTER_ANOTHER = [
    ('mwstage', POINT),
    ('mwstage', {'options': {'transistor': '11', 'freq': '4e8', 'power': '10', 'format': 'xml'}}),
    ('mwstage', POINT),
    ('mwstage', {'options': {'transistor': '11', 'freq': '4e8', 'power': '10', 'format': 'csv',
                             'columns': 'KP,eta'}}),
    ('mwstage', POINT),
    ('mwstage', {'options': {'transistor': 'all', 'freq': '4e8', 'power': '10', 'sort': '-KP'}}),
    ('mwstage', {'options': {'transistor': 'all', 'freq': '4e8', 'power': '10'}}),
    ('mwstage', {'options': {'transistor': 'all', 'freq': '3e8:5e8:5', 'power': '10',
                             'require': ['valid', 'KP>=2'], 'best': 'eta'}}),
    ('mwstage', {'options': {'transistor': 'all', 'freq': '3e8:5e8:5', 'power': '10'}}),
    ('mwstage', dict(POINT_KTX, files={'parts': PARTS})),
    ('mwstage', POINT_KTX),
    ('mwstage', {'options': {'transistor': '11', 'frq': '4e8', 'power': '10'}}),
    ('hfstage', {'options': {'transistor': '1', 'freq': '3e7', 'power': '20',
                             'angle': '60:120:7'}}),
    ('catalogue', {'args': ['hfstage'], 'options': {'format': 'csv'}}),
    ('match', {'args': ['mwstage'], 'options': {'transistor': '11', 'freq': '4e8',
                                                'power': '10'}}),
    ('mwstage', POINT),
]


class Workers(unittest.TestCase):
    def expected(self, command, request):
        with tempfile.TemporaryDirectory() as directory:
            line = arguments_of(command, request)
            for name, content in request.get('files', {}).items():
                with open(os.path.join(directory, name), 'w', encoding='utf-8') as file:
                    file.write(content)
                line.append('--%s=%s' % (name, name))
            status, out, err = cli(RFSTAGE, line, directory)
            return out if status == 0 else err.encode()

    def test_one_worker_runs_request_after_request_each_as_the_command_line_does(self):
        server = Server(RFSTAGE, '--jobs', '1')
        try:
            seen = set()
            for command, request in ONE_AFTER_ANOTHER:
                with self.subTest(command=command, request=request):
                    code, _, body = server.post(command, request)
                    self.assertEqual(body, self.expected(command, request))
                    self.assertEqual(code == 200, b'rfstage: ' not in body[:9])
                seen.update(workers_of(server))
            # One calculation at once: the same worker took every request.
            self.assertEqual(len(seen), 1, seen)
        finally:
            self.assertEqual(server.stop(), 0)

    def test_a_worker_that_ended_while_idle_is_replaced(self):
        server = Server(RFSTAGE, '--jobs', '1')
        try:
            expected = self.expected('mwstage', POINT)
            self.assertEqual(server.post('mwstage', POINT)[2], expected)
            [worker] = workers_of(server)
            os.kill(worker, signal.SIGKILL)
            self.assertEqual(server.post('mwstage', POINT)[::2], (200, expected))
            self.assertNotIn(worker, workers_of(server))
        finally:
            self.assertEqual(server.stop(), 0)

    def test_after_a_request_cut_by_the_time_limit_the_next_is_right(self):
        server = Server(RFSTAGE, '--jobs', '1', '--time-limit', '1')
        try:
            expected = self.expected('mwstage', POINT)
            self.assertEqual(server.post('mwstage', POINT)[2], expected)
            [worker] = workers_of(server)
            code, _, body = server.post('mwstage', LONG)
            self.assertEqual(code, 200)
            self.assertTrue(body.endswith(b'\n'))
            # The worker stopped by the limit has ended; another answers.
            self.assertEqual(server.post('mwstage', POINT)[::2], (200, expected))
            self.assertNotIn(worker, workers_of(server))
        finally:
            self.assertEqual(server.stop(), 0)


if __name__ == '__main__':
    RFSTAGE = os.path.abspath(sys.argv.pop(1))
    unittest.main(verbosity=2)
