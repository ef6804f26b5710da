"""Shared fixtures: the ardentix-cli of the same build, run for its --json, and the comparison
of the module's reports with it."""

import json
import os
import pathlib
import subprocess

import numpy as np
import pytest

ROOT = pathlib.Path(__file__).resolve().parents[2]


def cli_path():
    path = os.environ.get("ARDENTIX_CLI")
    if path:
        return path
    return str(ROOT / "build" / "release" / "cli" / "ardentix-cli")


def run_cli(*args):
    """(exit status, stdout, stderr) of ardentix-cli with these arguments."""
    done = subprocess.run([cli_path(), *map(str, args)], capture_output=True, text=True,
                          timeout=300)
    return done.returncode, done.stdout, done.stderr


@pytest.fixture
def cli():
    def run(*args):
        status, out, err = run_cli(*args)
        assert status == 0, err
        return json.loads(out)
    return run


def plain(value):
    """The module's report as the JSON's plain values: arrays as lists, structured arrays as
    lists of records."""
    if isinstance(value, np.ndarray):
        if value.dtype.names:
            return [{name: int(row[name]) for name in value.dtype.names} for row in value]
        return value.tolist()
    if isinstance(value, dict):
        return {key: plain(item) for key, item in value.items()}
    if isinstance(value, list):
        return [plain(item) for item in value]
    return value


def assert_same_report(module_report, cli_report, skip=()):
    """Every key of the command line's report, field by field, and no other key."""
    ours = plain(module_report)
    assert set(ours) == set(cli_report)
    for key in cli_report:
        if key in skip:
            continue
        assert ours[key] == cli_report[key], key
