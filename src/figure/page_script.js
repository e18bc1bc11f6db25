// The map's page: what lies under the pointer, read from the numbers the
// program wrote into the page (the map-numbers block) and from the figure's
// own SVG (its fields, boundaries and the plot's place on the page). No
// physics is done here: every rate is the program's, at the nodes of a grid
// of cells, linear between a cell's corners.
"use strict";

(function () {
  const numbers = JSON.parse(document.getElementById("map-numbers").textContent);
  const svg = document.querySelector("#figure svg");
  const fieldsGroup = svg.querySelector("#fields");
  const rateMap = numbers.kind === "rate";

  // The plot on the page (mm, y downwards) and the axes' ends.
  const [boxX, boxY, boxWidth, boxHeight] = fieldsGroup.dataset.plotBox.split(" ").map(Number);
  const [x0, x1] = fieldsGroup.dataset.xRange.split(" ").map(Number);
  const [y0, y1] = fieldsGroup.dataset.yRange.split(" ").map(Number);

  const mechanisms = new Map(numbers.mechanisms.map((m) => [m.label, m]));
  const OUTSIDE_FIELDS = ["ABOVE-RANGE", "BELOW-RANGE"];

  // ---- The numbers: each quantity's cells, halved where the program halved them

  const KEPT = 0, HALVED = 1, ROUGH = 2;  // the marks of a cell
  const NO_VALUE = -32768;                // a node without a value

  function bytesOf(base64) {
    const text = atob(base64);
    const bytes = new Uint8Array(text.length);
    for (let k = 0; k < text.length; k++) bytes[k] = text.charCodeAt(k);
    return bytes;
  }

  // One quantity as a list of cell trees: a halved cell holds its four
  // children (lower left, lower right, upper left, upper right), a kept
  // cell the values at its four corners in the same order. Nodes are
  // numbered in the order the kept cells first name them, as written.
  function readQuantity(q) {
    const marks = bytesOf(q.marks);
    const codes = new DataView(bytesOf(q.codes).buffer);
    const grid = numbers.grid;
    const perCell = 2 << grid.depth;  // lattice steps along a cell of the grid
    const lattice = grid.nx * perCell + 1;
    const numbered = new Map();
    let nextMark = 0;

    function mark() {
      const k = nextMark++;
      return (marks[k >> 2] >> (6 - 2 * (k & 3))) & 3;
    }
    function value(i, j) {
      const key = j * lattice + i;
      let n = numbered.get(key);
      if (n === undefined) {
        n = numbered.size;
        numbered.set(key, n);
      }
      const code = codes.getInt16(2 * n, true);
      return code === NO_VALUE ? null : q.offset + q.step * code;
    }
    function cell(i, j, size) {
      const m = mark();
      if (m === HALVED) {
        const h = size / 2;
        const children = [cell(i, j, h), cell(i + h, j, h), cell(i, j + h, h), cell(i + h, j + h, h)];
        return { children };
      }
      const corners = [value(i, j), value(i + size, j), value(i, j + size), value(i + size, j + size)];
      return { corners, approximate: m === ROUGH };
    }

    const cells = [];
    for (let j = 0; j < grid.ny; j++)
      for (let i = 0; i < grid.nx; i++) cells.push(cell(i * perCell, j * perCell, perCell));
    return { name: q.name, lowest: q.lowest === null ? -Infinity : q.lowest, cells };
  }

  const quantities = new Map(numbers.quantities.map((q) => [q.name, readQuantity(q)]));
  const rateQuantities = numbers.mechanisms.filter((m) => m.csv).map((m) => quantities.get(m.label));

  function clamp(v, low, high) {
    return Math.min(Math.max(v, low), high);
  }

  // A quantity at (x, y) of the plot: { value, approximate }, or null
  // where its cell has no values. Corners without a value are left out and
  // the others weighed up.
  function readAt(quantity, x, y) {
    const grid = numbers.grid;
    let u = clamp(((x - grid.x0) / (grid.x1 - grid.x0)) * grid.nx, 0, grid.nx);
    let v = clamp(((y - grid.y0) / (grid.y1 - grid.y0)) * grid.ny, 0, grid.ny);
    const i = Math.min(Math.floor(u), grid.nx - 1), j = Math.min(Math.floor(v), grid.ny - 1);
    u -= i;
    v -= j;
    let cell = quantity.cells[j * grid.nx + i];
    while (cell.children) {
      const right = u >= 0.5 ? 1 : 0, up = v >= 0.5 ? 1 : 0;
      u = 2 * u - right;
      v = 2 * v - up;
      cell = cell.children[2 * up + right];
    }
    const weights = [(1 - u) * (1 - v), u * (1 - v), (1 - u) * v, u * v];
    let sum = 0, weight = 0;
    cell.corners.forEach((c, k) => {
      if (c === null) return;
      const w = Math.max(weights[k], 1e-9);
      sum += w * c;
      weight += w;
    });
    if (weight === 0) return null;
    return { value: Math.max(sum / weight, quantity.lowest), approximate: cell.approximate };
  }

  // The shear modulus (GPa) at T/Tm = t, linear between the program's samples.
  function modulusAt(t) {
    const m = numbers.modulus, n = m.gpa.length - 1;
    if (n < 1 || m.to === m.from) return m.gpa[0];
    const f = clamp(((t - m.from) / (m.to - m.from)) * n, 0, n);
    const k = Math.min(Math.floor(f), n - 1);
    return m.gpa[k] + (f - k) * (m.gpa[k + 1] - m.gpa[k]);
  }

  // ---- The figure: where the pointer is, which field, which boundaries

  const fieldPaths = Array.from(fieldsGroup.querySelectorAll("path[data-mechanism]"));

  function fieldAt(page) {
    const point = new DOMPoint(page.x, page.y);
    const path = fieldPaths.find((p) => p.isPointInFill(point));
    return path ? path.dataset.mechanism : null;
  }

  // The boundaries as lists of page points.
  const boundaryLines = Array.from(svg.querySelectorAll("#boundaries path")).map((path) =>
    path
      .getAttribute("d")
      .split(/[MLZ]/)
      .filter((part) => part.trim() !== "")
      .map((part) => part.trim().split(/[\s,]+/).map(Number)),
  );

  function pagePoint(event) {
    return new DOMPoint(event.clientX, event.clientY).matrixTransform(svg.getScreenCTM().inverse());
  }

  // The plot's coordinates of a page point, or null outside the plot.
  function plotPoint(page) {
    const fx = (page.x - boxX) / boxWidth, fy = (boxY + boxHeight - page.y) / boxHeight;
    if (fx < 0 || fx > 1 || fy < 0 || fy > 1) return null;
    return { x: x0 + fx * (x1 - x0), y: y0 + fy * (y1 - y0) };
  }

  // The nearest boundaries along the stress axis from a page point, the
  // other axis held (the temperature, or on the strain-rate map the rate):
  // [{ factor, field }] in stress, the nearer first. The stress runs up the
  // stress/temperature map and across the strain-rate map.
  function nearestChanges(page) {
    const across = rateMap ? page.y : page.x, here = rateMap ? page.x : page.y;
    let up = Infinity, down = Infinity;  // mm to the nearest boundary, to higher and lower stress
    for (const line of boundaryLines) {
      for (let k = 1; k < line.length; k++) {
        const a = line[k - 1], b = line[k];
        const [aAcross, aAlong, bAcross, bAlong] = rateMap ? [a[1], a[0], b[1], b[0]] : [a[0], a[1], b[0], b[1]];
        if (aAcross === bAcross || (aAcross - across) * (bAcross - across) > 0) continue;
        const at = aAlong + ((across - aAcross) / (bAcross - aAcross)) * (bAlong - aAlong);
        const ahead = rateMap ? at - here : here - at;  // mm towards higher stress
        if (ahead > 0) up = Math.min(up, ahead);
        if (ahead < 0) down = Math.min(down, -ahead);
      }
    }
    const decadesPerMm = rateMap ? (x1 - x0) / boxWidth : (y1 - y0) / boxHeight;
    const changes = [];
    for (const [distance, sign] of [[up, 1], [down, -1]]) {
      if (!isFinite(distance)) continue;
      const beyond = sign * (distance + 0.25);  // a little past the line
      const probe = rateMap ? { x: page.x + beyond, y: page.y } : { x: page.x, y: page.y - beyond };
      changes.push({ distance, factor: Math.pow(10, sign * distance * decadesPerMm), field: fieldAt(probe) });
    }
    return changes.sort((a, b) => a.distance - b.distance);
  }

  // Everything the page shows of one point of the plot.
  function readPoint(page) {
    const at = plotPoint(page);
    if (!at) return null;
    const point = { x: at.x, y: at.y, page: { x: page.x, y: page.y }, field: fieldAt(page) };
    if (rateMap) {
      point.logSigma = at.x;
      point.logTotal = at.y;
      const t = readAt(quantities.get("t_over_tm"), at.x, at.y);
      point.inside = t !== null && !OUTSIDE_FIELDS.includes(point.field);
      point.t = point.inside ? t.value : null;
      point.tApproximate = point.inside && t.approximate;
    } else {
      point.logSigma = at.y;
      point.t = at.x;
      point.inside = true;
      const total = readAt(quantities.get("total"), at.x, at.y);
      point.logTotal = total.value;
      point.totalApproximate = total.approximate;
    }
    if (point.inside) {
      point.modulus = modulusAt(point.t);
      // On the strain-rate map every rate is read at the point's temperature:
      // where that is approximate, so are they.
      point.rates = rateQuantities.map((q) => {
        const r = readAt(q, at.x, at.y);
        const approximate = r.approximate || Boolean(point.tApproximate);
        return { label: q.name, log: r.value, approximate, atFloor: r.value <= q.lowest };
      });
      point.rates.sort((a, b) => b.log - a.log);
    }
    point.changes = nearestChanges(page);
    return point;
  }

  // ---- Texts

  const SUPERSCRIPTS = { "-": "⁻", 0: "⁰", 1: "¹", 2: "²", 3: "³", 4: "⁴", 5: "⁵", 6: "⁶", 7: "⁷", 8: "⁸", 9: "⁹" };

  function powerOfTen(exponent) {
    return "10" + String(exponent).replace(/[-0-9]/g, (c) => SUPERSCRIPTS[c]);
  }

  // A number to `digits` significant digits, plainly from 0.001 to 10000,
  // as "3.16×10⁻⁶" beyond.
  function numberText(v, digits = 3) {
    if (v === 0) return "0";
    const a = Math.abs(v);
    if (a >= 0.001 && a < 10000) return String(Number(v.toPrecision(digits)));
    let exponent = Math.floor(Math.log10(a));
    let mantissa = v / Math.pow(10, exponent);
    if (Math.abs(Number(mantissa.toPrecision(digits))) >= 10) {
      mantissa /= 10;
      exponent += 1;
    }
    return mantissa.toPrecision(digits) + "×" + powerOfTen(exponent);
  }

  function rateText(log) {
    return numberText(Math.pow(10, log));
  }

  function mechanismName(label) {
    const m = mechanisms.get(label);
    return m ? m.name : label || "—";
  }

  function celsius(kelvin) {
    return kelvin - 273.15;
  }

  function shareText(log, logTotal) {
    const ratio = Math.pow(10, log - logTotal);
    if (ratio > 1.0005) return numberText(ratio, 2) + " ×";
    const percent = 100 * ratio;
    return percent >= 0.01 ? numberText(percent, 3) + " %" : "< 0.01 %";
  }

  function changeText(change) {
    const factor = numberText(change.factor, 2);
    if (OUTSIDE_FIELDS.includes(change.field)) return `${mechanismName(change.field)} at ${factor} × this stress`;
    return `${mechanismName(change.field)} takes over at ${factor} × this stress`;
  }

  function element(tag, text, attributes = {}) {
    const e = document.createElement(tag);
    if (text !== undefined) e.textContent = text;
    for (const [name, value] of Object.entries(attributes)) e.setAttribute(name, value);
    return e;
  }

  function row(cells, attributes = {}) {
    const tr = element("tr", undefined, attributes);
    for (const [text, className] of cells) tr.append(element("td", text, className ? { class: className } : {}));
    return tr;
  }

  // ---- The readout beside the figure

  const readout = document.getElementById("readout");
  const readoutBody = document.getElementById("readout-body");
  const readoutHint = document.getElementById("readout-hint");

  function conditionRows(point) {
    const rows = [];
    if (point.t !== null) {
      const kelvin = point.t * numbers.tMelt;
      const approx = point.tApproximate ? "≈ " : "";
      rows.push(["Temperature", `${approx}${numberText(kelvin, 4)} K (${numberText(celsius(kelvin), 4)} °C)`]);
      rows.push(["T/Tₘ", approx + point.t.toFixed(3)]);
    } else {
      rows.push(["Temperature", "none of the map's range gives this rate"]);
    }
    const sigma = Math.pow(10, point.logSigma);
    rows.push(["σₛ/μ", numberText(sigma)]);
    if (point.inside) {
      rows.push(["σₛ", `${numberText(sigma * point.modulus * 1000)} MPa (μ = ${numberText(point.modulus)} GPa)`]);
    }
    if (rateMap) rows.push(["Strain rate", rateText(point.logTotal) + " s⁻¹"]);
    else rows.push(["Total rate", (point.totalApproximate ? "≈ " : "") + rateText(point.logTotal) + " s⁻¹"]);
    return rows;
  }

  function showPoint(point) {
    readoutHint.hidden = true;
    readoutBody.hidden = false;
    const data = readout.dataset;
    data.x = point.x;
    data.y = point.y;
    data.mechanism = point.field || "";
    data.inside = point.inside;
    data.tOverTm = point.t === null ? "" : point.t;
    data.logTotal = point.logTotal;

    const conditions = document.getElementById("conditions");
    conditions.replaceChildren(...conditionRows(point).map(([name, value]) => row([[name], [value]])));

    const m = mechanisms.get(point.field);
    document.querySelector("#dominant .swatch").style.background = m ? m.colour : "transparent";
    document.getElementById("dominant-name").textContent = mechanismName(point.field);

    const nearest = document.getElementById("nearest");
    nearest.replaceChildren(
      ...point.changes.map((c, k) => element("div", changeText(c), k > 0 ? { class: "other" } : {})),
    );

    const tbody = document.querySelector("#rates tbody");
    let approximate = false;
    tbody.replaceChildren(
      ...(point.rates || []).map((r) => {
        approximate = approximate || r.approximate;
        const classes = [r.label === point.field ? "dominant" : "", r.atFloor ? "at-floor" : ""].join(" ").trim();
        const rate = r.atFloor ? "≤ " + rateText(r.log) : (r.approximate ? "≈ " : "") + rateText(r.log);
        const share = r.atFloor ? "—" : shareText(r.log, point.logTotal);
        return row([[mechanismName(r.label)], [rate, "number"], [share, "number"]], {
          class: classes,
          "data-mechanism": r.label,
          "data-log-rate": r.log,
          "data-at-floor": r.atFloor,
          "data-approximate": r.approximate,
        });
      }),
    );
    document.getElementById("approximate-note").hidden = !approximate;
  }

  function showHint(text) {
    readoutHint.textContent = text;
    readoutHint.hidden = false;
    readoutBody.hidden = true;
  }

  let lastPoint = null;
  svg.addEventListener("pointermove", (event) => {
    lastPoint = readPoint(pagePoint(event));
    if (lastPoint) showPoint(lastPoint);
    else showHint("Point inside the plot.");
  });
  svg.addEventListener("pointerleave", () => showHint("Point at the map."));

  // ---- Pinned points

  const SVG_NS = "http://www.w3.org/2000/svg";
  const pins = [];
  let pinGroup = null;

  const PIN_COLUMNS = [
    ["#", (p, n) => String(n)],
    ["T (K)", (p) => (p.t === null ? "" : numberText(p.t * numbers.tMelt, 4))],
    ["T (°C)", (p) => (p.t === null ? "" : numberText(celsius(p.t * numbers.tMelt), 4))],
    ["T/Tₘ", (p) => (p.t === null ? "" : p.t.toFixed(3))],
    ["σₛ/μ", (p) => numberText(Math.pow(10, p.logSigma))],
    ["σₛ (MPa)", (p) => (p.inside ? numberText(Math.pow(10, p.logSigma) * p.modulus * 1000) : "")],
    [rateMap ? "Strain rate (s⁻¹)" : "Total rate (s⁻¹)", (p) => rateText(p.logTotal)],
    ["Mechanism", (p) => mechanismName(p.field)],
  ];

  function addMarker(point, n) {
    if (!pinGroup) {
      pinGroup = document.createElementNS(SVG_NS, "g");
      pinGroup.setAttribute("id", "pins");
      svg.append(pinGroup);
    }
    const marker = document.createElementNS(SVG_NS, "g");
    const circle = document.createElementNS(SVG_NS, "circle");
    circle.setAttribute("cx", point.page.x);
    circle.setAttribute("cy", point.page.y);
    circle.setAttribute("r", 1.1);
    circle.setAttribute("fill", "#ffffff");
    circle.setAttribute("stroke", "#000000");
    circle.setAttribute("stroke-width", 0.25);
    const label = document.createElementNS(SVG_NS, "text");
    label.setAttribute("x", point.page.x);
    label.setAttribute("y", point.page.y + 0.55);
    label.setAttribute("font-size", 1.5);
    label.setAttribute("text-anchor", "middle");
    label.textContent = String(n);
    marker.append(circle, label);
    pinGroup.append(marker);
  }

  function pin(point) {
    pins.push(point);
    const n = pins.length;
    addMarker(point, n);
    const thead = document.querySelector("#pins thead");
    if (!thead.firstChild) {
      const tr = element("tr");
      for (const [name] of PIN_COLUMNS) tr.append(element("th", name));
      thead.append(tr);
    }
    const cells = PIN_COLUMNS.map(([, text], k) => [text(point, n), k > 0 && k < PIN_COLUMNS.length - 1 ? "number" : ""]);
    document.querySelector("#pins tbody").append(row(cells, { "data-point": n }));
  }

  svg.addEventListener("click", (event) => {
    const point = readPoint(pagePoint(event));
    if (point) pin(point);
  });

  // Full precision, one line a point, the columns of the --data= files.
  function csvText() {
    const rateColumns = numbers.mechanisms.filter((m) => m.csv);
    const header = ["point", "t_over_tm", "t_k", "t_c", "sigma_over_mu", "sigma_mpa", "strain_rate", "mechanism"];
    const lines = [header.concat(rateColumns.map((m) => m.csv)).join(",")];
    const exact = (v) => String(Number(v.toPrecision(6)));
    pins.forEach((p, k) => {
      const kelvin = p.t === null ? null : p.t * numbers.tMelt;
      const sigma = Math.pow(10, p.logSigma);
      const rates = rateColumns.map((m) => {
        const r = (p.rates || []).find((r) => r.label === m.label);
        return r ? exact(Math.pow(10, r.log)) : "";
      });
      const cells = [
        String(k + 1),
        p.t === null ? "" : exact(p.t),
        kelvin === null ? "" : exact(kelvin),
        kelvin === null ? "" : exact(celsius(kelvin)),
        exact(sigma),
        p.inside ? exact(sigma * p.modulus * 1000) : "",
        exact(Math.pow(10, p.logTotal)),
        p.field || "",
      ];
      lines.push(cells.concat(rates).join(","));
    });
    return lines.join("\n") + "\n";
  }

  const copyStatus = document.getElementById("copy-status");
  const csvArea = document.getElementById("csv-text");

  document.getElementById("copy-csv").addEventListener("click", () => {
    const text = csvText();
    csvArea.value = text;
    csvArea.hidden = false;
    const copied = () => (copyStatus.textContent = `Copied ${pins.length} point${pins.length === 1 ? "" : "s"} as CSV.`);
    const byHand = () => {
      csvArea.select();
      copyStatus.textContent = "Copy the selected text below.";
    };
    if (navigator.clipboard && navigator.clipboard.writeText) navigator.clipboard.writeText(text).then(copied, byHand);
    else byHand();
  });

  document.getElementById("clear-pins").addEventListener("click", () => {
    pins.length = 0;
    if (pinGroup) pinGroup.replaceChildren();
    document.querySelector("#pins tbody").replaceChildren();
    csvArea.hidden = true;
    copyStatus.textContent = "";
  });

  // ---- Layers shown or hidden

  for (const box of document.querySelectorAll("#layers input[data-layer]")) {
    const group = svg.querySelector("#" + box.dataset.layer);
    if (!group) {
      box.checked = false;
      box.disabled = true;
      box.parentElement.classList.add("absent");
      box.parentElement.title = "This figure has none.";
      continue;
    }
    box.addEventListener("change", () => {
      group.style.display = box.checked ? "" : "none";
    });
  }
})();
