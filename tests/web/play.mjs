// Plays the browser build in Debian's chromium (software WebGL 2): the rotate screen in portrait,
// then in landscape a tap on the gate, the start button and one level by taps through the game's
// own UI. Fails on any console error, page error or failed request.
//   node tests/web/play.mjs BUILD_DIR OUT_DIR
import { spawn } from "node:child_process";
import { mkdirSync } from "node:fs";
import { join, dirname } from "node:path";
import { fileURLToPath } from "node:url";
import { chromium } from "playwright-core";

const [buildDir, outDir] = process.argv.slice(2);
if (!buildDir || !outDir) {
  console.error("usage: node play.mjs BUILD_DIR OUT_DIR");
  process.exit(2);
}
mkdirSync(outDir, { recursive: true });
const root = join(dirname(fileURLToPath(import.meta.url)), "..", "..");
const problems = [];
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

function serve() {
  const server = spawn("python3", [join(root, "tools/web/serve"), "--port", "0", buildDir], { stdio: ["ignore", "pipe", "inherit"] });
  return new Promise((resolve, reject) => {
    server.stdout.on("data", (chunk) => {
      const m = /serve: (http:\S+)/.exec(chunk.toString());
      if (m) resolve({ server, url: m[1] });
    });
    server.on("exit", (code) => reject(new Error(`the file server exited (${code})`)));
  });
}

function watch(page, label) {
  page.on("console", (m) => {
    if (m.type() === "error") problems.push(`${label} console error: ${m.text()}`);
  });
  page.on("pageerror", (e) => problems.push(`${label} page error: ${e.message}`));
  page.on("requestfailed", (r) => problems.push(`${label} request failed: ${r.url()} ${r.failure()?.errorText}`));
  page.on("response", (r) => {
    if (r.status() >= 400) problems.push(`${label} HTTP ${r.status()}: ${r.url()}`);
  });
}

const probe = (page, query) => page.evaluate((q) => JSON.parse(Module.ccall("shellgame_probe", "string", ["string"], [q])), query);

async function tapAt(page, point) {
  await page.touchscreen.tap(point.x, point.y);
}

// Taps what the game shows by its label, or a scene object by its name; false when it is not shown.
async function tap(page, what) {
  const point = await probe(page, `point ${what}`);
  if (!point || !point.shown) return false;
  await tapAt(page, point);
  return true;
}

