import datetime
import json
import pathlib
import signal
import subprocess
import sys
import tempfile
import time
import unittest

from devserver import demo

SERVE = pathlib.Path(__file__).resolve().parent.parent / "serve.py"


class CommandLineTest(unittest.TestCase):
    def test_free_port_is_written_and_sigterm_stops_cleanly(self):
        with tempfile.TemporaryDirectory() as folder:
            port_file = pathlib.Path(folder) / "port"
            process = subprocess.Popen([sys.executable, str(SERVE), "--port", "0", "--port-file", str(port_file),
                                        "--data", folder + "/data", "--demo-date", "2025-06-15"],
                                       stdout=subprocess.PIPE, text=True)
            try:
                deadline = time.monotonic() + 30
                while not port_file.exists() and time.monotonic() < deadline and process.poll() is None:
                    time.sleep(0.05)
                port = int(port_file.read_text())
                self.assertGreater(port, 0)
                process.send_signal(signal.SIGTERM)
                out, _ = process.communicate(timeout=10)
            finally:
                if process.poll() is None:
                    process.kill()
            self.assertEqual(process.returncode, 0)
            self.assertIn("listening on https://127.0.0.1:%d" % port, out)
            self.assertIn("stopped", out)
            users = json.loads((pathlib.Path(folder) / "data" / "users.json").read_text())
            self.assertEqual(list(users), ["demo"])


class DemoDataTest(unittest.TestCase):
    def test_demo_is_deterministic_and_lively(self):
        day = datetime.date(2025, 6, 15)
        tables, texts = demo.build(day)
        self.assertEqual(demo.build(day), (tables, texts))
        self.assertEqual(len(tables["tobjed"]), 3)
        self.assertGreater(len(tables["vyrobek"]), 280)
        kinds = [json.loads(t)["kind"] for t in texts]
        self.assertEqual(kinds.count("karta.new"), 30)
        self.assertGreater(kinds.count("pozn.new"), 20)
        self.assertGreater(kinds.count("order.new"), kinds.count("order.confirm"))
        self.assertGreater(kinds.count("order.confirm"), 20)


if __name__ == "__main__":
    unittest.main()
