"""simulate() equals ardentix-cli simulate --json, and its picture is the one simulate --plot
writes."""

import json

import numpy as np
import pytest

import ardentix
from conftest import assert_same_report, run_cli

# Times and the elapsed time differ from run to run; everything else is the same.
TIMES = ("simulationStartTime", "simulationEndTime", "elapsedSeconds")

CASES = [
    ({"pulses": (6, 12, 6), "noise": (0, 3, 10), "repeats": 4},
     ["--pulses", "6:12:6", "--noise", "0:3:10", "--repeats", 4]),
    ({"task": "recognition", "series": "fixed-whole", "etalons": [1, 3, 5], "pulses": (8, 10),
      "noise": (5, 2, 20), "repeats": 3, "threads": 2, "independent_noise": 42},
     ["--task", "recognition", "--series", "fixed-whole", "--etalons", "1,3,5", "--pulses",
      "8:10", "--noise", "5:2:20", "--repeats", 3, "--threads", 2, "--independent-noise", 42]),
    ({"task": "recognition", "series": "unfixed-tuples", "tuples": [[1, 2], [3, 4, 5]],
      "pulses": "7:9", "noise": (0, 2, 15), "repeats": 2},
     ["--task", "recognition", "--series", "unfixed-tuples", "--tuples", "1,2;3,4,5", "--pulses",
      "7:9", "--noise", "0:2:15", "--repeats", 2]),
    # Pulses assigned the wrong etalon, and their standard errors.
    ({"task": "joint", "series": "fixed-whole", "etalons": [1, 2], "pulses": (6, 9, 3),
      "noise": (0, 3, 60), "repeats": 4, "threads": 2},
     ["--task", "joint", "--series", "fixed-whole", "--etalons", "1,2", "--pulses", "6:9:3",
      "--noise", "0:3:60", "--repeats", 4, "--threads", 2]),
]


def cli_simulation(args, tmp_path, *more):
    status, _, err = run_cli("simulate", "--quiet", *args, "--json", tmp_path / "run.json", *more)
    assert status == 0, err
    return json.loads((tmp_path / "run.json").read_text())


@pytest.mark.parametrize("keywords,args", CASES)
def test_simulate_equals_cli(tmp_path, keywords, args):
    result = ardentix.simulate(**keywords)
    expected = cli_simulation(args, tmp_path)
    assert_same_report(result, expected, skip=TIMES)
    tables = result["tables"]
    shape = (len(result["grid"]["noiseLevels"]), len(result["grid"]["pulses"]))
    for name in ("restoring", "detection", "recognition", "etalon"):
        assert tables[name].dtype == np.int64
        assert tables[name].shape == shape
        assert result["standardErrors"][name].dtype == np.float64
        assert result["standardErrors"][name].shape == shape


@pytest.mark.parametrize("options,picture", [
    ({"graph": "recognition", "view": "summary", "bounds": True},
     ["--graph", "recognition", "--view", "summary", "--bounds"]),
    ({"graph": "etalon"}, ["--graph", "etalon"]),
])
def test_plot_is_the_cli_picture(tmp_path, options, picture):
    keywords, args = CASES[3]
    picture = [*picture, "--plot-size", "640x480"]
    expected = cli_simulation(args, tmp_path, "--plot", tmp_path / "cli.png", *picture)
    result = ardentix.simulate(**keywords)
    # The caption shows the run's times: take the command line's run's.
    for key in ("simulationStartTime", "simulationEndTime"):
        result[key] = expected[key]
    result.plot(tmp_path / "module.png", plot_size="640x480", **options)
    assert (tmp_path / "module.png").read_bytes() == (tmp_path / "cli.png").read_bytes()
    ardentix.plot(result, str(tmp_path / "other.bmp"))
    assert (tmp_path / "other.bmp").stat().st_size > 0


@pytest.mark.parametrize("options,message", [
    ({"graph": "everything"},
     "--graph: everything not in {restoring,detection,recognition,etalon}"),
    ({"view": "side"}, "--view: side not in {componentwise,summary}"),
    ({"bounds": True}, "--bounds: the bound curves go with --graph recognition or etalon"),
    ({"plot_size": "10x10"}, 'expected WxH from 320x240 to 16384x16384, got "10x10"'),
])
def test_plot_refusals(tmp_path, options, message):
    result = ardentix.simulate(pulses=(6, 6), noise=(0, 1, 5), repeats=1)
    with pytest.raises(ValueError, match=message.replace("{", r"\{").replace("}", r"\}")):
        result.plot(tmp_path / "x.png", **options)
    assert not (tmp_path / "x.png").exists()


def test_refused_grid_raises_with_every_problem():
    with pytest.raises(ValueError, match="Simulation refused"):
        ardentix.simulate(task="recognition", series="unfixed-tuples", pulses=(7, 7),
                          noise=(0, 1, 5), repeats=1)
