#!/usr/bin/env python3
"""Serves the built page on this machine only: serve-page.py PORT FOLDER.

Prints where it serves once the port is its own, or one line saying why it
cannot (the port taken, or not a port), and ends with status 1. Ctrl+C stops
it quietly."""

import functools
import http.server
import sys


class PageHandler(http.server.SimpleHTTPRequestHandler):
    # Types a browser wants for the compiled code and the manifest.
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".wasm": "application/wasm", ".js": "text/javascript",
                      ".webmanifest": "application/manifest+json"}


def main(port_text, folder):
    try:
        port = int(port_text)
        if not 1 <= port <= 65535:
            raise ValueError
    except ValueError:
        sys.exit(f"run.sh: --port wants a number from 1 to 65535, not \"{port_text}\"")
    handler = functools.partial(PageHandler, directory=folder)
    try:
        server = http.server.ThreadingHTTPServer(("127.0.0.1", port), handler)
    except OSError as error:
        sys.exit(f"run.sh: cannot serve the page on 127.0.0.1:{port}: {error.strerror}; "
                 "choose another port with --port N")
    print(f"Voidrift II is served at http://127.0.0.1:{port}/ (Ctrl+C stops it)", flush=True)
    with server:
        try:
            server.serve_forever()
        except KeyboardInterrupt:
            pass


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit("usage: serve-page.py PORT FOLDER")
    main(sys.argv[1], sys.argv[2])
