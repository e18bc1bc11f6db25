"""COPPER's map pages (--figure=FILE.html) in a real browser: headless
Chromium driven by Selenium, with Debian's chromium, chromium-driver and
python3-selenium.

The pointer is moved to places of the plot away from the boundaries and
the page's readout is checked against the physics at the place the page
says it reads (page_probe, the map run's own evaluation): the same dominant
mechanism, every rate, the total and the temperature within 0.01 in log10
(or 2e-4 of T/Tm). A click pins a point; the layer boxes hide the contours;
the browser's console stays empty and the page asks for nothing but itself.
Screenshots of both pages go into the folder given.

    page_browser_test.py KORVEL PAGE_PROBE DATA_FOLDER SHOT_FOLDER
"""

import json
import math
import os
import random
import shutil
import subprocess
import sys
import tempfile
import unittest

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.by import By

KORVEL, PROBE, DATA_FOLDER, SHOT_FOLDER = sys.argv[1:5]
CHROMEDRIVER = "/usr/bin/chromedriver"
KINDS = ("stress", "rate")
LOG_TOLERANCE = 0.01
T_TOLERANCE = 2e-4  # T/Tm
AWAY_MM = 1.0       # from any boundary: about two of its widths

work = tempfile.mkdtemp(prefix="page-test-")
pages = {}
driver = None


def setUpModule():
    global driver
    for name in ("matlpars.dat", "matlrefs.dat"):
        shutil.copy(os.path.join(DATA_FOLDER, name), work)
    for kind in KINDS:
        page = os.path.join(work, f"copper-{kind}.html")
        args = [KORVEL, "COPPER", "/f", f"--figure={page}"] + (["--rate-map"] if kind == "rate" else [])
        run = subprocess.run(args, cwd=work, stdin=subprocess.DEVNULL, capture_output=True, text=True)
        if run.returncode != 0:
            raise RuntimeError(f"{' '.join(args)} ended with {run.returncode}:\n{run.stdout}{run.stderr}")
        pages[kind] = page
    options = webdriver.ChromeOptions()
    for argument in ("--headless", "--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run",
                     "--disable-background-networking", "--disable-component-update", "--disable-sync",
                     "--disable-dev-shm-usage", "--window-size=1400,1150",
                     "--user-data-dir=" + os.path.join(work, "profile")):
        options.add_argument(argument)
    options.set_capability("goog:loggingPrefs", {"browser": "ALL", "performance": "ALL"})
    driver = webdriver.Chrome(service=Service(CHROMEDRIVER), options=options)


def tearDownModule():
    if driver:
        driver.quit()
    shutil.rmtree(work, ignore_errors=True)


def open_page(kind):
    """Loads a page afresh, its logs from before left behind."""
    driver.get("about:blank")
    driver.get_log("browser")
    driver.get_log("performance")
    driver.get("file://" + pages[kind])
    return driver.find_element(By.CSS_SELECTOR, "#figure svg")


class Plot:
    """The plot's place on the page (mm) and on the screen (CSS pixels)."""

    def __init__(self, svg):
        data = driver.execute_script("return document.getElementById('fields').dataset")
        self.x, self.y, self.width, self.height = map(float, data["plotBox"].split())
        self.x_range = list(map(float, data["xRange"].split()))
        self.y_range = list(map(float, data["yRange"].split()))
        view_width = driver.execute_script("return arguments[0].viewBox.baseVal.width", svg)
        self.rect = svg.rect
        self.px_per_mm = self.rect["width"] / view_width
        self.boundaries = [points_of(d) for d in driver.execute_script(
            "return Array.from(document.querySelectorAll('#boundaries path')).map(p => p.getAttribute('d'))")]

    def spans(self):
        return self.x_range[1] - self.x_range[0], self.y_range[1] - self.y_range[0]

    def pixels(self, axis):
        return (self.width if axis == "x" else self.height) * self.px_per_mm

    def coordinates(self, x_mm, y_mm):
        """The plot's coordinates of a page point."""
        fx, fy = (x_mm - self.x) / self.width, (self.y + self.height - y_mm) / self.height
        return (self.x_range[0] + fx * (self.x_range[1] - self.x_range[0]),
                self.y_range[0] + fy * (self.y_range[1] - self.y_range[0]))

    def offset(self, x_mm, y_mm):
        """The offset of a page point from the centre of the figure, as the pointer moves."""
        return (round(x_mm * self.px_per_mm - self.rect["width"] / 2),
                round(y_mm * self.px_per_mm - self.rect["height"] / 2))

    def away_from_boundaries(self, x_mm, y_mm):
        return all(distance(x_mm, y_mm, line) > AWAY_MM for line in self.boundaries)

    def places(self, count, salt):
        """`count` places of the plot away from the boundaries, spread over it."""
        rng = random.Random(salt)
        found = []
        while len(found) < count:
            x = self.x + self.width * rng.uniform(0.01, 0.99)
            y = self.y + self.height * rng.uniform(0.01, 0.99)
            if self.away_from_boundaries(x, y):
                found.append((x, y))
        return found


