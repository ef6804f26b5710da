#!/usr/bin/env python3
"""Loads a recording with numpy, finds its pulses with ardentix and plots the noisy series with
the found pulses marked.

    python3 examples/process_recording.py [recording.npy] [picture.png]

Without arguments it reads examples/recording.npy (a series made by ardentix.generate) and
writes docs/python-pulses.png. The module must be importable: PYTHONPATH=build/release/python
after a build, or installed with cmake --install.
"""

import pathlib
import sys

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402
import numpy as np  # noqa: E402

import ardentix  # noqa: E402

HERE = pathlib.Path(__file__).resolve().parent


def main():
    source = pathlib.Path(sys.argv[1]) if len(sys.argv) > 1 else HERE / "recording.npy"
    target = pathlib.Path(sys.argv[2]) if len(sys.argv) > 2 else HERE.parent / "docs" / "python-pulses.png"

    samples = np.load(source)
    report = ardentix.process(samples)  # detection of etalon 1, unknown number of cut-off pulses
    pulses = report["found"]["pulses"]
    length = report["etalonLength"]
    print(f"{source.name}: {samples.size} samples, {pulses.size} pulses found "
          f"({report['procedure']})")
    for p in pulses:
        print(f"  start {p['start']:5d}  etalon {p['etalon']:2d}  kept {p['cutBegin']}..{p['cutEnd']}")

    figure, axes = plt.subplots(figsize=(12, 4), dpi=100)
    axes.plot(samples, color="tab:blue", linewidth=0.7, label="noisy series")
    for i, p in enumerate(pulses):
        begin = p["start"] + p["cutBegin"]
        end = p["start"] + p["cutEnd"] + 1
        axes.axvspan(begin, end, color="tab:orange", alpha=0.3,
                     label="found pulse" if i == 0 else None)
        axes.annotate(f"{p['etalon']}", (p["start"], samples.max()), ha="left", va="bottom",
                      fontsize=8, color="tab:red")
    axes.set_xlim(0, samples.size)
    axes.set_xlabel("sample")
    axes.set_ylabel("value")
    axes.set_title(f"{pulses.size} pulses found in {source.name} (etalon number above each)")
    axes.legend(loc="upper left", bbox_to_anchor=(1.0, 1.0))
    figure.tight_layout()
    target.parent.mkdir(parents=True, exist_ok=True)
    figure.savefig(target)
    print(f"picture: {target}")


if __name__ == "__main__":
    main()
