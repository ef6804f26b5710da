"""The module's results equal ardentix-cli --json field by field: every task and series kind,
own alphabets, recorded arrays (int16, other integers, floats with scale), long recordings."""

import numpy as np
import pytest

import ardentix
from conftest import assert_same_report

# (keywords of the module, arguments of the command line)
GENERATE_CASES = [
    ({}, []),
    ({"pulses": 12, "sequence": [3, 4, 5], "saved_level": 75, "noise": 35},
     ["--pulses", 12, "--sequence", "3,4,5", "--saved-level", 75, "--noise", 35]),
    ({"random_count": True, "subset": [1, 2, 3], "subset_mode": 4, "subset_start": 1},
     ["--random-count", "--subset", "1,2,3", "--subset-mode", 4, "--subset-start", 1]),
    ({"length": 600, "tmin": 30, "tmax": 90, "etalon_length": 12, "count": 8, "amplitude": 300},
     ["--length", 600, "--tmin", 30, "--tmax", 90, "--etalon-length", 12, "--count", 8,
      "--amplitude", 300]),
]


@pytest.mark.parametrize("keywords,args", GENERATE_CASES)
def test_generate_equals_cli(cli, keywords, args):
    report = ardentix.generate(**keywords)
    assert report["noisy"].dtype == np.int16
    assert report["truth"].dtype.names == ("start", "etalon", "cutBegin", "cutEnd", "startMin",
                                           "startMax")
    assert_same_report(report, cli("generate", "--json", *args))


def test_alphabet_equals_cli(cli):
    etalons = ardentix.alphabet(amplitude=300, count=6, length=15)
    assert etalons.dtype == np.int16 and etalons.shape == (6, 15)
    expected = cli("alphabet", "--json", "--amplitude", 300, "--count", 6, "--length", 15)
    assert etalons.tolist() == [e["samples"] for e in expected["etalons"]]
    assert ardentix.alphabet().tolist() == [e["samples"] for e in cli("alphabet", "--json")["etalons"]]


TASKS = ["detection", "recognition", "joint", "series-processing"]
KINDS = ["fixed-whole", "fixed-cut", "unfixed-whole", "unfixed-cut"]
PROCESS_CASES = [({"task": t, "series": s, "length": 600},
                  ["--task", t, "--series", s, "--length", 600]) for t in TASKS for s in KINDS]
PROCESS_CASES += [
    ({"task": "detection", "series": "fixed-tuples", "subset": [3, 5, 7], "proceeding": 2},
     ["--task", "detection", "--series", "fixed-tuples", "--subset", "3,5,7", "--proceeding", 2]),
    ({"task": "recognition", "series": "unfixed-tuples", "tuples": [[1, 2, 3], [4, 5, 6]],
      "current_tuple": 2},
     ["--task", "recognition", "--series", "unfixed-tuples", "--tuples", "1,2,3;4,5,6",
      "--current-tuple", 2]),
    ({"task": "recognition", "series": "fixed-whole", "etalons": [1, 3, 5, 7], "noise": 35},
     ["--task", "recognition", "--series", "fixed-whole", "--etalons", "1,3,5,7", "--noise", 35]),
    ({"series": "unfixed-cut", "create_level": 60, "process_level": 80, "sequence": [2, 9]},
     ["--create-level", 60, "--process-level", 80, "--sequence", "2,9"]),
]


@pytest.mark.parametrize("keywords,args", PROCESS_CASES,
                         ids=[" ".join(map(str, a)) for _, a in PROCESS_CASES])
def test_generated_process_equals_cli(cli, keywords, args):
    report = ardentix.process(**keywords)
    assert report["found"]["pulses"].dtype.names == ("start", "etalon", "cutBegin", "cutEnd")
    assert_same_report(report, cli("process", "--json", *args))


@pytest.fixture(scope="module")
def recording(tmp_path_factory):
    """A generated noisy series, as an array and as .npy files of other dtypes."""
    folder = tmp_path_factory.mktemp("recording")
    noisy = ardentix.generate(random_count=True, saved_level=75, noise=35)["noisy"]
    np.save(folder / "series.npy", noisy)
    np.save(folder / "wide.npy", noisy.astype(np.int64))
    np.save(folder / "quarter.npy", noisy.astype(np.float64) / 4)
    return folder, noisy


def assert_same_recorded(report, expected, fmt, scale=None):
    assert_same_report(report, expected, skip=("input",))
    assert report["input"] == {"file": None, "format": fmt, "scale": scale}


@pytest.mark.parametrize("task,series,pulses", [
    ("detection", "unfixed-cut", None), ("recognition", "unfixed-whole", None),
    ("joint", "fixed-cut", 9), ("series-processing", "unfixed-cut", None)])
def test_recorded_int16_equals_cli(cli, recording, task, series, pulses):
    folder, noisy = recording
    extra = {"pulses": pulses} if pulses else {}
    args = ["--pulses", pulses] if pulses else []
    expected = cli("process", "--json", "--input", folder / "series.npy", "--task", task,
                   "--series", series, *args)
    report = ardentix.process(noisy, task=task, series=series, **extra)
    assert_same_recorded(report, expected, "int16")


def test_other_dtypes_and_scale_equal_cli(cli, recording):
    folder, noisy = recording
    expected = cli("process", "--json", "--input", folder / "wide.npy")
    assert_same_recorded(ardentix.process(noisy.astype(np.int64)), expected, "int64")
    assert_same_recorded(ardentix.process(noisy.tolist()), expected, "int64")
    scaled = cli("process", "--json", "--input", folder / "quarter.npy", "--scale", 4)
    report = ardentix.process(noisy.astype(np.float64) / 4, scale=4)
    assert_same_recorded(report, scaled, "float64", 4.0)


def test_file_name_as_samples_equals_cli(cli, recording):
    folder, _ = recording
    expected = cli("process", "--json", "--input", folder / "series.npy")
    report = ardentix.process(str(folder / "series.npy"))
    assert_same_report(report, expected)


def test_own_alphabet_equals_cli(cli, recording, tmp_path):
    folder, noisy = recording
    etalons = ardentix.alphabet(amplitude=200, count=5, length=16)[::-1].copy()
    path = tmp_path / "etalons.csv"
    path.write_text("\n".join(",".join(map(str, row)) for row in etalons) + "\n")
    generated = cli("process", "--json", "--alphabet", path, "--task", "recognition",
                    "--series", "unfixed-whole")
    assert_same_report(ardentix.process(alphabet=etalons, task="recognition",
                                        series="unfixed-whole"), generated)
    assert_same_report(ardentix.process(alphabet=str(path), task="recognition",
                                        series="unfixed-whole"), generated)
    recorded = cli("process", "--json", "--alphabet", path, "--input", folder / "series.npy")
    assert_same_recorded(ardentix.process(noisy, alphabet=etalons), recorded, "int16")
    made = cli("generate", "--json", "--alphabet", path, "--pulses", 10)
    assert_same_report(ardentix.generate(alphabet=etalons, pulses=10), made)


def test_long_recording_equals_cli(cli, tmp_path):
    pieces = [ardentix.generate(noise=30)["noisy"] for _ in range(1)]
    noisy = np.tile(pieces[0], 34)  # 40,800 samples: beyond the 32,767 of the records
    np.save(tmp_path / "long.npy", noisy)
    for threads in (1, 2):
        expected = cli("process", "--json", "--input", tmp_path / "long.npy", "--threads", threads)
        report = ardentix.process(noisy, threads=threads)
        assert report["seriesLength"] == noisy.size and report["found"]["count"] > 34
        assert_same_recorded(report, expected, "int16")
