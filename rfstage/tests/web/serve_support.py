"""Starts `rfstage serve` on a free port for a test and talks HTTP to it."""
import http.client
import json
import os
import re
import signal
import subprocess
import tempfile


class Server:
    """A running `rfstage serve --port 0`; its address is read from the line it prints."""

    def __init__(self, rfstage, *options):
        self.rfstage = rfstage
        self.process = subprocess.Popen([rfstage, 'serve', '--port', '0', *options],
                                        stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
        line = self.process.stdout.readline()
        found = re.search(r'http://([0-9.]+):([0-9]+)/', line)
        if not found:
            self.process.kill()
            raise RuntimeError('rfstage serve printed: %r %r' % (line, self.process.stderr.read()))
        self.host, self.port = found.group(1), int(found.group(2))
        self.url = 'http://%s:%d/' % (self.host, self.port)

    def request(self, method, path, body=None, headers=None, timeout=60):
        """(status, headers, body bytes) of one request on its own connection."""
        connection = http.client.HTTPConnection(self.host, self.port, timeout=timeout)
        try:
            data = body if isinstance(body, (bytes, type(None))) else json.dumps(body).encode()
            connection.request(method, path, body=data, headers=headers or {})
            response = connection.getresponse()
            return response.status, dict(response.getheaders()), response.read()
        finally:
            connection.close()

    def post(self, command, body, **kwargs):
        return self.request('POST', '/api/' + command, body, **kwargs)

    def stop(self):
        """SIGTERM; the exit status."""
        if self.process.poll() is None:
            self.process.send_signal(signal.SIGTERM)
        try:
            return self.process.wait(timeout=20)
        finally:
            self.process.stdout.close()
            self.process.stderr.close()


def cli(rfstage, arguments, directory=None):
    """(exit status, stdout bytes, stderr text) of rfstage run with `arguments`."""
    ran = subprocess.run([rfstage, *arguments], capture_output=True,
                         cwd=directory or tempfile.gettempdir())
    return ran.returncode, ran.stdout, ran.stderr.decode()


def source_dir():
    return os.environ.get('RFSTAGE_SOURCE_DIR',
                          os.path.join(os.path.dirname(__file__), '..', '..', '..'))
