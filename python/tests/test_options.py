"""The keywords that follow the command line's names: seeds, etalons by letter, the older
spellings, simulations with own pulse shapes; each equal to ardentix-cli with the same options."""

import json

import numpy as np
import pytest

import ardentix
from conftest import assert_same_report, run_cli

TIMES = ("simulationStartTime", "simulationEndTime", "elapsedSeconds")
GRID = {"pulses": (5, 7), "noise": (0, 2, 30), "repeats": 2, "length": 500}
GRID_ARGS = ["--pulses", "5:7", "--noise", "0:2:30", "--repeats", 2, "--length", 500]

# (function, keywords of the module, arguments of the command line)
SAME_AS_CLI = [
    ("generate", {"seed": 7}, ["generate", "--seed", 7]),
    ("generate", {"seed": 2**64 - 1, "random_count": True},
     ["generate", "--seed", 2**64 - 1, "--random-count"]),
    ("generate", {"create_level": 60}, ["generate", "--saved-level", 60]),
    ("generate", {"saved_level": 60}, ["generate", "--create-level", 60]),
    ("generate", {"sequence": ["c", 4, "t"], "pulses": 10},
     ["generate", "--sequence", "c,4,t", "--pulses", 10]),
    ("process", {"seed": 7, "task": "joint"}, ["process", "--seed", 7, "--task", "joint"]),
    ("process", {"saved_level": 60}, ["process", "--create-level", 60]),
    ("process", {"task": "recognition", "series": "fixed-whole", "etalons": ["c", "e", 7]},
     ["process", "--task", "recognition", "--series", "fixed-whole", "--etalons", "c,e,7"]),
    ("process", {"task": "recognition", "series": "unfixed-tuples", "tuples": [["a", "b"], "c,d"]},
     ["process", "--task", "recognition", "--series", "unfixed-tuples", "--tuples", "a,b;c,d"]),
]


@pytest.mark.parametrize("function,keywords,args", SAME_AS_CLI,
                         ids=[" ".join(map(str, a)) for _, _, a in SAME_AS_CLI])
def test_keywords_equal_cli(cli, function, keywords, args):
    assert_same_report(getattr(ardentix, function)(**keywords), cli(*args, "--json"))


def test_seed_is_echoed_and_none_without_it():
    assert ardentix.generate(seed=3)["seed"] == 3
    assert ardentix.generate()["seed"] is None
    assert ardentix.process()["seed"] is None
    assert not np.array_equal(ardentix.generate(seed=3)["noisy"], ardentix.generate()["noisy"])


def test_alphabet_takes_etalon_length_and_the_older_length():
    expected = ardentix.alphabet(count=4, etalon_length=15)
    assert expected.shape == (4, 15)
    assert np.array_equal(ardentix.alphabet(count=4, length=15), expected)
    assert np.array_equal(ardentix.alphabet(128, 4, 15), expected)


def cli_simulation(tmp_path, *args):
    status, _, err = run_cli("simulate", "--quiet", *args, "--json", tmp_path / "run.json")
    assert status == 0, err
    return json.loads((tmp_path / "run.json").read_text())


@pytest.mark.parametrize("keywords,args", [
    ({"seed": 11, "task": "recognition", "etalons": ["a", "b", 3]},
     ["--seed", 11, "--task", "recognition", "--etalons", "a,b,3"]),
    ({"amplitude": 300, "count": 5, "etalon_length": 16},
     ["--amplitude", 300, "--count", 5, "--etalon-length", 16]),
])
def test_simulate_keywords_equal_cli(tmp_path, keywords, args):
    result = ardentix.simulate(**GRID, **keywords)
    assert_same_report(result, cli_simulation(tmp_path, *GRID_ARGS, *args), skip=TIMES)


def test_simulate_with_own_etalons_as_array_or_file_equals_cli(tmp_path):
    etalons = ardentix.alphabet(count=5, etalon_length=16)[::-1].copy()
    np.savetxt(tmp_path / "etalons.csv", etalons, fmt="%d", delimiter=",")
    expected = cli_simulation(tmp_path, *GRID_ARGS, "--task", "recognition", "--alphabet",
                              tmp_path / "etalons.csv")
    for given in (etalons, tmp_path / "etalons.csv"):
        result = ardentix.simulate(**GRID, task="recognition", alphabet=given)
        assert_same_report(result, expected, skip=TIMES)
    assert result.definition["alphabet"] == etalons.tolist()


@pytest.mark.parametrize("function,keywords,args", [
    ("process", {"count": 6, "task": "recognition", "etalons": "a,h"},
     ["process", "--count", 6, "--task", "recognition", "--etalons", "a,h"]),
    ("simulate", {"pulses": (6,)}, ["simulate", "--pulses", "6"]),
    ("simulate", {"alphabet": [[1, 2, 3]], "count": 4}, ["simulate", "--alphabet", "x", "--count", 4]),
    ("process", {"create_level": 60, "saved_level": 60},
     ["process", "--create-level", 60, "--saved-level", 60]),
    ("alphabet", {"etalon_length": 5, "length": 6}, ["alphabet", "--etalon-length", 5, "--length", 6]),
])
def test_refusals_are_the_cli_ones(function, keywords, args):
    status, _, err = run_cli(*args)
    assert status == 2
    with pytest.raises(ValueError) as refused:
        getattr(ardentix, function)(**keywords)
    assert str(refused.value) == err.strip().removeprefix("ardentix-cli: ")

