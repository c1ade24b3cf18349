"""A throwaway PostgreSQL cluster for the tests of the register on a server.

initdb into a scratch folder (trust, no sync), the server on a Unix socket
in that folder only (no TCP, fsync off), started once and stopped and
removed by stop(), which the runner calls in a finally. initdb refuses to
run as root: as root the cluster belongs to a plain user (65534), who owns
its folders. Debian keeps the server's programs in /usr/lib/postgresql/N/
bin, off the PATH; find() says None where none is installed.
"""

import glob
import os
import shutil
import subprocess
import tempfile

import harness

SUPERUSER = "register_owner"


def find():
    """The folder of the newest installed server's programs, or None."""
    folders = sorted(glob.glob("/usr/lib/postgresql/*/bin/initdb"),
                     key=lambda path: int(path.split("/")[-3]))
    return os.path.dirname(folders[-1]) if folders else None


class Cluster:
    def __init__(self, bin_folder):
        self.bin = bin_folder
        self.folder = tempfile.mkdtemp(prefix="employee-manager-pg-")
        self.data = os.path.join(self.folder, "data")
        self.prefix = []
        if os.geteuid() == 0:
            os.chown(self.folder, 65534, 65534)
            self.prefix = ["setpriv", "--reuid=65534", "--regid=65534",
                           "--clear-groups"]
        self.started = False
        self.schemas = 0

    def _tool(self, name, *arguments, check=True):
        return subprocess.run(
            self.prefix + [os.path.join(self.bin, name)] + list(arguments),
            capture_output=True, cwd=self.folder, check=check,
            env=dict(harness.TOOL_ENVIRONMENT, PGHOST=self.folder))

    def start(self):
        self._tool("initdb", "-D", self.data, "-A", "trust", "-U", SUPERUSER,
                   "--no-sync", "-E", "UTF8")
        self.pg_ctl("start")
        self.started = True

    def pg_ctl(self, command):
        """Starts, stops or restarts the server, and waits until it has."""
        options = ("-k %s -c listen_addresses='' -c fsync=off"
                   % self.folder)
        self._tool("pg_ctl", "-D", self.data, "-l",
                   os.path.join(self.folder, "log"), "-o", options, "-w",
                   "-m", "fast", command)

    def stop(self):
        if self.started:
            self._tool("pg_ctl", "-D", self.data, "-m", "immediate", "-w",
                       "stop", check=False)
        shutil.rmtree(self.folder, ignore_errors=True)

    def sql(self, statements, user=SUPERUSER, schema=None):
        """Runs `statements` with psql; their output."""
        options = ["-X", "-q", "-A", "-t", "-v", "ON_ERROR_STOP=1",
                   "-d", self.conninfo(user=user, schema=schema),
                   "-c", statements]
        return self._tool("psql", *options).stdout.decode()

    def conninfo(self, user=SUPERUSER, schema=None, database="postgres"):
        info = "host=%s dbname=%s user=%s" % (self.folder, database, user)
        if schema:
            info += " options=-csearch_path=%s" % schema
        return info

    def new_schema(self):
        """A schema of its own for one register, and its connection
        string."""
        self.schemas += 1
        name = "register%d" % self.schemas
        self.sql("CREATE SCHEMA %s" % name)
        return self.conninfo(schema=name)
