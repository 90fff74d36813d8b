"""Starts build/wrenmoor-headless (path in WRENMOOR_HEADLESS) in isolated
folders and talks to it as the tests and a browser would."""
import json
import os
import select
import shutil
import signal
import socket
import subprocess
import tempfile
import unittest
import urllib.error
import urllib.request

HEADLESS = os.environ.get("WRENMOOR_HEADLESS", "build/wrenmoor-headless")
CLOSE_LINE = "Window 'main' close requested"


class Isolated(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()
        root = self.tmp.name
        self.env = dict(os.environ, HOME=root, XDG_CONFIG_HOME=os.path.join(root, "config"),
                        XDG_DATA_HOME=os.path.join(root, "data"), WRENMOOR_LOG_STYLE="never")
        self.env.pop("WRENMOOR_LOG", None)

    def tearDown(self):
        self.tmp.cleanup()

    def drive(self, *lines, env=None):
        text = "".join((line if isinstance(line, str) else json.dumps(line)) + "\n" for line in lines)
        done = subprocess.run([HEADLESS], input=text, capture_output=True, text=True, timeout=60,
                              env=env or self.env)
        answers = [json.loads(line) for line in done.stdout.splitlines()]
        return done.returncode, answers, done.stderr


class LineDriver(Isolated):
    def test_dialog_queue_answers_the_next_dialogs_then_cancels(self):
        code, answers, _ = self.drive({"dialog": "/tmp/Chosen Folder"}, {"dialog": None},
                                      {"cmd": "pick_directory", "args": {"title": "Folder"}},
                                      {"cmd": "pick_directory"}, {"cmd": "pick_directory"})
        self.assertEqual(code, 0)
        self.assertEqual(answers, [{"ok": None}, {"ok": None}, {"ok": "/tmp/Chosen Folder"}, {"ok": None},
                                   {"ok": None}])

    def test_unknown_names_get_the_not_found_text(self):
        names = ["Pick_directory", "pick_directory ", "pick_director", "abcdefghij", ""]
        code, answers, _ = self.drive(*({"cmd": n} for n in names))
        self.assertEqual(code, 0)
        self.assertEqual(answers, [{"err": f"Command {n} not found"} for n in names])

    def test_argument_errors_and_bytes_payloads(self):
        _, answers, _ = self.drive({"cmd": "pick_directory", "args": {"title": 5}},
                                   {"cmd": "pick_directory", "bytes": "aGk="})
        self.assertEqual(answers, [
            {"err": "invalid args `title` for command `pick_directory`: invalid type: integer `5`, expected a string"},
            {"err": "invalid args `title` for command `pick_directory`: command pick_directory expected a value "
                    "for key title but the IPC call used a bytes payload"},
        ])

    def test_close_line_runs_the_close_handler_and_exits(self):
        code, answers, log = self.drive({"dialog": "/x"}, {"cmd": "pick_directory"}, {"close": True},
                                        {"cmd": "pick_directory"})
        self.assertEqual(code, 0)
        self.assertEqual(answers, [{"ok": None}, {"ok": "/x"}])
        self.assertIn(CLOSE_LINE, log)

    def test_close_line_saves_a_dirty_project_before_exit(self):
        folder = os.path.join(self.tmp.name, "books")
        os.makedirs(folder)
        create = {"cmd": "create_project", "args": {"args": {"name": "Novel", "template_id": "blank/blank",
                                                             "directory": folder, "author": ""}}}
        code, answers, _ = self.drive(create, {"cmd": "get_current_project"})
        self.assertEqual(code, 0)
        path = answers[0]["ok"]["path"]
        root = next(row["id"] for row in answers[1]["ok"]["binder"] if row["kind"] == "draft_root")
        opened = {"cmd": "open_project_at_path", "args": {"path": path}}
        add = {"cmd": "create_document", "args": {"parent": root, "kind": "document", "title": "Kept at close"}}
        code, answers, log = self.drive(opened, add, {"cmd": "is_project_dirty"}, {"close": True})
        self.assertEqual(code, 0)
        self.assertEqual(answers[2], {"ok": True})
        self.assertIn(CLOSE_LINE, log)
        _, answers, _ = self.drive(opened, {"cmd": "get_current_project"})
        self.assertIn("Kept at close", [row["title"] for row in answers[1]["ok"]["binder"]])
        # Ending the input instead closes nothing and saves nothing.
        add["args"]["title"] = "Lost at end of input"
        self.drive(opened, add)
        _, answers, _ = self.drive(opened, {"cmd": "get_current_project"})
        self.assertNotIn("Lost at end of input", [row["title"] for row in answers[1]["ok"]["binder"]])

    def test_spelling_and_search_answer_in_call_order(self):
        folder = os.path.join(self.tmp.name, "books")
        os.makedirs(folder)
        create = {"cmd": "create_project", "args": {"args": {"name": "Novel", "template_id": "blank/blank",
                                                             "directory": folder, "author": ""}}}
        lines = [create, {"cmd": "set_spell_language", "args": {"language": "en,es"}},
                 {"cmd": "spell_check", "args": {"words": ["window", "wrold", "corazón", "ventanna"]}},
                 {"cmd": "search_project", "args": {"query": "MANUSCRIPT"}},
                 {"cmd": "find_in_project", "args": {"options": {"query": "(a+)+$", "regex": True}}}]
        # The dictionaries are compiled in: the run opens nothing of the system's.
        trace = os.path.join(self.tmp.name, "trace")
        command = [HEADLESS]
        if shutil.which("strace"):
            command = ["strace", "-f", "-qq", "-e", "trace=open,openat", "-o", trace] + command
        text = "".join(json.dumps(line) + "\n" for line in lines)
        done = subprocess.run(command, input=text, capture_output=True, text=True, timeout=60, env=self.env)
        answers = [json.loads(line) for line in done.stdout.splitlines()]
        self.assertEqual(answers[1]["ok"]["language"], "en,es")
        self.assertEqual(answers[2], {"ok": ["wrold", "ventanna"]})
        self.assertEqual([hit["kind"] for hit in answers[3]["ok"]], ["draftroot"])
        self.assertEqual(answers[4]["ok"]["matches"], [])
        if os.path.exists(trace):
            with open(trace, encoding="utf-8", errors="replace") as f:
                self.assertNotIn("hunspell", f.read())

    def test_close_line_is_filtered_out_at_level_warn(self):
        code, _, log = self.drive({"close": True}, env=dict(self.env, WRENMOOR_LOG="warn"))
        self.assertEqual(code, 0)
        self.assertNotIn(CLOSE_LINE, log)

    def test_log_colouring_follows_the_style_variable(self):
        # Standard error is a pipe here, so left to decide the logger does not colour.
        for style, coloured in (("always", True), ("never", False), ("ALWAYS", False), ("", False)):
            _, _, log = self.drive({"close": True}, env=dict(self.env, WRENMOOR_LOG_STYLE=style))
            self.assertIn(CLOSE_LINE, log)
            self.assertEqual("\x1b[" in log, coloured, style)

    def test_end_of_input_exits_without_the_close_handler(self):
        code, answers, log = self.drive({"cmd": "pick_directory"})
        self.assertEqual((code, answers), (0, [{"ok": None}]))
        self.assertNotIn(CLOSE_LINE, log)

    def test_first_start_falls_back_and_stores_the_settings_with_a_device_id(self):
        _, _, log = self.drive()
        self.assertIn("Falling back to default settings: IO error: ", log)
        path = os.path.join(self.tmp.name, "config", "org.wrenmoor.Wrenmoor", "settings.json")
        with open(path, encoding="utf-8") as f:
            device_id = json.load(f)["sync"]["device_id"]
        self.assertNotEqual(device_id, "00000000-0000-0000-0000-000000000000")
        # The second start finds the settings and writes nothing.
        before = os.stat(path).st_mtime_ns
        _, _, log = self.drive()
        self.assertNotIn("Falling back", log)
        self.assertEqual(os.stat(path).st_mtime_ns, before)


    def test_an_unwritable_config_folder_only_warns(self):
        blocker = os.path.join(self.tmp.name, "not-a-folder")
        with open(blocker, "w", encoding="utf-8") as f:
            f.write("x")
        code, answers, log = self.drive({"cmd": "pick_directory"},
                                        env=dict(self.env, XDG_CONFIG_HOME=os.path.join(blocker, "config")))
        self.assertEqual((code, answers), (0, [{"ok": None}]))
        self.assertIn("Falling back to default settings: ", log)
        self.assertIn("Could not store the device id: ", log)


class Served(Isolated):
    """A served program of its own per test (with `serve_args`)."""
    serve_args = []

    def setUp(self):
        super().setUp()
        self.proc = subprocess.Popen([HEADLESS, "--serve"] + self.serve_args, stdout=subprocess.PIPE,
                                     stderr=subprocess.PIPE,
                                     stdin=subprocess.PIPE, text=True, env=self.env)
        self.address = self.proc.stdout.readline().strip()
        self.base, _, self.token = self.address.partition("/?token=")

    def tearDown(self):
        if self.proc.poll() is None:
            self.proc.terminate()
        self.proc.wait(timeout=10)
        self.proc.stdin.close()
        self.proc.stdout.close()
        self.proc.stderr.close()
        super().tearDown()

    def request(self, path, body=None, headers=None):
        req = urllib.request.Request(self.base + path, data=body, headers=headers or {},
                                     method="POST" if body is not None else "GET")
        try:
            with urllib.request.urlopen(req, timeout=20) as response:
                return response.status, dict(response.headers), response.read()
        except urllib.error.HTTPError as error:
            return error.code, dict(error.headers), error.read()

    def invoke(self, message, **headers):
        base = {"Content-Type": "application/json", "X-Wrenmoor-Token": self.token}
        base.update(headers)
        return self.request("/invoke", json.dumps(message).encode(), {k: v for k, v in base.items() if v})

    def port(self):
        return int(self.base.rsplit(":", 1)[1])


class Serve(Served):
    def test_address_is_loopback_with_a_token(self):
        self.assertRegex(self.address, r"^http://127\.0\.0\.1:\d+/\?token=[0-9a-f]{32,}$")
        port = int(self.base.rsplit(":", 1)[1])
        # Nothing listens on the same port on another local address.
        with socket.socket() as s:
            s.settimeout(2)
            addresses = {a[4][0] for a in socket.getaddrinfo(socket.gethostname(), None, socket.AF_INET)}
            for address in addresses - {"127.0.0.1"}:
                self.assertNotEqual(s.connect_ex((address, port)), 0, address)

    def test_page_is_served_with_its_policy(self):
        status, headers, body = self.request("/")
        self.assertEqual(status, 200)
        self.assertIn(b'id="root"', body)
        self.assertTrue(headers["Content-Type"].startswith("text/html"))
        self.assertIn("default-src 'self'", headers["Content-Security-Policy"])
        policy = headers["Content-Security-Policy"]
        for directive in ("object-src 'none'", "frame-src 'none'", "base-uri 'none'", "form-action 'none'",
                          "frame-ancestors 'none'"):
            self.assertIn(directive, policy)
        self.assertEqual(self.request("/assets/index.js")[0], 200)
        self.assertEqual(self.request("/missing.js")[0], 404)

    def test_calls_need_the_token_and_the_own_origin(self):
        ok = self.invoke({"cmd": "pick_directory"})
        self.assertEqual((ok[0], json.loads(ok[2])), (200, {"ok": None}))
        own = self.invoke({"cmd": "nope"}, Origin=self.base)
        self.assertEqual(json.loads(own[2]), {"err": "Command nope not found"})
        self.assertEqual(self.invoke({"cmd": "pick_directory"}, **{"X-Wrenmoor-Token": None})[0], 403)
        self.assertEqual(self.invoke({"cmd": "pick_directory"}, **{"X-Wrenmoor-Token": "0" * 48})[0], 403)
        self.assertEqual(self.invoke({"cmd": "pick_directory"}, Origin="http://evil.example")[0], 403)

    def control(self, message):
        self.proc.stdin.write(json.dumps(message) + "\n")
        self.proc.stdin.flush()

    def test_control_lines_queue_dialog_answers_and_close(self):
        self.control({"dialog": "/tmp/Served"})
        # Standard input and HTTP are read by the same loop in either order:
        # ask again until the server has read the line.
        for _ in range(50):
            answer = json.loads(self.invoke({"cmd": "pick_directory"})[2])
            if answer != {"ok": None}:
                break
            self.control({"dialog": "/tmp/Served"})
        self.assertEqual(answer, {"ok": "/tmp/Served"})
        self.control({"close": True})
        self.assertEqual(self.proc.wait(timeout=10), 0)
        self.assertIn(CLOSE_LINE, self.proc.stderr.read())

    def test_a_termination_signal_runs_the_close_handler(self):
        self.assertEqual(self.invoke({"cmd": "pick_directory"})[0], 200)
        self.proc.send_signal(signal.SIGTERM)
        self.assertEqual(self.proc.wait(timeout=10), 0)
        self.assertIn(CLOSE_LINE, self.proc.stderr.read())

    def test_end_of_input_leaves_the_server_running(self):
        self.proc.stdin.close()
        status, _, body = self.invoke({"cmd": "pick_directory"})
        self.assertEqual((status, json.loads(body)), (200, {"ok": None}))
        self.assertIsNone(self.proc.poll())

    def raw(self, head, body=b""):
        """Sends a request by hand and answers the status line, waiting as
        long as it takes (the server must not wait for a body it refuses)."""
        with socket.create_connection(("127.0.0.1", self.port())) as s:
            s.settimeout(60)
            s.sendall(head.encode() + b"\r\n\r\n" + body)
            return s.recv(4096).split(b"\r\n")[0].decode()

    def rss_kb(self):
        with open(f"/proc/{self.proc.pid}/status", encoding="utf-8") as f:
            return int(next(line.split()[1] for line in f if line.startswith("VmRSS")))

    def test_requests_are_screened_before_their_body_is_read(self):
        host = f"Host: 127.0.0.1:{self.port()}"
        token = f"X-Wrenmoor-Token: {self.token}"
        huge = "Content-Length: 8589934592"
        cases = [
            (f"POST /invoke HTTP/1.1\r\n{host}\r\n{huge}", "403"),
            (f"POST /invoke HTTP/1.1\r\n{host}\r\n{token}\r\n{huge}", "413"),
            (f"POST /invoke HTTP/1.1\r\n{host}\r\n{token}\r\nContent-Length: -5", "400"),
            (f"POST /invoke HTTP/1.1\r\n{host}\r\n{token}\r\nContent-Length: 99999999999999999999999", "400"),
            (f"POST /invoke HTTP/1.1\r\n{host}\r\n{token}\r\nTransfer-Encoding: chunked", "411"),
            (f"POST /invoke HTTP/1.1\r\nHost: evil.example:{self.port()}\r\n{token}\r\nContent-Length: 2", "403"),
            (f"POST /invoke HTTP/1.1\r\nHost: 127.0.0.1\r\n{token}\r\nContent-Length: 2", "403"),
            (f"GET / HTTP/1.1\r\nHost: evil.example:{self.port()}", "403"),
            (f"GET / HTTP/1.1\r\n{host}\r\n{huge}", "400"),
            # Which of two lengths ends the body would be anyone's guess.
            (f"POST /invoke HTTP/1.1\r\n{host}\r\n{token}\r\nContent-Length: 2\r\nContent-Length: 30", "400"),
            (f"POST /invoke HTTP/1.1\r\n{host}\r\n{token}\r\nContent-Length: 2, 30", "400"),
        ]
        for head, status in cases:
            self.assertEqual(self.raw(head).split(" ")[1], status, head)
        # Nothing of the refused bodies was kept, and the server still serves.
        self.assertLess(self.rss_kb(), 200 * 1024)
        call = b'{"cmd":"pick_directory"}'
        local = self.raw(f"POST /invoke HTTP/1.1\r\nHost: localhost:{self.port()}\r\n{token}\r\n"
                         f"Content-Length: {len(call)}", call)
        self.assertEqual(local, "HTTP/1.1 200 OK")

    def hold_events(self):
        """Sends POST /events on a socket of its own and returns the socket; the
        two round trips after it make sure the server has read the request."""
        host, port = self.base.removeprefix("http://").split(":")
        sock = socket.create_connection((host, int(port)), timeout=20)
        self.addCleanup(sock.close)
        sock.sendall(("POST /events HTTP/1.1\r\nHost: %s:%s\r\nX-Wrenmoor-Token: %s\r\n"
                      "Content-Length: 0\r\n\r\n" % (host, port, self.token)).encode())
        for _ in range(2):
            self.invoke({"cmd": "get_current_project"})
        return sock

    @staticmethod
    def body_of(sock):
        data = b""
        while b"\r\n\r\n" not in data or not data.rstrip().endswith(b"}"):
            chunk = sock.recv(4096)
            if not chunk:
                break
            data += chunk
        return json.loads(data.split(b"\r\n\r\n", 1)[1])

    def test_the_close_waits_for_the_page_to_push_its_edits(self):
        folder = os.path.join(self.tmp.name, "books")
        os.makedirs(folder)
        args = {"name": "Kept", "template_id": "blank/blank", "directory": folder, "author": None}
        path = json.loads(self.invoke({"cmd": "create_project", "args": {"args": args}})[2])["ok"]["path"]
        binder = json.loads(self.invoke({"cmd": "get_current_project"})[2])["ok"]["binder"]
        manuscript = next(row["id"] for row in binder if row["kind"] == "draft_root")
        doc = json.loads(self.invoke({"cmd": "create_document", "args": {"parent": manuscript, "kind": "document"}})[2])
        listener = self.hold_events()
        self.control({"close": True})
        self.assertEqual(self.body_of(listener), {"event": "flush"})
        # The page pushes what it held back; the exit save has not run yet.
        content = {"blocks": [{"type": "paragraph", "attrs": {}, "spans": [{"text": "last words"}]}]}
        pushed = self.invoke({"cmd": "update_document", "args": {"args": {"id": doc["ok"]["id"], "content": content}}})
        self.assertIn("ok", json.loads(pushed[2]))
        self.assertEqual(self.request("/flushed", b"", {"X-Wrenmoor-Token": self.token})[0], 200)
        self.assertEqual(self.proc.wait(timeout=10), 0)
        self.assertIn(CLOSE_LINE, self.proc.stderr.read())
        _, answers, _ = self.drive({"cmd": "open_project_at_path", "args": {"path": path}},
                                   {"cmd": "get_document", "args": {"id": doc["ok"]["id"]}})
        self.assertEqual(answers[1]["ok"]["content"], content)

    def test_a_page_that_does_not_answer_the_close_is_given_up(self):
        listener = self.hold_events()
        self.proc.send_signal(signal.SIGTERM)
        self.assertEqual(self.body_of(listener), {"event": "flush"})
        self.assertEqual(self.proc.wait(timeout=10), 0)
        log = self.proc.stderr.read()
        self.assertIn("did not answer the close in time", log)
        self.assertIn(CLOSE_LINE, log)

    def test_waiting_for_the_close_needs_the_token(self):
        self.assertEqual(self.request("/events", b"")[0], 403)
        self.assertEqual(self.request("/flushed", b"", {"X-Wrenmoor-Token": "0" * 48})[0], 403)
        self.assertEqual(self.request("/events")[0], 403)

    def test_malformed_bodies_are_refused_as_answers(self):
        status, _, body = self.request("/invoke", b"{not json", {"X-Wrenmoor-Token": self.token})
        self.assertEqual(status, 200)
        self.assertIn("err", json.loads(body))



def closed_by_server(socks, wait=0.2):
    """The connections of `socks` that the server has ended: readable (within
    `wait` seconds) and at their end."""
    readable, _, _ = select.select(socks, [], [], wait)
    closed = []
    for sock in readable:
        try:
            if sock.recv(4096) == b"":
                closed.append(sock)
        except OSError:
            closed.append(sock)
    return closed


class ServeHeaderDeadline(Served):
    serve_args = ["--header-seconds=2"]

    def test_a_connection_that_sends_its_headers_slowly_is_closed(self):
        with socket.create_connection(("127.0.0.1", self.port())) as slow:
            slow.sendall(b"GET / HTTP/1.1\r\n")
            closed = False
            # One header line at a time, for up to a minute: the server must
            # end the connection long before.
            for i in range(300):
                try:
                    slow.sendall(f"X-Slow-{i}: 1\r\n".encode())
                except OSError:
                    closed = True
                    break
                if closed_by_server([slow]):
                    closed = True
                    break
            self.assertTrue(closed)
        status, _, _ = self.request("/")
        self.assertEqual(status, 200)


class ServeIdleConnections(Served):
    # No deadline comes into it here: only the cap closes connections.
    serve_args = ["--header-seconds=3600"]

    def test_idle_connections_beyond_the_cap_are_closed(self):
        idle = []
        try:
            for _ in range(200):
                idle.append(socket.create_connection(("127.0.0.1", self.port())))
            open_ones = list(idle)
            for _ in range(100):
                gone = closed_by_server(open_ones)
                open_ones = [s for s in open_ones if s not in gone]
                if len(open_ones) <= 64:
                    break
            self.assertLessEqual(len(open_ones), 64)
            # The newest stay, and the server still answers.
            self.assertIn(idle[-1], open_ones)
            status, _, _ = self.request("/")
            self.assertEqual(status, 200)
        finally:
            for s in idle:
                s.close()

if __name__ == "__main__":
    unittest.main()
