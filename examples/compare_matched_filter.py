#!/usr/bin/env python3
"""The dynamic programming of ardentix against SciPy's matched filter on the same recording.

A clean recording of whole copies of etalon 1 (ardentix.generate with no noise) gets Gaussian
noise of several levels, each level with a number of independent noise draws. On every noisy
series both find the pulse starts:

- ardentix.process: detection of an unknown number of whole pulses (it finds the count itself);
- the matched filter: scipy.signal.correlate with the etalon, then scipy.signal.find_peaks with
  the least distance Tmin between starts, keeping the K highest peaks, where K is the true count
  (which the filter is given; the DP is not).

The table shows, per noise level, the share of true pulses whose start each method finds exactly,
and the mean time per series.

    python3 examples/compare_matched_filter.py [draws per level]
"""

import sys
import time

import numpy as np
from scipy import signal

import ardentix

LEVELS = [10, 20, 35, 50, 70, 100]


def matched_filter(noisy, etalon, count, tmin):
    score = signal.correlate(noisy.astype(np.float64), etalon.astype(np.float64), mode="valid")
    peaks, _ = signal.find_peaks(score, distance=tmin)
    best = peaks[np.argsort(score[peaks])[::-1][:count]]
    return np.sort(best)


def exact_share(found, truth):
    return len(set(found.tolist()) & set(truth.tolist())) / len(truth)


def main():
    draws = int(sys.argv[1]) if len(sys.argv) > 1 else 10
    clean = ardentix.generate(noise=0, random_count=True)
    pure, truth = clean["pure"].astype(np.int64), clean["truth"]["start"]
    etalon = ardentix.alphabet()[0]
    tmin = clean["tmin"]
    rng = np.random.default_rng(2026)
    print(f"recording: {pure.size} samples, {truth.size} whole pulses of etalon 1, "
          f"{draws} noise draws per level")
    print(f"{'noise':>6} {'DP exact':>9} {'MF exact':>9} {'DP ms':>8} {'MF ms':>8}")
    for level in LEVELS:
        dp_share = mf_share = dp_time = mf_time = 0.0
        for _ in range(draws):
            noisy = np.clip(np.rint(pure + rng.normal(0, level, pure.size)), -32768, 32767)
            noisy = noisy.astype(np.int16)
            start = time.perf_counter()
            found = ardentix.process(noisy, series="unfixed-whole")["found"]["pulses"]["start"]
            dp_time += time.perf_counter() - start
            start = time.perf_counter()
            peaks = matched_filter(noisy, etalon, truth.size, tmin)
            mf_time += time.perf_counter() - start
            dp_share += exact_share(found, truth)
            mf_share += exact_share(peaks, truth)
        print(f"{level:>6} {dp_share / draws:>9.3f} {mf_share / draws:>9.3f} "
              f"{1000 * dp_time / draws:>8.2f} {1000 * mf_time / draws:>8.2f}")


if __name__ == "__main__":
    main()
