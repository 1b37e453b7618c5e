#!/usr/bin/python3
"""LibreOffice's Basic IDE on a module of the test's own, through the UNO bridge
(python3-uno) of an office that the test has started with --accept=pipe,...

  basic_ide.py open --pipe NAME --text FILE   the module Standard.Module1 of
      "My Macros & Dialogs" holds the file's text (UTF-8, LF line ends), and
      the Basic IDE shows it; prints the IDE window's title
  basic_ide.py read --pipe NAME   stores the IDE's edits (as File > Save does)
      and prints the module's text as the office keeps it
  basic_ide.py quit --pipe NAME   ends the office

Exit status 0, or 1 with one line on standard error."""

import argparse
import sys
import time

from lo_session import connect

LIBRARY = "Standard"
MODULE = "Module1"
IDE_SERVICE = "com.sun.star.script.BasicIDE"
CONNECT_SECONDS = 60
IDE_SECONDS = 30


def service(ctx, name):
    return ctx.ServiceManager.createInstanceWithContext(name, ctx)


def ide_frame(desktop):
    """The frame of the Basic IDE, or None."""
    frames = desktop.getFrames()
    for i in range(frames.getCount()):
        frame = frames.getByIndex(i)
        controller = frame.getController()
        model = controller.getModel() if controller else None
        if model is not None and model.supportsService(IDE_SERVICE):
            return frame
    return None


def open_module(ctx, text):
    libraries = service(ctx, "com.sun.star.script.ApplicationScriptLibraryContainer")
    library = libraries.getByName(LIBRARY)
    if library.hasByName(MODULE):
        library.replaceByName(MODULE, text)
    else:
        library.insertByName(MODULE, text)
    libraries.storeLibraries()
    desktop = service(ctx, "com.sun.star.frame.Desktop")
    # Tools > Macros > Edit Macros: the IDE opens on the first module of the
    # application's Standard library, which is this one.
    service(ctx, "com.sun.star.frame.DispatchHelper").executeDispatch(desktop, ".uno:BasicIDEAppear", "", 0, ())
    deadline = time.monotonic() + IDE_SECONDS
    frame = ide_frame(desktop)
    while frame is None and time.monotonic() < deadline:
        time.sleep(0.2)
        frame = ide_frame(desktop)
    if frame is None:
        raise RuntimeError("the Basic IDE did not open")
    return frame.getTitle()


def read_module(ctx):
    desktop = service(ctx, "com.sun.star.frame.Desktop")
    frame = ide_frame(desktop)
    if frame is None:
        raise RuntimeError("the Basic IDE is not open")
    # Saving in the IDE hands the editor's text to the library first.
    service(ctx, "com.sun.star.frame.DispatchHelper").executeDispatch(frame, ".uno:Save", "", 0, ())
    libraries = service(ctx, "com.sun.star.script.ApplicationScriptLibraryContainer")
    return libraries.getByName(LIBRARY).getByName(MODULE)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("command", choices=["open", "read", "quit"])
    parser.add_argument("--pipe", required=True)
    parser.add_argument("--text")
    args = parser.parse_args()
    try:
        ctx = connect(args.pipe, CONNECT_SECONDS)
        if args.command == "open":
            with open(args.text, encoding="utf-8", newline="") as source:
                print(open_module(ctx, source.read()))
        elif args.command == "read":
            sys.stdout.buffer.write(read_module(ctx).encode("utf-8"))
        else:
            try:
                service(ctx, "com.sun.star.frame.Desktop").terminate()
            except Exception:  # the bridge goes down with the office
                pass
    except Exception as error:  # one line for the test's log
        print("basic_ide.py: %s: %s" % (args.command, str(error).replace("\n", " ")), file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
