"""A LibreOffice session driven through UNO, for tests that run Basic code in
a real office or read what its Basic IDE holds.

Run with /usr/bin/python3 (the interpreter that Debian's python3-uno is built
for). The API:

    session = Session(gui=False, display=None)  # starts soffice on a private
                                                # profile and connects to it
    session.run_basic(source, function="Main", vba_support=False, document=None)
        # puts `source` into a new module of a new library of `document` (a
        # new Writer document by default), with "Option VBASupport 1" first
        # where asked, and returns what the Basic function returns
    session.new_document(hidden=True)           # a new Writer document
    session.pid                                 # soffice's process id
    session.pipe                                # the pipe's name, on the command
                                                # line of each of its processes
    processes_with(text)                        # ids of the processes whose
                                                # command line holds `text`
    session.module_text(library, module, document=None)
        # the text of a module of the application's Basic (or a document's)
    session.stop()                              # ends soffice, no process left
    connect(pipe, timeout, alive=None)          # the component context of an
                                                # office that accepts on `pipe`
                                                # (started by someone else)

Every session has its own pipe name and profile folder, both removed by stop().
"""

import os
import shutil
import subprocess
import tempfile
import time
import uuid

import uno
from com.sun.star.beans import PropertyValue
from com.sun.star.connection import NoConnectException


def connect(pipe, timeout, alive=None):
    """The component context of the office that accepts connections on the
    pipe `pipe`, once it does; RuntimeError after `timeout` seconds, or as
    soon as `alive()` says the office has ended."""
    local = uno.getComponentContext()
    resolver = local.ServiceManager.createInstanceWithContext(
        "com.sun.star.bridge.UnoUrlResolver", local)
    url = "uno:pipe,name=%s;urp;StarOffice.ComponentContext" % pipe
    deadline = time.monotonic() + timeout
    while True:
        try:
            return resolver.resolve(url)
        except NoConnectException:
            if (alive is not None and not alive()) or time.monotonic() > deadline:
                raise RuntimeError("soffice did not accept a connection")
            time.sleep(0.25)


def _property(name, value):
    prop = PropertyValue()
    prop.Name = name
    prop.Value = value
    return prop


class Session:
    """One soffice process on a private profile, connected through a pipe."""

    def __init__(self, gui=False, display=None, timeout=90):
        self._profile = tempfile.mkdtemp(prefix="lo-session-")
        self._pipe = "lo_session_" + uuid.uuid4().hex
        args = [
            "soffice",
            "--norestore",
            "--nologo",
            "--nodefault",
            "--nolockcheck",
            "-env:UserInstallation=file://" + self._profile,
            "--accept=pipe,name=%s;urp;" % self._pipe,
        ]
        if not gui:
            args[1:1] = ["--headless", "--invisible"]
        env = dict(os.environ)
        if display:
            env["DISPLAY"] = display
        # soffice is found as Debian installs it, not through PATH.
        args[0] = "/usr/bin/soffice"
        self._process = subprocess.Popen(args, env=env, stdin=subprocess.DEVNULL,
                                         stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                         start_new_session=True)
        self._documents = []
        self.desktop = None
        self._connect(timeout)

    def _connect(self, timeout):
        try:
            self.context = connect(self._pipe, timeout, alive=lambda: self._process.poll() is None)
        except RuntimeError:
            self.stop()
            raise
        self.smgr = self.context.ServiceManager
        self.desktop = self.smgr.createInstanceWithContext("com.sun.star.frame.Desktop", self.context)

    def new_document(self, hidden=True):
        """A new, empty Writer document."""
        doc = self.desktop.loadComponentFromURL("private:factory/swriter", "_blank", 0,
                                                (_property("Hidden", hidden),))
        self._documents.append(doc)
        return doc

    @property
    def pipe(self):
        """The name of the pipe the office accepts connections on, which its
        processes carry on their command lines."""
        return self._pipe

    @property
    def pid(self):
        """The process id of soffice."""
        return self._process.pid

    def run_basic(self, source, function="Main", vba_support=False, document=None):
        """Runs the Basic function `function` of a new module holding `source`,
        in a new library of `document` (else of a new document, closed after)."""
        doc = document or self.new_document()
        libraries = doc.BasicLibraries
        name = "Lib" + uuid.uuid4().hex[:12]
        library = libraries.createLibrary(name)
        text = ("Option VBASupport 1\n" if vba_support else "") + source
        library.insertByName("Module1", text)
        try:
            script = doc.getScriptProvider().getScript(
                "vnd.sun.star.script:%s.Module1.%s?language=Basic&location=document" % (name, function))
            result, _, _ = script.invoke((), (), ())
            return result
        finally:
            libraries.removeLibrary(name)
            if document is None:
                self._close(doc)

    def module_text(self, library, module, document=None):
        """The source text of a Basic module: the application's, or a document's."""
        if document is not None:
            libraries = document.BasicLibraries
        else:
            libraries = self.smgr.createInstanceWithContext(
                "com.sun.star.script.ApplicationScriptLibraryContainer", self.context)
        libraries.loadLibrary(library)
        return libraries.getByName(library).getByName(module)

    def _close(self, doc):
        try:
            doc.close(True)
        except Exception:
            pass
        if doc in self._documents:
            self._documents.remove(doc)

    def stop(self):
        """Ends the office and removes the profile; no process is left."""
        for doc in list(self._documents):
            self._close(doc)
        if self.desktop is not None:
            try:
                self.desktop.terminate()
            except Exception:
                pass
            self.desktop = None
        if self._process.poll() is None:
            try:
                self._process.wait(timeout=20)
            except subprocess.TimeoutExpired:
                os.killpg(self._process.pid, 9)
                self._process.wait()
        # The office's own processes (soffice.bin under the start script),
        # told by this session's pipe name, each ended by its id.
        deadline = time.monotonic() + 20
        while True:
            left = processes_with(self._pipe)
            if not left:
                break
            if time.monotonic() > deadline:
                for pid in left:
                    try:
                        os.kill(pid, 9)
                    except ProcessLookupError:
                        pass
                deadline = time.monotonic() + 5
            time.sleep(0.2)
        shutil.rmtree(self._profile, ignore_errors=True)


def processes_with(text):
    """The ids of the running processes whose command line holds `text`."""
    found = []
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open("/proc/%s/cmdline" % entry, "rb") as cmdline:
                if text.encode() not in cmdline.read():
                    continue
            with open("/proc/%s/stat" % entry) as stat:
                # A zombie has ended; only its parent's wait is left.
                if stat.read().rsplit(")", 1)[1].split()[0] == "Z":
                    continue
        except (FileNotFoundError, ProcessLookupError, PermissionError, IndexError):
            continue
        found.append(int(entry))
    return found
