"""Runs Basic code in LibreOffice for a test program: one office for the whole
run, one request per line on standard input, one answer per line on standard
output, both JSON.

    start:    {"ready": true, "pid": <soffice's process id>, "pipe": "<its pipe's name>"}
    request:  {"source": "<a module's text>", "vba": false, "function": "Main"}
    answer:   {"result": <what the function returned>} or {"error": "<why not>"}

The office stops, with no process left, when standard input ends.
"""

import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from lo_session import Session  # noqa: E402


def answer(obj):
    sys.stdout.write(json.dumps(obj) + "\n")
    sys.stdout.flush()


def main():
    try:
        session = Session()
    except Exception as error:  # the test shows why
        answer({"ready": False, "error": str(error)})
        return 1
    try:
        document = session.new_document()
        answer({"ready": True, "pid": session.pid, "pipe": session.pipe})
        for line in sys.stdin:
            if not line.strip():
                continue
            request = json.loads(line)
            try:
                result = session.run_basic(request["source"], request.get("function", "Main"),
                                           bool(request.get("vba", False)), document)
                answer({"result": result})
            except Exception as error:
                answer({"error": "%s: %s" % (type(error).__name__, error)})
    finally:
        session.stop()
    return 0


if __name__ == "__main__":
    sys.exit(main())