async function main() {
  const { server, url } = await serve();
  const browser = await chromium.launch({
    executablePath: process.env.CHROMIUM || "/usr/bin/chromium",
    args: ["--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--ignore-gpu-blocklist", "--no-sandbox"],
  });
  const report = {};
  try {
    // Portrait: the rotate screen.
    const portrait = await browser.newContext({ viewport: { width: 390, height: 844 }, hasTouch: true, isMobile: true });
    const p = await portrait.newPage();
    watch(p, "portrait");
    await p.goto(url);
    await p.waitForFunction(() => window.shellgameTimes && window.shellgameTimes.firstFrame, null, { timeout: 60000 });
    if (!(await p.isVisible("#rotate"))) problems.push("portrait: the rotate screen is not shown");
    await p.screenshot({ path: join(outDir, "portrait.png") });
    await portrait.close();

    // Landscape: start and play a level.
    const context = await browser.newContext({ viewport: { width: 844, height: 390 }, hasTouch: true, isMobile: true, deviceScaleFactor: 1 });
    const page = await context.newPage();
    watch(page, "landscape");
    page.on("console", (m) => {
      const built = /scene was built in (\d+) ms/.exec(m.text());
      if (built) report.sceneBuildMs = Number(built[1]);
      if (/sounds were made before the first tap/.test(m.text())) report.soundsMadeMs = Date.now() - loadStart;
    });
    const loadStart = Date.now();
    let transfer = 0;
    page.on("response", async (r) => {
      const length = Number((await r.allHeaders())["content-length"] || 0);
      transfer += length;
    });
    await page.goto(url);
    await page.waitForFunction(() => window.shellgameTimes && window.shellgameTimes.firstFrame, null, { timeout: 60000 });
    const times = await page.evaluate(() => window.shellgameTimes);
    report.firstFrameMs = Math.round(times.firstFrame);
    report.interactiveMs = Date.now() - loadStart;
    if (await page.isVisible("#rotate")) problems.push("landscape: the rotate screen shows");
    await page.screenshot({ path: join(outDir, "gate.png") });
    // A player reads the start screen for a moment; the sounds are made meanwhile.
    for (let waited = 0; !report.soundsMadeMs && waited < 20000; waited += 100) await sleep(100);
    if (!report.soundsMadeMs) problems.push("landscape: the sounds were not made behind the start screen");
    await page.tap("#gate");
    await sleep(500);
    if (!(await tap(page, "开始游戏"))) throw new Error("the start button is not shown");
    await sleep(1500);
    await page.screenshot({ path: join(outDir, "table.png") });

    const deadline = Date.now() + 480000;  // a level takes about two minutes of play
    let status = await probe(page, "status");
    const startHealth = status.enemyHealth;
    let taps = 0;
    let calls = 0;
    while (Date.now() < deadline) {
      status = await probe(page, "status");
      if (status.ended || status.completedLevels >= 1) break;
      if (status.dialogue) {
        // A tap goes on in the telephone's dialogue.
        await tapAt(page, { x: 422, y: 120 });
        await sleep(400);
        continue;
      }
      if (status.phoneRinging && !status.inputLocked) {
        // Whatever is in the hand is put down first (a tap on the bare wall), then the phone taken.
        if (status.focused) await tapAt(page, { x: 30, y: 150 });
        else if (await tap(page, "Telephone")) calls++;
        await sleep(700);
        continue;
      }
      if (status.inputLocked) {
        await sleep(300);
        continue;
      }
      if (await tap(page, "装弹")) taps++;
      else if (await tap(page, "朝敌人开枪")) taps++;
      else if (await tap(page, "ShotGun")) taps++;
      if (taps === 4) await page.screenshot({ path: join(outDir, "play.png") });
      await sleep(700);
    }
    await page.screenshot({ path: join(outDir, "end.png") });

    // A hidden page holds game time (and sound) until it shows again.
    const setHidden = (hidden) => page.evaluate((h) => {
      Object.defineProperty(document, "hidden", { value: h, configurable: true });
      Object.defineProperty(document, "visibilityState", { value: h ? "hidden" : "visible", configurable: true });
      document.dispatchEvent(new Event("visibilitychange"));
    }, hidden);
    await setHidden(true);
    const hiddenAt = await probe(page, "status");
    await sleep(1500);
    const hiddenLater = await probe(page, "status");
    if (!hiddenAt.paused || hiddenLater.time !== hiddenAt.time) problems.push(`a hidden page went on: ${JSON.stringify([hiddenAt, hiddenLater])}`);
    await setHidden(false);
    await sleep(1500);
    const shown = await probe(page, "status");
    if (shown.paused || !(shown.time > hiddenLater.time)) problems.push(`the page did not go on when shown again: ${JSON.stringify(shown)}`);
    report.taps = taps;
    report.callsAnswered = calls;
    report.status = status;
    report.transferKiB = Math.round(transfer / 1024);
    if (!(status.completedLevels >= 1 || status.ended)) problems.push(`the level did not end in time: ${JSON.stringify(status)}`);
    if (status.completedLevels < 1 && status.enemyHealth >= startHealth) problems.push("no shot reached the enemy");
    await context.close();
  } finally {
    await browser.close();
    server.kill();
  }
  console.log("browser-test: " + JSON.stringify(report));
  if (problems.length) {
    for (const p of problems) console.error("browser-test: " + p);
    process.exit(1);
  }
  console.log("browser-test: passed");
}

main().catch((e) => {
  console.error("browser-test: " + e.message);
  for (const p of problems) console.error("browser-test: " + p);
  process.exit(1);
});
