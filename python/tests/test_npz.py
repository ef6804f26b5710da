"""simulate --npz and merge --npz write the JSON's tables, standard errors and axes as numpy
arrays in an .npz archive that numpy reads."""

import json

import numpy as np
import pytest

from conftest import run_cli

GRID = ["--task", "joint", "--series", "fixed-whole", "--etalons", "1,2", "--pulses", "6:9:3",
        "--noise", "0:3:200", "--repeats", 5, "--quiet"]
TABLES = ("restoring", "detection", "recognition", "etalon")


def test_npz_equals_the_json(tmp_path):
    status, _, err = run_cli("simulate", *GRID, "--json", tmp_path / "run.json",
                             "--npz", tmp_path / "run.npz")
    assert status == 0, err
    report = json.loads((tmp_path / "run.json").read_text())
    with np.load(tmp_path / "run.npz") as arrays:
        assert sorted(arrays.files) == sorted(
            ["noiseLevels", "pulses", "repeats", *TABLES, *(t + "_se" for t in TABLES)])
        assert arrays["noiseLevels"].tolist() == report["grid"]["noiseLevels"]
        assert arrays["pulses"].tolist() == report["grid"]["pulses"]
        assert int(arrays["repeats"]) == report["grid"]["repeats"]
        for table in TABLES:
            assert arrays[table].dtype == np.int64
            assert arrays[table].tolist() == report["tables"][table], table
            assert arrays[table + "_se"].dtype == np.float64
            assert arrays[table + "_se"].tolist() == report["standardErrors"][table], table
        assert arrays["etalon"].any()  # joint detection at noise 200 assigns some wrongly


def test_merged_npz_is_the_whole_runs(tmp_path):
    status, _, err = run_cli("simulate", *GRID, "--npz", tmp_path / "whole.npz")
    assert status == 0, err
    parts = []
    for i in range(3):
        parts.append(tmp_path / f"p{i}.json")
        status, _, err = run_cli("simulate", *GRID, "--shard", f"{i}/3", "--partial", parts[-1])
        assert status == 0, err
    status, out, err = run_cli("merge", *parts, "--npz", tmp_path / "merged.npz")
    assert status == 0, err
    assert "merged.npz (the tables as numpy arrays)" in out
    assert (tmp_path / "merged.npz").read_bytes() == (tmp_path / "whole.npz").read_bytes()


@pytest.mark.parametrize("name", ["run.npy", "-"])
def test_npz_needs_its_extension(tmp_path, name):
    target = name if name == "-" else tmp_path / name
    status, out, err = run_cli("simulate", *GRID, "--npz", target)
    assert status == 2
    assert "--npz: the file's name must end in .npz" in err
    assert out == ""
    assert list(tmp_path.iterdir()) == []
