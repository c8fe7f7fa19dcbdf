#include "DashboardPage.h"

namespace devserver {

// Everything the page shows is put in with textContent: a record's texts never become
// markup.
const char* const DashboardPage::kHtml = R"HTML(<!DOCTYPE html>
<html><head><meta charset="utf-8"><title>Rondafel statistics</title>
<style>
body{font-family:sans-serif;margin:1.2em 1.5em;color:#222;background:#fafafa}
h1{margin:0 0 .2em}h2{font-size:1.05em;margin:1.2em 0 .4em}
#status{color:#666;font-size:.9em}
.cards{display:flex;flex-wrap:wrap;gap:.6em}
.card{background:#fff;border:1px solid #ccd;border-radius:6px;padding:.5em .8em;min-width:9em;
 cursor:pointer}
.card.on{border-color:#36c;box-shadow:0 0 0 2px #36c3}
.card b{display:block;font-size:1.6em}.card small{color:#666}
.swatch{display:inline-block;width:.8em;height:.8em;border-radius:2px;margin-right:.3em}
table{border-collapse:collapse;background:#fff;width:100%}
td,th{border:1px solid #ccd;padding:3px 8px;text-align:left;vertical-align:top;font-size:.92em}
th{background:#eef}td:nth-child(-n+4){white-space:nowrap}tr.rec{cursor:pointer}tr.rec:hover{background:#f3f6ff}
tr.detail td{background:#f7f7fb}pre{margin:.3em 0;white-space:pre-wrap;word-break:break-all}
dl{display:grid;grid-template-columns:max-content auto;gap:2px 1em;margin:.3em 0}dt{color:#555}
dd{margin:0}select{margin-right:1em}canvas{background:#fff;border:1px solid #ccd;width:100%}
</style></head><body>
<h1>Rondafel statistics</h1>
<div id="status">connecting...</div>
<h2>Records per kind</h2><div class="cards" id="kinds"></div>
<h2>Records per machine</h2><div class="cards" id="machines"></div>
<h2>Records over time</h2><canvas id="chart" width="1000" height="220"></canvas>
<h2>Records</h2>
<div><label>Kind <select id="kindFilter"><option value="">every kind</option></select></label>
<label>Machine <select id="machineFilter"><option value="">every machine</option></select></label>
<span id="shown"></span></div>
<table><thead><tr><th>#</th><th>Received</th><th>Kind</th><th>Machine</th><th>What</th></tr>
</thead><tbody id="rows"></tbody></table>
<script>
"use strict";
const COLORS = ["#3366cc", "#dc3912", "#ff9900", "#109618", "#990099", "#0099c6", "#dd4477"];
const SHOWN_AT_MOST = 500;
let records = [], lastSeq = 0, data = null;
const params = new URLSearchParams(location.search);
const open = new Set(params.getAll("open").map(Number));
const filter = {kind: params.get("kind") || "", machine: params.get("machine") || ""};

function el(tag, text, cls) {
  const e = document.createElement(tag);
  if (text !== undefined) e.textContent = text;
  if (cls) e.className = cls;
  return e;
}
function kindNames() { return data ? Object.keys(data.byKind).sort() : []; }
function color(kind) { return COLORS[Math.max(0, kindNames().indexOf(kind)) % COLORS.length]; }
function meaning(kind) { const n = data.names.kinds[kind]; return n ? n.meaning : ""; }
function shortMachine(m) { return m ? m.slice(0, 8) : "?"; }
function matches(r) {
  return (!filter.kind || r.kind === filter.kind) && (!filter.machine || r.machine === filter.machine);
}
function summary(r) {
  return Object.entries(r.decoded).filter(([k]) => k !== "machine")
      .map(([k, v]) => k + " " + v).join(", ");
}
function setFilter(which, value) {
  filter[which] = filter[which] === value ? "" : value;
  const q = new URLSearchParams();
  if (filter.kind) q.set("kind", filter.kind);
  if (filter.machine) q.set("machine", filter.machine);
  history.replaceState(null, "", q.toString() ? "?" + q : location.pathname);
  render();
}

function cards(box, counts, which, label) {
  box.replaceChildren();
  for (const [key, n] of Object.entries(counts).sort((a, b) => b[1] - a[1])) {
    const c = el("div", undefined, "card" + (filter[which] === key ? " on" : ""));
    c.dataset[which] = key;
    const title = el("div");
    if (which === "kind") { const s = el("span", undefined, "swatch"); s.style.background = color(key); title.append(s); }
    title.append(el("span", which === "kind" ? key : shortMachine(key)));
    c.append(title, el("b", String(n)), el("small", label(key)));
    c.title = key;
    c.onclick = () => setFilter(which, key);
    box.append(c);
  }
}

function options(select, keys, which, label) {
  const keep = filter[which];
  select.replaceChildren(el("option", which === "kind" ? "every kind" : "every machine"));
  select.firstChild.value = "";
  for (const k of keys) { const o = el("option", label(k)); o.value = k; select.append(o); }
  select.value = keep;
}

function chart() {
  const canvas = document.getElementById("chart"), g = canvas.getContext("2d");
  const W = canvas.width, H = canvas.height, left = 44, bottom = 28, top = 24;
  g.clearRect(0, 0, W, H);
  const step = data.timeline.bucketMs, per = new Map();
  for (const b of data.timeline.buckets) {
    if ((filter.kind && b.kind !== filter.kind) || (filter.machine && b.machine !== filter.machine)) continue;
    const slot = per.get(b.t) || {};
    slot[b.kind] = (slot[b.kind] || 0) + b.n;
    per.set(b.t, slot);
  }
  g.fillStyle = "#666"; g.font = "12px sans-serif";
  if (!per.size) { g.fillText("no records yet", left + 10, H / 2); return; }
  const times = [...per.keys()], t0 = Math.min(...times), t1 = Math.max(...times) + step;
  const most = Math.max(...[...per.values()].map(s => Object.values(s).reduce((a, b) => a + b, 0)));
  const x = t => left + (W - left - 8) * (t - t0) / (t1 - t0), y = n => H - bottom - (H - bottom - top) * n / most;
  const width = Math.max(1, x(t0 + step) - x(t0) - 1);
  for (const [t, slot] of per) {
    let base = 0;
    for (const k of kindNames()) {
      if (!slot[k]) continue;
      g.fillStyle = color(k);
      g.fillRect(x(t), y(base + slot[k]), width, y(base) - y(base + slot[k]));
      base += slot[k];
    }
  }
  g.strokeStyle = "#999"; g.beginPath(); g.moveTo(left, top); g.lineTo(left, H - bottom); g.lineTo(W, H - bottom); g.stroke();
  g.fillStyle = "#444";
  g.fillText(String(most), 4, top + 10); g.fillText("0", 30, H - bottom);
  g.fillText("records per " + step / 1000 + " s, by kind", left, 14);
  const when = t => new Date(t).toLocaleTimeString();
  g.fillText(when(t0), left, H - 8);
  g.textAlign = "right"; g.fillText(when(t1), W - 4, H - 8); g.textAlign = "left";
}

function detail(r) {
  const td = el("td"); td.colSpan = 5;
  const dl = el("dl");
  for (const [k, v] of Object.entries(r.decoded)) dl.append(el("dt", k), el("dd", String(v)));
  td.append(dl, el("pre", JSON.stringify(r.record, null, 1)));
  const tr = el("tr", undefined, "detail"); tr.append(td);
  return tr;
}

function render() {
  if (!data) return;
  cards(document.getElementById("kinds"), data.byKind, "kind", meaning);
  cards(document.getElementById("machines"), data.byMachine, "machine", m => m);
  options(document.getElementById("kindFilter"), kindNames(), "kind", k => k + " (" + meaning(k) + ")");
  options(document.getElementById("machineFilter"), Object.keys(data.byMachine).sort(), "machine", m => m);
  chart();
  const body = document.getElementById("rows");
  body.replaceChildren();
  const chosen = records.filter(matches);
  for (const r of chosen.slice(-SHOWN_AT_MOST).reverse()) {
    const tr = el("tr", undefined, "rec");
    tr.dataset.kind = r.kind;
    tr.dataset.seq = r.seq;
    const kind = el("td"); const s = el("span", undefined, "swatch"); s.style.background = color(r.kind);
    kind.append(s, el("span", r.kind));
    const machine = el("td", shortMachine(r.machine)); machine.title = r.machine;
    tr.append(el("td", String(r.seq)), el("td", new Date(r.receivedMs).toLocaleString()), kind, machine,
              el("td", summary(r)));
    tr.onclick = () => { open.has(r.seq) ? open.delete(r.seq) : open.add(r.seq); render(); };
    body.append(tr);
    if (open.has(r.seq)) body.append(detail(r));
  }
  document.getElementById("shown").textContent = "showing " + Math.min(chosen.length, SHOWN_AT_MOST) +
      " of " + chosen.length + " matching (" + data.total + " stored)";
}

async function poll() {
  try {
    const res = await fetch("/dashboard.json?after=" + lastSeq);
    const next = await res.json();
    records.push(...next.records);
    if (next.records.length) lastSeq = next.records[next.records.length - 1].seq;
    data = next;
    document.getElementById("status").textContent = next.total + " records, " + next.accepted +
        " accepted and " + next.rejected + " rejected since the server started; live, updated " +
        new Date().toLocaleTimeString();
    render();
  } catch (e) {
    document.getElementById("status").textContent = "the server does not answer (" + e + "); retrying";
  }
  setTimeout(poll, 1000);
}
document.getElementById("kindFilter").onchange = e => { filter.kind = ""; setFilter("kind", e.target.value); };
document.getElementById("machineFilter").onchange = e => { filter.machine = ""; setFilter("machine", e.target.value); };
poll();
</script></body></html>
)HTML";

}  // namespace devserver
