#!/usr/bin/env python3
"""Starts the stand-in server: python3 tools/devserver/serve.py [--port 10001] [--help]"""

import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))

from devserver.main import main  # noqa: E402

if __name__ == "__main__":
    sys.exit(main())
