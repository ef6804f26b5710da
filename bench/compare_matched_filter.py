#!/usr/bin/python3
"""The dynamic programme against the peer a user would try first: a matched filter.

Plants whole copies of the 20 default etalons (starts Tmin..Tmax apart) in Gaussian noise of
sigma 20 on recordings of 10^6 and 10^7 samples, then finds them twice:

* ardentix-cli process --task joint --series unfixed-whole (the whole-series optimum);
* SciPy's FFT correlation with each etalon (overlap-add, scipy.signal.oaconvolve: the fastest
  of SciPy's FFT correlations for a long series and a short pulse), the best least-squares
  score per position (2 * <x, s> - |s|^2) over the etalons, and peak picking
  (scipy.signal.find_peaks) with the distance Tmin and the height 0 (a pulse explains the
  samples better than none).

Prints both wall-clock times (the CLI's includes reading the .npy file; SciPy's excludes it) and
the shares of the planted starts each places exactly (at all, and with the right etalon) and
within one sample. At sigma 20 the smooth etalons (the rectangles and half sines) cannot be placed
exactly every time by any method: a shift by one sample changes their fit by less than the noise
often enough, so both methods share the same few per cent of off-by-one starts.

    bench/compare_matched_filter.py [--cli build/release/cli/ardentix-cli]
                                            [--lengths 1000000,10000000] [--threads 2]
"""

import argparse
import json
import os
import subprocess
import sys
import tempfile
import time

import numpy as np
from scipy import signal

TMIN, TMAX, SIGMA = 40, 181, 20.0


def default_alphabet(cli):
    out = subprocess.run([cli, "alphabet", "--json"], check=True, capture_output=True, text=True)
    return np.array([e["samples"] for e in json.loads(out.stdout)["etalons"]], dtype=np.int64)


def planted(alphabet, n, seed):
    """Starts, etalon indices and the noisy int16 recording."""
    rng = np.random.default_rng(seed)
    count, length = alphabet.shape
    gaps = rng.integers(TMIN, TMAX + 1, size=n // TMIN + 1)
    starts = rng.integers(0, TMAX - length + 1) + np.concatenate(([0], np.cumsum(gaps)))
    starts = starts[starts + length <= n]
    etalons = rng.integers(0, count, size=starts.size)
    x = rng.normal(0.0, SIGMA, size=n)
    for i in range(length):
        np.add.at(x, starts + i, alphabet[etalons, i])
    return starts, etalons, np.clip(np.rint(x), -32768, 32767).astype(np.int16)


def run_dp(cli, path, threads):
    args = [cli, "process", "--input", path, "--task", "joint", "--series", "unfixed-whole",
            "--tmin", str(TMIN), "--tmax", str(TMAX), "--threads", str(threads), "--found-csv", "-"]
    t0 = time.perf_counter()
    out = subprocess.run(args, check=True, capture_output=True, text=True)
    seconds = time.perf_counter() - t0
    rows = np.loadtxt(out.stdout.splitlines()[1:], delimiter=",", dtype=np.int64, ndmin=2)
    return seconds, rows[:, 0], rows[:, 1] - 1


def run_matched_filter(alphabet, x):
    t0 = time.perf_counter()
    xf = x.astype(np.float64)
    best = np.full(x.size - alphabet.shape[1] + 1, -np.inf)
    which = np.zeros(best.size, dtype=np.int64)
    for e, s in enumerate(alphabet.astype(np.float64)):
        score = 2.0 * signal.oaconvolve(xf, s[::-1], mode="valid") - s @ s
        better = score > best
        best[better] = score[better]
        which[better] = e
    peaks, _ = signal.find_peaks(best, height=0.0, distance=TMIN)
    return time.perf_counter() - t0, peaks, which[peaks]


def shares(true_starts, true_etalons, starts, etalons):
    """Shares of the planted pulses found at their exact start, with the right etalon too, and
    within one sample of their start."""
    at = dict(zip(starts.tolist(), etalons.tolist()))
    placed = sum(1 for s in true_starts.tolist() if s in at)
    right = sum(1 for s, e in zip(true_starts.tolist(), true_etalons.tolist()) if at.get(s) == e)
    near = sum(1 for s in true_starts.tolist() if s in at or s - 1 in at or s + 1 in at)
    return placed / true_starts.size, right / true_starts.size, near / true_starts.size


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--cli", default=os.path.join(here, "..", "build", "release", "cli",
                                                       "ardentix-cli"))
    parser.add_argument("--lengths", default="1000000,10000000")
    parser.add_argument("--threads", type=int, default=2)
    args = parser.parse_args()
    alphabet = default_alphabet(args.cli)
    print(f"{'N':>10} {'pulses':>8} | {'method':<26} {'seconds':>8} {'exact start':>12} "
          f"{'+ etalon':>9} {'within 1':>9}")
    with tempfile.TemporaryDirectory() as tmp:
        for n in (int(v) for v in args.lengths.split(",")):
            starts, etalons, x = planted(alphabet, n, seed=n)
            path = os.path.join(tmp, "recording.npy")
            np.save(path, x)
            rows = [(f"DP, {args.threads} thread(s)", *run_dp(args.cli, path, args.threads)),
                    ("SciPy FFT matched filter", *run_matched_filter(alphabet, x))]
            for name, seconds, found, kinds in rows:
                placed, right, near = shares(starts, etalons, found, kinds)
                print(f"{n:>10} {starts.size:>8} | {name:<26} {seconds:>8.2f} {placed:>11.2%} "
                      f"{right:>9.2%} {near:>9.2%}")
            sys.stdout.flush()


if __name__ == "__main__":
    main()