def points_of(d):
    return [tuple(map(float, part.split())) for part in d.replace("M", " L").split("L") if part.strip()]


def distance(x, y, line):
    best = math.inf
    for (ax, ay), (bx, by) in zip(line, line[1:]):
        dx, dy = bx - ax, by - ay
        length = dx * dx + dy * dy
        s = 0 if length == 0 else max(0, min(1, ((x - ax) * dx + (y - ay) * dy) / length))
        best = min(best, math.hypot(ax + s * dx - x, ay + s * dy - y))
    return best


def point_at(svg, plot, x_mm, y_mm):
    ActionChains(driver).move_to_element_with_offset(svg, *plot.offset(x_mm, y_mm)).perform()


def readout():
    """What the page shows under the pointer, with its numbers in full."""
    return driver.execute_script("""
        const r = document.getElementById('readout');
        return { x: +r.dataset.x, y: +r.dataset.y, mechanism: r.dataset.mechanism,
                 inside: r.dataset.inside === 'true', t: r.dataset.tOverTm === '' ? null : +r.dataset.tOverTm,
                 logTotal: +r.dataset.logTotal,
                 rates: Array.from(document.querySelectorAll('#rates tbody tr')).map(tr => ({
                   label: tr.dataset.mechanism, log: +tr.dataset.logRate,
                   approximate: tr.dataset.approximate === 'true' })) };""")


def probe(kind, readings):
    """The program's own numbers at the places the page read."""
    lines = "".join(f"{r['x']!r} {r['y']!r}\n" for r in readings)
    out = subprocess.run([PROBE, DATA_FOLDER, "COPPER", kind], input=lines, capture_output=True, text=True,
                         check=True).stdout.split("\n")
    labels = driver.execute_script(
        "return JSON.parse(document.getElementById('map-numbers').textContent)"
        ".mechanisms.filter(m => m.csv).map(m => m.label)")
    truths = []
    for line in out[:len(readings)]:
        if line == "outside":
            truths.append(None)
            continue
        cells = line.split(",")
        truths.append({"mechanism": cells[0], "logTotal": float(cells[1]), "t": float(cells[2]),
                       "rates": dict(zip(labels, map(float, cells[3:])))})
    return truths


