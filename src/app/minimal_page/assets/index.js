// A stand-in page, used until the real interface is built: it shows a title
// bar, calls the core the way the real page does at start, and lists the
// answers.

function invokeWindow(cmd, args) {
  const handler = window.webkit?.messageHandlers?.wrenmoor;
  if (!handler) return null;
  return handler.postMessage(JSON.stringify({ cmd, args }));
}

function invokeHttp(cmd, args) {
  const token = new URLSearchParams(location.search).get("token") ?? "";
  return fetch("/invoke", {
    method: "POST",
    headers: { "Content-Type": "application/json", "X-Wrenmoor-Token": token },
    body: JSON.stringify({ cmd, args }),
  }).then((response) => response.text());
}

async function invokeCommand(cmd, args = {}) {
  const text = await (invokeWindow(cmd, args) ?? invokeHttp(cmd, args));
  const answer = JSON.parse(text);
  if ("err" in answer) throw answer.err;
  return answer.ok;
}

function line(text) {
  const log = document.getElementById("log");
  log.textContent += text + "\n";
}

function titleBar() {
  const bar = document.createElement("header");
  bar.className = "titlebar";
  const name = document.createElement("span");
  name.className = "titlebar-name";
  name.textContent = "Wrenmoor";
  bar.append(name);
  const controls = document.createElement("div");
  for (const [label, op, cls] of [
    ["\u2013", "window.minimize", "titlebar-btn"],
    ["\u25a1", "window.toggleMaximize", "titlebar-btn"],
    ["\u2715", "window.close", "titlebar-btn close"],
  ]) {
    const button = document.createElement("button");
    button.className = cls;
    button.textContent = label;
    button.addEventListener("click", () => invokeCommand(op).catch(() => {}));
    controls.append(button);
  }
  bar.append(controls);
  bar.addEventListener("mousedown", (event) => {
    if (event.target === bar || event.target === name) {
      if (event.detail === 2) invokeCommand("window.toggleMaximize").catch(() => {});
      else if (event.button === 0) invokeCommand("window.startDragging").catch(() => {});
    }
  });
  return bar;
}

async function start() {
  const root = document.getElementById("root");
  if (!root) throw new Error("Root container #root not found");
  const main = document.createElement("main");
  main.innerHTML = "<h1>Wrenmoor</h1><div id=\"log\"></div>";
  root.append(titleBar(), main);

  const visit = Number(localStorage.getItem("wm.minimal.visits") ?? "0") + 1;
  localStorage.setItem("wm.minimal.visits", String(visit));
  line(`visit ${visit}`);

  const calls = ["get_preferences", "list_format_profiles"].map((cmd) =>
    invokeCommand(cmd).then(
      (reply) => line(`${cmd}: ${JSON.stringify(reply)}`),
      (error) => line(`${cmd} refused: ${error}`),
    ),
  );
  await Promise.all(calls);
  try {
    line(`maximized: ${await invokeCommand("window.isMaximized", { visit })}`);
  } catch (error) {
    line(`window: ${error}`);
  }
  // Like the real title bar: the window's state is asked again after each event.
  window.addEventListener("wrenmoor:window", (event) => {
    line(`window event ${JSON.stringify(event.detail)}`);
    invokeCommand("window.isMaximized", { after: event.detail.kind }).catch(() => {});
  });

  // On the second visit, try to leave the page and to open a window: the
  // program refuses both, and the page is still here to say so.
  if (visit === 2) {
    invokeCommand("window.setFullscreen", { fullscreen: "yes" }).catch((error) => line(String(error)));
    window.open("https://example.invalid/", "_blank");
    location.href = "https://example.invalid/";
    setTimeout(() => invokeCommand("window.isMaximized", { stayed: true }).catch(() => {}), 1000);
    // A native dialog: the call after it waits until the dialog has closed.
    setTimeout(() => {
      invokeCommand("pick_directory", { title: "Probe folder" }).then((picked) => line(`picked: ${picked}`));
      invokeCommand("get_preferences").then(() => line("preferences after the dialog"));
    }, 1200);
  }
}

start();
