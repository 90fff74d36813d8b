"""Two computers sharing one project folder, as a cloud folder would share
it: each is a build/wrenmoor-headless driver (path in WRENMOOR_HEADLESS) with
its own home, settings, local data and trash."""
import json
import os
import subprocess
import tempfile
import unittest

HEADLESS = os.environ.get("WRENMOOR_HEADLESS", "build/wrenmoor-headless")
CHANGED = "the project file was changed on another computer"


class Device:
    """One running driver with its own settings, local data and trash; it can
    be started again on the same folders, as the program is after it ended."""

    def __init__(self, root, name, device_id, language="en", data=None):
        self.home = os.path.join(root, name)
        config = os.path.join(self.home, "config", "org.wrenmoor.Wrenmoor")
        os.makedirs(config)
        with open(os.path.join(config, "settings.json"), "w", encoding="utf-8") as f:
            json.dump({"general": {"language": language},
                       "sync": {"device_id": device_id, "device_name": name}}, f)
        self.data = data or os.path.join(self.home, "data")
        self.env = dict(os.environ, HOME=self.home, XDG_CONFIG_HOME=os.path.join(self.home, "config"),
                        XDG_DATA_HOME=self.data, WRENMOOR_LOG_STYLE="never")
        self.env.pop("WRENMOOR_LOG", None)
        self.log_path = os.path.join(root, name + ".log")
        self.log_file = open(self.log_path, "w", encoding="utf-8")
        self.start()

    def start(self):
        self.proc = subprocess.Popen([HEADLESS], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                     stderr=self.log_file, text=True, env=self.env)

    def send(self, message):
        self.send_line(json.dumps(message))

    def send_line(self, line):
        """One line as written (a JSON text the json module could not make, say)."""
        self.proc.stdin.write(line + "\n")
        self.proc.stdin.flush()

    def answer(self):
        line = self.proc.stdout.readline()
        if not line:
            raise AssertionError("the driver ended without an answer")
        return json.loads(line)

    def call(self, cmd, **args):
        self.send({"cmd": cmd, "args": args})
        return self.answer()

    def ok(self, cmd, **args):
        answer = self.call(cmd, **args)
        if "ok" not in answer:
            raise AssertionError(f"{cmd} was refused: {answer}")
        return answer["ok"]

    def err(self, cmd, **args):
        answer = self.call(cmd, **args)
        if "err" not in answer:
            raise AssertionError(f"{cmd} was not refused: {answer}")
        return answer["err"]

    def quit(self):
        self.send({"cmd": "quit_app"})
        answer = self.proc.stdout.readline()
        code = self.proc.wait(timeout=30)
        return code, json.loads(answer) if answer else None

    def close_window(self):
        self.send({"close": True})
        return self.proc.wait(timeout=30)

    def log(self):
        self.log_file.flush()
        with open(self.log_path, encoding="utf-8") as f:
            return f.read()

    def end(self):
        """Ends the input: the driver ends without the close handler, as a
        window that was killed would. Answers its exit code."""
        if not self.proc.stdin.closed:
            self.proc.stdin.close()
        code = self.proc.wait(timeout=30)
        self.proc.stdout.close()
        return code

    def stop(self):
        self.end()
        self.log_file.close()


def read_bytes(path):
    with open(path, "rb") as f:
        return f.read()


class SharedFolderTest(unittest.TestCase):
    """A temporary root holding the devices' homes and the shared books folder."""

    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()
        self.root = self.tmp.name
        self.books = os.path.join(self.root, "books")
        os.makedirs(self.books)
        self.devices = []

    def tearDown(self):
        for device in self.devices:
            device.stop()
        self.tmp.cleanup()

    def device(self, name, device_id, **kwargs):
        d = Device(self.root, name, device_id, **kwargs)
        self.devices.append(d)
        return d

    def laptop(self):
        return self.device("Laptop", "aaaaaaaa-0000-4000-8000-000000000001")

    def desktop(self):
        return self.device("Desktop", "bbbbbbbb-0000-4000-8000-000000000002")

    def create(self, device, name, template_id="blank/blank"):
        return device.ok("create_project", args={"name": name, "template_id": template_id,
                                                 "directory": self.books})

    def marker(self, path):
        with open(os.path.join(os.path.dirname(path), "." + os.path.basename(path) + ".sync"),
                  encoding="utf-8") as f:
            return json.load(f)