class ReadoutTest(unittest.TestCase):
    def test_the_readout_agrees_with_the_program_away_from_boundaries(self):
        for kind in KINDS:
            with self.subTest(kind):
                svg = open_page(kind)
                plot = Plot(svg)
                readings = []
                for x, y in plot.places(48, salt=kind):
                    point_at(svg, plot, x, y)
                    readings.append(readout())
                    # Where the pointer is, to a pixel: the plot's own coordinates.
                    expected = plot.coordinates(x, y)
                    for axis, value, span in zip("xy", expected, plot.spans()):
                        self.assertLess(abs(readings[-1][axis] - value), 1.5 * span / plot.pixels(axis), axis)
                floor = driver.execute_script(
                    "return JSON.parse(document.getElementById('map-numbers').textContent).logFloor")
                worst, compared, approximate = 0.0, 0, 0
                for r, truth in zip(readings, probe(kind, readings)):
                    where = f"{kind} map at ({r['x']:.5g}, {r['y']:.5g})"
                    if truth is None:
                        self.assertFalse(r["inside"], where)
                        continue
                    self.assertTrue(r["inside"], where)
                    self.assertEqual(r["mechanism"], truth["mechanism"], where)
                    if kind == "rate":
                        self.assertLess(abs(r["t"] - truth["t"]), T_TOLERANCE, where)
                    else:
                        self.assertLess(abs(r["logTotal"] - max(truth["logTotal"], floor)), LOG_TOLERANCE, where)
                    self.assertEqual(sorted(rate["label"] for rate in r["rates"]), sorted(truth["rates"]), where)
                    for rate in r["rates"]:
                        if rate["approximate"]:
                            approximate += 1
                            continue
                        difference = abs(rate["log"] - max(truth["rates"][rate["label"]], floor))
                        self.assertLess(difference, LOG_TOLERANCE, f"{where}: {rate['label']}")
                        worst = max(worst, difference)
                        compared += 1
                print(f"{kind} map: {len(readings)} places, {compared} rates within {worst:.4f} in log10, "
                      f"{approximate} marked approximate")
                inside = len([r for r in readings if r["inside"]])
                self.assertGreaterEqual(inside, 30)
                self.assertGreaterEqual(compared, 0.9 * 8 * inside)


class PageTest(unittest.TestCase):
    def test_a_click_pins_a_numbered_point_and_a_row(self):
        for kind in KINDS:
            with self.subTest(kind):
                svg = open_page(kind)
                plot = Plot(svg)
                places = plot.places(2, salt="pins")
                for n, (x, y) in enumerate(places, 1):
                    point_at(svg, plot, x, y)
                    ActionChains(driver).click().perform()
                    self.assertEqual(len(driver.find_elements(By.CSS_SELECTOR, "#pins tbody tr")), n)
                    self.assertEqual(len(driver.find_elements(By.CSS_SELECTOR, "svg #pins > g")), n)
                driver.find_element(By.ID, "copy-csv").click()
                csv = driver.find_element(By.ID, "csv-text").get_attribute("value").splitlines()
                self.assertEqual(len(csv), 3)
                self.assertTrue(csv[0].startswith("point,t_over_tm,t_k,"))
                # The screenshot: the readout of a place in power-law creep on either map.
                driver.execute_script("window.scrollTo(0, 0)")
                point_at(svg, plot, plot.x + 0.62 * plot.width, plot.y + 0.38 * plot.height)
                os.makedirs(SHOT_FOLDER, exist_ok=True)
                driver.save_screenshot(os.path.join(SHOT_FOLDER, f"copper-{kind}-page.png"))

    def test_the_layer_boxes_hide_and_show_their_groups(self):
        svg = open_page("stress")
        contours = svg.find_element(By.ID, "contours")
        box = driver.find_element(By.CSS_SELECTOR, "#layers input[data-layer=contours]")
        self.assertTrue(contours.is_displayed())
        box.click()
        self.assertFalse(contours.is_displayed())
        box.click()
        self.assertTrue(contours.is_displayed())
        # A figure without measured points: the box cannot be ticked.
        points = driver.find_element(By.CSS_SELECTOR, "#layers input[data-layer=points]")
        self.assertEqual(points.is_enabled(), bool(driver.find_elements(By.CSS_SELECTOR, "svg #points")))

    def test_the_console_stays_empty_and_nothing_is_asked_for(self):
        for kind in KINDS:
            with self.subTest(kind):
                svg = open_page(kind)
                plot = Plot(svg)
                for x, y in plot.places(5, salt="quiet"):
                    point_at(svg, plot, x, y)
                ActionChains(driver).click().perform()
                for layer in ("contours", "boundaries", "labels"):
                    driver.find_element(By.CSS_SELECTOR, f"#layers input[data-layer={layer}]").click()
                driver.find_element(By.ID, "copy-csv").click()
                driver.find_element(By.ID, "clear-pins").click()
                self.assertEqual(driver.get_log("browser"), [])
                url = "file://" + pages[kind]
                asked = [json.loads(entry["message"])["message"] for entry in driver.get_log("performance")]
                asked = [m["params"]["request"]["url"] for m in asked if m["method"] == "Network.requestWillBeSent"]
                self.assertEqual([u for u in asked if u != url], [])


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
