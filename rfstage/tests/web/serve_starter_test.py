"""How `rfstage serve` starts a request's rfstage: forked by one of its process starters (its
children, made before it had threads), and, once they have all ended, as a new program, with
the same answers either way and one line on its standard error saying so.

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


if __name__ == '__main__':
    RFSTAGE = os.path.abspath(sys.argv.pop(1))
    unittest.main(verbosity=2)
